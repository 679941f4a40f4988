#!/usr/bin/env python3
"""Measures the corpus lines as Ostrevel draws them against MathJax 3's drawing of them, and holds
every measure to MathJax's figure.

    tools/mathjax_compare.py check BIN [--share N]       # the test: ours against MathJax's figures
    tools/mathjax_compare.py triage BIN [--write]        # propose open_faults.tsv from a drawing
    tools/mathjax_compare.py reference [--all]           # store MathJax's measures (needs node)
    tools/mathjax_compare.py record BIN                  # store ours in ours.tsv, a record only
    tools/mathjax_compare.py take BIN OUT [CORPUS_DIR]   # both drawings and their measures, into OUT/
    tools/mathjax_compare.py report OUT                  # what differs from MathJax, by class
    tools/mathjax_compare.py compare BEFORE AFTER        # which measures moved toward MathJax

The lines are those of examples/corpus (expressions and the samples) and one in ten of the wide
corpus (textbook-wide.txt). `check` draws them all with BIN's Tavenor on one page (no node, no network), with
Ostrevel's image options (the programs draw alike: programs_agree and wide_corpus check that),
measures it and judges every measure against MathJax's stored figure (mathjax.tsv). A measure
passes when it is within 3 px of MathJax's (a line count: equal; the tokens that start the lines
after a break: the same), or within the bound of an entry of
- accepted.tsv: divergences that are facts of the fonts or of MathJax, each with its reason and
  the figure that shows it ("STIX's text-size parenthesis is 29 px, MathJax's 32"); or
- open_faults.tsv: faults of our layout known and left open, each with what is wrong; no fact.
Anything else fails: a measure further off than any entry allows, a measure MathJax has and we
have not (ink MathJax draws and we do not, judged where both break the line alike), a line broken
elsewhere, a line not drawn, a corpus line whose text is not the one MathJax measured (`reference`
measures it again). A line MathJax cannot draw (a labelled row spans the page) is named, not judged.
An entry is: where (a line such as "katex-10", or "*" for every line), the measure (its name in
that line, "height mo#12", or its class, "height mo\"(\"", where "*" stands for any text: "gap
*mo\"−\"*"), the bound, and why. The bound is our figure less MathJax's: "-21" lets it be
between -21 and 0 (give or take 3 px), "±4" either way, "12%" or "±12%" a share of MathJax's
figure, "missing" lets us draw no ink there and "extra" ink where MathJax draws none, and for a
line start the tokens our lines start at; "-5 at 8" holds only where MathJax's figure is 8 (a
glyph at its text size, not stretched).
Nothing writes accepted.tsv but a person, in the commit of the change that needs it, with the
reason in the commit message. `--share N` measures every Nth line of each file only, as the
suites do in the sanitizer build.

After a change, or after merging layout work, the classification is run again:

    tools/mathjax_compare.py triage build/bin            # counts, and the entries it proposes
    tools/mathjax_compare.py triage build/bin --write    # writes open_faults.tsv: read, commit

`triage` keeps the open entries still needed, drops those no longer needed (the measure is within
3 px or accepted now), proposes one for each measure that fails (its figure as its bound, a few
words of what is wrong), and lists the classes most often off, where a person looks for a fact
of the fonts to write into accepted.tsv. It prints per kind of measure how many are within 3 px,
accepted by which reason, open, and faults. ours.tsv (`record`) is a record of our last figures
for `compare`, not what the check holds.

Every presentation element of a line gets a colour of its own (`mathcolor`, from
element_colours.txt, which the typesetting suite reads too), the same in both drawings: Ostrevel's
PNG at 24 pt (32 px per em, no antialiasing) and MathJax's SVG drawn at 32 px per em without
antialiasing (rsvg-convert). The same code then measures the ink of each element in both images:
- each element's ink with its descendants': its width, its height above the baseline and its
  depth below it, so that a fence's size, a table's height and an accent's are compared;
- the gap between neighbours in a row (from the right edge of one's ink to the left edge of the
  next one's) and between the cells of a table row;
- the pitch of table rows (from the middle of one row's ink to the next one's);
- the lines a formula is broken into, and the token that starts each line after the first.
The image has the baseline of the first line only: an element after a break is measured by its
width alone, and one that a break parts not at all.

MathJax is a test oracle only (tools/mathjax_compare/, a pinned npm package; `npm ci` there
installs it, and `reference` and `take` do when it is missing); the programs never run it.
rsvg-convert is Debian's librsvg2-bin, numpy and PIL Debian's python3-numpy and python3-pil,
which tools/setup.sh installs; without them the check fails.
"""
import concurrent.futures
import hashlib
import html
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
from collections import defaultdict

from corpus_snapshot import SAMPLES, WIDE, convert_page, corpus_lines

HERE = os.path.dirname(os.path.abspath(__file__))
NODE_FOLDER = os.path.join(HERE, "mathjax_compare")
CORPUS = os.path.join(HERE, "..", "examples", "corpus")
FILES = ("expressions",) + SAMPLES
# MathJax's figures are stored for one line in this many of the wide corpus.
WIDE_SHARE = 10
COLOURS_FILE = os.path.join(NODE_FOLDER, "element_colours.txt")
MATHJAX_FILE = os.path.join(NODE_FOLDER, "mathjax.tsv")
OURS_FILE = os.path.join(NODE_FOLDER, "ours.tsv")
# A measure further than this from MathJax's is off, in the reports.
OFF = 3
# The divergences a person has accepted as facts of the fonts or of MathJax, and the faults of
# our layout known and left open: `check` holds every measure to MathJax's figure or to one of
# these; nothing writes them but a person (`triage` proposes the open ones).
ACCEPTED_FILE = os.path.join(NODE_FOLDER, "accepted.tsv")
OPEN_FILE = os.path.join(NODE_FOLDER, "open_faults.tsv")

