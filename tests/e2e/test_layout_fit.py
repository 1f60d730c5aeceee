"""Every screen and state, at the smallest, common and tallest portrait content areas, a square
and a landscape one: no text or control runs off the content area or out of its card, no two
texts overlap, no text overlaps a control it is not the label of, as the dump's bounds show."""
import json
import re
import unittest
from pathlib import Path

import kestrand_e2e as e2e
from kestrand_e2e import run_game

# Window sizes, each giving its content area at scale 1 except the landscape window
# (1920x1080 gives 2134x1200).
SIZES = ["800x1200", "800x1423", "800x1778", "1200x1200", "1920x1080"]
CHEER_VISITS = 200


def all_cheers():
    """The cheer phrases, as the results screen's table holds them."""
    source = (Path(e2e.SOURCE_DIR) / "screens" / "cheers.cpp").read_text(encoding="utf-8")
    table = source[source.index("kCheers"):source.index("kQuips")]
    return {json.loads(f'"{m}"') for m in re.findall(r'\{rt::N_\("((?:[^"\\]|\\.)*)"\), \d+\}', table)}


def walk(node, layer):
    yield node, layer
    for child in node.get("children") or []:
        yield from walk(child, layer)


def shown(node):
    return node["visible"] and node["alpha"] > 0


def visible_nodes(dump):
    """(node, layer index) for every shown node, its ancestors shown too."""
    out = []

    def visit(node, layer):
        if not shown(node):
            return
        out.append((node, layer))
        for child in node.get("children") or []:
            visit(child, layer)

    for index, layer in enumerate(dump["layers"]):
        visit(layer, index)
    return out


def rect(node):
    b = node["bounds"]
    return b["x"], b["y"], b["x"] + b["w"], b["y"] + b["h"]


# Two things side by side keep at least this much room between their boxes.
GAP = 2
# A hint stands clear of the first answer by this much, so the two never read as one.
HINT_CLEARANCE = 20


def intersects(a, b, gap=GAP):
    return a[0] < b[2] + gap and b[0] < a[2] + gap and a[1] < b[3] + gap and b[1] < a[3] + gap


def inside(a, b, slack=0.5):
    return a[0] >= b[0] - slack and a[1] >= b[1] - slack and a[2] <= b[2] + slack and a[3] <= b[3] + slack


def label(node):
    return node["text"] if node["type"] == "text" else node["name"] or node["image"]


def problems(dump):
    """What collides or overflows in one dump, as readable lines."""
    w = h = None
    found = []
    nodes = visible_nodes(dump)
    for node, _ in nodes:
        if node["type"] == "image" and node["bounds"]["x"] <= 0 and node["bounds"]["y"] <= 0:
            w = max(w or 0, node["bounds"]["w"])
            h = max(h or 0, node["bounds"]["h"])
    area = (0, 0, w, h)
    art = lambda n: n["type"] == "image" and n["bounds"]["w"] >= w and n["bounds"]["h"] >= h
    texts = [(n, l) for n, l in nodes if n["type"] == "text" and n["text"]]
    controls = [(n, l) for n, l in nodes if n["type"] == "image" and not art(n)]
    cards = [(n, l) for n, l in nodes
             if n["type"] == "roundrect" and n["bounds"]["w"] < w * 0.99 and n["alpha"] > 0.05]
    for n, _ in texts + controls:
        if not inside(rect(n), area):
            found.append(f"{label(n)!r} runs off the content area: {n['bounds']}")
    # A text or control standing on a card stays inside it.
    for n, layer in texts + controls:
        centre = ((rect(n)[0] + rect(n)[2]) / 2, (rect(n)[1] + rect(n)[3]) / 2)
        for card, card_layer in cards:
            c = rect(card)
            if card_layer == layer and c[0] < centre[0] < c[2] and c[1] < centre[1] < c[3]:
                if not inside(rect(n), c):
                    found.append(f"{label(n)!r} runs out of its card: {n['bounds']} in {card['bounds']}")
    # Only things of the top layer a touch can reach are compared with each other: a panel
    # laid over a screen covers what is under it.
    top = max(l for _, l in nodes)
    texts = [n for n, l in texts if l == top]
    controls = [n for n, l in controls if l == top]
    for i, a in enumerate(texts):
        for b in texts[i + 1:]:
            if intersects(rect(a), rect(b)):
                found.append(f"texts {label(a)!r} and {label(b)!r} overlap: {a['bounds']} {b['bounds']}")
    for t in texts:
        for c in controls:
            if intersects(rect(t), rect(c)) and not inside(rect(t), rect(c)):
                found.append(f"text {label(t)!r} and control {label(c)!r} overlap: {t['bounds']} {c['bounds']}")
    for i, a in enumerate(controls):
        for b in controls[i + 1:]:
            if intersects(rect(a), rect(b)) and not inside(rect(a), rect(b)) and not inside(rect(b), rect(a)):
                found.append(f"controls {label(a)!r} and {label(b)!r} overlap: {a['bounds']} {b['bounds']}")
    return found


