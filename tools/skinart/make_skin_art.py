#!/usr/bin/env python3
"""Writes the skin art into data/sprites: the tube sets (every length and its mask), the
backgrounds with their small previews, and the level-select pieces. The output is committed;
run this again after changing a skin and look at the contact sheet the view tests write
(build/debug/skin_pictures/, see the README).

    python3 tools/skinart/make_skin_art.py [data/sprites]

Tube set 1 and backgrounds 0 to 2 are the board's original art and are left as they are.
Every tube keeps the inside outline of the board's geometry (src/view/TubeGeometry.cpp): the
liquid is clipped to it in code, so a skin only changes the wall, the rim and what lies outside.
"""
import math
import os
import random
import sys

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "data", "sprites")

# --- tubes -------------------------------------------------------------------------------

# Holder heights of the three lengths; the name suffix the sprite patterns use.
LENGTHS = [(3, 470, "_three"), (4, 560, ""), (5, 670, "_five")]
INNER_L, INNER_R = 38, 162  # inside of the glass
WALL_R = 65.5  # wall stroke radius around the bottom's centre


def lip_y(h):
    return h * (1 - 0.945)


def bottom_centre(h):
    return h - 12 - 62


# Each skin: the wall's colours (left, middle, right), the outer line, a faint tint inside,
# the rim's style and colours, and a decoration on or beside the wall.
TUBES = {
    0: dict(name="clear", wall=("#ffffff", "#eef2f6", "#ffffff"), wall_op=(0.9, 0.55, 0.8), line="#6d7888",
            tint="#ffffff", rim="flat", rim_col=("#6b7482", "#2e3440"), rim_line="#1e232c", deco=None),
    2: dict(name="amber", wall=("#ffc27a", "#e07b22", "#ffb05a"), wall_op=(0.95, 0.85, 0.9), line="#8a4408",
            tint="#ff9a38", rim="band", rim_col=("#c98440", "#6e3e10"), rim_line="#4a2606", deco="rivets",
            deco_col="#7a4a0e"),
    3: dict(name="rose", wall=("#ffd1e3", "#ff8fbd", "#ffc4dc"), wall_op=(0.95, 0.85, 0.9), line="#b03d73",
            tint="#ff7fb2", rim="round", rim_col=("#ffe3ef", "#f06ea5"), rim_line="#b03d73", deco="hearts",
            deco_col="#ff4f96"),
    4: dict(name="emerald", wall=("#b9f5cf", "#39c277", "#a6eec2"), wall_op=(0.95, 0.85, 0.9), line="#13663a",
            tint="#37c476", rim="flare", rim_col=("#a9f0c6", "#1f9a57"), rim_line="#13663a", deco="leaf",
            deco_col="#2fb368"),
    5: dict(name="frost", wall=("#e9fbff", "#8fe3ff", "#dff7ff"), wall_op=(0.95, 0.8, 0.9), line="#3a8fb5",
            tint="#aeeaff", rim="frost", rim_col=("#ffffff", "#9ddcf5"), rim_line="#3a8fb5", deco="snow",
            deco_col="#ffffff"),
    6: dict(name="midnight", wall=("#4b5780", "#1d2542", "#4b5780"), wall_op=(1, 0.95, 1), line="#0b1024",
            tint="#1d2542", rim="round", rim_col=("#5a678f", "#1b2240"), rim_line="#0b1024", deco="stars",
            deco_col="#ffd95a", wall_w=9),
    7: dict(name="candy", wall=("#ffffff", "#ffffff", "#ffffff"), wall_op=(1, 1, 1), line="#b3182c",
            tint="#ffdfe4", rim="round", rim_col=("#ffffff", "#ffc7cf"), rim_line="#b3182c", deco="stripes",
            deco_col="#e8283f", wall_w=9),
    8: dict(name="lab", wall=("#ffffff", "#e6f0ea", "#ffffff"), wall_op=(0.9, 0.6, 0.85), line="#6b7a72",
            tint="#ffffff", rim="band", rim_col=("#f0a56b", "#b5622a"), rim_line="#7a3a12", deco="marks",
            deco_col="#37474f"),
    9: dict(name="royal", wall=("#d9b8ff", "#8d4fe0", "#cfa8ff"), wall_op=(0.95, 0.9, 0.95), line="#4a1f8a",
            tint="#9a62ee", rim="crown", rim_col=("#ffe98a", "#e0a21c"), rim_line="#8a5a08", deco="gems",
            deco_col="#ffe066"),
    10: dict(name="rainbow", wall=None, wall_op=(1, 1, 1), line="#5a4a8a", tint="#ffffff", rim="round",
             rim_col=("#ffffff", "#e8d8ff"), rim_line="#5a4a8a", deco=None, wall_w=9, rainbow=True),
    11: dict(name="wood", wall=("#ffffff", "#f3ead9", "#ffffff"), wall_op=(0.9, 0.6, 0.85), line="#6b4424",
             tint="#ffe9c4", rim="cork", rim_col=("#d9a36a", "#8f5a2c"), rim_line="#5a3416", deco="cuffs",
             deco_col="#a86c36"),
    12: dict(name="neon", wall=("#ff5ce1", "#ff5ce1", "#ff5ce1"), wall_op=(1, 1, 1), line="#38f2ff",
             tint="#ff5ce1", rim="neon", rim_col=("#ff9cf0", "#ff2fd6"), rim_line="#38f2ff", deco="glow",
             deco_col="#38f2ff", wall_w=6),
    13: dict(name="bamboo", wall=("#d8f09a", "#8cc43c", "#cfe98a"), wall_op=(1, 0.95, 1), line="#4a6e16",
             tint="#b5e060", rim="flat", rim_col=("#c5e27a", "#6f9c2a"), rim_line="#3f5e12", deco="nodes",
             deco_col="#557f1a", wall_w=10),
    14: dict(name="gold", wall=("#fff2a8", "#f2b81e", "#ffe680"), wall_op=(1, 1, 1), line="#8a5a08",
             tint="#ffd24a", rim="gem", rim_col=("#fff2a8", "#d99a12"), rim_line="#8a5a08", deco="filigree",
             deco_col="#b97a0c", wall_w=10),
}


