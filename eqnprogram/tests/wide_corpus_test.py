#!/usr/bin/env python3
"""Every line of the wide corpus (19,999 textbook formulae) through both programs.

    wide_corpus_test.py BIN CORPUS_DIR [--share N] [--propose]

Tavenor converts the whole of examples/corpus/textbook-wide.txt on one page at 24 pt as PNG
without antialiasing (Ostrevel's options), once as it is and once with every element in a colour
of its own (tools/mathjax_compare.py's colours) to measure each element's ink. Ostrevel converts
one line in N (20 unless --share says), and must make the same image and speech string of it.
Each check below holds on every line, and a line that fails one is a fault unless
wide_corpus_open.tsv beside this script lists that line for that check with what is wrong (a
fault known and left open, never a reason; --propose prints the entries of the faults found,
for a person to read and commit). The checks:

- converted: Tavenor writes an image and an alttext for it (an empty one only with its warning);
- red-mark: no pixel of the error colour unless the MathML is invalid (a validation message),
  a character has no glyph (its warning) or the MathML asks for red;
- programs: Ostrevel's image has Tavenor's pixels and its speech string is Tavenor's alttext;
- numbers: every number of an `mn` (but in an mphantom) is heard as written: its digits in their order with its
  decimal point where it stands ("3.25", ".95", or "point 9 5"; never cut from its digits by a
  stop), its minus sign heard ("minus", "negative"); a whole number may be heard as an ordinal
  ("2 thirds", "the cube root", "squared", "5th");
- words: no Unicode character name ("latin small letter", "combining ..."), no markup, element or
  attribute word that the line's own text does not hold, no raw run of punctuation ("__",
  "...") is spoken;
- letters: every one-letter identifier (a-z, A-Z) is heard as a word, but in an mphantom;
- fences: every stretchy fence that opens or closes a row, alone or as the base of scripts
  (which are not content the other fence covers), covers the ink it encloses: none of
  the content's ink stands above the fence's top or below its bottom (1 px for rounding; beside
  a fence at its own size, what its glyph lacks of the em MathJax TeX's fences take; none
  checked where the MathML fixes the fence's size);
- overlap: no two neighbours of a row overlap by more than 3 px of ink unless the MathML asks
  for negative space there (a negative width, lspace, rspace or voffset);
- width: no image wider than the break width (1024 px) without the warning that says so.

Fails (exit 1), never skips, when numpy or PIL is missing.
"""
import concurrent.futures
import html
import os
import re
import subprocess
import sys
import tempfile
from collections import defaultdict

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import mathjax_compare  # noqa: E402
from corpus_snapshot import WIDE, convert_page, corpus_lines, run  # noqa: E402

OPEN_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "wide_corpus_open.tsv")
CHECKS = ("converted", "red-mark", "programs", "numbers", "words", "letters", "fences", "overlap", "width")
BREAK_WIDTH = 1024
# Pixels of the content's ink that whole-pixel rounding may leave beyond a fence's.
ROUNDING = 1
OVERLAP = 3
# Divergences of a fence from its content that are facts, not faults, each with its reason:
# - our fences at their own size are Liberation Serif's glyphs, shorter than MathJax TeX's, whose
#   parentheses, brackets and braces are all 0.75 + 0.25 em (32 px at 32 px per em): ours are
#   ( 29 px, [ and { 26 px, | and the angle bracket 30 px. Content that a TeX font's fence of that
#   size covers may stand past ours by what ours lacks of an em; a fence under an em tall is one
#   at its own size.
OWN_SIZE_EM = 32
# - a fence whose size the MathML fixes (maxsize: MathJax 3 writes \binom's parentheses at 1.2em in
#   text style) is drawn at that size, as MathJax draws it, and the content's ink reaches past it
#   in both drawings.

