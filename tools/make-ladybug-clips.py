#!/usr/bin/env python3
"""Writes the ladybug's pose clips (art/clips/lb/boruze_*.clip) from her rig: the parts drawn in
art/drawings/lb/, each placed once with its pivot where it turns, and per clip the keys that move
them. Run it after changing a part's place or a move; the clip files it writes are committed.

    tools/make-ladybug-clips.py
"""
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "art", "clips", "lb")

# Parts: name -> (drawing, x, y, pivot, fixed pose words). x, y place the drawing's top-left
# corner as it stands unturned, in the pose clip's units (the ladybug is centred on 0,0).
FRONT = [
    ("legBL", "lb_f_leg", -34, 28, (21, 4), "rotation=-10"),
    ("legBR", "lb_f_leg", -8, 28, (21, 4), "scaleX=-1 rotation=10"),
    ("legFL", "lb_f_leg", -45, 16, (21, 4), ""),
    ("legFR", "lb_f_leg", 3, 16, (21, 4), "scaleX=-1"),
    ("body", "lb_f_body", -35, -46, None, ""),
    ("wingL", "lb_f_wing", -77, -22, (67, 16), ""),
    ("wingR", "lb_f_wing", -57, -22, (67, 16), "scaleX=-1"),
    ("caseL", "lb_f_case", -48, -52, (48, 4), ""),
    ("caseR", "lb_f_case", -48, -52, (48, 4), "scaleX=-1"),
    ("antL", "lb_f_antenna", -37, -28, (27, 24), ""),
    ("antR", "lb_f_antenna", -17, -28, (27, 24), "scaleX=-1"),
]
SIDE = [
    ("legF1", "lb_s_leg_far", -36, 14, (10, 3), ""),
    ("legF2", "lb_s_leg_far", -8, 15, (10, 3), ""),
    ("wingF", "lb_s_wing", -69, -20, (77, 16), ""),
    ("caseF", "lb_s_case_far", -57, -44, (88, 46), ""),
    ("body", "lb_s_body", -49, -1, None, ""),
    ("leg1", "lb_s_leg", -48, 11, (10, 3), ""),
    ("leg2", "lb_s_leg", -22, 15, (10, 3), ""),
    ("leg3", "lb_s_leg", 4, 13, (10, 3), ""),
    ("wing", "lb_s_wing", -72, -14, (77, 16), ""),
    ("case", "lb_s_case", -55, -41, (88, 46), ""),
    ("ant1", "lb_s_antenna", 33, -32, (3, 24), ""),
    ("ant2", "lb_s_antenna", 38, -32, (3, 24), "rotation=25 scale=0.85"),
    ("head", "lb_s_head", 10, -16, None, ""),
]
BACK = [
    ("legBL", "lb_f_leg", -34, 28, (21, 4), "rotation=-10"),
    ("legBR", "lb_f_leg", -8, 28, (21, 4), "scaleX=-1 rotation=10"),
    ("legFL", "lb_f_leg", -45, 16, (21, 4), ""),
    ("legFR", "lb_f_leg", 3, 16, (21, 4), "scaleX=-1"),
    ("body", "lb_f_body", -35, -46, None, ""),
    ("head", "lb_b_head", -25, -76, None, ""),
    ("wingL", "lb_f_wing", -77, -22, (67, 16), ""),
    ("wingR", "lb_f_wing", -57, -22, (67, 16), "scaleX=-1"),
    ("caseL", "lb_f_case", -48, -52, (48, 4), ""),
    ("caseR", "lb_f_case", -48, -52, (48, 4), "scaleX=-1"),
]
LYING = [
    ("legF1", "lb_l_leg", -30, -40, (8, 29), "alpha=0.7"),
    ("legF2", "lb_l_leg", -5, -43, (8, 29), "alpha=0.7"),
    ("legF3", "lb_l_leg", 20, -40, (8, 29), "alpha=0.7"),
    ("leg1", "lb_l_leg", -42, -36, (8, 29), "rotation=-12"),
    ("leg2", "lb_l_leg", -17, -41, (8, 29), ""),
    ("leg3", "lb_l_leg", 8, -40, (8, 29), "rotation=12"),
    ("belly", "lb_l_belly", -52, -24, (48, 60), ""),
    ("head", "lb_l_head", 20, -14, None, ""),
]


