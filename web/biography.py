"""The biography page of the web site, written from data/CANON.md. The Markdown there keeps to
what this reads: "#" and "##" headings, paragraphs, tables and **bold**; anything else is text."""
import html
import re


def N_(text: str) -> str:
    """Marks a text for the catalogues' template (po/extract.sh); translated where it is shown."""
    return text


BACK = N_("Play Kestrand Trivia")

STYLE = """
  html { background: #1d1233; }
  body { font: 18px/1.55 system-ui, sans-serif; color: #f3e9ff; margin: 0 auto; max-width: 42em;
         padding: 24px 20px 48px; }
  h1 { font-size: 28px; line-height: 1.2; }
  h2 { font-size: 21px; margin-top: 1.6em; }
  strong { color: #ffd3e4; }
  a { color: #f07aa8; }
  table { border-collapse: collapse; width: 100%; font-size: 16px; }
  th, td { text-align: left; vertical-align: top; padding: 6px 8px; border-bottom: 1px solid #3b2760; }
"""


def inline(text: str) -> str:
    return re.sub(r"\*\*(.+?)\*\*", r"<strong>\1</strong>", html.escape(text, quote=False))


def cells(row: str) -> list[str]:
    return [cell.strip() for cell in row.strip().strip("|").split("|")]


def block(lines: list[str]) -> str:
    first = lines[0]
    if first.startswith("## "):
        return f"<h2>{inline(first[3:])}</h2>"
    if first.startswith("# "):
        return f"<h1>{inline(first[2:])}</h1>"
    if first.startswith("|") and len(lines) > 2:
        head = "".join(f"<th>{inline(c)}</th>" for c in cells(first))
        rows = "".join("<tr>" + "".join(f"<td>{inline(c)}</td>" for c in cells(row)) + "</tr>"
                       for row in lines[2:])
        return f"<table><thead><tr>{head}</tr></thead><tbody>{rows}</tbody></table>"
    return f"<p>{inline(' '.join(line.strip() for line in lines))}</p>"


def page(markdown: str, lang: str = "en", words: dict | None = None) -> str:
    """The whole page in `lang`: the biography, then a way back to the game (its words from the
    language's catalogue, `words`: source -> translation)."""
    blocks, lines = [], []
    for line in markdown.splitlines() + [""]:
        if line.strip():
            lines.append(line)
        elif lines:
            blocks.append(block(lines))
            lines = []
    title = re.sub(r"<[^>]+>", "", blocks[0]) if blocks else "Kestrand"
    body = "\n".join(blocks)
    return f"""<!doctype html>
<html lang="{lang}">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<meta name="theme-color" content="#4a2670">
<title>{title}</title>
<link rel="icon" href="icon-192.png" sizes="192x192">
<style>{STYLE}</style>
</head>
<body>
{body}
<p><a href="./">{html.escape((words or {}).get(BACK, BACK), quote=False)}</a></p>
</body>
</html>
"""