def wall_path(h, r):
    """The wall as an open U: down the left side, round the bottom, up the right."""
    top = lip_y(h) + 6
    cy = bottom_centre(h)
    x0, x1 = 100 - r, 100 + r
    return f"M{x0:g} {top:.1f} L{x0:g} {cy:g} A{r:g} {r:g} 0 0 0 {x1:g} {cy:g} L{x1:g} {top:.1f}"


def inside_path(h):
    lip = lip_y(h)
    cy = bottom_centre(h)
    return f"M38 {lip:.1f} L38 {cy:g} A62 62 0 0 0 162 {cy:g} L162 {lip:.1f} Z"


def rim(s, h):
    lip = lip_y(h)
    y = lip - 9
    a, b = s["rim_col"]
    line = s["rim_line"]
    style = s["rim"]
    out = [f'<linearGradient id="rim" x1="0" y1="{y:.1f}" x2="0" y2="{y + 20:.1f}" gradientUnits="userSpaceOnUse">'
           f'<stop offset="0" stop-color="{a}"/><stop offset="1" stop-color="{b}"/></linearGradient>']
    defs = out[0]
    body = []
    if style == "round":
        body.append(f'<rect x="24" y="{y:.1f}" width="152" height="19" rx="9.5" fill="url(#rim)"/>')
        body.append(f'<rect x="34" y="{y + 3:.1f}" width="96" height="5" rx="2.5" fill="#ffffff" fill-opacity="0.8"/>')
        body.append(f'<rect x="24" y="{y:.1f}" width="152" height="19" rx="9.5" fill="none" stroke="{line}" stroke-width="2"/>')
    elif style == "flat":
        body.append(f'<rect x="22" y="{y + 1:.1f}" width="156" height="17" rx="3" fill="url(#rim)"/>')
        body.append(f'<rect x="22" y="{y + 1:.1f}" width="156" height="17" rx="3" fill="none" stroke="{line}" stroke-width="2"/>')
        body.append(f'<rect x="28" y="{y + 4:.1f}" width="144" height="3" fill="#ffffff" fill-opacity="0.7"/>')
    elif style == "band":
        body.append(f'<rect x="22" y="{y - 4:.1f}" width="156" height="26" rx="6" fill="url(#rim)"/>')
        body.append(f'<rect x="22" y="{y - 4:.1f}" width="156" height="26" rx="6" fill="none" stroke="{line}" stroke-width="2.5"/>')
        body.append(f'<rect x="22" y="{y + 6:.1f}" width="156" height="4" fill="{line}" fill-opacity="0.35"/>')
        for x in (34, 166):
            body.append(f'<circle cx="{x}" cy="{y + 9:.1f}" r="3.2" fill="#ffffff" fill-opacity="0.8" stroke="{line}" stroke-width="1.2"/>')
    elif style == "flare":
        body.append(f'<path d="M14 {y - 2:.1f} L186 {y - 2:.1f} L172 {y + 19:.1f} L28 {y + 19:.1f} Z" fill="url(#rim)" stroke="{line}" stroke-width="2.2" stroke-linejoin="round"/>')
        body.append(f'<path d="M24 {y + 2:.1f} L176 {y + 2:.1f}" stroke="#ffffff" stroke-opacity="0.75" stroke-width="3" stroke-linecap="round"/>')
    elif style == "frost":
        body.append(f'<rect x="24" y="{y:.1f}" width="152" height="19" rx="9.5" fill="url(#rim)"/>')
        body.append(f'<rect x="24" y="{y:.1f}" width="152" height="19" rx="9.5" fill="none" stroke="{line}" stroke-width="2"/>')
        # icicles hanging outside the glass, left and right of the opening
        for x, l in ((28, 14), (35, 9), (165, 9), (172, 14)):
            body.append(f'<path d="M{x - 3} {y + 17:.1f} L{x} {y + 17 + l:.1f} L{x + 3} {y + 17:.1f} Z" fill="#e8fbff" stroke="{line}" stroke-width="1"/>')
    elif style == "crown":
        pts = []
        for i in range(7):
            x = 20 + i * (160 / 6)
            pts.append(f"{x:.1f},{y - (12 if i % 2 == 0 else 2):.1f}")
        body.append(f'<path d="M20 {y + 19:.1f} L{" L".join(pts)} L180 {y + 19:.1f} Z" fill="url(#rim)" stroke="{line}" stroke-width="2" stroke-linejoin="round"/>')
        for i in range(0, 7, 2):
            x = 20 + i * (160 / 6)
            body.append(f'<circle cx="{x:.1f}" cy="{y - 12:.1f}" r="3.5" fill="#ff4f7a" stroke="{line}" stroke-width="1"/>')
        body.append(f'<rect x="20" y="{y + 9:.1f}" width="160" height="10" rx="3" fill="{line}" fill-opacity="0.25"/>')
    elif style == "cork":
        body.append(f'<rect x="20" y="{y - 6:.1f}" width="160" height="28" rx="8" fill="url(#rim)" stroke="{line}" stroke-width="2.5"/>')
        for i, x in enumerate(range(32, 172, 14)):
            body.append(f'<circle cx="{x}" cy="{y + 2 + (i % 2) * 8:.1f}" r="2" fill="{line}" fill-opacity="0.5"/>')
    elif style == "neon":
        body.append(f'<rect x="24" y="{y:.1f}" width="152" height="19" rx="9.5" fill="#1a0f2e" fill-opacity="0.9"/>')
        body.append(f'<rect x="24" y="{y:.1f}" width="152" height="19" rx="9.5" fill="none" stroke="{line}" stroke-opacity="0.35" stroke-width="9"/>')
        body.append(f'<rect x="24" y="{y:.1f}" width="152" height="19" rx="9.5" fill="none" stroke="{line}" stroke-width="3.5"/>')
        body.append(f'<rect x="24" y="{y:.1f}" width="152" height="19" rx="9.5" fill="none" stroke="#ffffff" stroke-width="1.2"/>')
    elif style == "gem":
        body.append(f'<rect x="20" y="{y - 2:.1f}" width="160" height="23" rx="11" fill="url(#rim)" stroke="{line}" stroke-width="2.5"/>')
        body.append(f'<path d="M100 {y - 12:.1f} L112 {y + 2:.1f} L100 {y + 16:.1f} L88 {y + 2:.1f} Z" fill="#3fd0ff" stroke="{line}" stroke-width="2" stroke-linejoin="round"/>')
        body.append(f'<path d="M96 {y - 2:.1f} L100 {y - 7:.1f}" stroke="#ffffff" stroke-width="2.5" stroke-linecap="round"/>')
    return defs, body


