#!/usr/bin/env python3
"""Measures the corpus lines as Ostrevel draws them against MathJax 3, and keeps MathJax's
measures and those of our last accepted drawing in the repository, for a test.

    tools/mathjax_compare.py check BIN [--share N]       # the test: ours against the stored figures
    tools/mathjax_compare.py record BIN                  # after a change: store ours
    tools/mathjax_compare.py reference                   # store MathJax's measures (needs node)
    tools/mathjax_compare.py take BIN OUT [CORPUS_DIR]   # both drawings and their measures, into OUT/
    tools/mathjax_compare.py report OUT                  # what differs from MathJax, by class
    tools/mathjax_compare.py compare BEFORE AFTER        # which measures moved toward MathJax

A change that moves our drawing re-records ours, from the top of the work tree:

    tools/mathjax_compare.py record build/bin

It runs `check` first and writes nothing while that fails, so that it never accepts a measure
that moved away from MathJax without its reason in AWAY below; it rewrites ours.tsv only, never
MathJax's figures. A conflict in ours.tsv after a merge is mended by taking either side of it and
recording again.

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

`check` draws every corpus line with BIN's Ostrevel (no node, no network), measures it and fails
when a measure is further from MathJax's than our stored figure by more than 2 px (a line of the
break more), unless that line and measure are listed in AWAY with the figure it moves to and the
reason: a measure may move toward MathJax freely, away only with a reason. It also fails when a
corpus line is not the one MathJax measured (run `reference` then) or lost a measure it had.
`--share N` measures every Nth line of each file only, as the suites do in the sanitizer build.

MathJax is a test oracle only (tools/mathjax_compare/, a pinned npm package; `npm ci` there
installs it, and `reference` and `take` do when it is missing); the programs never run it.
rsvg-convert is Debian's librsvg2-bin, which tools/setup.sh installs.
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

from corpus_snapshot import SAMPLES, corpus_lines

HERE = os.path.dirname(os.path.abspath(__file__))
NODE_FOLDER = os.path.join(HERE, "mathjax_compare")
CORPUS = os.path.join(HERE, "..", "examples", "corpus")
FILES = ("expressions",) + SAMPLES
COLOURS_FILE = os.path.join(NODE_FOLDER, "element_colours.txt")
MATHJAX_FILE = os.path.join(NODE_FOLDER, "mathjax.tsv")
OURS_FILE = os.path.join(NODE_FOLDER, "ours.tsv")
# A measure further than this from MathJax's is off, in the reports.
OFF = 3
# How much further from MathJax's than our stored figure a measure may move in `check`: whole
# pixels round either way in both drawings.
MOVED = 2

# Measures that moved away from MathJax for a reason: (line, measure) -> (the figure it moved
# to, or None for a measure that is gone, why). A listing is spent once its figure is recorded;
# `check` names those to take off.
AWAY = {}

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


def kind(elements, i):
    """A neighbour's class: an operator by its text, a script by its base."""
    e = elements[i]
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
            continue
        subprocess.run(["rsvg-convert", "-b", "white", a["svg"], "-o", os.path.join(folder, key + ".png")],
                       check=True)
        os.remove(a["svg"])
        baselines[key] = int(round(a["baseline"]))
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
    """Ostrevel's PNG of each (key, coloured MathML) in `folder`, drawn a few at a time: the
    baseline's row by key, and the keys it could not draw with why."""
    program = os.path.join(bindir, "Ostrevel")
    if not os.access(program, os.X_OK):
        sys.exit("%s: no program to run (`make build` builds it)" % program)

    def draw(item):
        key, mathml = item
        source = os.path.join(folder, key + ".mml")
        with open(source, "w", encoding="utf-8") as f:
            f.write(mathml)
        p = subprocess.run([program, "-mathmlfile", source, "-imagetype", "png",
                            "-pointsize", "24", "-imagefolder", folder, "-imagename", key],
                           capture_output=True, cwd=folder, timeout=600,
                           env=dict(os.environ, ULVO_REGISTRY_DIR=folder))
        os.remove(source)
        png = os.path.join(folder, key + ".png")
        if not os.path.exists(png):
            return key, None, (p.stdout + p.stderr).decode("utf-8", "replace").strip() or "no image"
        return key, png_baseline(png), None

    baselines, failed = {}, {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=min(4, os.cpu_count() or 1)) as pool:
        for key, baseline, failure in pool.map(draw, items):
            if failure is None:
                baselines[key] = baseline
            else:
                failed[key] = failure
    return baselines, failed


def prepared(corpus, share=1):
    """(key, line, elements, coloured line) of each corpus line, every `share`th of each file."""
    out = []
    for key, text in corpus_lines(corpus, FILES):
        if (int(key.rsplit("-", 1)[1]) - 1) % share:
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


def reference():
    """MathJax's measures of every corpus line, into MATHJAX_FILE."""
    ensure_node()
    lines = prepared(CORPUS)
    with tempfile.TemporaryDirectory(prefix="mathjax") as folder:
        result = measure_side(lines, draw_mathjax, folder)
    write_figures(MATHJAX_FILE, lines, result, "MathJax 3's measures of the corpus lines, the reference of the check.")
    print("%d lines measured into %s" % (len(lines), MATHJAX_FILE))
    return 0


