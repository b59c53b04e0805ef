#!/usr/bin/env python3
"""Draws the starter sprite set into content/sprites/ (and its README).

Standard library only and no randomness, so running it again writes byte-identical files. Every
sprite is a 64 x 64 RGBA PNG: a badge (a shape filled with a colour, with a rim) and a light glyph
on it, drawn from distance functions with 4 x 4 samples a pixel for smooth edges. The icons the
menus need (currencies, tabs, locks, red dots, stars) and every sprite the catalogue
(content/config/) names are listed in sprites(), the item pictures read from GlobalData.json; the
content check refuses a catalogue sprite that has no file.

    python3 tools/make_sprites.py            # writes content/sprites/*.png and README.md
    python3 tools/make_sprites.py --out DIR  # somewhere else
"""

import argparse
import json
import math
import multiprocessing
import os
import struct
import zlib

SIZE = 64
SAMPLES = 4

# ---- colours -----------------------------------------------------------------------------------

GOLD = (242, 184, 36)
BLUE = (60, 140, 230)
GREEN = (70, 170, 90)
RED = (220, 60, 50)
GREY = (120, 128, 140)
DARK = (44, 56, 74)
STEEL = (96, 112, 132)
SAND = (196, 160, 100)
PURPLE = (150, 80, 200)
ORANGE = (235, 130, 40)
RARITY = [(150, 156, 166), (60, 130, 230), (150, 80, 210), (235, 140, 40), (220, 60, 60)]
WHITE = (245, 245, 245)


def lighter(c, t=0.45):
    return tuple(int(v + (255 - v) * t) for v in c)


# ---- distance functions (negative inside, in pixels) --------------------------------------------

def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def box(cx, cy, hw, hh, round_=0.0):
    def d(x, y):
        qx = abs(x - cx) - hw + round_
        qy = abs(y - cy) - hh + round_
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - round_
    return d


def polygon(points):
    def d(x, y):
        inside = False
        best = 1e9
        n = len(points)
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
                inside = not inside
            ex, ey = bx - ax, by - ay
            t = max(0.0, min(1.0, ((x - ax) * ex + (y - ay) * ey) / (ex * ex + ey * ey)))
            best = min(best, math.hypot(x - ax - ex * t, y - ay - ey * t))
        return -best if inside else best
    return d


def regular(cx, cy, r, sides, turn=0.0, inner=None):
    pts = []
    count = sides * 2 if inner else sides
    for i in range(count):
        a = turn + math.pi * 2 * i / count - math.pi / 2
        rr = (inner if i % 2 else r) if inner else r
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return polygon(pts)


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def cut(shape, hole):
    return lambda x, y: max(shape(x, y), -hole(x, y))


def ring(cx, cy, r, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width / 2


def segment(ax, ay, bx, by, width):
    def d(x, y):
        ex, ey = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * ex + (y - ay) * ey) / (ex * ex + ey * ey)))
        return math.hypot(x - ax - ex * t, y - ay - ey * t) - width / 2
    return d


# ---- badges and glyphs -------------------------------------------------------------------------

C = SIZE / 2
BADGES = {
    "circle": circle(C, C, 29),
    "square": box(C, C, 28, 28, 9),
    "hexagon": regular(C, C, 30, 6, math.pi / 6),
    "diamond": regular(C, C, 31, 4),
    "shield": polygon([(6, 8), (58, 8), (58, 34), (32, 60), (6, 34)]),
    "wide": box(C, C, 30, 22, 6),
    "frame": cut(box(C, C, 30, 30, 8), box(C, C, 23, 23, 5)),
}

