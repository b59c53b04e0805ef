#!/usr/bin/env python3
"""Checks every #include "..." under engine/, game/ and app/ against the layer table.

The table (tools/layers.txt) lists each folder, lowest layer first, with the folders its files may
include. A file belongs to its folder's row, or to the deepest row above it
when that row's folder is not split into rows of its own; so does the header it includes. An include is accepted when both are in the same folder, when the file's row lists the
header's folder (or "X/*", which stands for X and every folder under it), or when an exception line
names it with its reason. Everything else is reported with file, line and include, as is any
include that climbs with "..", names a folder outside the table, or sits in a file whose folder the
table does not list. The table itself must keep its order: a row may list only rows above it, and
an exception must be needed and used.

Usage: check_layers.py [--root DIR] [--table FILE]
Exit status 0 when every include follows the table, 1 when not, 2 when the table cannot be read.
"""

import argparse
import re
import sys
from dataclasses import dataclass, field
from pathlib import Path

SCANNED = ("engine", "game", "app")
SOURCE_SUFFIXES = (".h", ".cpp")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]*)"')


class TableError(Exception):
    pass


@dataclass
class Row:
    folder: str
    line: int
    allowed: list = field(default_factory=list)  # folder names or "X/*" patterns


@dataclass
class Exception_:
    source: str  # a folder of the table
    target: str  # a folder of the table or a header's path
    reason: str
    line: int
    valid: bool = False  # names rows of the table and is not already allowed by them
    used: bool = False


@dataclass
class Table:
    rows: list
    exceptions: list

    def folders(self):
        return [r.folder for r in self.rows]

    def row_of(self, folder):
        """The row `folder` belongs to: its own, else the deepest row above it, unless that row's
        folder is split into rows of its own (then a folder without a row is a new one the table
        must name). None when no row holds it."""
        folders = self.folders()
        if folder in folders:
            return folder
        holders = [f for f in folders if folder.startswith(f + "/")]
        if not holders:
            return None
        deepest = max(holders, key=len)
        if any(f.startswith(deepest + "/") for f in folders):
            return None
        return deepest

    def row_of_file(self, path):
        return self.row_of(Path(path).parent.as_posix())

    def row_of_target(self, target):
        """An exception names a folder of the table or a header."""
        return target if target in self.folders() else self.row_of_file(target)

    def row(self, folder):
        return next(r for r in self.rows if r.folder == folder)


def matches(entry, folder):
    if entry.endswith("/*"):
        base = entry[:-2]
        return folder == base or folder.startswith(base + "/")
    return entry == folder


def parse_table(text):
    rows, exceptions = [], []
    for number, raw in enumerate(text.splitlines(), start=1):
        line = raw.split("#", 1)[0].strip()
        if not line:
            continue
        if line.startswith("except "):
            m = re.fullmatch(r"except\s+(\S+)\s*->\s*(\S+)\s*:\s*(.*)", line)
            if not m or not m.group(3).strip():
                raise TableError(f"line {number}: an exception reads 'except <folder> -> <folder or header>: <reason>'")
            exceptions.append(Exception_(m.group(1), m.group(2), m.group(3).strip(), number))
            continue
        folder, colon, rest = line.partition(":")
        folder = folder.strip()
        if not colon or not folder or " " in folder:
            raise TableError(f"line {number}: a row reads '<folder>: <folders it may include>'")
        if any(r.folder == folder for r in rows):
            raise TableError(f"line {number}: {folder} has a row already")
        rows.append(Row(folder, number, rest.split()))
    return Table(rows, exceptions)


def planned_game_module(root, folder):
    """A game folder declared in game/CMakeLists.txt that has no sources yet: git keeps no empty
    folders, but its row is written so the first source dropped in is checked at once."""
    if not folder.startswith("game/"):
        return False
    cmake = root / "game" / "CMakeLists.txt"
    if not cmake.is_file():
        return False
    name = folder[len("game/"):]
    return re.search(r"vesmark_game_module\(" + re.escape(name) + r"[\s)]", cmake.read_text()) is not None