def judge(lines, ours, mathjax, stored):
    """The faults of our measures against MathJax's and the stored ones; prints how far ours are
    from MathJax's by what is measured, and what moved."""
    faults, spent = [], []
    # by what is measured: measures, within 1 px, within OFF, the sum of distances, toward, away
    summary = defaultdict(lambda: [0, 0, 0, 0, 0, 0])
    toward_lines, away_lines = set(), set()
    undrawn = []
    for key, text, elements, _ in lines:
        reference, before, now = mathjax.get(key, {}), stored.get(key, {}), ours[key]
        if reference.get("text") != digest(text):
            faults.append("%s: not the line MathJax measured: run `tools/mathjax_compare.py reference`" % key)
            continue
        if before and before.get("text") != digest(text):
            # Figures of another line hold this one to nothing: it is judged as a line new to the corpus.
            print("  %s: our stored figures are of another line: it is held once recorded" % key)
            before = {}
        if "failed" in now:
            faults.append("%s: not drawn: %s" % (key, now["failed"][1][:200]))
            continue
        if "failed" in reference:
            undrawn.append(key)
            continue
        same_breaks = before.get("starts") == now["starts"][1]
        for name, (cls, value) in now.items():
            if name not in reference or not numeric(reference[name]):
                continue
            counts = summary[name.split()[0]]
            distance = abs(value - reference[name])
            counts[0] += 1
            counts[1] += distance <= 1
            counts[2] += not off(name, distance)
            counts[3] += distance
            if name not in before:
                continue
            was = abs(before[name] - reference[name])
            if distance < was:
                counts[4] += 1
                toward_lines.add(key)
            elif distance > was:
                counts[5] += 1
                away_lines.add(key)
            if distance <= was + allowance(name):
                continue
            listed = AWAY.get((key, name))
            if listed is not None and listed[0] is not None and abs(listed[0] - value) <= allowance(name):
                continue
            faults.append("%s %s (%s): %g, MathJax %g, stored %g: moved away from MathJax" %
                          (key, name, cls, value, reference[name], before[name]))
        if not same_breaks and "starts" in before:
            print("  %s: the lines start at %s, before at %s" % (key, now["starts"][1], before["starts"]))
        for name, value in before.items():
            # A break moved parts other elements, and measures others: its lines are judged.
            if name not in now and name in reference and same_breaks and numeric(value):
                listed = AWAY.get((key, name))
                if listed is not None and listed[0] is None:
                    continue
                faults.append("%s %s: measured before (%g, MathJax %g), not now" % (key, name, value, reference[name]))
    for (key, name), (figure, _) in sorted(AWAY.items()):
        before = stored.get(key, {}).get(name)
        if figure is None:
            if key in stored and before is None:
                spent.append("%s %s: recorded as gone, take it off AWAY" % (key, name))
        elif before is not None and abs(before - figure) <= allowance(name):
            spent.append("%s %s: recorded at %g, take it off AWAY" % (key, name, figure))
    print("%d lines (%d that MathJax does not draw: %s); our measures against MathJax's, and against our "
          "stored ones:" % (len(lines), len(undrawn), " ".join(undrawn) or "none"))
    print("%-8s %8s %9s %9s %6s %7s %5s" % ("measure", "count", "within 1", "within %d" % OFF, "mean", "toward", "away"))
    for what, (count, close, near, total, toward, away) in sorted(summary.items(), key=lambda kv: -kv[1][0]):
        print("%-8s %8d %9d %9d %6.2f %7d %5d" % (what, count, close, near, total / count, toward, away))
    print("%d lines moved toward MathJax, %d away (within %d px or listed, but for the faults below)" %
          (len(toward_lines), len(away_lines), MOVED))
    for line in spent:
        print("  spent: " + line)
    return faults


def check(bindir, share=1, record_to=None):
    """Our drawing of the corpus lines against MathJax's stored measures and our stored ones;
    with `record_to`, ours are written there when nothing fails."""
    lines = prepared(CORPUS, share)
    bindir = os.path.abspath(bindir)
    with tempfile.TemporaryDirectory(prefix="measure") as folder:
        ours = measure_side(lines, lambda items, f: draw_ours(bindir, items, f), folder)
    stored = read_figures(OURS_FILE) if os.path.exists(OURS_FILE) else {}
    faults = judge(lines, ours, read_figures(MATHJAX_FILE), stored)
    for fault in faults:
        print(fault)
    if faults:
        print("%d faults%s: a measure that moved away for a reason is listed in AWAY with its figure; "
              "then `tools/mathjax_compare.py record build/bin` records ours" %
              (len(faults), ", nothing recorded" if record_to else ""))
        return 1
    if record_to:
        write_figures(record_to, lines, ours, "Our measures of the corpus lines as last accepted: the check's figures to hold.")
        print("recorded into %s" % record_to)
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
        print("%s: tools/setup.sh installs python3-numpy and python3-pil" % e)
        return 77
    if len(argv) in (2, 4) and argv[0] == "check" and (len(argv) == 2 or argv[2] == "--share"):
        share = argv[3] if len(argv) == 4 else "1"
        if not share.isdigit() or int(share) < 1:
            print("--share takes a whole number of lines, 1 or more, not %r" % share)
            return 2
        return check(argv[1], int(share))
    if len(argv) == 2 and argv[0] == "record":
        return check(argv[1], record_to=OURS_FILE)
    if len(argv) == 1 and argv[0] == "reference":
        return reference()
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
