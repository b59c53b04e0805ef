"""Tests of import_sheets.py: the sample sheets become the catalogue's JSON (the draw-pool sheet
holds the shipped pools, so its import must equal GlobalData.json's drawPoolList), and each bad
sheet is refused with a line naming the row and the column, writing nothing.
Run: python3 -m unittest test_import_sheets"""

import contextlib
import csv
import io
import json
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

import import_sheets

TOOLS = Path(__file__).resolve().parent
ROOT = TOOLS.parent
SCRIPT = TOOLS / "import_sheets.py"
SHEETS = ROOT / "tests" / "data" / "sheets"


def run(kind, sheet, out=None):
    """The tool's exit status, standard output and error stream, as the command line gives them."""
    stdout, stderr = io.StringIO(), io.StringIO()
    with contextlib.redirect_stdout(stdout), contextlib.redirect_stderr(stderr):
        status = import_sheets.main([kind, str(sheet)] + (["-o", str(out)] if out else []))
    return status, stdout.getvalue(), stderr.getvalue()


def read_rows(path):
    with open(path, encoding="utf-8", newline="") as f:
        return list(csv.reader(f))


def write_rows(path, rows, bom=False):
    text = io.StringIO()
    csv.writer(text, lineterminator="\n").writerows(rows)
    Path(path).write_text(text.getvalue(), encoding="utf-8-sig" if bom else "utf-8")


def with_cell(rows, row, column, value):
    """A copy of the sheet with one cell changed: `row` as the spreadsheet numbers it."""
    changed = [list(r) for r in rows]
    changed[row - 1][changed[0].index(column)] = value
    return changed


class GoodSheets(unittest.TestCase):
    def test_the_command_line_writes_the_json_to_standard_output(self):
        done = subprocess.run([sys.executable, "-B", str(SCRIPT), "gift-bags", str(SHEETS / "gift_bags.csv")],
                              capture_output=True, text=True, encoding="utf-8")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(json.loads(done.stdout), json.loads((SHEETS / "gift_bags.json").read_text(encoding="utf-8")))

    def test_the_draw_pool_sheet_gives_the_shipped_pools(self):
        status, out, err = run("draw-pools", SHEETS / "draw_pools.csv")
        self.assertEqual(status, 0, err)
        shipped = json.loads((ROOT / "content" / "config" / "GlobalData.json").read_text(encoding="utf-8"))
        self.assertEqual(json.loads(out), {"drawPoolList": shipped["drawPoolList"]})

    def test_the_gift_bag_sheet_gives_its_bags(self):
        with tempfile.TemporaryDirectory() as d:
            out = Path(d) / "bags.json"
            status, stdout, err = run("gift-bags", SHEETS / "gift_bags.csv", out)
            self.assertEqual(status, 0, err)
            self.assertEqual(stdout, "")
            self.assertEqual(json.loads(out.read_text(encoding="utf-8")),
                             json.loads((SHEETS / "gift_bags.json").read_text(encoding="utf-8")))

    def test_a_spreadsheet_export_with_a_byte_order_mark_and_blank_lines_reads_the_same(self):
        rows = read_rows(SHEETS / "draw_pools.csv")
        with tempfile.TemporaryDirectory() as d:
            sheet = Path(d) / "pools.csv"
            write_rows(sheet, rows[:2] + [[""] * len(rows[0])] + rows[2:], bom=True)
            status, out, err = run("draw-pools", sheet)
            _, expected, _ = run("draw-pools", SHEETS / "draw_pools.csv")
        self.assertEqual(status, 0, err)
        self.assertEqual(out, expected)