def decorations(s, h):
    d = s.get("deco")
    col = s.get("deco_col", "#ffffff")
    lip = lip_y(h)
    cy = bottom_centre(h)
    top = lip + 40
    out = []
    if d == "rivets":
        for y in range(int(top), int(cy), 70):
            for x in (34.5, 165.5):
                out.append(f'<circle cx="{x}" cy="{y}" r="3" fill="{col}" fill-opacity="0.85"/>')
    elif d == "hearts":
        for i, y in enumerate(range(int(top) + 20, int(cy) + 30, 95)):
            x = 17 if i % 2 == 0 else 183
            out.append(f'<path d="M{x} {y + 7} C{x - 12} {y - 2} {x - 6} {y - 12} {x} {y - 5} C{x + 6} {y - 12} {x + 12} {y - 2} {x} {y + 7} Z" fill="{col}" stroke="#ffffff" stroke-width="1.5"/>')
    elif d == "leaf":
        y = lip + 28
        out.append(f'<path d="M170 {y:.1f} C196 {y - 8:.1f} 198 {y + 22:.1f} 176 {y + 34:.1f} C170 {y + 20:.1f} 166 {y + 10:.1f} 170 {y:.1f} Z" fill="{col}" stroke="#13663a" stroke-width="1.8"/>')
        out.append(f'<path d="M171 {y + 3:.1f} C180 {y + 10:.1f} 182 {y + 20:.1f} 177 {y + 30:.1f}" fill="none" stroke="#d9ffe8" stroke-width="1.6"/>')
        yb = cy + 20
        out.append(f'<path d="M30 {yb:.1f} C4 {yb - 4:.1f} 2 {yb - 30:.1f} 22 {yb - 40:.1f} C28 {yb - 26:.1f} 32 {yb - 14:.1f} 30 {yb:.1f} Z" fill="{col}" stroke="#13663a" stroke-width="1.8"/>')
    elif d == "snow":
        for i, y in enumerate(range(int(top) + 30, int(cy), 110)):
            x = 16 if i % 2 == 0 else 184
            for a in range(0, 180, 60):
                dx, dy = 8 * math.cos(math.radians(a)), 8 * math.sin(math.radians(a))
                out.append(f'<path d="M{x - dx:.1f} {y - dy:.1f} L{x + dx:.1f} {y + dy:.1f}" stroke="#7fd3f2" stroke-width="2.6" stroke-linecap="round"/>')
                out.append(f'<path d="M{x - dx:.1f} {y - dy:.1f} L{x + dx:.1f} {y + dy:.1f}" stroke="{col}" stroke-width="1.2" stroke-linecap="round"/>')
    elif d == "stars":
        rnd = random.Random(6)
        for y in range(int(top), int(cy) + 20, 52):
            for x in (34.5, 165.5):
                if rnd.random() < 0.7:
                    r = rnd.choice((4.5, 5.5, 6.5))
                    out.append(star(x + rnd.uniform(-1.5, 1.5), y + rnd.uniform(-12, 12), r, col))
    elif d == "stripes":
        # red bands along the thick white wall, round the bottom too: a candy cane
        w = s.get("wall_w", 7)
        out.append(f'<path d="{wall_path(h, WALL_R + (w - 7) / 2)}" fill="none" stroke="{col}" stroke-width="{w}" stroke-dasharray="10 12"/>')
    elif d == "marks":
        # graduations of a measuring flask on the right wall, a long mark at every cell
        for i, y in enumerate(range(int(cy) + 40, int(lip) + 40, -27)):
            long = i % 4 == 0
            end = 190 if long else 181
            out.append(f'<path d="M166 {y} L{end} {y}" stroke="{col}" stroke-width="{5 if long else 4}" stroke-linecap="round"/>')
            out.append(f'<path d="M166 {y} L{end} {y}" stroke="#ffffff" stroke-width="{2.6 if long else 1.8}" stroke-linecap="round"/>')
    elif d == "gems":
        for y in range(int(top) + 10, int(cy), 120):
            for x in (34.5, 165.5):
                out.append(f'<path d="M{x} {y - 7} L{x + 5} {y} L{x} {y + 7} L{x - 5} {y} Z" fill="{col}" stroke="#8a5a08" stroke-width="1.2"/>')
    elif d == "cuffs":
        # leather cuffs round the glass, outside the liquid: a short band on each wall
        for y in (lip + 60, cy - 20):
            for x in (27, 161):
                out.append(f'<rect x="{x}" y="{y:.1f}" width="12" height="22" rx="3" fill="{col}" stroke="#5a3416" stroke-width="1.6"/>')
                out.append(f'<circle cx="{x + 6}" cy="{y + 11:.1f}" r="2" fill="#f2d39a"/>')
    elif d == "glow":
        out.append(f'<path d="{wall_path(h, WALL_R + 6)}" fill="none" stroke="{col}" stroke-opacity="0.9" stroke-width="2.2"/>')
        out.append(f'<path d="{wall_path(h, WALL_R + 6)}" fill="none" stroke="{col}" stroke-opacity="0.25" stroke-width="8"/>')
    elif d == "nodes":
        for y in range(int(lip) + 70, int(cy), 90):
            for x in (34.5, 165.5):
                out.append(f'<rect x="{x - 7:.1f}" y="{y - 3}" width="14" height="6" rx="3" fill="{col}"/>')
                out.append(f'<rect x="{x - 7:.1f}" y="{y - 3}" width="14" height="2" rx="1" fill="#e9ffb8" fill-opacity="0.8"/>')
        out.append(f'<path d="M170 {lip + 80:.1f} C186 {lip + 70:.1f} 194 {lip + 86:.1f} 196 {lip + 96:.1f} C184 {lip + 98:.1f} 176 {lip + 92:.1f} 170 {lip + 80:.1f} Z" fill="#7fbf2e" stroke="#3f5e12" stroke-width="1.5"/>')
    elif d == "filigree":
        for y in range(int(top), int(cy), 64):
            for x, sgn in ((24, -1), (176, 1)):
                out.append(f'<path d="M{x - sgn * 2} {y} C{x + sgn * 8} {y + 6} {x + sgn * 8} {y + 20} {x - sgn * 2} {y + 26}" fill="none" stroke="{col}" stroke-width="2.4" stroke-linecap="round"/>')
                out.append(f'<circle cx="{x + sgn * 4}" cy="{y + 13}" r="2.4" fill="{col}"/>')
    return out