PRESENTATION = set("""math mi mn mo mtext mspace ms mglyph mrow mfrac msqrt mroot mstyle merror
mpadded mphantom mfenced menclose msub msup msubsup munder mover munderover mmultiscripts
mprescripts none mtable mtr mtd mlabeledtr maligngroup malignmark mstack mlongdiv msgroup msrow
mscarries mscarry msline maction semantics""".split())
TOKENS = {"mi", "mn", "mo", "mtext", "ms", "mspace", "mglyph"}
ELEMENTARY = {"mstack", "mlongdiv", "msgroup", "msrow", "mscarries", "mscarry"}
ROWS = {"mrow", "math", "mstyle", "msqrt", "merror", "mpadded", "mphantom", "menclose", "mtd"}
INVISIBLE = {"\u2061", "\u2062", "\u2063", "\u2064", ""}
COMMENT = re.compile(r"<!--.*?-->", re.S)
# The figures that are words: the digest of the line measured, the tokens that start its lines,
# why it was not drawn.
TEXTS = ("text", "starts", "failed")


class Element:
    def __init__(self, name, prefix, start, start_end, parent):
        self.name, self.prefix = name, prefix
        self.start, self.start_end = start, start_end
        self.end = self.end_end = start_end
        self.parent, self.children, self.attributes = parent, [], {}
        self.presentation = False
        self.text = ""

    def describe(self, index):
        return "%s#%d" % (self.name, index)


def scan(text):
    """The elements of a line in document order, as the typesetting suite scans them."""
    elements, open_ = [], []
    at = text.find("<")
    while at >= 0:
        # A comment (MathJax 2 names each character in one) is no element, nor text of one.
        if text.startswith("<!--", at):
            close = text.find("-->", at + 4)
            if close < 0:
                raise ValueError("an unclosed comment at %d" % at)
            at = text.find("<", close + 3)
            continue
        quote, end = None, -1
        for i in range(at + 1, len(text)):
            if quote:
                if text[i] == quote:
                    quote = None
            elif text[i] in "\"'":
                quote = text[i]
            elif text[i] == ">":
                end = i + 1
                break
        if end < 0:
            raise ValueError("an unclosed tag at %d" % at)
        tag = text[at + 1:end - 1]
        if tag.startswith("/"):
            e = elements[open_.pop()]
            e.end, e.end_end = at, end
            e.text = html.unescape(COMMENT.sub("", text[e.start_end:at])) if not e.children else ""
            at = text.find("<", end)
            continue
        if tag.startswith("?") or tag.startswith("!"):
            raise ValueError("a declaration or processing instruction at %d" % at)
        empty = tag.endswith("/")
        name_end = len(tag)
        for i, c in enumerate(tag):
            if c in " \t\n/":
                name_end = i
                break
        qualified = tag[:name_end]
        prefix, _, name = qualified.rpartition(":")
        e = Element(name, prefix, at, end, open_[-1] if open_ else -1)
        rest = tag[name_end:]
        while True:
            equals = rest.find("=")
            if equals < 0:
                break
            attribute = rest[:equals].strip(" \t\n/")
            q = min(i for i in (rest.find('"', equals), rest.find("'", equals)) if i >= 0)
            close = rest.find(rest[q], q + 1)
            e.attributes[attribute] = html.unescape(rest[q + 1:close])
            rest = rest[close + 1:]
        index = len(elements)
        if e.parent < 0:
            e.presentation = name in PRESENTATION
        else:
            p = elements[e.parent]
            p.children.append(index)
            e.presentation = (name in PRESENTATION and p.presentation and p.name not in TOKENS
                              and p.name not in ELEMENTARY
                              and (p.name != "semantics" or len(p.children) == 1))
        elements.append(e)
        if not empty:
            open_.append(index)
        at = text.find("<", end)
    if open_:
        raise ValueError("an element left open")
    return elements


_colours = []


def colour_of(index):
    """The colour of element `index`, from the list the typesetting suite reads too."""
    if not _colours:
        with open(COLOURS_FILE, encoding="ascii") as f:
            _colours.extend(int(line, 16) for line in (raw.strip() for raw in f) if line and line[0] != "#")
    if index >= len(_colours):
        raise ValueError("more elements than %s has colours" % os.path.basename(COLOURS_FILE))
    return _colours[index]


def coloured(text, elements):
    edits = []
    for i, e in enumerate(elements):
        if not e.presentation:
            continue
        value = "#%06x" % colour_of(i)
        tag = text[e.start:e.start_end]
        found = -1
        for candidate in (" mathcolor=", "\tmathcolor=", "\nmathcolor="):
            found = tag.find(candidate)
            if found >= 0:
                break
        if found >= 0:
            q = found + len(" mathcolor=")
            close = tag.find(tag[q], q + 1)
            edits.append((e.start + q + 1, e.start + close, value))
        else:
            place = e.start_end - 1
            if text[place - 1] == "/":
                place -= 1
            edits.append((place, place, ' mathcolor="%s"' % value))
    out, at = [], 0
    for begin, end, value in sorted(edits):
        out.append(text[at:begin])
        out.append(value)
        at = end
    out.append(text[at:])
    return "".join(out)


