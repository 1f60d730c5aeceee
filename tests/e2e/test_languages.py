"""The game in the player's language: the catalogues' template holds every text a player sees,
each shipped language translates all of it, a game in any language prints exactly what an
English one does, and the language comes from the locale or --lang, English otherwise."""
import re
import subprocess
import tempfile
import unittest
from pathlib import Path

import kestrand_e2e as e2e
from kestrand_e2e import po_entries, run_game
from test_layout_fit import states, visible_nodes

LANGUAGES = ["de", "fr", "ru"]


def pattern(source):
    """A regular expression for a source text with its "%d" as any number."""
    return "^" + re.escape(source).replace("%d", r"\d+") + "$"


class Languages(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.template = po_entries(Path(e2e.SOURCE_DIR) / "po" / "kestrand.pot")
        cls.names, cls.lines = states()

    def shown_texts(self, run):
        texts = []
        for name in self.names:
            for node, _ in visible_nodes(run.dump(f"{name}.json")):
                if node["type"] == "text" and node["text"]:
                    texts.append(node["text"])
        return texts

    def test_the_template_is_what_extraction_gives(self):
        with tempfile.TemporaryDirectory() as tmp:
            out = Path(tmp) / "kestrand.pot"
            subprocess.run(["bash", str(Path(e2e.SOURCE_DIR) / "po" / "extract.sh"), str(out)],
                           check=True)
            self.assertEqual(out.read_text(encoding="utf-8"),
                             (Path(e2e.SOURCE_DIR) / "po" / "kestrand.pot").read_text(encoding="utf-8"),
                             "po/kestrand.pot is stale: run po/extract.sh")

    def test_every_catalogue_translates_every_text_keeping_its_number(self):
        for lang in LANGUAGES:
            with self.subTest(lang):
                words = po_entries(Path(e2e.SOURCE_DIR) / "po" / f"{lang}.po")
                self.assertEqual(sorted(words), sorted(self.template))
                for source, text in words.items():
                    self.assertTrue(text, f"{source!r} untranslated")
                    self.assertEqual(source.count("%d"), text.count("%d"), source)

    def test_every_text_an_english_game_shows_is_in_the_template(self):
        run = run_game(self.lines)
        self.assertEqual(run.returncode, 0, "\n".join(run.stderr[-5:]))
        bank = set()
        for entry in e2e.bank():
            bank |= {entry["prompt"], entry["hintText"], *entry["answers"]}
        patterns = [re.compile(pattern(s)) for s in self.template]
        for text in set(self.shown_texts(run)):
            if text in bank or re.fullmatch(r"\d+(/50)?", text):
                continue
            self.assertTrue(any(p.match(text) for p in patterns),
                            f"{text!r} is shown but missing from po/kestrand.pot")

    def test_a_game_in_any_language_prints_what_an_english_one_does(self):
        english = run_game(self.lines)
        self.assertEqual(english.returncode, 0)
        patterns = {s: re.compile(pattern(s)) for s in self.template}
        for lang in LANGUAGES:
            with self.subTest(lang):
                words = po_entries(Path(e2e.SOURCE_DIR) / "po" / f"{lang}.po")
                run = run_game(self.lines, args=[f"--lang={lang}"])
                self.assertEqual(run.returncode, 0, "\n".join(run.stderr[-5:]))
                self.assertEqual(run.stdout, english.stdout)
                self.assertEqual(run.stderr, english.stderr)
                # No English text is left where its language has its own.
                for text in set(self.shown_texts(run)):
                    for source, p in patterns.items():
                        if p.match(text) and words[source] != source:
                            self.fail(f"{lang}: {text!r} shown untranslated")

    def test_button_words_are_the_art_in_english_and_text_over_plain_art_elsewhere(self):
        script = ["dump title.json", "tap start", "tap answer3", "wait 1100", "dump next.json"]
        buttons = {"title.json": {"start": "Start", "review": "Rate & Review"},
                   "next.json": {"nextButton": "Next"}}
        for lang in ["en"] + LANGUAGES:
            with self.subTest(lang):
                words = {} if lang == "en" else po_entries(
                    Path(e2e.SOURCE_DIR) / "po" / f"{lang}.po")
                run = run_game(script, args=[f"--lang={lang}"])
                self.assertEqual(run.returncode, 0, "\n".join(run.stderr[-5:]))
                for dump, named in buttons.items():
                    nodes = {n["name"]: n for n, _ in visible_nodes(run.dump(dump)) if n["name"]}
                    for name, word in named.items():
                        art = nodes[name]["image"]
                        if lang == "en":
                            self.assertFalse(art.endswith("-plain.png"), art)
                            self.assertNotIn(name + "Word", nodes)
                            continue
                        self.assertTrue(art.endswith("-plain.png"), art)
                        label = nodes[name + "Word"]
                        self.assertEqual(label["text"], words[word])
                        b, l = nodes[name]["bounds"], label["bounds"]
                        self.assertTrue(b["x"] <= l["x"] and l["x"] + l["w"] <= b["x"] + b["w"]
                                        and b["y"] <= l["y"] and l["y"] + l["h"] <= b["y"] + b["h"],
                                        f"{lang}: {word!r} leaves its button: {l} in {b}")

    def test_each_biography_has_the_shape_of_the_english_one(self):
        def shape(text):
            lines = text.splitlines()
            return (sum(l.startswith("## ") for l in lines), sum(l.startswith("|") for l in lines),
                    text.count("**") // 2)
        english = shape((Path(e2e.SOURCE_DIR) / "data" / "CANON.md").read_text(encoding="utf-8"))
        for lang in LANGUAGES:
            with self.subTest(lang):
                story = (Path(e2e.SOURCE_DIR) / "data" / lang / "biography.md").read_text(encoding="utf-8")
                self.assertEqual(shape(story), english, "headings, table rows, bold facts")

    def test_the_language_comes_from_the_locale_or_the_command_line(self):
        script = ["goto ques1", "goto sceneRestart", "dump reload.json"]
        cases = [
            ({"LANG": "fr_FR.UTF-8"}, [], "Chargement..."),
            ({"LANG": "de_DE.UTF-8", "LANGUAGE": "ru:de"}, [], "Загрузка..."),
            ({"LANG": "C", "LANGUAGE": "de"}, [], "Loading..."),
            ({"LANG": "ja_JP.UTF-8"}, [], "Loading..."),
            ({"LANG": "de_DE.UTF-8"}, ["--lang=fr"], "Chargement..."),
            ({"LANG": "de_DE.UTF-8"}, ["--lang", "en"], "Loading..."),
        ]
        for env, args, shown in cases:
            with self.subTest(env=env, args=args):
                clean = {"LANG": "", "LANGUAGE": "", "LC_ALL": "", "LC_MESSAGES": "", **env}
                run = run_game(script, args=args, env=clean)
                self.assertEqual(run.returncode, 0, "\n".join(run.stderr[-5:]))
                texts = [n["text"] for n, _ in visible_nodes(run.dump("reload.json"))
                         if n["type"] == "text"]
                self.assertIn(shown, texts)
        run = run_game(script, args=["--lang=xx"])
        self.assertEqual(run.returncode, 0)
        self.assertIn('no language "xx"; playing in English', run.diagnostics())


if __name__ == "__main__":
    e2e.main()
