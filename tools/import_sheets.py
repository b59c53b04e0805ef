#!/usr/bin/env python3
"""Turns the designers' authoring sheets into the catalogue's JSON.

Two sheets, each a CSV file in UTF-8 (a byte-order mark is fine) with one header row of the
column names below, then one row per record; every row also carries the sheet's own row id in a
column named "id".

    draw-pools  one lucky-draw pool per row (DrawPoolSheet): the drawPoolList of GlobalData.json
    gift-bags   one gift bag per row (TankGiftBagSheet): a giftBagList of the shop's gift bags

    python3 tools/import_sheets.py draw-pools pools.csv            # JSON on standard output
    python3 tools/import_sheets.py gift-bags bags.csv -o bags.json

The JSON is written the way content/config/GlobalData.json writes it (members by name, colours
as "#RRGGBB"), so it can be pasted into the document; vesmark --check-content then checks the
catalogue's own rules. A bad sheet writes nothing: each problem is one line naming the file, the
row (as the spreadsheet numbers it, the header being row 1), the row's id and the column, and the
exit status is 1. The game never reads these sheets.

A gift bag record has no price: a row's dollar price and discount are kept beside the bag as
author notes ("// 原美金价格", "// 折扣百分比"), which the catalogue's reader skips.
"""

import argparse
import csv
import json
import re
import sys
from dataclasses import dataclass, field

# Member names of the game's enumerations, in value order (game/core/config/ConfigEnums.h).
ITEM_RARITY = ["普通", "稀有", "史诗", "传说", "神话", "普通_特殊", "稀有_特殊", "史诗_特殊", "传说_特殊",
               "神话_特殊", "测试中"]
SHOP_ITEM_TYPE = ["武器", "装备", "碎片", "随机武器碎片", "随机装备碎片", "金币", "研发点", "随机军备资源"]
FRAGMENT_TYPE = ["轻型武器碎片", "中型武器碎片", "大型武器碎片", "装甲装备碎片", "火控装备碎片", "支援装备碎片"]

ROW_ID = "id"
DRAW_ITEM_PAIRS = 10
REWARD_GROUPS = 4


class SheetError(Exception):
    """One bad cell: the column and what is wrong with its value."""

    def __init__(self, column, message):
        super().__init__(message)
        self.column = column
        self.message = message


# ---- cells -------------------------------------------------------------------------------------

def text(row, column):
    return row[column].strip()


def written(row, column, pattern, what, blank):
    """The cell's text when it matches `pattern`; None for a blank cell that may be blank."""
    value = text(row, column)
    if value == "" and blank is not None:
        return None
    if not re.fullmatch(pattern, value):
        raise SheetError(column, f"{shown(value)} is not {what}")
    return value


def integer(row, column, blank=None):
    value = written(row, column, r"[+-]?\d+", "a whole number", blank)
    if value is None:
        return blank
    number = int(value)
    if not -2**31 <= number < 2**31:
        raise SheetError(column, f"{value} does not fit a 32-bit integer")
    return number


def fraction(row, column, blank=None):
    value = written(row, column, r"[+-]?(\d+(\.\d*)?|\.\d+)", "a number", blank)
    if value is None:
        return blank
    number = float(value)
    return int(number) if number.is_integer() else number


def member(row, column, members, kind):
    value = text(row, column)
    if value not in members:
        raise SheetError(column, f"{shown(value)} is not a {kind} ({', '.join(members)})")
    return value


def colour(row, column):
    value = text(row, column)
    digits = value[1:] if value.startswith("#") else value
    if not re.fullmatch(r"[0-9A-Fa-f]{6}([0-9A-Fa-f]{2})?", digits):
        raise SheetError(column, f"{shown(value)} is not a colour (RRGGBB or RRGGBBAA, hexadecimal)")
    return "#" + digits.upper()


def shown(value):
    return json.dumps(value, ensure_ascii=False)


# ---- the two row records -----------------------------------------------------------------------

