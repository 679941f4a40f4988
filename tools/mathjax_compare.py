#!/usr/bin/env python3
"""Measures the corpus lines as Ostrevel draws them against MathJax 3, and compares two such takes.

    tools/mathjax_compare.py take BIN OUT [CORPUS_DIR]   # BIN's Ostrevel and MathJax, into OUT/
    tools/mathjax_compare.py report OUT                  # what differs from MathJax, by class
    tools/mathjax_compare.py compare BEFORE AFTER        # which measures moved toward MathJax

Every presentation element of a line gets a colour of its own (`mathcolor`), the same in both
drawings: Ostrevel's PNG at 24 pt (32 px per em, no antialiasing) and MathJax's SVG drawn at 32
px per em without antialiasing (rsvg-convert). The same code then measures the ink of each
element in both images: the gap between neighbours in a row (from the right edge of one's ink
to the left edge of the next one's) and the pitch of table rows (from the middle of one row's
ink to the next one's). A measure that differs from MathJax's by more than 3 px is off.

MathJax is a test oracle only (tools/mathjax_compare/, a pinned npm package; `npm ci` there
installs it, and `take` does when it is missing); the programs never run it. `take` installs
Debian's librsvg2-bin for rsvg-convert when it is missing.
"""
import html
import json
import os
import shutil
import subprocess
import sys
from collections import defaultdict

from corpus_snapshot import SAMPLES, corpus_lines

HERE = os.path.dirname(os.path.abspath(__file__))
NODE_FOLDER = os.path.join(HERE, "mathjax_compare")
CORPUS = os.path.join(HERE, "..", "examples", "corpus")
FILES = ("expressions",) + SAMPLES
OFF = 3

PRESENTATION = set("""math mi mn mo mtext mspace ms mglyph mrow mfrac msqrt mroot mstyle merror
mpadded mphantom mfenced menclose msub msup msubsup munder mover munderover mmultiscripts
mprescripts none mtable mtr mtd mlabeledtr maligngroup malignmark mstack mlongdiv msgroup msrow
mscarries mscarry msline maction semantics""".split())
TOKENS = {"mi", "mn", "mo", "mtext", "ms", "mspace", "mglyph"}
ELEMENTARY = {"mstack", "mlongdiv", "msgroup", "msrow", "mscarries", "mscarry"}
ROWS = {"mrow", "math", "mstyle", "msqrt", "merror", "mpadded", "mphantom", "menclose", "mtd"}
INVISIBLE = {"\u2061", "\u2062", "\u2063", "\u2064", ""}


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
            e.text = html.unescape(text[e.start_end:at]) if not e.children else ""
            at = text.find("<", end)
            continue
        if tag.startswith("?") or tag.startswith("!"):
            raise ValueError("a declaration at %d" % at)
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