CHARACTER_NAMES = re.compile(r"\b(latin (small|capital) letter|greek (small|capital) letter|combining|"
                             r"mathematical (bold|italic|script|fraktur|double-struck|sans-serif|monospace)|"
                             r"digit (zero|one|two|three|four|five|six|seven|eight|nine)|u\+[0-9a-f]{4}|"
                             r"variation selector|zero width|no-break|modifier letter)\b", re.I)
MARKUP_WORDS = set("""mi mo mn ms mtext mspace mrow mfrac msqrt mroot mstyle merror mpadded mphantom
mfenced menclose msub msup msubsup munder mover munderover mmultiscripts mprescripts mtable mtr
mtd mlabeledtr maligngroup malignmark mstack mlongdiv msgroup msrow mscarries mscarry msline
maction semantics annotation mglyph mathvariant mathcolor mathbackground mathsize stretchy
displaystyle scriptlevel columnalign rowalign columnspacing rowspacing columnlines rowlines
linethickness xmlns lspace rspace movablelimits accentunder""".split())
PUNCTUATION_RUN = re.compile(r"[_.\-,;:!?*#~^=|/\\]{2,}")
NUMBER = re.compile(r"\d[\d,]*(?:\.\d+)?|\.\d+")
SIGNS = "\u2212-\u2013"
# What lets an image show the error colour: invalid MathML, a character without a glyph, or the
# MathML's own colour.
RED_ASKED = re.compile(r"MathML Validation Error|character not found in any font|"
                       r"(mathcolor|color|mathbackground)\s*=\s*[\"'](red|#f00\b|#ff0000)", re.I)


def red_pixels(path):
    import numpy
    from PIL import Image
    with Image.open(path) as im:
        a = numpy.asarray(im.convert("RGBA"), dtype=numpy.int32)
    return int(((a[:, :, 3] > 128) & (a[:, :, 0] > 160) & (a[:, :, 1] < 90) & (a[:, :, 2] < 90)).sum())


def image_key(path):
    """An image's size and pixels, to compare two programs' drawings."""
    from PIL import Image
    with Image.open(path) as im:
        return im.size, im.convert("RGBA").tobytes()


ORDINALS = {"2": "half|halves|second|seconds|squared|square", "3": "third|thirds|cubed|cube",
            "4": "fourth|fourths|quarter|quarters", "5": "fifth|fifths", "6": "sixth|sixths",
            "7": "seventh|sevenths", "8": "eighth|eighths", "9": "ninth|ninths", "10": "tenth|tenths"}


def spoken_forms(number):
    """Patterns of a number as it may be heard: as written, with its point said, a whole number
    as an ordinal (a denominator, a root's index, a power), or after a point token digit by
    digit."""
    forms = [re.escape(number)]
    whole, _, fraction = number.partition(".")
    if fraction:
        forms.append((re.escape(whole) + " " if whole else "") + "point " + " ".join(fraction))
    elif number.isdigit():
        forms.append(number + "(?:st|nd|rd|th)s?")
        # The digits after a decimal point written as a token of its own, one by one.
        forms.append("point " + " ".join(number))
        if number in ORDINALS:
            forms.append(ORDINALS[number])
    return forms


def silent(elements):
    """The elements inside an mphantom, which takes room and says nothing."""
    quiet = set()
    for i, e in enumerate(elements):
        if e.name == "mphantom" or e.parent in quiet:
            quiet.add(i)
    return quiet


def number_faults(elements, speech):
    """The numbers of the line's `mn` elements not heard as written."""
    faults = []
    quiet = silent(elements)
    for i, e in enumerate(elements):
        if e.name != "mn" or not e.presentation or i in quiet:
            continue
        text = e.text.strip()
        for m in NUMBER.finditer(text):
            number = m.group(0).rstrip(",")
            signed = m.start() > 0 and text[m.start() - 1] in SIGNS
            sign = r"(?:minus|negative) " if signed else ""
            pattern = r"(?<![\w.])%s(?:%s)(?!\d)" % (sign, "|".join(spoken_forms(number)))
            if not re.search(pattern, speech):
                faults.append("%s%s not heard as written" % ("-" if signed else "", number))
    return faults


