"""Tests of check_layers.py over small trees: each case writes a tree and a table, runs the check
as CI does and reads its exit status and its lines. Run: python3 -m unittest test_check_layers"""

import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

SCRIPT = Path(__file__).resolve().parent / "check_layers.py"

TABLE = """\
engine/core:
engine/tween: engine/core
engine/physics: engine/core
engine/ui: engine/core engine/tween
engine: engine/*
game/foundation: engine/*
game/foundation/ui: engine/* game/foundation
app: engine/* game/*
"""

# Every include here follows TABLE.
GOOD_TREE = {
    "engine/core/Log.h": "#pragma once\n#include <string>\n",
    "engine/tween/Tween.cpp": '#include "engine/tween/Tween.h"\n#include "engine/core/Log.h"\n',
    "engine/tween/Tween.h": "#pragma once\n",
    "engine/physics/World.h": '#pragma once\n#include "engine/core/Log.h"\n',
    "engine/ui/Label.h": '#pragma once\n#include "engine/tween/Tween.h"\n',
    "engine/EngineComponents.cpp": '#include "engine/ui/Label.h"\n#include "engine/physics/World.h"\n',
    "game/foundation/Singleton.h": '#pragma once\n#include "engine/ui/Label.h"\n',
    "game/foundation/ui/Page.h": '#pragma once\n#include "game/foundation/Singleton.h"\n// #include "x.h"\n',
    "app/main.cpp": "int main() {}\n",
}


def run(tree, table=TABLE):
    with tempfile.TemporaryDirectory() as d:
        root = Path(d)
        for path, text in tree.items():
            (root / path).parent.mkdir(parents=True, exist_ok=True)
            (root / path).write_text(text, encoding="utf-8")
        (root / "layers.txt").write_text(table, encoding="utf-8")
        done = subprocess.run([sys.executable, str(SCRIPT), "--root", d, "--table", str(root / "layers.txt")],
                              capture_output=True, text=True)
        return done.returncode, done.stdout + done.stderr


def with_files(**changes):
    tree = dict(GOOD_TREE)
    tree.update({path.replace("__", "/").replace("_dot_", "."): text for path, text in changes.items()})
    return tree


class GoodTree(unittest.TestCase):
    def test_a_tree_that_follows_its_table_passes_and_says_what_it_checked(self):
        status, out = run(GOOD_TREE)
        self.assertEqual(status, 0, out)
        self.assertIn("layers: 8 includes in 9 files follow 8 rows", out)


class BadIncludes(unittest.TestCase):
    CASES = [
        dict(name="upward inside the engine",
             tree={"engine/tween/Tween.cpp": '#include "engine/tween/Tween.h"\n#include "engine/ui/Label.h"\n'},
             expect='engine/tween/Tween.cpp:2: #include "engine/ui/Label.h": engine/tween may not include engine/ui'),
        dict(name="engine reaching the game",
             tree={"engine/core/Log.h": '#pragma once\n#include "game/foundation/Singleton.h"\n'},
             expect='engine/core/Log.h:2: #include "game/foundation/Singleton.h": engine/core may not include '
                    "game/foundation"),
        dict(name="sideways between modules of one layer",
             tree={"engine/physics/World.h": '#pragma once\n  #  include "engine/tween/Tween.h"\n'},
             expect='engine/physics/World.h:2: #include "engine/tween/Tween.h": engine/physics may not include '
                    "engine/tween"),
        dict(name="a module reaching the engine's root",
             tree={"engine/ui/Label.h": '#pragma once\n#include "engine/EngineComponents.h"\n'},
             expect='engine/ui/Label.h:2: #include "engine/EngineComponents.h": engine/ui may not include engine'),
        dict(name="a game folder reaching a sibling's subfolder",
             tree={"game/foundation/Singleton.h": '#pragma once\n#include "game/foundation/ui/Page.h"\n'},
             expect='game/foundation/Singleton.h:2: #include "game/foundation/ui/Page.h": game/foundation may not '
                    "include game/foundation/ui"),
        dict(name="a climb with ..",
             tree={"engine/ui/Label.h": '#pragma once\n#include "../core/Log.h"\n'},
             expect='engine/ui/Label.h:2: #include "../core/Log.h": climbs with \'..\''),
        dict(name="a header outside the table",
             tree={"app/main.cpp": '#include "tests/support/TempFolder.h"\nint main() {}\n'},
             expect='app/main.cpp:1: #include "tests/support/TempFolder.h": names no folder of the layer table'),
        dict(name="a new folder beside the engine's modules",
             tree={"engine/extra/Thing.h": '#pragma once\n#include "engine/core/Log.h"\n'},
             expect="engine/extra/Thing.h: its folder is in no row of the layer table"),
        dict(name="a subfolder of a module, which is the module's",
             tree={"engine/physics/detail/Shape.h": '#pragma once\n#include "engine/ui/Label.h"\n'},
             expect='engine/physics/detail/Shape.h:2: #include "engine/ui/Label.h": engine/physics may not include '
                    "engine/ui"),
    ]

    def test_each_bad_include_is_reported_with_file_line_and_include(self):
        for case in self.CASES:
            with self.subTest(case["name"]):
                status, out = run({**GOOD_TREE, **case["tree"]})
                self.assertEqual(status, 1, out)
                self.assertIn(case["expect"], out)
                self.assertIn("layers: 1 problem(s)", out)