@dataclass
class DrawPoolSheet:
    """One lucky-draw pool, mirroring DrawPool."""
    rowId: str
    奖池ID: int
    奖池名称: str
    奖池背景16进制颜色码: str
    奖池文字16进制颜色码: str
    第一个按钮购买次数: int
    第二个按钮购买次数: int
    抽一次耗费金币: int
    连抽折扣百分比: float
    每次抽奖给予随机军备碎片数量: int
    小保底总抽奖次数: int
    大保底总抽奖次数: int
    小保底稀有度: str
    大保底稀有度: str
    奖池升级所需抽奖次数: int
    drawItems: list = field(default_factory=list)  # (可抽取军备稀有度n, 可抽取军备概率n), blank pairs left out

    COLUMNS = (["奖池ID", "奖池名称", "奖池背景16进制颜色码", "奖池文字16进制颜色码", "第一个按钮购买次数", "第二个按钮购买次数",
                "抽一次耗费金币", "连抽折扣百分比", "每次抽奖给予随机军备碎片数量", "小保底总抽奖次数", "大保底总抽奖次数", "小保底稀有度",
                "大保底稀有度", "奖池升级所需抽奖次数"] +
               [f"可抽取军备稀有度{n}" for n in range(1, DRAW_ITEM_PAIRS + 1)] +
               [f"可抽取军备概率{n}" for n in range(1, DRAW_ITEM_PAIRS + 1)])

    @classmethod
    def from_row(cls, row):
        pool = cls(
            rowId=text(row, ROW_ID),
            奖池ID=integer(row, "奖池ID"),
            奖池名称=text(row, "奖池名称"),
            奖池背景16进制颜色码=colour(row, "奖池背景16进制颜色码"),
            奖池文字16进制颜色码=colour(row, "奖池文字16进制颜色码"),
            第一个按钮购买次数=integer(row, "第一个按钮购买次数"),
            第二个按钮购买次数=integer(row, "第二个按钮购买次数"),
            抽一次耗费金币=integer(row, "抽一次耗费金币"),
            连抽折扣百分比=fraction(row, "连抽折扣百分比"),
            每次抽奖给予随机军备碎片数量=integer(row, "每次抽奖给予随机军备碎片数量"),
            小保底总抽奖次数=integer(row, "小保底总抽奖次数"),
            大保底总抽奖次数=integer(row, "大保底总抽奖次数"),
            小保底稀有度=member(row, "小保底稀有度", ITEM_RARITY, "rarity"),
            大保底稀有度=member(row, "大保底稀有度", ITEM_RARITY, "rarity"),
            奖池升级所需抽奖次数=integer(row, "奖池升级所需抽奖次数"),
        )
        for n in range(1, DRAW_ITEM_PAIRS + 1):
            rarity_column, rate_column = f"可抽取军备稀有度{n}", f"可抽取军备概率{n}"
            if text(row, rarity_column) == "" and text(row, rate_column) == "":
                continue
            if text(row, rate_column) == "":
                raise SheetError(rate_column, f"{rarity_column} names a rarity, so its chance is needed")
            rarity = member(row, rarity_column, ITEM_RARITY, "rarity")
            pool.drawItems.append((rarity, fraction(row, rate_column)))
        return pool

    def to_json(self):
        return {
            "drawPoolID": self.奖池ID,
            "drawPoolName": self.奖池名称,
            "bgColor": self.奖池背景16进制颜色码,
            "textColor": self.奖池文字16进制颜色码,
            "buyCount1": self.第一个按钮购买次数,
            "buyCount2": self.第二个按钮购买次数,
            "drawCost": self.抽一次耗费金币,
            "multiDrawCostDiscount": self.连抽折扣百分比,
            "randomFragCount": self.每次抽奖给予随机军备碎片数量,
            "smallDrawTimes": self.小保底总抽奖次数,
            "bigDrawTimes": self.大保底总抽奖次数,
            "smallDrawRarity": self.小保底稀有度,
            "bigDrawRarity": self.大保底稀有度,
            "upgradeDrawCount": self.奖池升级所需抽奖次数,
            "drawItemList": [{"itemRarity": rarity, "drawRate": rate} for rarity, rate in self.drawItems],
        }