def word_faults(elements, speech):
    faults = []
    for m in CHARACTER_NAMES.finditer(speech):
        faults.append("a character name: %r" % m.group(0))
    own = set()
    for e in elements:
        # Markup typed as a token's text is no word of it.
        own.update(w.lower() for w in re.findall(r"\w+", re.sub(r"</?\w+[^>]*>", " ", e.text)))
    for word in re.findall(r"[A-Za-z]+", speech):
        if word.lower() in MARKUP_WORDS and word.lower() not in own:
            faults.append("a markup word: %r" % word)
    if "<" in speech or ">" in speech:
        faults.append("markup spoken")
    for m in PUNCTUATION_RUN.finditer(speech):
        faults.append("a run of punctuation: %r" % m.group(0))
    return faults


def letter_faults(elements, speech):
    heard = set(re.findall(r"[A-Za-z]+", speech))
    quiet = silent(elements)
    return ["the identifier %r not heard" % e.text.strip() for i, e in enumerate(elements)
            if e.name == "mi" and e.presentation and i not in quiet
            and re.fullmatch(r"[A-Za-z]", e.text.strip()) and e.text.strip() not in heard]


FENCE_OPENERS = set("([{|\u2016\u2223\u2225\u27e8\u2329\u230a\u2308")
FENCE_CLOSERS = set(")]}|\u2016\u2223\u2225\u27e9\u232a\u230b\u2309")


def fence_mo(elements, boxes, i, chars):
    """The fence `mo` that element i is, itself or as the base of its scripts, or None. A script
    on a closer is the closer's, not content the opener covers: TeX sets it on the fenced group,
    and MathJax stretches the opener from the row's other children."""
    e = elements[i]
    if e.name in ("msub", "msup", "msubsup") and e.children:
        i = e.children[0]
        e = elements[i]
    return i if e.name == "mo" and e.text.strip() in chars and i in boxes else None


def negative(elements, begin, end):
    """Whether an element from `begin` to `end` asks for negative space."""
    for e in elements[begin:end]:
        for name in ("width", "lspace", "rspace", "voffset"):
            if e.attributes.get(name, "").strip().startswith(("-", "negative")):
                return True
    return False


# A text token taller than this has been broken into lines.
BROKEN_TEXT = 48


def broken(elements, boxes, ends, r):
    """Whether element r's ink stands on more than one line: a row in it parted by a break, or a
    text broken into lines."""
    for i in range(r, ends[r]):
        e = elements[i]
        if e.name in ("mtext", "mi", "mn", "ms") and i in boxes and boxes[i][3] - boxes[i][1] > BROKEN_TEXT:
            return True
        if e.presentation and e.name in mathjax_compare.ROWS:
            inked = [c for c in e.children if c in boxes]
            if any(mathjax_compare.parted(boxes[a], boxes[b]) for a, b in zip(inked, inked[1:])):
                return True
    return False