def star(x, y, r, col):
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        rr = r if i % 2 == 0 else r * 0.45
        pts.append(f"{x + rr * math.cos(a):.1f},{y + rr * math.sin(a):.1f}")
    return f'<polygon points="{" ".join(pts)}" fill="{col}"/>'


def tube_svg(s, h):
    lip = lip_y(h)
    cy = bottom_centre(h)
    ww = s.get("wall_w", 7)
    rim_defs, rim_body = rim(s, h)
    if s.get("rainbow"):
        wall_grad = (f'<linearGradient id="wall" x1="0" y1="{lip:.1f}" x2="0" y2="{h - 8}" gradientUnits="userSpaceOnUse">'
                     '<stop offset="0" stop-color="#ff5a5a"/><stop offset="0.2" stop-color="#ffb13b"/>'
                     '<stop offset="0.4" stop-color="#ffe84a"/><stop offset="0.6" stop-color="#52d96b"/>'
                     '<stop offset="0.8" stop-color="#4aa8ff"/><stop offset="1" stop-color="#a46bff"/></linearGradient>')
    else:
        (a, b, c), (oa, ob, oc) = s["wall"], s["wall_op"]
        wall_grad = (f'<linearGradient id="wall" x1="31" y1="0" x2="169" y2="0" gradientUnits="userSpaceOnUse">'
                     f'<stop offset="0" stop-color="{a}" stop-opacity="{oa}"/>'
                     f'<stop offset="0.5" stop-color="{b}" stop-opacity="{ob}"/>'
                     f'<stop offset="1" stop-color="{c}" stop-opacity="{oc}"/></linearGradient>')
    tint = s["tint"]
    defs = [
        wall_grad,
        # depth at the walls; the middle stays clear so the liquid reads
        '<linearGradient id="depth" x1="38" y1="0" x2="162" y2="0" gradientUnits="userSpaceOnUse">'
        '<stop offset="0" stop-color="#0b1230" stop-opacity="0.30"/>'
        '<stop offset="0.22" stop-color="#0b1230" stop-opacity="0.03"/>'
        '<stop offset="0.78" stop-color="#0b1230" stop-opacity="0.03"/>'
        '<stop offset="1" stop-color="#0b1230" stop-opacity="0.34"/></linearGradient>',
        f'<linearGradient id="shine" x1="0" y1="{lip + 34:.1f}" x2="0" y2="{cy + 10:.1f}" gradientUnits="userSpaceOnUse">'
        '<stop offset="0" stop-color="#ffffff" stop-opacity="0.7"/><stop offset="0.7" stop-color="#ffffff" stop-opacity="0.4"/>'
        '<stop offset="1" stop-color="#ffffff" stop-opacity="0"/></linearGradient>',
        rim_defs,
    ]
    body = [
        f'<path d="{inside_path(h)}" fill="{tint}" fill-opacity="0.06"/>',
        f'<path d="{inside_path(h)}" fill="url(#depth)"/>',
        f'<path d="{wall_path(h, WALL_R + (ww - 7) / 2)}" fill="none" stroke="url(#wall)" stroke-width="{ww}" stroke-linejoin="round"/>',
        f'<path d="{wall_path(h, WALL_R + ww / 2 + 0.5 + (ww - 7) / 2)}" fill="none" stroke="{s["line"]}" stroke-opacity="0.8" stroke-width="1.8"/>',
        f'<rect x="47" y="{lip + 34:.1f}" width="10" height="{cy + 10 - lip - 34:.1f}" rx="5" fill="url(#shine)"/>',
        f'<rect x="148" y="{lip + 54:.1f}" width="5" height="{(cy - lip) * 0.6:.1f}" rx="2.5" fill="#ffffff" fill-opacity="0.2"/>',
        f'<path d="M56 {cy + 30} A46 46 0 0 0 108 {cy + 56}" fill="none" stroke="#ffffff" stroke-opacity="0.3" stroke-width="4" stroke-linecap="round"/>',
    ]
    body += decorations(s, h)
    body += rim_body
    return svg(200, h, defs, body)


def mask_svg(h):
    return svg(200, h, [], [f'<path d="{inside_path(h)}" fill="#ffffff"/>'])


def svg(w, h, defs, body, view=None):
    view = view or f"0 0 {w} {h}"
    lines = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="{view}">']
    if defs:
        lines.append("  <defs>")
        lines += ["    " + d for d in defs]
        lines.append("  </defs>")
    lines += ["  " + b for b in body]
    lines.append("</svg>")
    return "\n".join(lines) + "\n"


# --- backgrounds -------------------------------------------------------------------------