class BadSheets(unittest.TestCase):
    POOLS = read_rows(SHEETS / "draw_pools.csv")
    BAGS = read_rows(SHEETS / "gift_bags.csv")

    # (what breaks, sheet kind, the changed rows, the line expected on the error stream)
    CASES = [
        ("a rarity that is not a member", "draw-pools", with_cell(POOLS, 3, "小保底稀有度", "传奇"),
         'row 3 (id "pool_2"), column 小保底稀有度: "传奇" is not a rarity'),
        ("a count that is not a whole number", "draw-pools", with_cell(POOLS, 2, "抽一次耗费金币", "500.5"),
         'row 2 (id "pool_1"), column 抽一次耗费金币: "500.5" is not a whole number'),
        ("a colour that is not hexadecimal", "draw-pools", with_cell(POOLS, 5, "奖池文字16进制颜色码", "#FFF4DZ"),
         'row 5 (id "pool_4"), column 奖池文字16进制颜色码: "#FFF4DZ" is not a colour'),
        ("a rarity without its chance", "draw-pools", with_cell(POOLS, 4, "可抽取军备概率5", ""),
         'row 4 (id "pool_3"), column 可抽取军备概率5: 可抽取军备稀有度5 names a rarity'),
        ("a chance that is not a number", "draw-pools", with_cell(POOLS, 2, "可抽取军备概率1", "七十"),
         'row 2 (id "pool_1"), column 可抽取军备概率1: "七十" is not a number'),
        ("a missing column", "draw-pools", [r[:-1] for r in POOLS], "row 1: column 可抽取军备概率10 is missing"),
        ("a short row", "draw-pools", POOLS[:2] + [POOLS[2][:5]], "row 3: 5 cells where the header has 35"),
        ("a reward type that is not a member", "gift-bags", with_cell(BAGS, 3, "奖励3类型", "钻石"),
         'row 3 (id "bag_2"), column 奖励3类型: "钻石" is not a reward type'),
        ("a fragment reward naming no fragment", "gift-bags", with_cell(BAGS, 2, "奖励2物品ID", "7"),
         'row 2 (id "bag_1"), column 奖励2物品ID: 7 names no fragment'),
        ("a weapon reward without its weapon", "gift-bags", with_cell(BAGS, 3, "奖励1物品ID", ""),
         'row 3 (id "bag_2"), column 奖励1物品ID: 武器 takes the id'),
        ("a gold reward with an item id", "gift-bags", with_cell(BAGS, 2, "奖励1物品ID", "3"),
         'row 2 (id "bag_1"), column 奖励1物品ID: 金币 takes no item id'),
        ("a price that is not a number", "gift-bags", with_cell(BAGS, 2, "原美金价格", "$0.99"),
         'row 2 (id "bag_1"), column 原美金价格: "$0.99" is not a number'),
    ]

    def test_each_bad_sheet_is_refused_naming_the_row_and_column_and_writes_nothing(self):
        for name, kind, rows, expected in self.CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as d:
                sheet, out = Path(d) / "sheet.csv", Path(d) / "out.json"
                write_rows(sheet, rows)
                status, stdout, err = run(kind, sheet, out)
                self.assertEqual(status, 1)
                lines = err.splitlines()
                self.assertEqual(len(lines), 1, err)
                self.assertTrue(lines[0].startswith(f"{sheet}: "), lines[0])
                self.assertIn(expected, lines[0])
                self.assertFalse(out.exists())
                self.assertEqual(stdout, "")

    def test_a_mistyped_column_is_named_with_the_one_it_stands_for(self):
        with tempfile.TemporaryDirectory() as d:
            sheet = Path(d) / "sheet.csv"
            write_rows(sheet, with_cell(self.POOLS, 1, "奖池名称", "奖池名字"))
            status, _, err = run("draw-pools", sheet)
        self.assertEqual(status, 1)
        self.assertEqual(err.splitlines(), [f"{sheet}: row 1: column 奖池名称 is missing",
                                            f"{sheet}: row 1: column 奖池名字 is not a column of this sheet"])

    def test_every_bad_row_is_named_not_only_the_first(self):
        rows = with_cell(with_cell(self.POOLS, 2, "奖池ID", "一"), 4, "大保底稀有度", "")
        with tempfile.TemporaryDirectory() as d:
            sheet = Path(d) / "sheet.csv"
            write_rows(sheet, rows)
            status, _, err = run("draw-pools", sheet)
        self.assertEqual(status, 1)
        lines = err.splitlines()
        self.assertEqual(len(lines), 2, err)
        self.assertIn("row 2 (id \"pool_1\"), column 奖池ID", lines[0])
        self.assertIn("row 4 (id \"pool_3\"), column 大保底稀有度", lines[1])

    def test_a_file_that_is_not_utf8_is_refused(self):
        with tempfile.TemporaryDirectory() as d:
            sheet = Path(d) / "sheet.csv"
            sheet.write_bytes((SHEETS / "draw_pools.csv").read_text(encoding="utf-8").encode("gb18030"))
            status, _, err = run("draw-pools", sheet)
        self.assertEqual(status, 1)
        self.assertIn("not UTF-8", err)


if __name__ == "__main__":
    unittest.main()