def ink_boxes(png, elements):
    """Per element its ink box with its descendants' (left, top, right, bottom; right and bottom
    exclusive)."""
    import numpy
    from PIL import Image
    by_colour = {colour_of(i): i for i, e in enumerate(elements) if e.presentation}
    with Image.open(png) as im:
        rgb = numpy.asarray(im.convert("RGB"), dtype=numpy.uint32)
    codes = rgb[:, :, 0] << 16 | rgb[:, :, 1] << 8 | rgb[:, :, 2]
    ys, xs = numpy.nonzero(codes != 0xFFFFFF)
    values = codes[ys, xs]
    order = numpy.argsort(values, kind="stable")
    values, ys, xs = values[order], ys[order], xs[order]
    starts = numpy.flatnonzero(numpy.r_[True, values[1:] != values[:-1]]) if len(values) else []
    boxes = {}
    for n, begin in enumerate(starts):
        end = starts[n + 1] if n + 1 < len(starts) else len(values)
        i = by_colour.get(int(values[begin]))
        if i is not None:
            boxes[i] = [int(xs[begin:end].min()), int(ys[begin:end].min()),
                        int(xs[begin:end].max()) + 1, int(ys[begin:end].max()) + 1]
    # Each element with its descendants'; children follow their parents.
    total = {i: list(b) for i, b in boxes.items()}
    for i in range(len(elements) - 1, -1, -1):
        p = elements[i].parent
        if i in total and p >= 0:
            if p in total:
                a, b = total[p], total[i]
                total[p] = [min(a[0], b[0]), min(a[1], b[1]), max(a[2], b[2]), max(a[3], b[3])]
            else:
                total[p] = list(total[i])
    return total


# A token whose text is markup typed as text, "<mi/>".
MARKUP_TEXT = re.compile(r"<\w[^<>]*/?>")


def kind(elements, i):
    """A neighbour's class: an operator by its text, a script by its base."""
    e = elements[i]
    if e.name in TOKENS and MARKUP_TEXT.fullmatch(e.text.strip()):
        return "%s(markup)" % e.name
    if e.name == "mo":
        return 'mo"%s"' % e.text.strip()
    if e.name == "mi":
        return "mi" if len(e.text.strip()) <= 1 else "mi(name)"
    if e.name in ("msub", "msup", "msubsup", "munder", "mover", "munderover") and e.children:
        return "%s(%s)" % (e.name, kind(elements, e.children[0]))
    if e.name in ("mrow", "mstyle", "mpadded") and len(e.children) == 1:
        return kind(elements, e.children[0])
    return e.name


def subtree_ends(elements):
    """Per element the index past its last descendant: children follow their parents."""
    ends = [i + 1 for i in range(len(elements))]
    for i in range(len(elements) - 1, -1, -1):
        p = elements[i].parent
        if p >= 0:
            ends[p] = max(ends[p], ends[i])
    return ends


def first_token(elements, boxes, ends, i):
    """The first token with ink in element i's subtree; i itself when it holds none."""
    for j in range(i, ends[i]):
        if j in boxes and elements[j].name in TOKENS:
            return j
    return i


def parted(a, b):
    """Whether box b, after a in a row, stands on a later line: below it, and starting before
    it ends."""
    return b[1] >= a[3] and b[0] < a[2]


def line_starts(elements, boxes, ends):
    """The tokens that start each line after the first, in document order."""
    starts = set()
    for e in elements:
        if not (e.presentation and e.name in ROWS):
            continue
        items = [c for c in e.children if c in boxes]
        for a, b in zip(items, items[1:]):
            if parted(boxes[a], boxes[b]):
                starts.add(first_token(elements, boxes, ends, b))
    return sorted(starts)


def measures(elements, boxes, baseline):
    """name -> (class, value): each element's ink box, the gaps between neighbours in rows and
    table rows, the pitches of table rows, and the lines; `baseline` is the first line's row of
    pixels."""
    out = {}
    ends = subtree_ends(elements)
    starts = line_starts(elements, boxes, ends)
    out["lines"] = ("lines", len(starts) + 1)
    out["starts"] = ("lines", " ".join(elements[s].describe(s) for s in starts) or "-")
    first_break = starts[0] if starts else len(elements)
    for i, e in enumerate(elements):
        if i not in boxes or not e.presentation:
            continue
        inked = [c for c in e.children if c in boxes]
        # A wrapper of one child is measured by it.
        if len(inked) == 1 and boxes[inked[0]] == boxes[i]:
            continue
        first = first_token(elements, boxes, ends, i)
        if any(first < s < ends[i] for s in starts):
            continue
        box, cls, name = boxes[i], kind(elements, i), e.describe(i)
        out["width " + name] = (cls, box[2] - box[0])
        if first < first_break:
            out["height " + name] = (cls, baseline - box[1])
            out["depth " + name] = (cls, box[3] - baseline)
    for r, e in enumerate(elements):
        if e.presentation and e.name in ROWS:
            between = []
            previous = None
            for c in e.children:
                if c not in boxes:
                    if elements[c].name == "mo" and elements[c].text.strip() in INVISIBLE:
                        between.append("U+%04X" % ord(elements[c].text.strip() or " "))
                    elif elements[c].name == "mspace":
                        between.append("mspace")
                    continue
                if previous is not None:
                    a, b = boxes[previous], boxes[c]
                    # A pair a line break parts is no gap.
                    if b[0] >= a[0] and b[1] < a[3] and a[1] < b[3]:
                        name = "gap %s %s" % (elements[previous].describe(previous), elements[c].describe(c))
                        cls = " ".join([kind(elements, previous)] + between + [kind(elements, c)])
                        out[name] = (cls, b[0] - a[2])
                previous, between = c, []
        if e.presentation and e.name in ("mtr", "mlabeledtr"):
            cells = [c for c in e.children if c in boxes]
            table = elements[e.parent]
            spacing = table.attributes.get("columnspacing", "(default)")
            for a, b in zip(cells, cells[1:]):
                name = "gap %s %s" % (elements[a].describe(a), elements[b].describe(b))
                out[name] = ("table cells, columnspacing %s" % spacing, boxes[b][0] - boxes[a][2])
        if e.presentation and e.name == "mtable":
            rows = [c for c in e.children if elements[c].name in ("mtr", "mlabeledtr") and c in boxes]
            spacing = e.attributes.get("rowspacing", "(default)")
            for a, b in zip(rows, rows[1:]):
                name = "pitch %s %s" % (elements[a].describe(a), elements[b].describe(b))
                pitch = (boxes[b][1] + boxes[b][3] - boxes[a][1] - boxes[a][3]) / 2
                out[name] = ("table rows, rowspacing %s" % spacing, pitch)
    return out