# Each background: three sky colours (top, middle, bottom), a glow, and a motif. They stay
# mid to dark, so the white glass and the light liquids keep their contrast.
BACKGROUNDS = {
    3: dict(sky=("#5B2F4E", "#3F2240", "#22132A"), glow="#B0507A", motif="hearts"),
    4: dict(sky=("#24523A", "#1A3E2C", "#0E251A"), glow="#4FA06E", motif="leaves"),
    5: dict(sky=("#6A3A24", "#4A2818", "#2A160C"), glow="#D07A3A", motif="sunset"),
    6: dict(sky=("#101A3A", "#0B1230", "#05081A"), glow="#3A4F9A", motif="stars"),
    7: dict(sky=("#1F4F6E", "#163C56", "#0B2234"), glow="#3FA0C8", motif="waves"),
    8: dict(sky=("#4A4F5A", "#373B44", "#1F2228"), glow="#8A93A6", motif="hex"),
    9: dict(sky=("#5A1E28", "#43161E", "#260B10"), glow="#C0404E", motif="rays"),
    10: dict(sky=("#2E2A66", "#221F4E", "#12102C"), glow="#6A5AD0", motif="aurora"),
    11: dict(sky=("#3C5A1E", "#2C4416", "#18260B"), glow="#8AB83A", motif="hills"),
    12: dict(sky=("#4E3A1A", "#3A2B12", "#201708"), glow="#C89A3A", motif="grid"),
    13: dict(sky=("#0E5E6E", "#0A4856", "#042A32"), glow="#3AD0E0", motif="bubbles"),
    14: dict(sky=("#2E2440", "#231B32", "#140F1E"), glow="#8060A0", motif="confetti"),
    15: dict(sky=("#4A6488", "#384E6E", "#1E2C40"), glow="#A0C0E8", motif="clouds"),
    16: dict(sky=("#5A2A1A", "#461E12", "#260F08"), glow="#E0603A", motif="dunes"),
    17: dict(sky=("#1E2E5A", "#15224A", "#0A122A"), glow="#4A7AE0", motif="planet"),
    18: dict(sky=("#5A4A1A", "#463812", "#261E08"), glow="#E0C040", motif="dots"),
    19: dict(sky=("#2A2A2A", "#1E1E1E", "#101010"), glow="#707070", motif="stripes"),
    20: dict(sky=("#1A3A5A", "#12304A", "#08182A"), glow="#5AB0E0", motif="snow"),
    21: dict(sky=("#5A1A4A", "#46123A", "#26081F"), glow="#E040A0", motif="neon"),
    22: dict(sky=("#3A2A1A", "#2C1F12", "#181008"), glow="#A07040", motif="wood"),
    23: dict(sky=("#1A5A3A", "#12462C", "#082618"), glow="#40E090", motif="triangles"),
}