def beat(first, last, up, down, mirror=False, step=1):
    """Wing beat keys: up, level, down, level ... one position a frame."""
    cycle = [up, (up + down) / 2, down, (up + down) / 2]
    keys = {}
    for i, f in enumerate(range(first, last + 1, step)):
        r = cycle[i % 4]
        keys[f] = {"rotation": -r if mirror else r}
    return keys


def merge(*dicts):
    out = {}
    for d in dicts:
        for f, words in d.items():
            out.setdefault(f, {}).update(words)
    return out


def fmt(v):
    if isinstance(v, float):
        v = round(v, 3)
        if v == int(v):
            v = int(v)
    return str(v)


def place_lines(parts, frames, keys, first=1, last=None, extra=None):
    last = last or frames
    lines = []
    for name, drawing, x, y, pivot, fixed in parts:
        words = [f"x={x}", f"y={y}"]
        if pivot:
            words.append(f"pivot={pivot[0]},{pivot[1]}")
        if fixed:
            words.append(fixed)
        if extra and name in extra:
            words.append(extra[name])
        lines.append(f"place {name} drawing {drawing} {first} {last} " + " ".join(words))
        for f in sorted(keys.get(name, {})):
            k = keys[name][f]
            lines.append(f"key {f} " + " ".join(f"{w}={fmt(v)}" for w, v in k.items()))
    return lines


def write(name, comment, frames, body, stop=None):
    lines = [f"# {line}" for line in comment.split("\n")]
    lines.append("# Written by tools/make-ladybug-clips.py from the ladybug's rig; change it there.")
    lines.append(f"frames {frames}")
    if stop:
        lines.append(f"stop {stop}")
    lines += body
    with open(os.path.join(OUT, name + ".clip"), "w") as f:
        f.write("\n".join(lines) + "\n")


HEAD = "place galva clip boruze_galva 1 {n}"

# Front: standing, flying, taking off, landing.
OPEN_L, OPEN_R = 26, -26
write("boruze_priekis", "The ladybug from the front, standing: wing cases shut, wings folded away, feelers up.\n"
      "The head galva wears the lady's face when this body is named lb_ji.", 1,
      place_lines(FRONT, 1, {}, extra={"wingL": "visible=0", "wingR": "visible=0"}) + [HEAD.format(n=1)])

fly = {
    "caseL": {1: {"rotation": OPEN_L}}, "caseR": {1: {"rotation": OPEN_R}},
    "wingL": beat(1, 4, 28, -22), "wingR": beat(1, 4, 28, -22, mirror=True),
    "legFL": {1: {"rotation": 18}}, "legFR": {1: {"rotation": -18}},
    "legBL": {1: {"rotation": 8}}, "legBR": {1: {"rotation": -8}},
    "antL": {1: {"rotation": -8}, 3: {"rotation": -12}}, "antR": {1: {"rotation": 8}, 3: {"rotation": 12}},
}
write("boruze_priekis_fly", "The ladybug from the front, flying: wing cases open, wings beating, legs hanging.", 4,
      place_lines(FRONT, 4, fly) + [HEAD.format(n=4)])