def ink_faults(elements, boxes):
    """(check, what) of the fences shorter than what they enclose and the neighbours that overlap."""
    ends = mathjax_compare.subtree_ends(elements)
    faults = []
    for r, e in enumerate(elements):
        if not (e.presentation and e.name in mathjax_compare.ROWS):
            continue
        inked = [c for c in e.children if c in boxes]
        if any(mathjax_compare.parted(boxes[a], boxes[b]) for a, b in zip(inked, inked[1:])):
            continue
        # The row's first and last children that are fences: (child, its fence mo).
        sides = []
        for ends_of, chars in ((inked[:1], FENCE_OPENERS), (inked[1:][-1:], FENCE_CLOSERS)):
            for c in ends_of:
                f = fence_mo(elements, boxes, c, chars)
                if f is not None:
                    sides.append((c, f))
        content = [c for c in inked if c not in [child for child, _ in sides]]
        fences = [f for _, f in sides]
        if content and fences and not broken(elements, boxes, ends, r):
            # A fence inside with scripts of its own (a closer mid-row) is content; its scripts are its.
            inner = [fence_mo(elements, boxes, c, FENCE_OPENERS | FENCE_CLOSERS) or c for c in content]
            top = min(boxes[c][1] for c in inner)
            bottom = max(boxes[c][3] for c in inner)
            for f in fences:
                if (elements[f].attributes.get("stretchy", "").strip() == "false"
                        or elements[f].attributes.get("maxsize", "").strip()):
                    continue
                above, below = boxes[f][1] - top, bottom - boxes[f][3]
                allowed = max(ROUNDING, OWN_SIZE_EM - (boxes[f][3] - boxes[f][1]))
                if max(above, below) > allowed:
                    faults.append(("fences", "mo#%d %r: the content's ink reaches %d px above it and %d px "
                                   "below it" % (f, elements[f].text.strip(), max(above, 0), max(below, 0))))
        for a, b in zip(inked, inked[1:]):
            ba, bb = boxes[a], boxes[b]
            over = ba[2] - bb[0]
            # One that starts left of the other's start stands on a later line.
            if (over > OVERLAP and bb[0] >= ba[0] and bb[1] < ba[3] and ba[1] < bb[3]
                    and not negative(elements, a, ends[b]) and not broken(elements, boxes, ends, a)
                    and not broken(elements, boxes, ends, b)):
                faults.append(("overlap", "%s#%d and %s#%d overlap by %d px" %
                               (elements[a].name, a, elements[b].name, b, over)))
    return faults


def read_open():
    listed = defaultdict(dict)
    if os.path.exists(OPEN_FILE):
        with open(OPEN_FILE, encoding="utf-8") as f:
            for number, row in enumerate(f, 1):
                if row.startswith("#") or not row.strip():
                    continue
                fields = row.rstrip("\n").split("\t")
                if len(fields) != 3 or fields[0] not in CHECKS or not fields[2].strip():
                    raise ValueError("%s:%d: not check, line and what is wrong, parted by tabs" %
                                     (os.path.basename(OPEN_FILE), number))
                listed[fields[0]][fields[1]] = fields[2]
    return listed


def ostrevel_share(bindir, items, share, work):
    """Ostrevel's image and speech of every `share`th line: key -> (png, speech, log)."""
    program = os.path.join(bindir, "Ostrevel")
    folder = os.path.join(work, "ostrevel")
    os.makedirs(folder)

    def one(item):
        key, mathml = item
        source = os.path.join(folder, key + ".mml")
        with open(source, "w", encoding="utf-8") as f:
            f.write(mathml)
        code, log = run([program, "-mathmlfile", source, "-imagetype", "png", "-pointsize", "24",
                         "-imagefolder", folder, "-imagename", key, "-speechstring"], folder)
        speech = None
        if os.path.exists(os.path.join(folder, key + ".txt")):
            with open(os.path.join(folder, key + ".txt"), encoding="utf-8") as f:
                speech = f.read()
        png = os.path.join(folder, key + ".png")
        return key, (png if os.path.exists(png) else None, speech, code, log)

    chosen = [item for n, item in enumerate(items) if n % share == 0]
    with concurrent.futures.ThreadPoolExecutor(max_workers=min(4, os.cpu_count() or 1)) as pool:
        return dict(pool.map(one, chosen))