def motif(name, rnd):
    out = []
    if name == "hearts":
        for _ in range(18):
            x, y, s = rnd.uniform(40, 1040), rnd.uniform(80, 1850), rnd.uniform(30, 70)
            out.append(f'<path d="M{x:.0f} {y + s * 0.6:.0f} C{x - s:.0f} {y - s * 0.2:.0f} {x - s * 0.5:.0f} {y - s:.0f} {x:.0f} {y - s * 0.4:.0f} '
                       f'C{x + s * 0.5:.0f} {y - s:.0f} {x + s:.0f} {y - s * 0.2:.0f} {x:.0f} {y + s * 0.6:.0f} Z" fill="#FF9AC8" fill-opacity="{rnd.uniform(0.1, 0.18):.3f}"/>')
    elif name == "leaves":
        for _ in range(18):
            x, y, s, a = rnd.uniform(0, 1080), rnd.uniform(0, 1920), rnd.uniform(40, 90), rnd.uniform(0, 360)
            out.append(f'<path d="M0 0 C{s * 0.5:.0f} {-s * 0.5:.0f} {s:.0f} {-s * 0.2:.0f} {s * 1.3:.0f} 0 C{s:.0f} {s * 0.3:.0f} {s * 0.5:.0f} {s * 0.4:.0f} 0 0 Z" '
                       f'transform="translate({x:.0f} {y:.0f}) rotate({a:.0f})" fill="#9BE07A" fill-opacity="{rnd.uniform(0.1, 0.18):.3f}"/>')
    elif name == "sunset":
        out.append('<circle cx="540" cy="1450" r="300" fill="#FFB060" fill-opacity="0.14"/>')
        out.append('<circle cx="540" cy="1450" r="200" fill="#FFC880" fill-opacity="0.12"/>')
        for i in range(6):
            y = 1380 + i * 22
            out.append(f'<rect x="200" y="{y}" width="680" height="8" fill="#3A1A0C" fill-opacity="0.18"/>')
    elif name == "stars":
        for _ in range(90):
            x, y, r = rnd.uniform(0, 1080), rnd.uniform(0, 1920), rnd.uniform(1.5, 4.5)
            out.append(f'<circle cx="{x:.0f}" cy="{y:.0f}" r="{r:.1f}" fill="#ffffff" fill-opacity="{rnd.uniform(0.25, 0.6):.2f}"/>')
        for _ in range(6):
            out.append(star(rnd.uniform(60, 1020), rnd.uniform(60, 1860), rnd.uniform(9, 14), "#FFF2B0").replace("/>", ' fill-opacity="0.5"/>'))
    elif name == "waves":
        for i in range(9):
            y = 220 + i * 200
            out.append(f'<path d="M0 {y} C180 {y - 50} 360 {y + 50} 540 {y} C720 {y - 50} 900 {y + 50} 1080 {y}" fill="none" stroke="#8FD8FF" stroke-opacity="0.08" stroke-width="18"/>')
    elif name == "hex":
        r = 70
        for row in range(0, 18):
            for col in range(0, 9):
                cx = col * r * 1.75 + (row % 2) * r * 0.87
                cy = row * r * 1.5
                pts = " ".join(f"{cx + r * 0.9 * math.cos(math.radians(60 * k + 30)):.0f},{cy + r * 0.9 * math.sin(math.radians(60 * k + 30)):.0f}" for k in range(6))
                out.append(f'<polygon points="{pts}" fill="none" stroke="#ffffff" stroke-opacity="0.05" stroke-width="4"/>')
    elif name == "rays":
        for k in range(16):
            a0, a1 = math.radians(k * 22.5), math.radians(k * 22.5 + 10)
            out.append(f'<path d="M540 820 L{540 + 2400 * math.cos(a0):.0f} {820 + 2400 * math.sin(a0):.0f} L{540 + 2400 * math.cos(a1):.0f} {820 + 2400 * math.sin(a1):.0f} Z" fill="#FF8A8A" fill-opacity="0.05"/>')
    elif name == "aurora":
        for i, col in enumerate(("#5AFFC8", "#7A9CFF", "#D07AFF")):
            y = 300 + i * 130
            out.append(f'<path d="M-40 {y} C260 {y - 160} 520 {y + 180} 1120 {y - 60} L1120 {y + 90} C520 {y + 300} 260 {y - 20} -40 {y + 150} Z" fill="{col}" fill-opacity="0.09"/>')
    elif name == "hills":
        for i, op in enumerate((0.1, 0.14, 0.18)):
            y = 1250 + i * 180
            out.append(f'<path d="M0 {y} C200 {y - 140} 420 {y - 120} 600 {y - 20} C760 {y - 150} 940 {y - 110} 1080 {y - 30} L1080 1920 L0 1920 Z" fill="#0B1A05" fill-opacity="{op}"/>')
    elif name == "grid":
        for x in range(0, 1081, 90):
            out.append(f'<path d="M{x} 0 L{x} 1920" stroke="#FFE0A0" stroke-opacity="0.1" stroke-width="4"/>')
        for y in range(0, 1921, 90):
            out.append(f'<path d="M0 {y} L1080 {y}" stroke="#FFE0A0" stroke-opacity="0.1" stroke-width="4"/>')
    elif name == "bubbles":
        for _ in range(26):
            x, y, r = rnd.uniform(0, 1080), rnd.uniform(0, 1920), rnd.uniform(20, 80)
            out.append(f'<circle cx="{x:.0f}" cy="{y:.0f}" r="{r:.0f}" fill="none" stroke="#A0FFF0" stroke-opacity="0.16" stroke-width="6"/>')
    elif name == "confetti":
        cols = ("#FF6A8A", "#FFD04A", "#6AE0FF", "#8AFF8A", "#FFFFFF")
        for _ in range(70):
            x, y, a = rnd.uniform(0, 1080), rnd.uniform(0, 1920), rnd.uniform(0, 180)
            out.append(f'<rect x="-12" y="-5" width="24" height="10" rx="3" transform="translate({x:.0f} {y:.0f}) rotate({a:.0f})" fill="{rnd.choice(cols)}" fill-opacity="0.3"/>')
    elif name == "clouds":
        for _ in range(9):
            x, y, s = rnd.uniform(-50, 1000), rnd.uniform(100, 1800), rnd.uniform(0.7, 1.4)
            out.append(f'<g transform="translate({x:.0f} {y:.0f}) scale({s:.2f})" fill="#ffffff" fill-opacity="0.06">'
                       '<circle cx="60" cy="40" r="50"/><circle cx="130" cy="30" r="60"/><circle cx="200" cy="50" r="45"/><rect x="20" y="40" width="220" height="50" rx="25"/></g>')
    elif name == "dunes":
        for i, op in enumerate((0.1, 0.14, 0.2)):
            y = 1200 + i * 200
            out.append(f'<path d="M0 {y} C300 {y - 100} 500 {y + 60} 1080 {y - 80} L1080 1920 L0 1920 Z" fill="#FFB070" fill-opacity="{op * 0.6:.2f}"/>')
        out.append('<circle cx="820" cy="360" r="120" fill="#FFD090" fill-opacity="0.12"/>')
    elif name == "planet":
        out.append('<circle cx="820" cy="420" r="150" fill="#7AA0FF" fill-opacity="0.16"/>')
        out.append('<ellipse cx="820" cy="420" rx="260" ry="50" transform="rotate(-18 820 420)" fill="none" stroke="#C0D4FF" stroke-opacity="0.2" stroke-width="14"/>')
        for _ in range(50):
            out.append(f'<circle cx="{rnd.uniform(0, 1080):.0f}" cy="{rnd.uniform(0, 1920):.0f}" r="{rnd.uniform(1.5, 3.5):.1f}" fill="#ffffff" fill-opacity="{rnd.uniform(0.2, 0.5):.2f}"/>')
    elif name == "dots":
        for row in range(0, 22):
            for col in range(0, 12):
                x = col * 96 + (row % 2) * 48
                y = row * 92
                out.append(f'<circle cx="{x}" cy="{y}" r="16" fill="#FFE890" fill-opacity="0.12"/>')
    elif name == "stripes":
        for k in range(-20, 30):
            x = k * 110
            out.append(f'<path d="M{x} 0 L{x + 1100} 1920 L{x + 1150} 1920 L{x + 50} 0 Z" fill="#ffffff" fill-opacity="0.035"/>')
    elif name == "snow":
        for _ in range(80):
            x, y, r = rnd.uniform(0, 1080), rnd.uniform(0, 1920), rnd.uniform(3, 9)
            out.append(f'<circle cx="{x:.0f}" cy="{y:.0f}" r="{r:.1f}" fill="#ffffff" fill-opacity="{rnd.uniform(0.12, 0.3):.2f}"/>')
        out.append('<path d="M0 1700 C300 1640 700 1660 1080 1620 L1080 1920 L0 1920 Z" fill="#E8F6FF" fill-opacity="0.1"/>')
    elif name == "neon":
        for i, col in enumerate(("#FF4FD8", "#4FE8FF", "#FF4FD8")):
            y = 420 + i * 560
            out.append(f'<path d="M-20 {y} L1100 {y - 200}" stroke="{col}" stroke-opacity="0.16" stroke-width="6"/>')
            out.append(f'<path d="M-20 {y} L1100 {y - 200}" stroke="{col}" stroke-opacity="0.06" stroke-width="30"/>')
    elif name == "wood":
        for y in range(0, 1920, 160):
            out.append(f'<rect x="0" y="{y}" width="1080" height="150" fill="#C08A50" fill-opacity="{0.04 + (y // 160) % 2 * 0.03:.2f}"/>')
            out.append(f'<path d="M0 {y + 150} L1080 {y + 150}" stroke="#120A04" stroke-opacity="0.3" stroke-width="6"/>')
            for _ in range(3):
                x = rnd.uniform(0, 1000)
                out.append(f'<path d="M{x:.0f} {y + 40} C{x + 80:.0f} {y + 20} {x + 160:.0f} {y + 70} {x + 260:.0f} {y + 50}" fill="none" stroke="#E0B070" stroke-opacity="0.06" stroke-width="4"/>')
    elif name == "triangles":
        for _ in range(22):
            x, y, s, a = rnd.uniform(0, 1080), rnd.uniform(0, 1920), rnd.uniform(50, 130), rnd.uniform(0, 120)
            out.append(f'<polygon points="0,{-s:.0f} {s * 0.87:.0f},{s * 0.5:.0f} {-s * 0.87:.0f},{s * 0.5:.0f}" transform="translate({x:.0f} {y:.0f}) rotate({a:.0f})" '
                       f'fill="#9AFFC8" fill-opacity="{rnd.uniform(0.04, 0.09):.3f}"/>')
    return out