def hint_faults(dump, entry):
    """The hint of `entry` too close above answer 1, as readable lines."""
    nodes = [n for n, _ in visible_nodes(dump)]
    hints = [n for n in nodes if n["type"] == "text" and n["text"] == entry["hintText"]]
    first = [n for n in nodes if n["name"] == "answer1"]
    if not hints or not first:
        return [f"hint or answer1 not shown: {len(hints)} {len(first)}"]
    gap = rect(first[0])[1] - rect(hints[0])[3]
    return [] if gap >= HINT_CLEARANCE else [f"hint {entry['hintText']!r} only {gap:.1f} above answer1"]


def right_slot(entry):
    return entry["correctAnswer"]


def wrong_slot(entry):
    return next(s for s in (1, 2, 3, 4) if s not in (entry["correctAnswer"], entry["removedAnswer"]))


def states():
    """(name, drive lines ending in a dump of `name`.json) for every screen and state."""
    bank = e2e.bank()
    lines = ["dump title.json"]
    names = ["title"]

    def state(name, *steps):
        lines.extend(steps)
        lines.append(f"dump {name}.json")
        names.append(name)

    for entry in bank:
        n = entry["number"]
        state(f"q{n}", f"goto ques{n}")
        state(f"q{n}-right-held", f"down answer{right_slot(entry)}")
        # Through the results screen, which throws the question away, to a fresh one.
        state(f"q{n}-wrong-held", "goto next", f"goto ques{n}", f"down answer{wrong_slot(entry)}")
        state(f"q{n}-lost", f"up answer{wrong_slot(entry)}")
        state(f"q{n}-hint", "tap hint")
    # The results screen's cheers and quips, as the seeded draws fall: enough visits for every
    # cheer to come up (the test checks they all did).
    for k in range(CHEER_VISITS):
        entry = bank[k % len(bank)]
        state(f"cheer{k}", f"goto ques{entry['number']}", f"tap answer{right_slot(entry)}",
              "wait 1100")
    for k in range(6):
        entry = bank[k]
        state(f"quip{k}", f"goto ques{k + 1}", f"tap answer{wrong_slot(entry)}", "tap skip",
              "wait 1100")
    state("reload", "goto sceneRestart")
    # Remove runs out after ten questions; the eleventh opens the out-of-lifelines prompt.
    for k in range(10):
        lines.extend([f"goto ques{k + 1}", "tap remove"])
    state("prompt", "goto ques11", "tap remove")
    lines.append("tap cancel")
    last = bank[49]
    state("final-score", "goto ques50", f"tap answer{right_slot(last)}", "wait 1100",
          "tap nextButton")
    state("final-score-asked", "wait 4100")
    state("review", "tap no")
    return names, lines


# The phone sizes every language is looked at in.
LANGUAGE_SIZES = ["800x1200", "1080x1920", "1440x2560"]
LANGUAGES = ["de", "fr", "ru"]


class LayoutFits(unittest.TestCase):
    def check(self, size, names, lines, args=(), cheers_wanted=None, bank=None):
        run = run_game(lines, args=["--window", size, *args])
        self.assertEqual(run.returncode, 0, "\n".join(run.stderr[-5:]))
        faults, cheers = [], set()
        bank = bank or e2e.bank()
        for name in names:
            dump = run.dump(f"{name}.json")
            faults += [f"{size} {name}: {p}" for p in problems(dump)]
            if name.startswith("q") and name.endswith("-hint"):
                entry = bank[int(name[1:-len("-hint")]) - 1]
                faults += [f"{size} {name}: {p}" for p in hint_faults(dump, entry)]
            cheers |= {n["text"] for n, _ in visible_nodes(dump) if n["name"] == "cheerText"}
        self.assertEqual(faults, [], "\n" + "\n".join(faults[:80]))
        self.assertEqual((cheers_wanted or all_cheers()) - cheers, set(), "cheers never drawn")

    def test_every_language_fits_at_phone_sizes(self):
        names, lines = states()
        for lang in LANGUAGES:
            words = e2e.po_entries(Path(e2e.SOURCE_DIR) / "po" / f"{lang}.po")
            wanted = {words[c] for c in all_cheers()}
            path = Path(e2e.SOURCE_DIR) / "data" / lang / "questions.json"
            bank = json.loads(path.read_text(encoding="utf-8"))["questions"]
            for size in LANGUAGE_SIZES:
                with self.subTest(lang=lang, size=size):
                    self.check(size, names, lines, [f"--lang={lang}"], wanted, bank)

    def test_nothing_collides_or_overflows_on_any_screen_shape(self):
        names, lines = states()
        for size in SIZES:
            with self.subTest(size):
                self.check(size, names, lines)

if __name__ == "__main__":
    e2e.main()