def measure_image(png, elements, baseline):
    return measures(elements, ink_boxes(png, elements), baseline)


def measure_class(name, cls):
    """The class a report counts a measure in: what is measured and the elements' kind."""
    what = name.split()[0]
    return cls if what in ("lines", "starts") else "%s %s" % (what, cls)


def off(name, d):
    """Whether a measure `d` from MathJax's is off: by more than OFF, or by a line at all."""
    return abs(d) > (0 if name == "lines" else OFF)


def allowance(name):
    """How much further from MathJax than before a measure may move: none for the lines."""
    return 0 if name == "lines" else MOVED


def numeric(value):
    return isinstance(value, (int, float))


def digest(text):
    return hashlib.sha1(text.encode("utf-8")).hexdigest()[:16]


def ensure_node():
    if not os.path.isdir(os.path.join(NODE_FOLDER, "node_modules", "mathjax-full")):
        subprocess.run(["npm", "ci", "--no-audit", "--no-fund"], cwd=NODE_FOLDER, check=True)
    if shutil.which("rsvg-convert") is None:
        sys.exit("rsvg-convert is missing: tools/setup.sh installs it (Debian's librsvg2-bin)")


# Points and picas are absolute lengths, as our layout and CSS read them; MathJax reads them as
# TeX's, in tenths of an em of the formula's own font. So that both draw the same length, MathJax
# is given them in pixels at the comparison's size (24 pt, 96 pixels to the inch).
PIXELS_PER_UNIT = {"pt": 96 / 72, "pc": 16}
ABSOLUTE_LENGTH = re.compile(r"(?<![\w.])([+-]?(?:\d+\.?\d*|\.\d+))\s*(pt|pc)\b")
ATTRIBUTE_VALUE = re.compile(r"""(\s[\w:-]+\s*=\s*)("[^"]*"|'[^']*')""")


def absolute_in_pixels(mathml):
    """The MathML with every length in points or picas in its attributes written in pixels."""
    def value(m):
        return m.group(1) + ABSOLUTE_LENGTH.sub(
            lambda n: "%gpx" % (float(n.group(1)) * PIXELS_PER_UNIT[n.group(2)]), m.group(2))
    return ATTRIBUTE_VALUE.sub(value, mathml)


# MathJax's SVG output moves an element with an id by its box to align it, and inside a script
# moves it back by less (the unscaled height): a token with an id in a script stands higher.
# An id changes nothing a reader sees, so MathJax is given the MathML without them.
ELEMENT_ID = re.compile(r"""\sid\s*=\s*("[^"]*"|'[^']*')""")


def without_ids(mathml):
    return ELEMENT_ID.sub("", mathml)


def draw_mathjax(items, folder):
    """MathJax's PNG of each (key, coloured MathML) in `folder`: the baseline's row of pixels by
    key, and the keys it could not draw with why."""
    requests = "".join(json.dumps({"mathml": absolute_in_pixels(without_ids(m)), "svg": os.path.join(folder, k + ".svg")}) + "\n"
                       for k, m in items)
    p = subprocess.run(["node", os.path.join(NODE_FOLDER, "render.js")], input=requests.encode("utf-8"),
                       capture_output=True, check=True, cwd=NODE_FOLDER)
    baselines, failed = {}, {}
    for answer in p.stdout.decode("utf-8").splitlines():
        a = json.loads(answer)
        key = os.path.basename(a["svg"])[:-4]
        if "error" in a:
            failed[key] = a["error"]
        else:
            baselines[key] = int(round(a["baseline"]))

    def convert(key):
        svg = os.path.join(folder, key + ".svg")
        subprocess.run(["rsvg-convert", "-b", "white", svg, "-o", os.path.join(folder, key + ".png")], check=True)
        os.remove(svg)

    with concurrent.futures.ThreadPoolExecutor(max_workers=min(4, os.cpu_count() or 1)) as pool:
        list(pool.map(convert, baselines))
    return baselines, failed


def png_baseline(png):
    """The baseline's row of pixels in Ostrevel's PNG: its height less the descent that its
    "Dimensions" record holds."""
    from PIL import Image
    with Image.open(png) as im:
        im.load()
        record = im.info.get("Dimensions")
        height = im.size[1]
    if record is None:
        raise ValueError("%s has no Dimensions record" % png)
    return height - struct.unpack("<h", record.encode("latin-1")[:2])[0]