def background_body(b, seed):
    rnd = random.Random(seed)
    top, mid, bottom = b["sky"]
    glow = b["glow"]
    defs = [
        f'<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1920" gradientUnits="userSpaceOnUse">'
        f'<stop offset="0" stop-color="{top}"/><stop offset="0.5" stop-color="{mid}"/><stop offset="1" stop-color="{bottom}"/></linearGradient>',
        f'<radialGradient id="glow" cx="540" cy="820" r="760" gradientUnits="userSpaceOnUse">'
        f'<stop offset="0" stop-color="{glow}" stop-opacity="0.24"/><stop offset="0.6" stop-color="{glow}" stop-opacity="0.1"/>'
        f'<stop offset="1" stop-color="{glow}" stop-opacity="0"/></radialGradient>',
        f'<linearGradient id="floor" x1="0" y1="1500" x2="0" y2="1920" gradientUnits="userSpaceOnUse">'
        f'<stop offset="0" stop-color="{bottom}" stop-opacity="0"/><stop offset="1" stop-color="{bottom}" stop-opacity="0.85"/></linearGradient>',
    ]
    body = ['<rect width="1080" height="1920" fill="url(#sky)"/>', '<rect width="1080" height="1920" fill="url(#glow)"/>']
    body += motif(b["motif"], rnd)
    body.append('<rect y="1500" width="1080" height="420" fill="url(#floor)"/>')
    return defs, body


# --- level select and theme screen pieces ------------------------------------------------

def level_cell():
    # White, so the cell's colour (grey, green or gold by its state) tints it.
    return svg(150, 170, [
        '<linearGradient id="b" x1="0" y1="0" x2="0" y2="170" gradientUnits="userSpaceOnUse">'
        '<stop offset="0" stop-color="#ffffff"/><stop offset="1" stop-color="#d8d8d8"/></linearGradient>'], [
        '<rect x="4" y="12" width="142" height="154" rx="30" fill="#000000" fill-opacity="0.28"/>',
        '<rect x="4" y="4" width="142" height="154" rx="30" fill="url(#b)"/>',
        '<rect x="7" y="7" width="136" height="148" rx="27" fill="none" stroke="#ffffff" stroke-opacity="0.9" stroke-width="4"/>',
        '<rect x="20" y="14" width="110" height="26" rx="13" fill="#ffffff" fill-opacity="0.55"/>',
    ])


def special_cell():
    # A cut-corner tile with a star in the corner: the special levels at a glance.
    return svg(150, 170, [
        '<linearGradient id="b" x1="0" y1="0" x2="0" y2="170" gradientUnits="userSpaceOnUse">'
        '<stop offset="0" stop-color="#ffffff"/><stop offset="1" stop-color="#d4d4d4"/></linearGradient>'], [
        '<path d="M30 12 L120 12 L146 38 L146 140 L120 166 L30 166 L4 140 L4 38 Z" fill="#000000" fill-opacity="0.28"/>',
        '<path d="M30 4 L120 4 L146 30 L146 132 L120 158 L30 158 L4 132 L4 30 Z" fill="url(#b)"/>',
        '<path d="M31.5 8 L118.5 8 L142 31.5 L142 130.5 L118.5 154 L31.5 154 L8 130.5 L8 31.5 Z" fill="none" stroke="#ffffff" stroke-opacity="0.9" stroke-width="4"/>',
        star(124, 30, 13, "#ffffff").replace("/>", ' fill-opacity="0.85"/>'),
    ])


def arrow(direction, grey):
    body_a, body_b, edge = ("#D7DCE4", "#A4ACB8", "#6E7684") if grey else ("#7EE07A", "#3BB545", "#1E7A2A")
    pts = "26,50 62,22 62,38 84,38 84,62 62,62 62,78"
    tr = "" if direction == "left" else ' transform="translate(110 0) scale(-1 1)"'
    return svg(110, 110, [
        f'<linearGradient id="b" x1="0" y1="0" x2="0" y2="100" gradientUnits="userSpaceOnUse"><stop offset="0" stop-color="{body_a}"/><stop offset="1" stop-color="{body_b}"/></linearGradient>'], [
        f'<circle cx="55" cy="59" r="48" fill="{edge}"/>',
        '<circle cx="55" cy="53" r="48" fill="url(#b)"/>',
        '<circle cx="55" cy="53" r="45" fill="none" stroke="#ffffff" stroke-opacity="0.6" stroke-width="3"/>',
        f'<g{tr}><polygon points="{pts}" transform="translate(0 3)" fill="{edge}" fill-opacity="0.6"/><polygon points="{pts}" fill="#ffffff"/></g>',
    ])


