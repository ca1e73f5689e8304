#!/usr/bin/env python3
"""Writes a help topic (HTML) as plain text, for the notes shipped beside the Windows program:
headings underlined, paragraphs and list items wrapped at 100 columns, links as their text; a table
of two columns as "first : second" lines, a wider one as a list of its rows, each cell after the
first on a line of its own named by its column's heading (paths stay whole). Usage: notes-text.py TOPIC.html"""
import html.parser
import sys
import textwrap


class Text(html.parser.HTMLParser):
    BLOCKS = {"p", "li", "h1", "h2", "h3", "tr", "pre"}

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.out = []
        self.tag = None
        self.text = []
        self.cells = []
        self.headings = []
        self.heading_row = False
        self.skip = 0
        self.footer = False

    def handle_starttag(self, tag, attrs):
        if tag in ("head", "script", "style"):
            self.skip += 1
        elif tag == "p" and ("class", "pied") in attrs:  # the links to other topics
            self.flush()
            self.footer = True
            self.skip += 1
        elif tag in self.BLOCKS:
            self.flush()
            self.tag = tag
        elif tag in ("td", "th"):
            self.text = []
            self.heading_row = tag == "th"
        elif tag == "table":
            self.headings = []
        elif tag == "br":
            self.text.append("\n")

    def handle_endtag(self, tag):
        if tag in ("head", "script", "style") or (tag == "p" and self.footer):
            self.footer = self.footer and tag != "p"
            self.skip -= 1
        elif tag in ("td", "th"):
            self.cells.append(" ".join("".join(self.text).split()))
            self.text = []
        elif tag in self.BLOCKS:
            self.flush()

    def handle_data(self, data):
        if not self.skip:
            self.text.append(data)

    def flush(self):
        tag, self.tag = self.tag, None
        raw = "".join(self.text)
        self.text = []
        if tag == "tr":
            cells, self.cells = self.cells, []
            if self.heading_row:
                self.headings = cells
            elif len(cells) == 2:
                self.out.append(textwrap.fill(" : ".join(cells), 100, initial_indent="  ", subsequent_indent="    "))
            elif cells:
                lines = ["- " + cells[0]]
                lines += [f"    {name} : {cell}" for name, cell in zip(self.headings[1:], cells[1:])]
                self.out.append("\n".join(lines))
            return
        if tag == "pre":
            self.out.append("\n".join("    " + line for line in raw.strip("\n").splitlines()))
            return
        words = " ".join(raw.split())
        if not words or tag is None:
            return
        if tag in ("h1", "h2", "h3"):
            title = words.upper() if tag == "h1" else words
            self.out.append(title + "\n" + ("=" if tag == "h1" else "-") * len(title))
        elif tag == "li":
            self.out.append(textwrap.fill(words, 100, initial_indent="- ", subsequent_indent="  "))
        else:
            self.out.append(textwrap.fill(words, 100))


parser = Text()
with open(sys.argv[1], encoding="utf-8") as topic:
    parser.feed(topic.read())
parser.flush()
print("\n\n".join(parser.out))