def draw_ours(bindir, items, folder):
    """Our PNG of each (key, coloured MathML) in `folder`, all on one page of Tavenor's with
    Ostrevel's image options (the two programs draw alike, which programs_agree and wide_corpus
    check): the baseline's row by key, and the keys it could not draw with why."""
    if not os.access(os.path.join(bindir, "Tavenor"), os.X_OK):
        sys.exit("%s: no Tavenor to run (`make build` builds it)" % bindir)
    code, log, _, converted = convert_page(bindir, folder, items)
    baselines, failed = {}, {}
    for (key, _), c in zip(items, converted):
        if c["image"] is None:
            failed[key] = "\n".join(c["messages"]) or "no image (Tavenor exit %d): %s" % (code, log[-300:])
        else:
            png = os.path.join(folder, key + ".png")
            os.replace(c["image"], png)
            baselines[key] = png_baseline(png)
    return baselines, failed


def prepared(corpus, share=1):
    """(key, line, elements, coloured line) of each corpus line, every `share`th of each file (of
    the wide corpus's share)."""
    out = []
    for key, text in corpus_lines(corpus, FILES + (WIDE,)):
        if (int(key.rsplit("-", 1)[1]) - 1) % (share * (WIDE_SHARE if key.startswith("wide-") else 1)):
            continue
        elements = scan(text)
        out.append((key, text, elements, coloured(text, elements)))
    return out


def measure_side(lines, draw, folder):
    """key -> {measure: (class, value)} of the lines drawn by `draw` in `folder`, with "failed"
    for a line not drawn."""
    baselines, failed = draw([(key, c) for key, _, _, c in lines], folder)
    result = {}
    for key, _, elements, _ in lines:
        if key in failed:
            result[key] = {"failed": ("failed", failed[key])}
        else:
            result[key] = measure_image(os.path.join(folder, key + ".png"), elements, baselines[key])
    return result


def measure_ours(bindir, lines):
    """key -> {measure: (class, value)} of the lines as BIN's Ostrevel draws them."""
    bindir = os.path.abspath(bindir)
    with tempfile.TemporaryDirectory(prefix="measure") as folder:
        return measure_side(lines, lambda items, f: draw_ours(bindir, items, f), folder)


def write_figures(path, lines, result, about):
    """The figures of each line, a line of text each: line, measure, value; "text" is the digest
    of the line measured."""
    with open(path, "w", encoding="utf-8") as f:
        f.write("# %s\n# Written by tools/mathjax_compare.py: line, measure, value.\n" % about)
        for key, text, _, _ in lines:
            f.write("%s\ttext\t%s\n" % (key, digest(text)))
            for name, (_, value) in result[key].items():
                f.write("%s\t%s\t%s\n" % (key, name, "%g" % value if numeric(value) else value))


def read_figures(path):
    """line -> {measure: value}, as write_figures wrote them."""
    figures = defaultdict(dict)
    with open(path, encoding="utf-8") as f:
        for row in f:
            if row.startswith("#") or not row.strip():
                continue
            key, name, value = row.rstrip("\n").split("\t")
            if name not in TEXTS:
                value = float(value) if "." in value else int(value)
            figures[key][name] = value
    return figures


def reference(every=False):
    """MathJax's measures of the corpus lines into MATHJAX_FILE: of the lines new to it or changed
    since (their digest differs), of every line with `every`; the others' figures stay."""
    ensure_node()
    lines = prepared(CORPUS)
    stored = {} if every or not os.path.exists(MATHJAX_FILE) else read_figures(MATHJAX_FILE)
    again = [line for line in lines if stored.get(line[0], {}).get("text") != digest(line[1])]
    with tempfile.TemporaryDirectory(prefix="mathjax") as folder:
        result = measure_side(again, draw_mathjax, folder)
    for key, _, _, _ in lines:
        if key not in result:
            result[key] = {name: (None, value) for name, value in stored[key].items() if name != "text"}
    write_figures(MATHJAX_FILE, lines, result, "MathJax 3's measures of the corpus lines, the reference of the check.")
    print("%d of %d lines measured again into %s" % (len(again), len(lines), MATHJAX_FILE))
    return 0


class Entry:
    """A line of the accepted or the open file: where (a line, or "*" for every line), which
    measure (its name in that line, or a class: "height mo\"(\"", where "*" stands for any
    text), its bound and why."""

    def __init__(self, source, number, where, measure, bound, why):
        self.source, self.number = source, number
        self.where, self.measure, self.bound, self.why = where, measure, bound, why
        self.used = 0
        # "-5 at 8": only where MathJax's figure is 8 (a glyph at its text size).
        bound, _, at = bound.partition(" at ")
        self.at = float(at) if numeric_text(at) else None
        text = bound.lstrip("±")
        self.percent = text.endswith("%")
        self.both_ways = bound.startswith("±")
        if not numeric_text(text.rstrip("%")):
            self.figure = None
        else:
            self.figure = float(text.rstrip("%"))

    def place(self):
        return "%s:%d" % (os.path.basename(self.source), self.number)

    def names(self, key, name, cls):
        if self.where not in ("*", key):
            return False
        if "*" in self.measure:
            pattern = ".*".join(re.escape(part) for part in self.measure.split("*"))
            return re.fullmatch(pattern, measure_class(name, cls)) is not None
        return self.measure in (name, measure_class(name, cls))

    def covers(self, name, value, reference):
        """Whether our `value` of the measure is within the bound of MathJax's `reference`:
        "missing" for ink MathJax draws and we do not, the tokens that start the lines for a line
        start, "extra" for ink we draw and MathJax does not, else a signed bound (our figure less MathJax's, between 0 and it, give or take
        OFF), "±N" either way, "N%" of MathJax's figure."""
        if value is None or reference is None:
            return self.bound == ("missing" if value is None else "extra")
        if not numeric(value):
            return self.bound == value
        if self.figure is None or (self.at is not None and reference != self.at):
            return False
        bound = self.figure * abs(reference) / 100 if self.percent else self.figure
        d = value - reference
        slack = 0 if name == "lines" else OFF
        if self.both_ways:
            return abs(d) <= max(abs(bound), slack)
        return min(bound, 0) - slack <= d <= max(bound, 0) + slack