class Exceptions(unittest.TestCase):
    UPWARD = {"engine/tween/Tween.cpp": '#include "engine/tween/Tween.h"\n#include "engine/ui/Label.h"\n'}

    def test_an_exception_with_its_reason_lets_that_include_pass(self):
        for target in ("engine/ui/Label.h", "engine/ui"):
            with self.subTest(target):
                status, out = run({**GOOD_TREE, **self.UPWARD},
                                  TABLE + f"except engine/tween -> {target}: the label types its own text\n")
                self.assertEqual(status, 0, out)

    def test_an_exception_for_one_header_does_not_open_its_folder(self):
        tree = {**GOOD_TREE, **self.UPWARD, "engine/ui/Canvas.h": "#pragma once\n",
                "engine/tween/Path.cpp": '#include "engine/ui/Canvas.h"\n'}
        status, out = run(tree, TABLE + "except engine/tween -> engine/ui/Label.h: the label types its own text\n")
        self.assertEqual(status, 1, out)
        self.assertIn('engine/tween/Path.cpp:1: #include "engine/ui/Canvas.h": engine/tween may not include', out)

    def test_an_exception_nothing_uses_or_the_rows_already_allow_is_reported(self):
        cases = [
            ("except engine/tween -> engine/ui: stale\n", "exception engine/tween -> engine/ui is used by no include"),
            ("except engine/ui -> engine/tween: needless\n",
             "exception engine/ui -> engine/tween is allowed by the rows"),
            ("except engine/audio -> engine/ui: unknown\n", "exception from engine/audio, which has no row"),
        ]
        for line, expect in cases:
            with self.subTest(line):
                status, out = run(GOOD_TREE, TABLE + line)
                self.assertEqual(status, 1, out)
                self.assertIn(expect, out)


class TheTable(unittest.TestCase):
    def test_a_row_may_list_only_rows_above_it(self):
        table = TABLE.replace("engine/tween: engine/core\n", "engine/tween: engine/core engine/ui\n")
        status, out = run(GOOD_TREE, table)
        self.assertEqual(status, 1, out)
        self.assertIn("engine/tween lists engine/ui, which takes in engine/ui from a higher layer", out)

    def test_names_without_a_row_or_a_folder_are_reported(self):
        cases = [
            (TABLE.replace("engine/ui: engine/core", "engine/ui: engine/cor"), "engine/ui lists engine/cor, which "
             "names no row"),
            (TABLE.replace("app:", "engine/audio: engine/core\napp:"), "no folder engine/audio"),
        ]
        for table, expect in cases:
            with self.subTest(expect):
                status, out = run(GOOD_TREE, table)
                self.assertEqual(status, 1, out)
                self.assertIn(expect, out)

    def test_a_game_folder_without_sources_needs_its_module_declared(self):
        # Git keeps no empty folders: a planned game module's row stands once game/CMakeLists.txt
        # declares the module, and only then.
        table = TABLE.replace("app:", "game/battle: engine/* game/foundation\napp:")
        declared = with_files(game__CMakeLists_dot_txt="vesmark_game_module(battle vesmark_game_foundation)\n")
        undeclared = with_files(game__CMakeLists_dot_txt="vesmark_game_module(battlefield)\n")
        status, out = run(declared, table)
        self.assertEqual(status, 0, out)
        status, out = run(undeclared, table)
        self.assertEqual(status, 1, out)
        self.assertIn("no folder game/battle", out)

    def test_a_table_that_cannot_be_read_stops_the_check(self):
        for table in (TABLE + "except engine/tween -> engine/ui:\n", TABLE + "engine/ui engine/core\n",
                      TABLE + "engine/ui: engine/core\n"):
            with self.subTest(table.splitlines()[-1]):
                status, out = run(GOOD_TREE, table)
                self.assertEqual(status, 2, out)
                self.assertIn("line 9:", out)

    def test_a_root_without_sources_fails(self):
        status, out = run({"docs/README.md": "nothing\n"}, "docs:\n")
        self.assertEqual(status, 1, out)
        self.assertIn("no sources under engine, game, app", out)


if __name__ == "__main__":
    unittest.main()