@dataclass
class TankGiftBagSheet:
    """One gift bag of the shop, with up to four rewards."""
    rowId: str
    礼包名称: str
    原美金价格: float
    折扣百分比: float
    礼包出现区域Id: int
    可购买次数: int
    rewards: list = field(default_factory=list)  # (奖励n类型, 奖励n数量, 奖励n物品ID), blank groups left out

    COLUMNS = (["礼包名称", "原美金价格", "折扣百分比", "礼包出现区域Id", "可购买次数"] +
               [f"奖励{n}{part}" for n in range(1, REWARD_GROUPS + 1) for part in ("类型", "数量", "物品ID")])

    @classmethod
    def from_row(cls, row):
        bag = cls(
            rowId=text(row, ROW_ID),
            礼包名称=text(row, "礼包名称"),
            原美金价格=fraction(row, "原美金价格"),
            折扣百分比=fraction(row, "折扣百分比"),
            礼包出现区域Id=integer(row, "礼包出现区域Id"),
            可购买次数=integer(row, "可购买次数"),
        )
        for n in range(1, REWARD_GROUPS + 1):
            kind_column, count_column, id_column = f"奖励{n}类型", f"奖励{n}数量", f"奖励{n}物品ID"
            if all(text(row, c) == "" for c in (kind_column, count_column, id_column)):
                continue
            kind = member(row, kind_column, SHOP_ITEM_TYPE, "reward type")
            count = integer(row, count_column)
            item = integer(row, id_column, blank=0)
            if kind == "碎片" and not 1 <= item <= len(FRAGMENT_TYPE):
                raise SheetError(id_column, f"{item} names no fragment (碎片 takes a fragment id, 1 to "
                                            f"{len(FRAGMENT_TYPE)})")
            if kind in ("武器", "装备") and item < 1:
                raise SheetError(id_column, f"{kind} takes the id of the {kind} it gives (1 or more)")
            if kind not in ("武器", "装备", "碎片") and item != 0:
                raise SheetError(id_column, f"{kind} takes no item id (leave it blank)")
            bag.rewards.append((kind, count, item))
        return bag

    def to_json(self):
        items = []
        for kind, count, item in self.rewards:
            fragment = FRAGMENT_TYPE[item - 1] if kind == "碎片" else FRAGMENT_TYPE[0]
            items.append({"itemType": kind, "itemCount": count, "itemId": item if kind in ("武器", "装备") else 0,
                          "fragmentType": fragment})
        return {
            "bagName": self.礼包名称,
            "// 原美金价格": self.原美金价格,
            "// 折扣百分比": self.折扣百分比,
            "bonusItems": items,
            "showAreaID": self.礼包出现区域Id,
            "canBuyCount": self.可购买次数,
        }


SHEETS = {
    "draw-pools": (DrawPoolSheet, "drawPoolList"),
    "gift-bags": (TankGiftBagSheet, "giftBagList"),
}


# ---- the import --------------------------------------------------------------------------------

def import_sheet(kind, path):
    """The catalogue's JSON for the sheet, or None and the problems, one line each."""
    record_type, list_name = SHEETS[kind]
    try:
        with open(path, encoding="utf-8-sig", newline="") as f:
            rows = list(csv.reader(f))
    except UnicodeDecodeError as e:
        return None, [f"{path}: not UTF-8 text (byte {e.start}); save the sheet as CSV UTF-8"]
    except OSError as e:
        return None, [f"{path}: cannot be read ({e.strerror})"]
    if not rows:
        return None, [f"{path}: empty; the first row names the columns"]

    header = [name.strip() for name in rows[0]]
    expected = [ROW_ID] + record_type.COLUMNS
    problems = [f"{path}: row 1: column {name} appears {header.count(name)} times"
                for name in dict.fromkeys(header) if header.count(name) > 1]
    problems += [f"{path}: row 1: column {name} is missing" for name in expected if name not in header]
    problems += [f"{path}: row 1: column {name or '(blank)'} is not a column of this sheet"
                 for name in header if name not in expected]
    if problems:
        return None, problems

    records = []
    for number, cells in enumerate(rows[1:], start=2):
        if all(cell.strip() == "" for cell in cells):
            continue  # a blank line between blocks of rows
        if len(cells) != len(header):
            problems.append(f"{path}: row {number}: {len(cells)} cells where the header has {len(header)}")
            continue
        row = dict(zip(header, cells))
        try:
            records.append(record_type.from_row(row))
        except SheetError as e:
            problems.append(f"{path}: row {number} (id {shown(row[ROW_ID].strip())}), column {e.column}: {e.message}")
    if problems:
        return None, problems
    return {list_name: [record.to_json() for record in records]}, []


def main(argv=None):
    parser = argparse.ArgumentParser(description="Turns an authoring sheet (CSV, UTF-8) into catalogue JSON.")
    parser.add_argument("kind", choices=sorted(SHEETS), help="which sheet it is")
    parser.add_argument("sheet", help="the CSV file")
    parser.add_argument("-o", "--out", help="where to write the JSON (standard output when left out)")
    args = parser.parse_args(argv)

    document, problems = import_sheet(args.kind, args.sheet)
    if problems:
        for line in problems:
            print(line, file=sys.stderr)
        return 1
    text_out = json.dumps(document, ensure_ascii=False, indent=2) + "\n"
    if args.out:
        with open(args.out, "w", encoding="utf-8") as f:
            f.write(text_out)
    else:
        sys.stdout.write(text_out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