GLYPHS = {
    "none": None,
    "coin": union(ring(C, C, 14, 4), box(C, C, 3, 9)),
    "gear": cut(union(regular(C, C, 20, 8, 0, 15), circle(C, C, 14)), circle(C, C, 6)),
    "cart": union(polygon([(14, 20), (50, 20), (45, 40), (20, 40)]), segment(8, 14, 16, 20, 4),
                  circle(24, 48, 5), circle(42, 48, 5)),
    "wrench": union(segment(20, 44, 40, 24, 7), cut(circle(42, 22, 10), box(46, 18, 4, 4))),
    "crosshair": union(ring(C, C, 14, 4), segment(C, 8, C, 20, 4), segment(C, 44, C, 56, 4),
                       segment(8, C, 20, C, 4), segment(44, C, 56, C, 4)),
    "flag": union(segment(20, 12, 20, 54, 4), polygon([(22, 12), (48, 20), (22, 30)])),
    "tank": union(box(C, 40, 22, 7, 4), box(28, 30, 11, 6, 3), segment(34, 30, 54, 24, 4)),
    "lock": union(box(C, 40, 13, 11, 3), ring(C, 27, 8, 4)),
    "dot": circle(C, C, 12),
    "star": regular(C, C, 20, 5, 0, 8.5),
    "bars1": box(C, C, 14, 4),
    "bars2": union(box(C, 25, 14, 4), box(C, 39, 14, 4)),
    "bars3": union(box(C, 20, 14, 4), box(C, 32, 14, 4), box(C, 44, 14, 4)),
    "plate": box(C, C, 14, 16, 4),
    "scope": union(ring(C, C, 10, 4), circle(C, C, 3)),
    "cross": union(box(C, C, 4, 14), box(C, C, 14, 4)),
    "chevron": polygon([(16, 40), (32, 22), (48, 40), (42, 46), (32, 34), (22, 46)]),
    "bolt": polygon([(36, 10), (20, 36), (31, 36), (26, 54), (44, 28), (33, 28)]),
    "burst": regular(C, C, 20, 8, 0, 10),
    "drop": union(circle(C, 38, 11), polygon([(C, 12), (42, 34), (22, 34)])),
    "play": polygon([(24, 18), (46, 32), (24, 46)]),
    "check": polygon([(16, 32), (22, 26), (29, 33), (44, 18), (50, 24), (29, 45)]),
    "chest": union(box(C, 38, 18, 11, 2), box(C, 24, 18, 6, 4)),
    "shard": polygon([(24, 14), (44, 22), (38, 50), (20, 42)]),
    "mountain": polygon([(8, 50), (24, 24), (34, 38), (42, 28), (56, 50)]),
    "dice": union(circle(24, 24, 4), circle(40, 40, 4), circle(C, C, 4), circle(40, 24, 4), circle(24, 40, 4)),
}


def draw(badge, colour, glyph, glyph_colour=WHITE):
    """Rows of RGBA bytes: the badge in its colour with a darker rim, the glyph over it."""
    shape = BADGES[badge]
    mark = GLYPHS[glyph]
    rim = tuple(int(v * 0.6) for v in colour)
    rows = []
    step = 1.0 / SAMPLES
    for py in range(SIZE):
        row = bytearray()
        for px in range(SIZE):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = px + (sx + 0.5) * step
                    y = py + (sy + 0.5) * step
                    d = shape(x, y)
                    if d > 0:
                        continue
                    c = rim if d > -3 else colour
                    if mark is not None and mark(x, y) <= 0:
                        c = glyph_colour
                    acc[0] += c[0]
                    acc[1] += c[1]
                    acc[2] += c[2]
                    acc[3] += 1
            n = SAMPLES * SAMPLES
            a = acc[3] / n
            if acc[3]:
                row += bytes((int(acc[0] / acc[3]), int(acc[1] / acc[3]), int(acc[2] / acc[3]), int(round(a * 255))))
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return rows