def main(argv):
    try:
        import numpy  # noqa: F401
        from PIL import Image  # noqa: F401
    except ImportError as e:
        print("%s: tools/setup.sh installs python3-numpy and python3-pil; the test cannot run without them" % e)
        return 1
    propose = "--propose" in argv
    argv = [a for a in argv if a != "--propose"]
    share = 20
    if len(argv) == 4 and argv[2] == "--share" and argv[3].isdigit() and int(argv[3]) >= 1:
        share = int(argv[3])
    elif len(argv) != 2:
        print(__doc__)
        return 2
    bindir, corpus = os.path.abspath(argv[0]), os.path.abspath(argv[1])
    items = list(corpus_lines(corpus, (WIDE,)))
    if not items:
        print("%s: no %s.txt" % (corpus, WIDE))
        return 1
    failures = defaultdict(lambda: defaultdict(list))
    skipped = []
    with tempfile.TemporaryDirectory(prefix="wide") as work:
        plain = os.path.join(work, "plain")
        os.makedirs(plain)
        code, log, _, converted = convert_page(bindir, plain, items)
        if code != 0:
            print("Tavenor failed (%d):\n%s" % (code, log[-3000:]))
            return 1
        scanned, coloured_items = {}, []
        for key, mathml in items:
            try:
                elements = mathjax_compare.scan(mathml)
                coloured_items.append((key, mathjax_compare.coloured(mathml, elements)))
                scanned[key] = elements
            except ValueError as e:
                skipped.append("%s: not measured: %s" % (key, e))
        colour = os.path.join(work, "colour")
        os.makedirs(colour)
        _, _, _, drawn = convert_page(bindir, colour, coloured_items)
        coloured_png = {key: d["image"] for (key, _), d in zip(coloured_items, drawn)}
        theirs = ostrevel_share(bindir, items, share, work)

        for (key, mathml), c in zip(items, converted):
            fails = failures
            messages = "\n".join(c["messages"])
            if c["image"] is None or c["alttext"] is None or (not c["alttext"].strip() and "nothing to speak" not in messages):
                fails["converted"][key].append("no image or no alttext")
                continue
            speech = c["alttext"]
            if red_pixels(c["image"]) and not RED_ASKED.search(messages) and not RED_ASKED.search(mathml):
                fails["red-mark"][key].append("%d red pixels, no message that explains them" % red_pixels(c["image"]))
            if key in theirs:
                png, said, ocode, olog = theirs[key]
                if png is None or said is None:
                    fails["programs"][key].append("Ostrevel wrote no image or no speech (%d): %s" % (ocode, olog.strip()[:200]))
                else:
                    if image_key(png) != image_key(c["image"]):
                        fails["programs"][key].append("the images differ")
                    if said.strip() != speech.strip():
                        fails["programs"][key].append("Ostrevel says %r, Tavenor %r" % (said.strip(), speech.strip()))
            from PIL import Image
            with Image.open(c["image"]) as im:
                wide = im.size[0]
            if wide > BREAK_WIDTH and "unable to break" not in messages:
                fails["width"][key].append("%d px wide without the warning" % wide)
            elements = scanned.get(key)
            if elements is None:
                continue
            for check, found in (("numbers", number_faults(elements, speech)),
                                 ("words", word_faults(elements, speech)),
                                 ("letters", letter_faults(elements, speech))):
                if found:
                    fails[check][key].extend(found)
            if coloured_png.get(key):
                boxes = mathjax_compare.ink_boxes(coloured_png[key], elements)
                for check, what in ink_faults(elements, boxes):
                    fails[check][key].append(what)
    listed = read_open()
    new = 0
    print("%d lines; Ostrevel on %d of them (one in %d)" % (len(items), len(theirs), share))
    for line in skipped:
        print("  " + line)
    for check in CHECKS:
        lines = failures.get(check, {})
        known = [k for k in lines if k in listed.get(check, {})]
        fresh = sorted((k for k in lines if k not in listed.get(check, {})), key=lambda k: int(k.rsplit("-", 1)[1]))
        gone = [k for k in listed.get(check, {}) if k not in lines]
        new += len(fresh)
        print("%-9s %5d lines fail (%d listed open, %d new)%s" % (
            check, len(lines), len(known), len(fresh),
            "; %d listed lines pass now: take them off" % len(gone) if gone else ""))
        for key in gone:
            print("  %s passes now" % key)
        for key in fresh:
            detail = "; ".join(lines[key][:3])
            if propose:
                print("%s\t%s\t%s" % (check, key, detail[:200]))
            else:
                print("  %s: %s" % (key, detail[:300]))
    if new:
        print("%d lines fail a check they are not listed open for in %s" % (new, os.path.basename(OPEN_FILE)))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