def colour_of(index):
    """The colour of element `index`, as the typesetting suite gives it."""
    c = index + 1
    return (16 + c % 200) << 16 | (16 + c // 200 % 200) << 8 | 0x50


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


def measures(elements, boxes):
    """(name, class) -> pixels: the gaps between neighbours in rows and the pitches of table rows."""
    out = {}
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
                        out[(name, cls)] = b[0] - a[2]
                previous, between = c, []
        if e.presentation and e.name in ("mtr", "mlabeledtr"):
            cells = [c for c in e.children if c in boxes]
            table = elements[e.parent]
            spacing = table.attributes.get("columnspacing", "(default)")
            for a, b in zip(cells, cells[1:]):
                name = "gap %s %s" % (elements[a].describe(a), elements[b].describe(b))
                out[(name, "table cells, columnspacing %s" % spacing)] = boxes[b][0] - boxes[a][2]
        if e.presentation and e.name == "mtable":
            rows = [c for c in e.children if elements[c].name in ("mtr", "mlabeledtr") and c in boxes]
            spacing = e.attributes.get("rowspacing", "(default)")
            for a, b in zip(rows, rows[1:]):
                name = "pitch %s %s" % (elements[a].describe(a), elements[b].describe(b))
                pitch = (boxes[b][1] + boxes[b][3] - boxes[a][1] - boxes[a][3]) / 2
                out[(name, "table rows, rowspacing %s" % spacing)] = pitch
    return out


def ensure_tools():
    if not os.path.isdir(os.path.join(NODE_FOLDER, "node_modules", "mathjax-full")):
        subprocess.run(["npm", "ci", "--no-audit", "--no-fund"], cwd=NODE_FOLDER, check=True)
    if shutil.which("rsvg-convert") is None:
        sudo = [] if os.geteuid() == 0 else ["sudo"]
        env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
        install = sudo + ["apt-get", "install", "-y", "-qq", "--no-install-recommends", "librsvg2-bin"]
        # A machine that never listed the packages must first.
        if subprocess.run(install, env=env).returncode != 0:
            subprocess.run(sudo + ["apt-get", "update", "-qq"], env=env, check=True)
            subprocess.run(install, env=env, check=True)


def draw_mathjax(items, folder):
    """MathJax's PNG of each (key, coloured MathML) in `folder`; the keys it could not draw."""
    requests = "".join(json.dumps({"mathml": m, "svg": os.path.join(folder, k + ".svg")}) + "\n"
                       for k, m in items)
    p = subprocess.run(["node", os.path.join(NODE_FOLDER, "render.js")], input=requests.encode("utf-8"),
                       capture_output=True, check=True, cwd=NODE_FOLDER)
    failed = {}
    for answer in p.stdout.decode("utf-8").splitlines():
        a = json.loads(answer)
        key = os.path.basename(a["svg"])[:-4]
        if "error" in a:
            failed[key] = a["error"]
            continue
        subprocess.run(["rsvg-convert", "-b", "white", a["svg"], "-o", os.path.join(folder, key + ".png")],
                       check=True)
        os.remove(a["svg"])
    return failed


def draw_ours(bindir, items, folder):
    failed = {}
    for key, mathml in items:
        source = os.path.join(folder, key + ".mml")
        with open(source, "w", encoding="utf-8") as f:
            f.write(mathml)
        p = subprocess.run([os.path.join(bindir, "Ostrevel"), "-mathmlfile", source, "-imagetype", "png",
                            "-pointsize", "24", "-imagefolder", folder, "-imagename", key],
                           capture_output=True, cwd=folder, timeout=120,
                           env=dict(os.environ, ULVO_REGISTRY_DIR=folder))
        os.remove(source)
        if not os.path.exists(os.path.join(folder, key + ".png")):
            failed[key] = (p.stdout + p.stderr).decode("utf-8", "replace").strip()
    return failed


def take(bindir, out, corpus):
    ensure_tools()
    bindir, out = os.path.abspath(bindir), os.path.abspath(out)
    shutil.rmtree(out, ignore_errors=True)
    for side in ("ours", "mathjax"):
        os.makedirs(os.path.join(out, side))
    scanned, items = {}, []
    for key, text in corpus_lines(corpus, FILES):
        elements = scan(text)
        scanned[key] = elements
        items.append((key, coloured(text, elements)))
    failed = {"ours": draw_ours(bindir, items, os.path.join(out, "ours")),
              "mathjax": draw_mathjax(items, os.path.join(out, "mathjax"))}
    result = {}
    for key, _ in items:
        entry = {"measures": {}}
        for side in ("ours", "mathjax"):
            png = os.path.join(out, side, key + ".png")
            if key in failed[side] or not os.path.exists(png):
                entry[side + " failed"] = failed[side].get(key, "no image")
                continue
            for (name, cls), value in measures(scanned[key], ink_boxes(png, scanned[key])).items():
                entry["measures"].setdefault(name, {"class": cls})[side] = value
        result[key] = entry
    with open(os.path.join(out, "measures.json"), "w", encoding="utf-8") as f:
        json.dump(result, f, indent=1, ensure_ascii=False, sort_keys=True)
    print("%d lines measured into %s" % (len(items), out))
    report(out)


def load(take_folder):
    with open(os.path.join(take_folder, "measures.json"), encoding="utf-8") as f:
        return json.load(f)


def differences(entry):
    for name, m in sorted(entry["measures"].items()):
        if "ours" in m and "mathjax" in m:
            yield name, m["class"], m["ours"] - m["mathjax"], m


def report(take_folder):
    data = load(take_folder)
    classes = defaultdict(list)
    count = off = 0
    for key, entry in sorted(data.items()):
        for name, cls, d, m in differences(entry):
            count += 1
            if abs(d) > OFF:
                off += 1
                classes[(name.split()[0], cls, "wider" if d > 0 else "tighter")].append((key, name, m))
    print("%d measures in both drawings, %d off by more than %d px, in %d lines" %
          (count, off, OFF, len({k for v in classes.values() for k, _, _ in v})))
    for (what, cls, way), cases in sorted(classes.items(), key=lambda kv: (-len(kv[1]), kv[0])):
        examples = ", ".join("%s %s (%g against %g)" % (k, " ".join(n.split()[1:]), m["ours"], m["mathjax"])
                             for k, n, m in cases[:3])
        print("%4d %s %s, ours %s: %s" % (len(cases), what, cls, way, examples))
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
        off_before += sum(1 for _, d in ma.values() if abs(d) > OFF)
        off_after += sum(1 for _, d in mb.values() if abs(d) > OFF)
        for name in sorted(set(ma) | set(mb)):
            if name not in ma or name not in mb:
                print("%s %s: measured %s only" % (key, name, "before" if name in ma else "after"))
                continue
            (cls, d0), (_, d1) = ma[name], mb[name]
            if d0 == d1 or max(abs(d0), abs(d1)) <= OFF:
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