def numeric_text(text):
    try:
        float(text)
        return True
    except ValueError:
        return False


def read_entries(path):
    """The entries of an accepted or open file, in its order."""
    entries = []
    if not os.path.exists(path):
        return entries
    with open(path, encoding="utf-8") as f:
        for number, row in enumerate(f, 1):
            if row.startswith("#") or not row.strip():
                continue
            fields = row.rstrip("\n").split("\t")
            if len(fields) != 4 or not fields[3].strip():
                raise ValueError("%s:%d: not where, measure, bound and why, parted by tabs" %
                                 (os.path.basename(path), number))
            entries.append(Entry(path, number, *fields))
    return entries


def verdict(key, name, cls, value, reference, accepted, open_):
    """How a measure stands: "within" OFF of MathJax's, "accepted" or "open" by an entry, or
    "fault"; with the entry."""
    if value is not None and reference is not None:
        if numeric(value) and numeric(reference) and not off(name, value - reference):
            return "within", None
        if not numeric(value) and value == reference:
            return "within", None
    for kind, entries in (("accepted", accepted), ("open", open_)):
        for entry in entries:
            if entry.names(key, name, cls) and entry.covers(name, value, reference):
                entry.used += 1
                return kind, entry
    return "fault", None


def judged_measures(lines, ours, mathjax):
    """(key, measure, class, ours, MathJax's) of every measure to judge, None for a side that has
    none, and the faults of lines that cannot be judged. A line broken elsewhere than MathJax
    breaks it is judged by its line starts and the measures both drawings have."""
    judged, faults, undrawn = [], [], []
    for key, text, elements, _ in lines:
        reference, now = mathjax.get(key, {}), ours[key]
        if reference.get("text") != digest(text):
            faults.append("%s: not the line MathJax measured: `tools/mathjax_compare.py reference` "
                          "measures it again" % key)
            continue
        if "failed" in now:
            faults.append("%s: not drawn: %s" % (key, now["failed"][1][:200]))
            continue
        if "failed" in reference:
            undrawn.append(key)
            continue
        same_breaks = reference.get("starts") == now["starts"][1]
        for name, (cls, value) in now.items():
            if name in reference or same_breaks:
                judged.append((key, name, cls, value, reference.get(name)))
        if same_breaks:
            for name, value in reference.items():
                if name not in now and name not in TEXTS:
                    judged.append((key, name, missing_class(name, elements), None, value))
    return judged, faults, undrawn


def missing_class(name, elements):
    """The class of a measure we do not have, from the elements it names."""
    parts = name.split()
    indices = [int(p.rsplit("#", 1)[1]) for p in parts[1:] if "#" in p]
    if parts[0] in ("width", "height", "depth") and indices:
        return kind(elements, indices[0])
    return " ".join(kind(elements, i) for i in indices)


KINDS = ("width", "height", "depth", "gap", "pitch", "lines", "starts")


def judge(lines, ours, mathjax, accepted, open_):
    """The faults of our measures against MathJax's and the entries, and per what is measured how
    many are within OFF px, accepted by which reason, open, faults."""
    judged, faults, undrawn = judged_measures(lines, ours, mathjax)
    counts = defaultdict(lambda: defaultdict(int))
    for key, name, cls, value, reference in judged:
        what = name.split()[0]
        state, entry = verdict(key, name, cls, value, reference, accepted, open_)
        counts[what][state] += 1
        if state == "accepted":
            counts[what]["accepted: " + entry.why] += 1
        if state == "fault":
            if value is None:
                faults.append("%s %s (%s): MathJax draws ink here (%s) and we draw none" %
                              (key, name, measure_class(name, cls), value_text(reference)))
            elif reference is None:
                faults.append("%s %s (%s): we draw ink here (%s) and MathJax draws none" %
                              (key, name, measure_class(name, cls), value_text(value)))
            elif not numeric(value):
                faults.append("%s %s: %s, MathJax's %s" % (key, name, value, reference))
            else:
                faults.append("%s %s (%s): %g, MathJax %g, off by %+g: neither within %d px nor within "
                              "an entry's bound" % (key, name, measure_class(name, cls), value, reference,
                                                    value - reference, OFF))
    return judged, faults, undrawn, counts


def value_text(value):
    return "%g" % value if numeric(value) else str(value)


def print_counts(counts, lines, undrawn):
    print("%d lines (%d that MathJax does not draw: %s); our measures against MathJax's:" %
          (len(lines), len(undrawn), " ".join(undrawn[:20]) + (" ..." if len(undrawn) > 20 else "") or "none"))
    print("%-8s %8s %9s %9s %7s %7s" % ("measure", "count", "within %d" % OFF, "accepted", "open", "faults"))
    for what in KINDS:
        c = counts.get(what)
        if not c:
            continue
        total = c["within"] + c["accepted"] + c["open"] + c["fault"]
        print("%-8s %8d %9d %9d %7d %7d" % (what, total, c["within"], c["accepted"], c["open"], c["fault"]))
        for reason, n in sorted((r, n) for r, n in c.items() if r.startswith("accepted: ")):
            print("           %6d %s" % (n, reason[:150]))