def validate_table(table, root):
    """Problems of the table itself: order, unknown names, exceptions that are not needed."""
    problems = []
    for index, row in enumerate(table.rows):
        if not (root / row.folder).is_dir() and not planned_game_module(root, row.folder):
            problems.append(f"layers table line {row.line}: no folder {row.folder}")
        for entry in row.allowed:
            matched = [r for r in table.rows if r is not row and matches(entry, r.folder)]
            later = [r.folder for r in matched if table.rows.index(r) > index]
            if not matched:
                problems.append(f"layers table line {row.line}: {row.folder} lists {entry}, which names no row")
            elif later:
                problems.append(
                    f"layers table line {row.line}: {row.folder} lists {entry}, which takes in {', '.join(later)} "
                    "from a higher layer (a later row); write such an include as an exception with its reason")
    for e in table.exceptions:
        target_row = table.row_of_target(e.target)
        if e.source not in table.folders():
            problems.append(f"layers table line {e.line}: exception from {e.source}, which has no row")
        elif target_row is None:
            problems.append(f"layers table line {e.line}: exception to {e.target}, which is in no folder of the table")
        elif allowed_by_rows(table, e.source, target_row):
            problems.append(f"layers table line {e.line}: exception {e.source} -> {e.target} is allowed by the rows")
        else:
            e.valid = True
    return problems


def allowed_by_rows(table, source_row, target_row):
    if source_row == target_row:
        return True
    return any(matches(entry, target_row) for entry in table.row(source_row).allowed)


def exception_for(table, source_row, include, target_row):
    for e in table.exceptions:
        if e.source == source_row and (e.target == include or e.target == target_row):
            return e
    return None


def sources(root):
    for top in SCANNED:
        base = root / top
        if not base.is_dir():
            continue
        for path in sorted(base.rglob("*")):
            if path.is_file() and path.suffix in SOURCE_SUFFIXES:
                yield path


def check(root, table):
    """(problems, files, includes) for the tree at `root`."""
    problems = validate_table(table, root)
    files = includes = 0
    for path in sources(root):
        relative = path.relative_to(root).as_posix()
        files += 1
        source_row = table.row_of_file(relative)
        lines = path.read_text(encoding="utf-8", errors="replace").splitlines()
        if source_row is None:
            problems.append(f"{relative}: its folder is in no row of the layer table")
            continue
        for number, text in enumerate(lines, start=1):
            m = INCLUDE.match(text)
            if not m:
                continue
            include = m.group(1)
            includes += 1
            where = f'{relative}:{number}: #include "{include}"'
            if ".." in include.split("/"):
                problems.append(f"{where}: climbs with '..'; include from the source root")
                continue
            target_row = table.row_of_file(include)
            if target_row is None:
                problems.append(f"{where}: names no folder of the layer table")
                continue
            if allowed_by_rows(table, source_row, target_row):
                continue
            e = exception_for(table, source_row, include, target_row)
            if e and e.valid:
                e.used = True
                continue
            allowed = " ".join(table.row(source_row).allowed) or "nothing"
            problems.append(f"{where}: {source_row} may not include {target_row} (its row allows: {allowed})")
    for e in table.exceptions:
        if e.valid and not e.used:
            problems.append(f"layers table line {e.line}: exception {e.source} -> {e.target} is used by no include")
    return problems, files, includes


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", type=Path, default=Path(__file__).resolve().parent.parent)
    parser.add_argument("--table", type=Path, help="the layer table (default: <root>/tools/layers.txt)")
    args = parser.parse_args(argv)
    root = args.root.resolve()
    table_path = args.table or root / "tools" / "layers.txt"
    try:
        table = parse_table(table_path.read_text(encoding="utf-8"))
    except (OSError, TableError) as e:
        print(f"{table_path}: {e}", file=sys.stderr)
        return 2
    problems, files, includes = check(root, table)
    if files == 0:
        problems.append(f"no sources under {', '.join(SCANNED)} in {root}")
    for p in problems:
        print(p)
    if problems:
        print(f"layers: {len(problems)} problem(s)", file=sys.stderr)
        return 1
    print(f"layers: {includes} includes in {files} files follow {len(table.rows)} rows")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