N = 291
start = {
    # wakes: the feelers twitch, the head nods
    "antL": {40: {"rotation": 0}, 48: {"rotation": 14, "ease": "sineOut"}, 56: {"rotation": -6}, 64: {"rotation": 0},
             150: {"rotation": 0}, 175: {"rotation": -12, "ease": "sineInOut"}},
    "antR": {40: {"rotation": 0}, 52: {"rotation": -14, "ease": "sineOut"}, 60: {"rotation": 6}, 68: {"rotation": 0},
             150: {"rotation": 0}, 175: {"rotation": 12, "ease": "sineInOut"}},
    # stretches the legs out and back
    "legFL": {90: {"rotation": 0}, 110: {"rotation": 22, "ease": "sineInOut"}, 130: {"rotation": 0, "ease": "sineInOut"},
              240: {"rotation": 0}, 291: {"rotation": 18, "ease": "sineOut"}},
    "legFR": {90: {"rotation": 0}, 110: {"rotation": -22, "ease": "sineInOut"}, 130: {"rotation": 0, "ease": "sineInOut"},
              240: {"rotation": 0}, 291: {"rotation": -18, "ease": "sineOut"}},
    "legBL": {240: {"rotation": -10}, 291: {"rotation": 8, "ease": "sineOut"}},
    "legBR": {240: {"rotation": 10}, 291: {"rotation": -8, "ease": "sineOut"}},
    # opens the wing cases
    "caseL": {170: {"rotation": 0}, 200: {"rotation": OPEN_L, "ease": "backOut"}},
    "caseR": {170: {"rotation": 0}, 200: {"rotation": OPEN_R, "ease": "backOut"}},
    # unfolds the wings and beats them, slowly at first
    "wingL": merge({190: {"visible": 1, "scaleX": 0.2, "rotation": 28}, 212: {"scaleX": 1, "ease": "backOut"}},
                   beat(214, 240, 28, -22, step=2), beat(242, N, 28, -22)),
    "wingR": merge({190: {"visible": 1, "scaleX": -0.2, "rotation": -28}, 212: {"scaleX": -1, "ease": "backOut"}},
                   beat(214, 240, 28, -22, mirror=True, step=2), beat(242, N, 28, -22, mirror=True)),
}
rig_start = (place_lines(FRONT, N, start, extra={"wingL": "visible=0", "wingR": "visible=0"}) + [HEAD.format(n=N)])
write("boruze_priekis_fly_start_rig", "The parts of the front take-off (boruze_priekis_fly_start moves them as one).", N,
      rig_start)
write("boruze_priekis_fly_start",
      "Taking off from the front, 291 frames: wakes (feelers twitch, the eyes blink), stretches its legs,\n"
      "crouches, opens the wing cases, unfolds the wings and beats them, and lifts off; it stops on its\n"
      "last frame, where the pose clip goes on to \"priekis_fly\".", N,
      ["place rig clip boruze_priekis_fly_start_rig 1 291",
       "key 130 y=0 scaleY=1", "key 150 y=6 scaleY=0.92 ease=sineInOut", "key 168 y=0 scaleY=1 ease=backOut",
       "key 240 y=0", "key 291 y=-36 ease=sineIn"], stop=N)

N = 60
end = {
    "wingL": merge(beat(1, 40, 28, -22), {44: {"rotation": 10, "scaleX": 0.6}, 50: {"scaleX": 0.2, "rotation": 20, "ease": "sineIn"},
                                          51: {"visible": 0}}),
    "wingR": merge(beat(1, 40, 28, -22, mirror=True), {44: {"rotation": -10, "scaleX": -0.6},
                                                       50: {"scaleX": -0.2, "rotation": -20, "ease": "sineIn"}, 51: {"visible": 0}}),
    "caseL": {1: {"rotation": OPEN_L}, 44: {"rotation": OPEN_L}, 54: {"rotation": 0, "ease": "backOut"}},
    "caseR": {1: {"rotation": OPEN_R}, 44: {"rotation": OPEN_R}, 54: {"rotation": 0, "ease": "backOut"}},
    "legFL": {1: {"rotation": 18}, 34: {"rotation": 0, "ease": "sineInOut"}, 42: {"rotation": 10}, 50: {"rotation": 0}},
    "legFR": {1: {"rotation": -18}, 34: {"rotation": 0, "ease": "sineInOut"}, 42: {"rotation": -10}, 50: {"rotation": 0}},
    "legBL": {1: {"rotation": 8}, 34: {"rotation": -10, "ease": "sineInOut"}},
    "legBR": {1: {"rotation": -8}, 34: {"rotation": 10, "ease": "sineInOut"}},
}
write("boruze_priekis_fly_end_rig", "The parts of the front landing (boruze_priekis_fly_end moves them as one).", N,
      place_lines(FRONT, N, end) + [HEAD.format(n=N)])