def png(rows):
    raw = b"".join(b"\x00" + r for r in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def draw_png(badge, colour, glyph):
    return png(draw(badge, colour, glyph))


# ---- the set -----------------------------------------------------------------------------------

def sprites(catalogue):
    """(name, badge, colour, glyph, what it is), in README order; `catalogue` is GlobalData."""
    s = [
        ("ICON Gold Coin", "circle", GOLD, "coin", "gold coins"),
        ("ICON Develop Point", "hexagon", BLUE, "gear", "development points"),
        ("ICON Watch Video", "wide", RED, "play", "watch a video to buy"),
        ("ICON Random Weapon Fragment", "diamond", ORANGE, "dice", "a random weapon fragment"),
        ("ICON Random Equipment Fragment", "diamond", BLUE, "dice", "a random equipment fragment"),
        ("ICON Tab Shop", "square", DARK, "cart", "shop tab"),
        ("ICON Tab Equip", "square", DARK, "wrench", "equipment tab"),
        ("ICON Tab Battle", "square", DARK, "crosshair", "battle tab"),
        ("ICON Tab Challenge", "square", DARK, "flag", "challenge tab"),
        ("ICON Tab Vehicle", "square", DARK, "tank", "vehicle tab"),
        ("ICON Tab Shop Hl", "square", GOLD, "cart", "shop tab, selected"),
        ("ICON Tab Equip Hl", "square", GOLD, "wrench", "equipment tab, selected"),
        ("ICON Tab Battle Hl", "square", GOLD, "crosshair", "battle tab, selected"),
        ("ICON Tab Challenge Hl", "square", GOLD, "flag", "challenge tab, selected"),
        ("ICON Tab Vehicle Hl", "square", GOLD, "tank", "vehicle tab, selected"),
        ("ICON Lock", "circle", GREY, "lock", "a locked tab or button"),
        ("ICON Red Dot", "circle", RED, "none", "something new to look at"),
        ("ICON Star", "circle", GOLD, "star", "a star of an item's star level"),
        ("ICON Star Empty", "circle", GREY, "star", "a star not yet reached"),
        ("ICON Plus", "circle", GREEN, "cross", "the counters' plus button"),
        ("ICON Unlock Glow", "circle", lighter(GOLD), "burst", "the unlock effect"),
    ]
    grades = ["G", "F", "E", "D", "C", "B", "A", "S", "SS"]
    for i, g in enumerate(grades):
        s.append((f"ICON Grade {g}", "shield", RARITY[min(4, i // 2)], "chevron", f"challenge grade {g}"))
    s += [
        ("ICON Chest Normal", "square", SAND, "chest", "endless reward chest"),
        ("ICON Chest Advanced", "square", PURPLE, "chest", "advanced endless reward chest"),
    ]
    for i, (size, bars) in enumerate([("Light", "bars1"), ("Medium", "bars2"), ("Large", "bars3")]):
        s.append((f"ICON Weapon {size}", "hexagon", STEEL, bars, f"{size.lower()} weapon"))
        s.append((f"ICON Slot {size} Weapon", "frame", STEEL, bars, f"{size.lower()} weapon slot"))
    for kind, glyph in [("Armor", "plate"), ("Fire Control", "scope"), ("Support", "cross")]:
        s.append((f"ICON Equip {kind}", "hexagon", GREEN, glyph, f"{kind.lower()} equipment"))
        s.append((f"ICON Slot {kind}", "frame", GREEN, glyph, f"{kind.lower()} equipment slot"))
    for kind, glyph in [("Power", "burst"), ("Fire Rate", "bolt"), ("Accuracy", "scope"), ("Magazine", "bars3"),
                        ("Blast Radius", "burst"), ("Projectiles", "dice")]:
        s.append((f"ICON Upgrade {kind}", "circle", ORANGE, glyph, f"upgrade line: {kind.lower()}"))
    for i in range(11):
        base = RARITY[i % 5] if i < 10 else GREEN
        colour = lighter(base, 0.35) if 5 <= i < 10 else base
        s.append((f"ICON Rarity {i:02d}", "frame", colour, "none", f"rarity frame {i}"))
    for kind, colour in [("Weapon", STEEL), ("Equipment", GREEN), ("Attribute", BLUE)]:
        s.append((f"BG Develop {kind}", "square", colour, "none", f"tech-tree node background: {kind.lower()}"))
    for kind, glyph in [("Structure", "plate"), ("Armor", "shard"), ("Speed", "chevron")]:
        s.append((f"ICON Attribute {kind}", "circle", BLUE, glyph, f"vehicle attribute: {kind.lower()}"))
    s += [
        ("BTN Claim", "wide", GREEN, "check", "claim button"),
        ("BTN Claimed", "wide", GREY, "check", "claimed, or not yet claimable"),
    ]
    for kind, colour, glyph in [("Repair", GREEN, "wrench"), ("Damage", RED, "burst"), ("Blast", ORANGE, "burst"),
                                ("Projectiles", ORANGE, "dice"), ("Magazine", BLUE, "bars3"),
                                ("Fire Rate", GOLD, "bolt"), ("Reload", BLUE, "chevron")]:
        s.append((f"ICON Supply {kind}", "circle", colour, glyph, f"supply buff: {kind.lower()}"))
    # One picture per weapon, equipment and vehicle of the catalogue, coloured by rarity or type.
    for i, w in enumerate(catalogue["allWeaponList"]):
        s.append((w["imageSprite"], "hexagon", RARITY[min(4, i * 5 // len(catalogue["allWeaponList"]))],
                  ["bars1", "bars2", "bars3"][i % 3], f"weapon {i + 1}"))
    for i, e in enumerate(catalogue["allEquipList"]):
        s.append((e["imageSprite"], "shield", RARITY[min(4, i * 5 // len(catalogue["allEquipList"]))],
                  ["plate", "scope", "cross"][i % 3], f"equipment {i + 1}"))
    for i, v in enumerate(catalogue["allVehicleList"]):
        s.append((v["imageSprite"], "wide", [SAND, STEEL, DARK, GREEN][i // 2 % 4], "tank", f"vehicle {i + 1}"))
    for i in range(1, 7):
        s.append((f"IMG Fragment {i:02d}", "diamond", [STEEL, STEEL, STEEL, GREEN, GREEN, GREEN][i - 1], "shard",
                  f"fragment {i}"))
    for i in range(1, 8):
        s.append((f"IMG Chapter {i}", "wide", [SAND, SAND, STEEL, lighter(BLUE), BLUE, GREEN, DARK][i - 1], "mountain",
                  f"chapter {i} map"))
    for area in range(1, 5):
        for level in range(1, 4):
            s.append((f"IMG Challenge {area}-{level}", "wide", RARITY[min(4, area - 1 + level // 3)], "flag",
                      f"challenge {area}-{level}"))
    s += [
        ("IMG Endless", "wide", PURPLE, "crosshair", "endless mode"),
        ("IMG Draw Prize Low", "square", BLUE, "star", "lucky-draw prizes"),
        ("IMG Draw Prize High", "square", ORANGE, "star", "lucky-draw prizes at the top rarities"),
    ]
    return s


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "content", "sprites"))
    args = parser.parse_args()
    with open(os.path.join(here, "..", "content", "config", "GlobalData.json"), encoding="utf-8") as f:
        catalogue = json.load(f)
    os.makedirs(args.out, exist_ok=True)
    lines = [
        "# Sprites",
        "",
        "Generated by `tools/make_sprites.py` (Python standard library, no randomness: running it",
        "again writes identical files). 64 x 64 RGBA PNG, one badge and glyph each. An image names one",
        "by its file name without the extension (`\"sprite\": \"ICON Gold Coin\"`); the catalogue's",
        "sprite fields name them too, and `vesmark --check-content` refuses one that has no file.",
        "",
        "| name | what it is |",
        "|---|---|",
    ]
    todo = sprites(catalogue)
    # Drawing is pure Python and takes minutes on one core; the pictures do not depend on each
    # other, so they are drawn side by side (a few workers: the machine is shared).
    with multiprocessing.Pool(min(6, os.cpu_count() or 1)) as pool:
        pictures = pool.starmap(draw_png, [(badge, colour, glyph) for _, badge, colour, glyph, _ in todo])
    for (name, _, _, _, what), picture in zip(todo, pictures):
        with open(os.path.join(args.out, name + ".png"), "wb") as f:
            f.write(picture)
        lines.append(f"| `{name}` | {what} |")
    with open(os.path.join(args.out, "README.md"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
