#!/usr/bin/env python3
"""How tools/mathjax_compare.py judges a measure against MathJax's figure and the entries of the
accepted and open files: a table of cases, and a line judged whole for the measures only one
drawing has."""
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import mathjax_compare as mc  # noqa: E402


def entries(*rows):
    """Entries from rows of (where, measure, bound, why), as a file holds them."""
    with tempfile.NamedTemporaryFile("w", suffix=".tsv", delete=False, encoding="utf-8") as f:
        f.write("# a comment\n\n" + "".join("\t".join(r) + "\n" for r in rows))
    try:
        return mc.read_entries(f.name)
    finally:
        os.remove(f.name)


FENCE = ("katex-10", "height mo#12", "-21", "fence shorter than MathJax's")
LETTERS = ("*", "width mi", "±7", "glyph widths differ")
NAMES = ("*", "width mi(name)", "±20%", "glyph widths differ")
ANY_GAP = ("*", "gap mo\"(\"*", "±5", "a class by its beginning")
MISSING = ("textbook-03", "width mi#4", "missing", "no glyph")
START = ("wide-41", "starts", "mo#9", "breaks before the plus")

# (line, measure, class, ours, MathJax's, accepted rows, open rows, the verdict)
CASES = (
    ("katex-10", "height mo#12", 'mo"("', 58, 58, (), (), "within"),
    ("katex-10", "height mo#12", 'mo"("', 55, 58, (), (), "within"),
    ("katex-10", "height mo#12", 'mo"("', 37, 58, (), (), "fault"),
    ("katex-10", "height mo#12", 'mo"("', 37, 58, (), (FENCE,), "open"),
    ("katex-10", "height mo#12", 'mo"("', 34, 58, (), (FENCE,), "open"),
    # Worse than listed, or off the other way: a fault.
    ("katex-10", "height mo#12", 'mo"("', 33, 58, (), (FENCE,), "fault"),
    ("katex-10", "height mo#12", 'mo"("', 63, 58, (), (FENCE,), "fault"),
    # An entry of another line or another measure holds nothing.
    ("katex-11", "height mo#12", 'mo"("', 37, 58, (), (FENCE,), "fault"),
    ("katex-10", "depth mo#12", 'mo"("', 0, 21, (), (FENCE,), "fault"),
    # A class holds every line; a named element's class is matched, a fact before an open fault.
    ("mj2-04", "width mi#3", "mi", 25, 32, (LETTERS,), (), "accepted"),
    ("mj2-04", "width mi#3", "mi", 39, 32, (LETTERS,), (), "accepted"),
    ("mj2-04", "width mi#3", "mi", 24, 32, (LETTERS,), (), "fault"),
    ("mj2-04", "width mi#3", "mi(name)", 25, 32, (LETTERS,), (), "fault"),
    ("mj2-04", "width mi#3", "mi", 25, 32, (LETTERS,), (("mj2-04", "width mi#3", "-7", "x"),), "accepted"),
    ("mj2-05", "width mi#3", "mi(name)", 36, 45, (NAMES,), (), "accepted"),
    ("mj2-05", "width mi#3", "mi(name)", 35, 45, ((NAMES[0], NAMES[1], "±2%", NAMES[3]),), (), "fault"),
    ("mj2-06", "gap mo#2 mi#3", 'mo"(" mi', 8, 3, (ANY_GAP,), (), "accepted"),
    ("mj2-06", "gap mo#2 mi#3", 'mo"(" mi', 9, 3, (ANY_GAP,), (), "fault"),
    ("mj2-06", "gap mo#2 mi#3", 'mo")" mi', 9, 3, (ANY_GAP,), (), "fault"),
    # A fact of a glyph at its text size holds nothing once it is stretched.
    ("mj2-07", "depth mo#2", 'mo"{"', 3, 8, (("*", 'depth mo"{"', "-5 at 8", "text-size brace"),), (), "accepted"),
    ("mj2-07", "depth mo#2", 'mo"{"', 16, 22, (("*", 'depth mo"{"', "-5 at 8", "text-size brace"),), (), "fault"),
    # Ink only one drawing has.
    ("textbook-03", "width mi#4", "mi", None, 14, (), (), "fault"),
    ("textbook-03", "width mi#4", "mi", None, 14, (), (MISSING,), "open"),
    ("textbook-03", "width mi#4", "mi", 14, None, (), (MISSING,), "fault"),
    ("textbook-03", "width mi#4", "mi", 14, None, (), (("textbook-03", "width mi#4", "extra", "x"),), "open"),
    # A line count is held exactly; the tokens that start the lines, to the listed ones.
    ("wide-41", "lines", "lines", 2, 1, (), (), "fault"),
    ("wide-41", "lines", "lines", 2, 1, (), (("wide-41", "lines", "1", "x"),), "open"),
    ("wide-41", "starts", "lines", "mo#9", "mo#9", (), (), "within"),
    ("wide-41", "starts", "lines", "mo#9", "mi#12", (), (), "fault"),
    ("wide-41", "starts", "lines", "mo#9", "mi#12", (), (START,), "open"),
    ("wide-41", "starts", "lines", "mo#7", "mi#12", (), (START,), "fault"),
)


def main():
    failures = []
    for key, name, cls, value, reference, accepted, open_, expected in CASES:
        got, _ = mc.verdict(key, name, cls, value, reference, entries(*accepted), entries(*open_))
        if got != expected:
            failures.append("%s %s (%s): ours %r, MathJax %r: %s, not %s" %
                            (key, name, cls, value, reference, got, expected))
    for bad in (("*", "width mi", "±7"), ("*", "width mi", "±7", "")):
        try:
            entries(bad)
            failures.append("an entry without its reason was read: %r" % (bad,))
        except ValueError:
            pass

    # A line drawn alike but for one element: MathJax's ink that we lack and ours that it lacks
    # are both judged, where the lines break alike.
    text = "<math><mi>x</mi><mo>+</mo><mi>y</mi></math>"
    elements = mc.scan(text)
    line = [("probe-01", text, elements, mc.coloured(text, elements))]
    mathjax = {"probe-01": {"text": mc.digest(text), "lines": 1, "starts": "-",
                            "width mi#1": 14, "width mo#2": 18}}
    ours = {"probe-01": {"lines": ("lines", 1), "starts": ("lines", "-"),
                         "width mo#2": ('mo"+"', 18), "width mi#3": ("mi", 14)}}
    _, faults, _, _ = mc.judge(line, ours, mathjax, [], [])
    if len(faults) != 2 or not any("MathJax draws ink" in f for f in faults) or not any(
            "we draw ink" in f for f in faults):
        failures.append("one-sided ink judged as %r" % faults)
    mathjax["probe-01"]["text"] = mc.digest("another line")
    _, faults, _, _ = mc.judge(line, ours, mathjax, [], [])
    if not any("not the line MathJax measured" in f for f in faults):
        failures.append("a line changed since MathJax measured it passed: %r" % faults)

    for failure in failures:
        print(failure)
    print("%d cases, %d failures" % (len(CASES) + 4, len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