write("boruze_priekis_fly_end",
      "Landing from the front, 60 frames: comes down beating, touches down with a little squash, folds\n"
      "the wings and shuts the wing cases; then the pose clip goes on to \"priekis_stop\".", N,
      ["place rig clip boruze_priekis_fly_end_rig 1 60",
       "key 1 y=-36", "key 36 y=0 ease=cubicOut", "key 41 y=5 scaleY=0.9 ease=sineOut", "key 48 y=0 scaleY=1 ease=backOut"])

# Side, facing right (the pose clip mirrors them for facing left).
S_OPEN, S_OPEN_F = 30, 40
write("boruze_sonas", "The ladybug from the side, facing right, standing.", 1,
      place_lines(SIDE, 1, {}, extra={"wing": "visible=0", "wingF": "visible=0"}))
# The legs swing in two groups, each the opposite way of the other, one step every two frames.
walk = {}
for leg, sign in [("leg1", 1), ("leg3", 1), ("legF2", 1), ("leg2", -1), ("legF1", -1)]:
    walk[leg] = {f: {"rotation": sign * (14 if (f // 2) % 2 == 0 else -14)} for f in (1, 3, 5, 7)}
walk["head"] = {1: {"y": -16}, 3: {"y": -18}, 5: {"y": -16}, 7: {"y": -18}}
walk["case"] = {1: {"y": -41}, 3: {"y": -43}, 5: {"y": -41}, 7: {"y": -43}}
write("boruze_sonas_go", "The ladybug walking right: the legs swing in turn, the shell and head bob.", 8,
      place_lines(SIDE, 8, walk, extra={"wing": "visible=0", "wingF": "visible=0"}))
sfly = {
    "case": {1: {"rotation": S_OPEN}}, "caseF": {1: {"rotation": S_OPEN_F}},
    "wing": beat(1, 4, 34, -6), "wingF": beat(1, 4, 44, 6),
    "leg1": {1: {"rotation": 30}}, "leg2": {1: {"rotation": 24}}, "leg3": {1: {"rotation": 18}},
    "legF1": {1: {"rotation": 28}}, "legF2": {1: {"rotation": 22}},
    "ant1": {1: {"rotation": 20}}, "ant2": {1: {"rotation": 40}},
}
write("boruze_sonas_fly", "The ladybug flying right: wing cases lifted, both wings beating, legs trailing.", 4,
      place_lines(SIDE, 4, sfly))
N = 55
sstart = {
    "case": {14: {"rotation": 0}, 26: {"rotation": S_OPEN, "ease": "backOut"}},
    "caseF": {14: {"rotation": 0}, 26: {"rotation": S_OPEN_F, "ease": "backOut"}},
    "wing": merge({22: {"visible": 1, "scaleX": 0.3, "rotation": 34}, 30: {"scaleX": 1, "ease": "backOut"}}, beat(31, N, 34, -6)),
    "wingF": merge({22: {"visible": 1, "scaleX": 0.3, "rotation": 44}, 30: {"scaleX": 1, "ease": "backOut"}}, beat(31, N, 44, 6)),
    "leg1": {30: {"rotation": 0}, 55: {"rotation": 30, "ease": "sineOut"}},
    "leg2": {30: {"rotation": 0}, 55: {"rotation": 24, "ease": "sineOut"}},
    "leg3": {30: {"rotation": 0}, 55: {"rotation": 18, "ease": "sineOut"}},
    "legF1": {30: {"rotation": 0}, 55: {"rotation": 28, "ease": "sineOut"}},
    "legF2": {30: {"rotation": 0}, 55: {"rotation": 22, "ease": "sineOut"}},
    "ant1": {1: {"rotation": 0}, 12: {"rotation": 20, "ease": "sineInOut"}},
    "ant2": {1: {"rotation": 25}, 12: {"rotation": 40, "ease": "sineInOut"}},
}
write("boruze_sonas_fly_start_rig", "The parts of the side take-off (boruze_sonas_fly_start moves them as one).", N,
      place_lines(SIDE, N, sstart, extra={"wing": "visible=0", "wingF": "visible=0"}))
write("boruze_sonas_fly_start",
      "Taking off facing right, 55 frames: crouches, lifts the wing cases, unfolds the wings and beats\n"
      "them, and rises tilting forward; then the pose clip goes on to \"r_fly\".", N,
      ["place rig clip boruze_sonas_fly_start_rig 1 55",
       "key 8 y=0 scaleY=1", "key 16 y=5 scaleY=0.9 ease=sineInOut", "key 24 y=0 scaleY=1 ease=backOut",
       "key 32 y=0 rotation=0", "key 55 y=-34 rotation=-8 ease=sineIn"])
N = 65
send = {
    "case": {1: {"rotation": S_OPEN}, 42: {"rotation": S_OPEN}, 54: {"rotation": 0, "ease": "backOut"}},
    "caseF": {1: {"rotation": S_OPEN_F}, 42: {"rotation": S_OPEN_F}, 54: {"rotation": 0, "ease": "backOut"}},
    "wing": merge(beat(1, 38, 34, -6), {46: {"scaleX": 0.3, "rotation": 20, "ease": "sineIn"}, 47: {"visible": 0}}),
    "wingF": merge(beat(1, 38, 44, 6), {46: {"scaleX": 0.3, "rotation": 30, "ease": "sineIn"}, 47: {"visible": 0}}),
    "leg1": {1: {"rotation": 30}, 32: {"rotation": 0, "ease": "sineInOut"}},
    "leg2": {1: {"rotation": 24}, 32: {"rotation": 0, "ease": "sineInOut"}},
    "leg3": {1: {"rotation": 18}, 32: {"rotation": -6, "ease": "sineInOut"}, 42: {"rotation": 0}},
    "legF1": {1: {"rotation": 28}, 32: {"rotation": 0, "ease": "sineInOut"}},
    "legF2": {1: {"rotation": 22}, 32: {"rotation": 0, "ease": "sineInOut"}},
    "ant1": {1: {"rotation": 20}, 50: {"rotation": 20}, 60: {"rotation": 0, "ease": "sineInOut"}},
    "ant2": {1: {"rotation": 40}, 50: {"rotation": 40}, 60: {"rotation": 25, "ease": "sineInOut"}},
}
write("boruze_sonas_fly_end_rig", "The parts of the side landing (boruze_sonas_fly_end moves them as one).", N,
      place_lines(SIDE, N, send))
write("boruze_sonas_fly_end",
      "Landing facing right, 65 frames: glides down, touches down with a squash, folds the wings and\n"
      "shuts the wing cases, the feelers settle; then the pose clip goes on to \"r_stop\".", N,
      ["place rig clip boruze_sonas_fly_end_rig 1 65",
       "key 1 y=-34 rotation=-8", "key 36 y=0 rotation=0 ease=cubicOut", "key 40 y=5 scaleY=0.88 ease=sineOut",
       "key 48 y=0 scaleY=1 ease=backOut"])

# Back: standing, flying away.
write("boruze_galas", "The ladybug from behind, standing: the shell shut, the head with its feelers at the top.", 1,
      place_lines(BACK, 1, {}, extra={"wingL": "visible=0", "wingR": "visible=0"}))
bfly = {
    "caseL": {1: {"rotation": OPEN_L}}, "caseR": {1: {"rotation": OPEN_R}},
    "wingL": beat(1, 4, 28, -22), "wingR": beat(1, 4, 28, -22, mirror=True),
    "legFL": {1: {"rotation": 18}}, "legFR": {1: {"rotation": -18}},
}
write("boruze_galas_fly", "The ladybug from behind, flying away: wing cases open, wings beating.", 4,
      place_lines(BACK, 4, bfly))

# Lying on the back, asleep; lying down; getting up.
lie = {}
for i, leg in enumerate(["leg1", "leg2", "leg3", "legF1", "legF2", "legF3"]):
    a = 8 if i % 2 == 0 else -8
    lie[leg] = {1: {"rotation": 0}, 15 + 5 * i: {"rotation": a, "ease": "sineInOut"}, 45 + 2 * i: {"rotation": 0, "ease": "sineInOut"}}
lie["belly"] = {1: {"scaleY": 1}, 30: {"scaleY": 1.04, "ease": "sineInOut"}, 60: {"scaleY": 1, "ease": "sineInOut"}}
lie["head"] = {1: {"y": -14}, 30: {"y": -13, "ease": "sineInOut"}, 60: {"y": -14, "ease": "sineInOut"}}
write("boruze_galas_lie", "Asleep on the back: the belly and the legs up, the belly rising and falling with each\n"
      "breath, the legs twitching now and then.", 60, place_lines(LYING, 60, lie))
N = 30
lie1 = {}
for i, leg in enumerate(["leg1", "leg2", "leg3", "legF1", "legF2", "legF3"]):
    a = 35 if i % 2 == 0 else -35
    lie1[leg] = {12: {"rotation": a, "scaleY": 0.3}, 18: {"rotation": -a / 2, "scaleY": 1, "ease": "backOut"},
                 24: {"rotation": a / 4}, 30: {"rotation": 0, "ease": "sineOut"}}
lie1["belly"] = {12: {"scaleY": 0.4}, 18: {"scaleY": 1.08, "ease": "sineOut"}, 23: {"scaleY": 0.97}, 28: {"scaleY": 1}}
lie1["head"] = {12: {"y": -4}, 18: {"y": -16, "ease": "sineOut"}, 24: {"y": -14}}
write("boruze_galas_lie1",
      "Lying down, 30 frames: the standing ladybug sways and tips over backwards onto her shell, bounces\n"
      "once with her legs kicking up, and settles; it stops on its last frame, where the pose clip goes on\n"
      "to \"galas_lie\".", N,
      ["place front clip boruze_priekis 1 11 pivot=0,60",
       "key 4 rotation=6 ease=sineOut", "key 8 rotation=-10 ease=sineInOut", "key 11 rotation=-14 scaleY=0.45 y=8 ease=sineIn"]
      + place_lines(LYING, N, lie1, first=12, last=N), stop=N)
write("boruze_galas_lift",
      "Getting up, 5 frames: rolls over from her back through her side onto her feet, seen from behind;\n"
      "then the pose clip goes on to \"galas_stop\".", 5,
      ["place lying clip boruze_galas_lie 1 3 pivot=0,10",
       "key 2 rotation=70 scaleY=0.8", "key 3 rotation=130 scaleY=0.5",
       "place back clip boruze_galas 4 5 rotation=-60 scaleY=0.7 pivot=0,10",
       "key 5 rotation=0 scaleY=1 ease=backOut"])
# Happy: the well-done of a milestone, from the front: hops twice with a flutter of the wings,
# waving the front legs, the feelers bouncing; it ends standing.
N = 40
happy = {
    "caseL": {1: {"rotation": 0}, 5: {"rotation": OPEN_L, "ease": "backOut"}, 32: {"rotation": OPEN_L},
              38: {"rotation": 0, "ease": "backOut"}},
    "caseR": {1: {"rotation": 0}, 5: {"rotation": OPEN_R, "ease": "backOut"}, 32: {"rotation": OPEN_R},
              38: {"rotation": 0, "ease": "backOut"}},
    "wingL": merge({3: {"visible": 1, "scaleX": 0.3, "rotation": 28}, 7: {"scaleX": 1, "ease": "backOut"}},
                   beat(8, 30, 32, -26), {33: {"scaleX": 0.3, "rotation": 20, "ease": "sineIn"}, 34: {"visible": 0}}),
    "wingR": merge({3: {"visible": 1, "scaleX": -0.3, "rotation": -28}, 7: {"scaleX": -1, "ease": "backOut"}},
                   beat(8, 30, 32, -26, mirror=True), {33: {"scaleX": -0.3, "rotation": -20, "ease": "sineIn"},
                                                        34: {"visible": 0}}),
    # the front legs wave up and out, twice
    "legFL": {1: {"rotation": 0}, 6: {"rotation": 85, "ease": "backOut"}, 12: {"rotation": 55, "ease": "sineInOut"},
              18: {"rotation": 85, "ease": "sineInOut"}, 24: {"rotation": 55, "ease": "sineInOut"},
              30: {"rotation": 85, "ease": "sineInOut"}, 38: {"rotation": 0, "ease": "sineInOut"}},
    "legFR": {1: {"rotation": 0}, 6: {"rotation": -85, "ease": "backOut"}, 12: {"rotation": -55, "ease": "sineInOut"},
              18: {"rotation": -85, "ease": "sineInOut"}, 24: {"rotation": -55, "ease": "sineInOut"},
              30: {"rotation": -85, "ease": "sineInOut"}, 38: {"rotation": 0, "ease": "sineInOut"}},
    "legBL": {1: {"rotation": -10}, 8: {"rotation": 12, "ease": "sineOut"}, 16: {"rotation": -10, "ease": "sineIn"},
              24: {"rotation": 12, "ease": "sineOut"}, 32: {"rotation": -10, "ease": "sineIn"}},
    "legBR": {1: {"rotation": 10}, 8: {"rotation": -12, "ease": "sineOut"}, 16: {"rotation": 10, "ease": "sineIn"},
              24: {"rotation": -12, "ease": "sineOut"}, 32: {"rotation": 10, "ease": "sineIn"}},
    "antL": {1: {"rotation": 0}, 6: {"rotation": -16, "ease": "sineOut"}, 14: {"rotation": 8, "ease": "sineInOut"},
             22: {"rotation": -16, "ease": "sineInOut"}, 30: {"rotation": 8, "ease": "sineInOut"},
             38: {"rotation": 0, "ease": "sineInOut"}},
    "antR": {1: {"rotation": 0}, 6: {"rotation": 16, "ease": "sineOut"}, 14: {"rotation": -8, "ease": "sineInOut"},
             22: {"rotation": 16, "ease": "sineInOut"}, 30: {"rotation": -8, "ease": "sineInOut"},
             38: {"rotation": 0, "ease": "sineInOut"}},
}
write("boruze_priekis_happy_rig", "The parts of the happy hop (boruze_priekis_happy moves them as one).", N,
      place_lines(FRONT, N, happy, extra={"wingL": "visible=0", "wingR": "visible=0"}) + [HEAD.format(n=N)])
write("boruze_priekis_happy",
      "Happy, 40 frames: a well-done from the front: she crouches, hops twice with a flutter of the\n"
      "wings, waving her front legs, the feelers bouncing, and lands standing; it stops on its last\n"
      "frame, and the well-done sends the pose clip back to the pose she had.", N,
      ["place rig clip boruze_priekis_happy_rig 1 40",
       "key 1 y=0 scaleY=1", "key 3 y=4 scaleY=0.9 ease=sineOut", "key 10 y=-34 scaleY=1.06 ease=quadOut",
       "key 17 y=0 scaleY=1 ease=quadIn", "key 19 y=4 scaleY=0.9 ease=sineOut", "key 26 y=-26 scaleY=1.05 ease=quadOut",
       "key 33 y=0 scaleY=1 ease=quadIn", "key 35 y=3 scaleY=0.93 ease=sineOut", "key 40 y=0 scaleY=1 ease=backOut"],
      stop=N)
print("wrote", OUT)