def check(bindir, share=1):
    """Our drawing of the corpus lines against MathJax's stored measures, the accepted
    divergences and the open faults."""
    lines = prepared(CORPUS, share)
    ours = measure_ours(bindir, lines)
    accepted, open_ = read_entries(ACCEPTED_FILE), read_entries(OPEN_FILE)
    _, faults, undrawn, counts = judge(lines, ours, read_figures(MATHJAX_FILE), accepted, open_)
    print_counts(counts, lines, undrawn)
    if share == 1:
        for entry in open_:
            if not entry.used and entry.where != "*":
                print("  fixed? %s: %s %s is within %d px of MathJax's or accepted now; `triage` takes it "
                      "off" % (entry.place(), entry.where, entry.measure, OFF))
    for fault in faults:
        print(fault)
    if faults:
        print("%d faults: a measure further from MathJax's than %d px is a fault of our layout unless "
              "tools/mathjax_compare/accepted.tsv names the fact of the fonts or of MathJax that "
              "makes it, or open_faults.tsv lists it as a fault left open (`triage` proposes those)"
              % (len(faults), OFF))
        return 1
    return 0


def describe(name, cls, value, reference):
    """What is wrong with a measure, in a few words, for an open entry."""
    what = name.split()[0]
    if value is None:
        return "MathJax draws ink here (%s px) and we draw none" % value_text(reference)
    if reference is None:
        return "we draw ink here (%s px) and MathJax draws none" % value_text(value)
    if not numeric(value):
        return "lines start at other tokens than MathJax's (%s)" % reference
    more = value > reference
    fence = what in ("height", "depth") and cls.startswith('mo"') and cls[3:-1] in FENCES
    words = {
        "width": ("wider", "narrower"),
        "height": ("reaches higher above the baseline", "reaches less high above the baseline"),
        "depth": ("reaches deeper below the baseline", "reaches less deep below the baseline"),
        "gap": ("a wider gap", "a narrower gap"),
        "pitch": ("rows farther apart", "rows closer together"),
        "lines": ("more lines", "fewer lines"),
    }[what][0 if more else 1]
    if fence:
        words = "fence taller than MathJax's" if more else "fence shorter than MathJax's"
    return "%s: %g px, MathJax %g" % (words, value, reference)


FENCES = set("()[]{}|\u2016\u2223\u2225\u27e8\u27e9\u2329\u232a\u230a\u230b\u2308\u2309")


def triage(bindir, write):
    """Proposes the open file: an entry for each measure off and neither accepted nor within an
    entry's bound, with its figure as the bound, the entries still used as they are, none of
    those no longer needed; the most frequent classes of the measures off, for a person looking
    for the facts behind them."""
    lines = prepared(CORPUS)
    ours = measure_ours(bindir, lines)
    mathjax = read_figures(MATHJAX_FILE)
    accepted, open_ = read_entries(ACCEPTED_FILE), read_entries(OPEN_FILE)
    judged, faults, undrawn, counts = judge(lines, ours, mathjax, accepted, open_)
    kept = [e for e in open_ if e.used]
    proposed = []
    classes = defaultdict(int)
    for key, name, cls, value, reference in judged:
        state, _ = verdict(key, name, cls, value, reference, accepted, kept)
        if state in ("open", "fault"):
            classes[measure_class(name, cls)] += 1
        if state != "fault":
            continue
        if value is None:
            bound = "missing"
        elif reference is None:
            bound = "extra"
        elif not numeric(value):
            bound = value
        else:
            bound = "%g" % (value - reference)
        proposed.append("%s\t%s\t%s\t%s" % (key, name, bound, describe(name, cls, value, reference)))
    text = [HEADER] + ["%s\t%s\t%s\t%s" % (e.where, e.measure, e.bound, e.why) for e in kept] + proposed
    print_counts(counts, lines, undrawn)
    print("%d open entries kept, %d taken off, %d proposed" % (len(kept), len(open_) - len(kept), len(proposed)))
    print("the classes most often off and not accepted (a fact of the fonts or of MathJax behind one goes "
          "into accepted.tsv, by a person, with its figure):")
    for cls, n in sorted(classes.items(), key=lambda kv: -kv[1])[:25]:
        print("  %5d %s" % (n, cls))
    for fault in faults:
        if " off by " not in fault and "draws ink" not in fault and "MathJax's" not in fault:
            print(fault)
    if write:
        with open(OPEN_FILE, "w", encoding="utf-8") as f:
            f.write("\n".join(text) + "\n")
        print("written into %s: read its difference before committing it" % OPEN_FILE)
    else:
        print("(`triage BIN --write` writes them into %s)" % OPEN_FILE)
    return 0


HEADER = """# Faults of our layout known and left open: where (a corpus line), measure, bound (our figure less
# MathJax's that the check lets pass, between 0 and it give or take 3 px; "missing" for ink that
# MathJax draws and we do not; for a line start, the tokens our lines start at), and what is
# wrong. These are no facts: each is a fault to mend. `tools/mathjax_compare.py triage build/bin`
# proposes this file from a drawing (`--write` writes it); a person reads the difference and
# commits it, saying why in the commit message. The check fails on any measure worse than here."""


def record(bindir, share=1):
    """Our measures, into OURS_FILE: a record for `compare`, not what the check holds."""
    lines = prepared(CORPUS, share)
    ours = measure_ours(bindir, lines)
    write_figures(OURS_FILE, lines, ours, "Our measures of the corpus lines as last recorded: a record, not what the check holds.")
    print("recorded into %s" % OURS_FILE)
    return 0


