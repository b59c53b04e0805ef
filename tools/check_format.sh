#!/usr/bin/env bash
# Fails when a tracked C++ file differs from what clang-format (settings in .clang-format) makes
# of it, naming the files. CTest runs it as format.check; fix with
#   git ls-files '*.cpp' '*.h' | xargs clang-format -i
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"
if ! command -v clang-format >/dev/null; then
  echo "format: clang-format is not installed (scripts/setup installs it)" >&2
  exit 1
fi
count=$(git ls-files '*.cpp' '*.h' | wc -l)
# clang-format names each file that differs in its own warning lines; batches run side by side.
report=$(git ls-files -z '*.cpp' '*.h' | xargs -0 -P "$(nproc)" -n 40 clang-format --dry-run 2>&1 || true)
mapfile -t bad < <(printf '%s\n' "$report" | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p' | sort -u)
if [ ${#bad[@]} -gt 0 ]; then
  printf 'format: %s differs from clang-format\n' "${bad[@]}" >&2
  echo "format: ${#bad[@]} of $count files; run: git ls-files '*.cpp' '*.h' | xargs clang-format -i" >&2
  exit 1
fi
echo "format: $count files match clang-format"