def level_gift():
    return svg(110, 110, [
        '<linearGradient id="box" x1="0" y1="40" x2="0" y2="104" gradientUnits="userSpaceOnUse"><stop offset="0" stop-color="#FF7A8A"/><stop offset="1" stop-color="#E0344E"/></linearGradient>',
        '<linearGradient id="gold" x1="0" y1="0" x2="0" y2="104" gradientUnits="userSpaceOnUse"><stop offset="0" stop-color="#FFF2A0"/><stop offset="1" stop-color="#F2A51E"/></linearGradient>'], [
        '<rect x="16" y="50" width="78" height="54" rx="8" fill="#8E1A2E"/>',
        '<rect x="16" y="46" width="78" height="54" rx="8" fill="url(#box)"/>',
        '<rect x="48" y="46" width="14" height="54" fill="url(#gold)"/>',
        '<path d="M55 32 C40 10 18 14 24 28 C28 38 46 36 55 32 Z" fill="url(#gold)" stroke="#B86E0E" stroke-width="3" stroke-linejoin="round"/>',
        '<path d="M55 32 C70 10 92 14 86 28 C82 38 64 36 55 32 Z" fill="url(#gold)" stroke="#B86E0E" stroke-width="3" stroke-linejoin="round"/>',
        '<rect x="10" y="30" width="90" height="22" rx="7" fill="#C2283E"/>',
        '<rect x="10" y="27" width="90" height="22" rx="7" fill="#FF6A7E"/>',
        '<rect x="48" y="27" width="14" height="22" fill="url(#gold)"/>',
        '<rect x="16" y="31" width="28" height="6" rx="3" fill="#ffffff" fill-opacity="0.5"/>',
    ])


def extra_tube_mark():
    # A little tube with a plus: this level was won with the extra tube.
    return svg(64, 64, [], [
        '<circle cx="32" cy="34" r="29" fill="#1B2440" fill-opacity="0.35"/>',
        '<circle cx="32" cy="31" r="29" fill="#3F6BDD"/>',
        '<circle cx="32" cy="31" r="26.5" fill="none" stroke="#ffffff" stroke-width="3"/>',
        '<path d="M20 14 L20 40 A7 7 0 0 0 34 40 L34 14" fill="none" stroke="#ffffff" stroke-width="4" stroke-linecap="round"/>',
        '<path d="M22 30 L32 30 L32 40 A5 5 0 0 1 22 40 Z" fill="#8FE3FF"/>',
        '<path d="M44 22 L44 38 M36 30 L52 30" stroke="#FFD95A" stroke-width="5" stroke-linecap="round"/>',
    ])


def theme_lock():
    # The lock over a locked skin: a white padlock on a dark round plate.
    return svg(110, 110, [], [
        '<circle cx="55" cy="58" r="46" fill="#000000" fill-opacity="0.3"/>',
        '<circle cx="55" cy="55" r="46" fill="#2B3550" fill-opacity="0.85"/>',
        '<circle cx="55" cy="55" r="43" fill="none" stroke="#ffffff" stroke-opacity="0.5" stroke-width="3"/>',
        '<path d="M40 52 L40 40 C40 29 46 23 55 23 C64 23 70 29 70 40 L70 52" fill="none" stroke="#ffffff" stroke-width="8" stroke-linecap="round"/>',
        '<rect x="30" y="48" width="50" height="38" rx="10" fill="#FFD24A"/>',
        '<rect x="34" y="52" width="30" height="6" rx="3" fill="#ffffff" fill-opacity="0.7"/>',
        '<circle cx="55" cy="66" r="5.5" fill="#7A4A0E"/>',
        '<rect x="52" y="67" width="6" height="10" rx="3" fill="#7A4A0E"/>',
    ])


def theme_grid_bg():
    # The paper the theme cells and the level cells sit on.
    return svg(800, 1000, [], [
        '<rect x="0" y="0" width="800" height="1000" rx="40" fill="#1E2A5A" fill-opacity="0.55"/>',
        '<rect x="3" y="3" width="794" height="994" rx="37" fill="none" stroke="#ffffff" stroke-opacity="0.18" stroke-width="4"/>',
    ])


def menu_glyph(shapes):
    # A white glyph with a soft shadow, as the other menu icons (tinted per state).
    return svg(96, 96, [], [f'<g transform="translate(0 4)" opacity="0.3" fill="#1B2440">{shapes}</g>',
                            f'<g fill="#ffffff">{shapes}</g>'])


def menu_level():
    # A page of level cells.
    cells = "".join(f'<rect x="{18 + c * 22}" y="{20 + r * 22}" width="16" height="16" rx="4"/>'
                    for r in range(3) for c in range(3))
    return menu_glyph(cells)


def menu_theme():
    # A tube with its plug and a brush stroke of colour.
    return menu_glyph('<rect x="34" y="10" width="28" height="12" rx="5"/>'
                      '<path d="M37 24 H59 V66 A11 11 0 0 1 37 66 Z"/>'
                      '<path d="M62 78 C70 70 80 72 84 62 C86 74 78 86 64 84 Z"/>')


# The gentle darkening at the top and bottom that lets texts and buttons read, part of every
# full-screen background (as in backgrounds 0 to 2) rather than a second image over it.
SHADE_DEFS = ['<linearGradient id="shade" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#000000" '
              'stop-opacity="0.30"/><stop offset="0.16" stop-color="#000000" stop-opacity="0"/><stop offset="0.78" '
              'stop-color="#000000" stop-opacity="0"/><stop offset="1" stop-color="#000000" stop-opacity="0.35"/>'
              '</linearGradient>']
SHADE_BODY = ['<rect width="1080" height="1920" fill="url(#shade)"/>']


def write(name, text):
    path = os.path.join(OUT, name + ".svg")
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    for index, skin in TUBES.items():
        for _, h, suffix in LENGTHS:
            write(f"img_tube_{index}{suffix}", tube_svg(skin, h))
            write(f"img_tube_{index}_mask{suffix}", mask_svg(h))
    for index, bg in BACKGROUNDS.items():
        defs, body = background_body(bg, 100 + index)
        write(f"img_bg_{index}", svg(1080, 1920, defs + SHADE_DEFS, body + SHADE_BODY))
        # The preview is the same picture cut to the board's middle, at the cell's size.
        write(f"img_bg_small_{index}", svg(240, 300, defs, body, view="0 285 1080 1350"))
    write("img_level_cell", level_cell())
    write("img_special_cell", special_cell())
    for direction in ("left", "right"):
        write(f"ic_{direction}", arrow(direction, False))
        write(f"ic_{direction}_grey", arrow(direction, True))
    write("ic_level_gift", level_gift())
    write("ic_extra_tube_used", extra_tube_mark())
    write("ic_theme_lock", theme_lock())
    write("img_grid_bg", theme_grid_bg())
    write("ic_menu_level", menu_level())
    write("ic_menu_theme", menu_theme())


if __name__ == "__main__":
    main()
