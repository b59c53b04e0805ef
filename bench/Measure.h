#pragma once
// The measuring loop every frame benchmark shares: runs one frame per iteration, counts the heap
// allocations made inside the frame only (not the harness's), and reports them per frame with
// how much work the frame really did.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>

#include "bench/AllocationCounter.h"

namespace Ember::Bench {

inline constexpr double kFrame = 1.0 / 60.0;
// Enough frames for every Start to have run and every list to reach its working size.
inline constexpr int kWarmUpFrames = 120;

// False when operator new is not the counting one (a count of zero would then mean nothing).
inline bool CounterInstalled() {
  const std::uint64_t before = AllocationCount();
  int* probe = new int(7);
  benchmark::DoNotOptimize(probe);
  delete probe;
  return AllocationCount() > before;
}

// The process's resident memory now, in MB (0 where /proc cannot tell).
inline double ResidentMegabytes() {
  long pages = 0, resident = 0;
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (!statm) return 0;
  const bool read = std::fscanf(statm, "%ld %ld", &pages, &resident) == 2;
  std::fclose(statm);
  return read ? static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

// What the two counters are called: a benchmark whose unit is not a frame (a batch of queries, a
// physics step) or whose work is not calls (hits, touching pairs) names them for what they count.
struct CounterNames {
  const char* allocations = "allocs_per_frame";
  const char* work = "calls_per_frame";
};

// `frame` runs one frame; `work` returns a running total of the hooks, calls or resumes that ran,
// which proves the load is what the benchmark claims.
template <typename Frame, typename Work>
void MeasureFrames(benchmark::State& state, Frame frame, Work work, CounterNames names = {}) {
  if (!CounterInstalled()) {
    state.SkipWithError("the counting operator new is not linked in");
    return;
  }
  std::uint64_t allocations = 0;
  const std::uint64_t workBefore = work();
  for (auto _ : state) {
    const std::uint64_t start = AllocationCount();
    frame();
    allocations += AllocationCount() - start;
  }
  state.counters[names.allocations] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  state.counters[names.work] =
      benchmark::Counter(static_cast<double>(work() - workBefore), benchmark::Counter::kAvgIterations);
}

}  // namespace Ember::Bench