def take(bindir, out, corpus):
    ensure_node()
    bindir, out = os.path.abspath(bindir), os.path.abspath(out)
    shutil.rmtree(out, ignore_errors=True)
    for side in ("ours", "mathjax"):
        os.makedirs(os.path.join(out, side))
    lines = prepared(corpus)
    sides = {"ours": measure_side(lines, lambda items, f: draw_ours(bindir, items, f), os.path.join(out, "ours")),
             "mathjax": measure_side(lines, draw_mathjax, os.path.join(out, "mathjax"))}
    result = {}
    for key, _, _, _ in lines:
        entry = {"measures": {}}
        for side, measured in sides.items():
            for name, (cls, value) in measured[key].items():
                if name == "failed":
                    entry[side + " failed"] = value
                else:
                    entry["measures"].setdefault(name, {"class": measure_class(name, cls)})[side] = value
        result[key] = entry
    with open(os.path.join(out, "measures.json"), "w", encoding="utf-8") as f:
        json.dump(result, f, indent=1, ensure_ascii=False, sort_keys=True)
    print("%d lines measured into %s" % (len(lines), out))
    report(out)


def load(take_folder):
    with open(os.path.join(take_folder, "measures.json"), encoding="utf-8") as f:
        return json.load(f)


def differences(entry):
    for name, m in sorted(entry["measures"].items()):
        if "ours" in m and "mathjax" in m and numeric(m["ours"]) and numeric(m["mathjax"]):
            yield name, m["class"], m["ours"] - m["mathjax"], m


def report(take_folder):
    data = load(take_folder)
    classes = defaultdict(list)
    count = n_off = 0
    for key, entry in sorted(data.items()):
        for name, cls, d, m in differences(entry):
            count += 1
            if off(name, d):
                n_off += 1
                classes[(cls, "more" if d > 0 else "less")].append((key, name, m))
    print("%d measures in both drawings, %d off by more than %d px, in %d lines" %
          (count, n_off, OFF, len({k for v in classes.values() for k, _, _ in v})))
    for (cls, way), cases in sorted(classes.items(), key=lambda kv: (-len(kv[1]), kv[0])):
        examples = ", ".join("%s %s (%g against %g)" % (k, " ".join(n.split()[1:]), m["ours"], m["mathjax"])
                             for k, n, m in cases[:3])
        print("%4d %s, ours %s: %s" % (len(cases), cls, way, examples))
    for key, entry in sorted(data.items()):
        for side in ("ours", "mathjax"):
            if side + " failed" in entry:
                print("  %s: %s did not draw it: %s" % (key, side, entry[side + " failed"][:120]))


def compare(before, after):
    a, b = load(before), load(after)
    toward = away = 0
    lines_toward, lines_away = set(), set()
    off_before = off_after = 0
    for key in sorted(set(a) | set(b)):
        ma = {n: (c, d) for n, c, d, _ in differences(a.get(key, {"measures": {}}))}
        mb = {n: (c, d) for n, c, d, _ in differences(b.get(key, {"measures": {}}))}
        off_before += sum(1 for n, (_, d) in ma.items() if off(n, d))
        off_after += sum(1 for n, (_, d) in mb.items() if off(n, d))
        for name in sorted(set(ma) | set(mb)):
            if name not in ma or name not in mb:
                print("%s %s: measured %s only" % (key, name, "before" if name in ma else "after"))
                continue
            (cls, d0), (_, d1) = ma[name], mb[name]
            if d0 == d1 or not (off(name, d0) or off(name, d1)):
                continue
            closer = abs(d1) < abs(d0)
            if closer:
                toward += 1
                lines_toward.add(key)
            else:
                away += 1
                lines_away.add(key)
            print("%s %s (%s): %+g -> %+g px from MathJax, %s" %
                  (key, name, cls, d0, d1, "toward" if closer else "AWAY"))
    print("summary: %d measures off by more than %d px before, %d after; %d moved toward MathJax (%d lines), "
          "%d away (%d lines)" % (off_before, OFF, off_after, toward, len(lines_toward), away, len(lines_away)))


def main(argv):
    try:
        import numpy  # noqa: F401
        from PIL import Image  # noqa: F401
    except ImportError as e:
        # A check that cannot run fails: it never passes for not having judged.
        print("%s: tools/setup.sh installs python3-numpy and python3-pil" % e)
        return 1
    if shutil.which("rsvg-convert") is None and argv[:1] in (["reference"], ["take"]):
        print("rsvg-convert is missing: tools/setup.sh installs it (Debian's librsvg2-bin)")
        return 1
    if len(argv) in (2, 4) and argv[0] in ("check", "record") and (len(argv) == 2 or argv[2] == "--share"):
        share = argv[3] if len(argv) == 4 else "1"
        if not share.isdigit() or int(share) < 1:
            print("--share takes a whole number of lines, 1 or more, not %r" % share)
            return 2
        return (check if argv[0] == "check" else record)(argv[1], int(share))
    if len(argv) in (2, 3) and argv[0] == "triage" and argv[2:] in ([], ["--write"]):
        return triage(argv[1], len(argv) == 3)
    if len(argv) in (1, 2) and argv[0] == "reference" and argv[1:] in ([], ["--all"]):
        return reference(len(argv) == 2)
    if len(argv) >= 3 and argv[0] == "take":
        take(argv[1], argv[2], argv[3] if len(argv) > 3 else CORPUS)
    elif len(argv) == 2 and argv[0] == "report":
        report(argv[1])
    elif len(argv) == 3 and argv[0] == "compare":
        compare(argv[1], argv[2])
    else:
        print(__doc__)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
