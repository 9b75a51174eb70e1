#!/usr/bin/env python3
"""Writes the item, skin, chapter, clue and family pictures of data/ui/items/, the wire-box symbols of
data/ui/symbols/ and the keypad screens of data/ui/keypad/.

Each picture is a flat badge: a rounded square in the item's colour with a simple white glyph.
The "_off" variant is the same badge in grey, for the inactive or not-owned state. The symbols
come in five sets of four, one colour and theme per set (fruit, animals, weather, tools, shapes),
so a symbol alone tells which wire box it belongs to. The output is deterministic, so running it
again changes nothing. Usage: make_icons.py [DATA_DIR]
"""
import math
import os
import struct
import sys
import zlib


def png(path, width, height, pixels):
    """pixels: bytes of RGBA rows, top row first."""
    raw = b"".join(b"\x00" + pixels[y * width * 4:(y + 1) * width * 4] for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def rounded_rect(x, y, w, h, r):
    cx = min(max(x, r), w - 1 - r)
    cy = min(max(y, r), h - 1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


# Glyphs over the unit square (u, v in 0..1, v down).
def circle(u, v):
    return (u - 0.5) ** 2 + (v - 0.5) ** 2 <= 0.09


def ring(u, v):
    d = (u - 0.5) ** 2 + (v - 0.5) ** 2
    return 0.04 <= d <= 0.1


def triangle(u, v):
    return 0.22 <= v <= 0.78 and abs(u - 0.5) <= (v - 0.22) * 0.55


def diamond(u, v):
    return abs(u - 0.5) + abs(v - 0.5) <= 0.3


def star(u, v):
    x, y = u - 0.5, v - 0.5
    r = math.hypot(x, y)
    a = math.atan2(y, x)
    edge = 0.17 + 0.13 * (0.5 + 0.5 * math.cos(5 * a + math.pi / 2))
    return r <= edge


def cross(u, v):
    return (abs(u - 0.5) <= 0.08 and 0.2 <= v <= 0.8) or (abs(v - 0.5) <= 0.08 and 0.2 <= u <= 0.8)


def bars(u, v):
    return 0.2 <= u <= 0.8 and any(abs(v - c) <= 0.06 for c in (0.3, 0.5, 0.7))


def shoe(u, v):
    return (0.25 <= u <= 0.45 and 0.25 <= v <= 0.7) or (0.25 <= u <= 0.78 and 0.55 <= v <= 0.72)


def mask(u, v):
    band = 0.4 <= v <= 0.56 and 0.18 <= u <= 0.82
    eyes = ((u - 0.36) ** 2 + (v - 0.48) ** 2 <= 0.004) or ((u - 0.64) ** 2 + (v - 0.48) ** 2 <= 0.004)
    return band and not eyes


def glasses(u, v):
    lens = ((u - 0.33) ** 2 + (v - 0.5) ** 2 <= 0.018) or ((u - 0.67) ** 2 + (v - 0.5) ** 2 <= 0.018)
    bridge = 0.45 <= u <= 0.55 and abs(v - 0.46) <= 0.03
    return lens or bridge


def cupcake(u, v):
    top = (u - 0.5) ** 2 + (v - 0.42) ** 2 <= 0.05 and v <= 0.5
    cup = 0.5 <= v <= 0.78 and abs(u - 0.5) <= 0.2 - (v - 0.5) * 0.25
    return top or cup


def map_glyph(u, v):
    inside = 0.2 <= u <= 0.8 and 0.25 <= v <= 0.75
    folds = any(abs(u - c) <= 0.015 for c in (0.4, 0.6))
    return inside and not folds


def slot(u, v):
    outer = 0.22 <= u <= 0.78 and 0.22 <= v <= 0.78
    inner = 0.32 <= u <= 0.68 and 0.32 <= v <= 0.68
    return (outer and not inner) or cross(u, v)


def tool(u, v):
    handle = abs(u - v) <= 0.07 and 0.3 <= u <= 0.75
    head = (u - 0.3) ** 2 + (v - 0.3) ** 2 <= 0.015
    return handle or head


def monster(u, v):
    body = (u - 0.5) ** 2 + (v - 0.55) ** 2 <= 0.08
    eye = (u - 0.5) ** 2 + (v - 0.5) ** 2 <= 0.008
    return body and not eye


def house(u, v):
    roof = 0.2 <= v <= 0.45 and abs(u - 0.5) <= (v - 0.2) * 1.2
    walls = 0.45 <= v <= 0.8 and 0.28 <= u <= 0.72
    door = 0.6 <= v <= 0.8 and abs(u - 0.5) <= 0.06
    return roof or (walls and not door)


def present(u, v):
    box = 0.25 <= u <= 0.75 and 0.35 <= v <= 0.78
    ribbon = abs(u - 0.5) <= 0.05 or abs(v - 0.5) <= 0.04
    bow = ((u - 0.42) ** 2 + (v - 0.3) ** 2 <= 0.005) or ((u - 0.58) ** 2 + (v - 0.3) ** 2 <= 0.005)
    return (box and not ribbon) or bow


def tape(u, v):
    body = 0.18 <= u <= 0.82 and 0.3 <= v <= 0.7
    reels = ((u - 0.36) ** 2 + (v - 0.5) ** 2 <= 0.006) or ((u - 0.64) ** 2 + (v - 0.5) ** 2 <= 0.006)
    return body and not reels


def letter(u, v):
    sheet = 0.22 <= u <= 0.78 and 0.28 <= v <= 0.72
    flap = abs(abs(u - 0.5) - (v - 0.28) * 1.1) <= 0.03 and v <= 0.5
    return sheet and not flap


def photo(u, v):
    frame = 0.2 <= u <= 0.8 and 0.25 <= v <= 0.75
    picture = 0.27 <= u <= 0.73 and 0.32 <= v <= 0.6
    sun = (u - 0.62) ** 2 + (v - 0.42) ** 2 <= 0.003
    return frame and (not picture or sun)


def book(u, v):
    cover = 0.26 <= u <= 0.74 and 0.2 <= v <= 0.8
    spine = 0.3 <= u <= 0.36
    clasp = 0.62 <= u <= 0.74 and abs(v - 0.5) <= 0.05
    return cover and not spine or clasp


def blueprint(u, v):
    sheet = 0.2 <= u <= 0.8 and 0.24 <= v <= 0.76
    grid = any(abs(u - c) <= 0.012 for c in (0.35, 0.5, 0.65)) or any(abs(v - c) <= 0.012 for c in (0.38, 0.5, 0.62))
    return sheet and not grid


# Wire-box symbols, five themes of four.
def apple(u, v):
    return (u - 0.5) ** 2 + (v - 0.56) ** 2 <= 0.07 or (abs(u - 0.52) <= 0.025 and 0.2 <= v <= 0.34)


def banana(u, v):
    d = math.hypot(u - 0.5, v - 0.2)
    return 0.42 <= d <= 0.56 and u >= 0.22 and u <= 0.78 and v > 0.45


def cherry(u, v):
    fruit = (u - 0.36) ** 2 + (v - 0.68) ** 2 <= 0.014 or (u - 0.64) ** 2 + (v - 0.68) ** 2 <= 0.014
    stems = abs((u - 0.36) - (v - 0.68) * -0.45) <= 0.02 and 0.25 <= v <= 0.6 or abs((u - 0.64) - (v - 0.68) * 0.45) <= 0.02 and 0.25 <= v <= 0.6
    return fruit or stems


def pear(u, v):
    return (u - 0.5) ** 2 + (v - 0.64) ** 2 <= 0.045 or (u - 0.5) ** 2 + (v - 0.38) ** 2 <= 0.02


def cat(u, v):
    head = (u - 0.5) ** 2 + (v - 0.58) ** 2 <= 0.07
    ears = (0.2 <= v <= 0.42) and (abs(u - 0.3) <= (v - 0.2) * 0.45 or abs(u - 0.7) <= (v - 0.2) * 0.45)
    eyes = (u - 0.4) ** 2 + (v - 0.56) ** 2 <= 0.002 or (u - 0.6) ** 2 + (v - 0.56) ** 2 <= 0.002
    return (head or ears) and not eyes


def fish(u, v):
    body = ((u - 0.45) / 0.28) ** 2 + ((v - 0.5) / 0.16) ** 2 <= 1
    tail = 0.68 <= u <= 0.85 and abs(v - 0.5) <= (u - 0.68) * 1.2
    eye = (u - 0.33) ** 2 + (v - 0.47) ** 2 <= 0.0015
    return (body or tail) and not eye


def bird(u, v):
    left = abs(v - 0.45 - abs(u - 0.35) * 0.6) <= 0.05 and 0.15 <= u <= 0.5
    right = abs(v - 0.45 - abs(u - 0.65) * 0.6) <= 0.05 and 0.5 <= u <= 0.85
    return left or right


def snail(u, v):
    shell = (u - 0.45) ** 2 + (v - 0.45) ** 2 <= 0.05 and not 0.006 <= (u - 0.45) ** 2 + (v - 0.45) ** 2 <= 0.012
    foot = 0.2 <= u <= 0.82 and 0.64 <= v <= 0.72
    return shell or foot


def sun(u, v):
    d = math.hypot(u - 0.5, v - 0.5)
    a = math.atan2(v - 0.5, u - 0.5)
    return d <= 0.16 or (0.22 <= d <= 0.34 and math.cos(8 * a) > 0.6)


def cloud(u, v):
    return ((u - 0.38) ** 2 + (v - 0.55) ** 2 <= 0.02 or (u - 0.55) ** 2 + (v - 0.46) ** 2 <= 0.03
            or (u - 0.68) ** 2 + (v - 0.58) ** 2 <= 0.016 or (0.3 <= u <= 0.74 and 0.55 <= v <= 0.68))


def rain(u, v):
    top = cloud(u, v * 1.0 + 0.12) if v < 0.55 else False
    drops = any((u - cx) ** 2 + (v - cy) ** 2 <= 0.0025 for cx, cy in ((0.35, 0.72), (0.5, 0.8), (0.65, 0.72)))
    return top or drops


def bolt(u, v):
    upper = 0.2 <= v <= 0.52 and abs(u - (0.62 - (v - 0.2) * 0.6)) <= 0.07
    lower = 0.48 <= v <= 0.82 and abs(u - (0.52 - (v - 0.48) * 0.6)) <= 0.07
    return upper or lower


def hammer(u, v):
    return (0.25 <= u <= 0.75 and 0.22 <= v <= 0.36) or (abs(u - 0.5) <= 0.05 and 0.3 <= v <= 0.8)


def wrench(u, v):
    head = (u - 0.35) ** 2 + (v - 0.35) ** 2 <= 0.025 and not (abs(u - v) <= 0.05 and u < 0.35)
    handle = abs(u - v) <= 0.06 and 0.35 <= u <= 0.8
    return head or handle


def saw(u, v):
    blade = 0.15 <= u <= 0.7 and 0.4 <= v <= 0.6 and not (v > 0.56 and (u * 20) % 1 < 0.5)
    grip = 0.7 <= u <= 0.86 and 0.34 <= v <= 0.66
    return blade or grip


def screwdriver(u, v):
    return (abs(u - 0.5) <= 0.09 and 0.18 <= v <= 0.46) or (abs(u - 0.5) <= 0.025 and 0.46 <= v <= 0.84)


def square(u, v):
    return 0.26 <= u <= 0.74 and 0.26 <= v <= 0.74


def slime_face(u, v):
    # A slime blob with two eyes cut out.
    blob = (u - 0.5) ** 2 / 0.09 + (v - 0.56) ** 2 / 0.07 <= 1.0 and v >= 0.28
    eyes = min((u - 0.4) ** 2, (u - 0.6) ** 2) + (v - 0.5) ** 2 <= 0.0025
    return blob and not eyes


def badge(width, height, colour, glyph, off):
    grey = (110, 110, 118)
    base = grey if off else colour
    ink = (200, 200, 205) if off else (255, 255, 255)
    r = max(4, min(width, height) // 6)
    out = bytearray()
    side = min(width, height)
    ox, oy = (width - side) / 2, (height - side) / 2
    for y in range(height):
        for x in range(width):
            if not rounded_rect(x, y, width, height, r):
                out += b"\x00\x00\x00\x00"
                continue
            u, v = (x + 0.5 - ox) / side, (y + 0.5 - oy) / side
            # A soft vertical shade keeps the flat badges from looking like test swatches.
            shade = 1.08 - 0.16 * (y / max(1, height - 1))
            if 0 <= u <= 1 and 0 <= v <= 1 and glyph(u, v):
                out += bytes(ink) + b"\xff"
            else:
                out += bytes(min(255, int(c * shade)) for c in base) + b"\xff"
    return bytes(out)


# name: (colour, glyph, has an "_off" variant)
ICONS = {
    "new_shoes": ((46, 140, 220), shoe, True),
    "ninja": ((60, 60, 70), mask, True),
    "slime_shades": ((70, 190, 90), glasses, True),
    "cupcakes": ((235, 120, 170), cupcake, True),
    "map": ((200, 160, 70), map_glyph, True),
    "extra_module_slot": ((120, 90, 200), slot, False),
    "coin_pack": ((240, 190, 40), ring, False),
    "multitool_default": ((90, 150, 160), tool, True),
    "multitool_gold": ((215, 170, 40), tool, True),
    "quarb_default": ((110, 170, 60), monster, True),
    "quarb_frost": ((120, 190, 235), monster, True),
    "clue_photo": ((150, 110, 80), photo, True),
    "clue_letter": ((170, 150, 120), letter, True),
    "clue_tape": ((90, 90, 110), tape, True),
    "clue_diary": ((140, 50, 40), book, True),
    "clue_tape_lab": ((40, 90, 85), tape, True),
    "clue_blueprint": ((45, 85, 170), blueprint, True),
    "gamemode_farmhouse": ((150, 60, 50), house, False),
    "gamemode_presents": ((190, 40, 50), present, False),
    "module_empty": ((80, 80, 88), slot, False),
    "module_slime_vac": ((60, 170, 70), circle, False),
    "module_ultra_vac": ((150, 60, 190), ring, False),
    "module_slime_light": ((80, 80, 220), star, False),
    "module_ex_hammer": ((210, 70, 40), cross, False),
    "module_atomic_pick": ((60, 200, 210), diamond, False),
    "module_electro_cutter": ((230, 200, 40), bolt, False),
}

# The atomic-lock popup: the grid's chain pieces and markers and the verdict indicator.
ATOMIC_SPRITES = {
    "point_idle": ((70, 80, 95), circle),
    "chain_start": ((60, 200, 210), triangle),
    "chain_straight": ((60, 200, 210), bars),
    "chain_corner": ((60, 200, 210), slot),
    "end_unlocked": ((60, 200, 90), star),
    "indicator_lock": ((200, 170, 60), diamond),
    "indicator_unlocked": ((60, 200, 90), ring),
    "indicator_fail": ((210, 50, 40), cross),
}

# The family members' pictures (the colours of their data assets), with an "_off" variant for
# the members not collected yet.
FAMILY = {
    "Pippet": (127, 209, 106),
    "Dorra": (229, 143, 208),
    "Bastel": (242, 182, 64),
    "Wuffin": (176, 128, 80),
    "Nubbin": (143, 200, 255),
    "Rulo": (255, 122, 92),
    "Jorvi": (169, 140, 240),
}
# Chapter art: title banner, thumbnail and loading picture.
CHAPTER_ART = {
    "gamemode_farmhouse": ((150, 60, 50), house),
    "gamemode_presents": ((190, 40, 50), present),
}


# The wire-box symbol sets, in wire-door order: (theme colour, [(name, glyph)] for wire codes 0..3).
SYMBOL_SETS = [
    ((200, 70, 60), [("apple", apple), ("banana", banana), ("cherry", cherry), ("pear", pear)]),
    ((150, 100, 60), [("cat", cat), ("fish", fish), ("bird", bird), ("snail", snail)]),
    ((60, 130, 200), [("sun", sun), ("cloud", cloud), ("rain", rain), ("bolt", bolt)]),
    ((110, 115, 125), [("hammer", hammer), ("wrench", wrench), ("saw", saw), ("screwdriver", screwdriver)]),
    ((140, 80, 190), [("circle", circle), ("triangle", triangle), ("square", square), ("star", star)]),
]
THEMES = ["fruit", "animals", "weather", "tools", "shapes"]

# The keypad popup's screen in its three states.
KEYPAD_SCREENS = {"neutral": (20, 45, 70), "success": (25, 110, 45), "failure": (130, 30, 25)}


def blank(u, v):
    return False


def main():
    data = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "data")
    out = os.path.join(data, "ui", "items")
    os.makedirs(out, exist_ok=True)
    for name, (colour, glyph, has_off) in ICONS.items():
        png(os.path.join(out, name + ".png"), 64, 64, badge(64, 64, colour, glyph, False))
        if has_off:
            png(os.path.join(out, name + "_off.png"), 64, 64, badge(64, 64, colour, glyph, True))
    for member, colour in FAMILY.items():
        name = "family_" + member.lower()
        png(os.path.join(out, name + ".png"), 64, 64, badge(64, 64, colour, slime_face, False))
        png(os.path.join(out, name + "_off.png"), 64, 64, badge(64, 64, colour, slime_face, True))
    for name, (colour, glyph) in CHAPTER_ART.items():
        png(os.path.join(out, name + "_title.png"), 192, 48, badge(192, 48, colour, glyph, False))
        png(os.path.join(out, name + "_thumb.png"), 160, 90, badge(160, 90, colour, glyph, False))
        png(os.path.join(out, name + "_loading.png"), 256, 144, badge(256, 144, colour, glyph, False))
    symbols = os.path.join(data, "ui", "symbols")
    os.makedirs(symbols, exist_ok=True)
    for theme, (colour, glyphs) in zip(THEMES, SYMBOL_SETS):
        for name, glyph in glyphs:
            png(os.path.join(symbols, theme + "_" + name + ".png"), 64, 64, badge(64, 64, colour, glyph, False))
    atomic = os.path.join(data, "ui", "atomic")
    os.makedirs(atomic, exist_ok=True)
    for name, (colour, glyph) in ATOMIC_SPRITES.items():
        png(os.path.join(atomic, name + ".png"), 64, 64, badge(64, 64, colour, glyph, False))
    keypad = os.path.join(data, "ui", "keypad")
    os.makedirs(keypad, exist_ok=True)
    for name, colour in KEYPAD_SCREENS.items():
        png(os.path.join(keypad, "screen_" + name + ".png"), 88, 30, badge(88, 30, colour, blank, False))


if __name__ == "__main__":
    main()
