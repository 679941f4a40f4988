#!/usr/bin/env python3
"""The wide-corpus checks on small cases: what each lets pass and what it fails, so that a check
that no longer catches its fault (or fails a sound line) is seen without the corpus."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import mathjax_compare  # noqa: E402
import wide_corpus_test as wide  # noqa: E402

MATH = "<math>%s</math>"
# (check, MathML inside math, speech, whether the check finds a fault)
SPEECH_CASES = (
    ("numbers", "<mi>x</mi><mo>=</mo><mn>.5</mn>", "x equals. 5", True),
    ("numbers", "<mi>x</mi><mo>=</mo><mn>.5</mn>", "x equals .5", False),
    ("numbers", "<mi>x</mi><mo>=</mo><mn>.5</mn>", "x equals point 5", False),
    ("numbers", "<mn>3.25</mn>", "3.25", False),
    ("numbers", "<mn>3.25</mn>", "3 point 2 5", False),
    ("numbers", "<mn>3.25</mn>", "3. 25", True),
    ("numbers", "<mn>3.25</mn>", "3.2", True),
    ("numbers", "<mn>−.77</mn>", "minus .77", False),
    ("numbers", "<mn>−.77</mn>", "minus. 77", True),
    ("numbers", "<mn>−.77</mn>", ".77", True),
    ("numbers", "<mn>–6</mn>", "en dash 6", True),
    ("numbers", "<mn>20,000</mn>", "y equals 20,000.", False),
    ("numbers", "<mn>125</mn>", "12 5", True),
    ("numbers", "<mfrac><mn>2</mn><mn>3</mn></mfrac>", "2 thirds", False),
    ("numbers", "<mroot><mi>x</mi><mn>3</mn></mroot>", "the cube root of x end root", False),
    ("numbers", "<msup><mi>x</mi><mn>4</mn></msup>", "x to the 4th power", False),
    ("numbers", "<mphantom><mn>000</mn></mphantom>", "", False),
    ("words", "<mtext>prüfer</mtext>", "pr latin small letter u with diaeresis fer", True),
    ("words", "<mtext>prüfer</mtext>", "prüfer", False),
    ("words", "<mn>2</mn><mtext>__</mtext><mn>3</mn>", "2 __ 3", True),
    ("words", "<mn>2</mn><mtext>__</mtext><mn>3</mn>", "2 blank 3", False),
    ("words", "<mn>1</mn><mo>,</mo><mtext>...</mtext>", "1 comma...", True),
    ("words", "<mi>&lt;mi/&gt;</mi>", "mi", True),
    ("words", "<mn>5</mn><mtext> mi</mtext>", "5 mi", False),
    ("words", "<mn>①</mn>", "circled digit one", True),
    ("letters", "<mi>x</mi><mo>+</mo><mi>Y</mi>", "x plus Y", False),
    ("letters", "<mi>x</mi><mo>+</mo><mi>Y</mi>", "x plus", True),
    ("letters", "<mphantom><mi>b</mi></mphantom><mi>x</mi>", "x", False),
)

ROW = "<mrow><mo%s>(</mo><mi>x</mi><mo>)</mo></mrow>"
SCRIPTED_ROW = "<mrow><mo>(</mo><mi>x</mi><msup><mo>)</mo><mn>2</mn></msup></mrow>"
# (MathML inside math, ink boxes by element index, the checks that find a fault)
INK_CASES = (
    # math#0 mrow#1 mo#2 mi#3 mo#4: the letter inside the parentheses, or reaching past them.
    (ROW % "", {2: [0, 0, 8, 37], 3: [10, 5, 20, 30], 4: [22, 0, 30, 37]}, []),
    (ROW % "", {2: [0, 3, 8, 40], 3: [10, 0, 20, 43], 4: [22, 3, 30, 40]}, ["fences", "fences"]),
    (ROW % ' stretchy="false"', {2: [0, 3, 8, 40], 3: [10, 0, 20, 43], 4: [22, 3, 30, 40]}, ["fences"]),
    (ROW % "", {2: [0, 0, 8, 37], 3: [4, 5, 20, 30], 4: [22, 0, 30, 37]}, ["overlap"]),
    # math#0 mrow#1 mo#2 mi#3 msup#4 mo#5 mn#6: the closer's script reaching above the opener is
    # the closer's; the letter reaching past both is the content.
    (SCRIPTED_ROW, {2: [0, 8, 8, 37], 3: [10, 10, 20, 30], 5: [22, 8, 30, 37], 6: [31, 0, 38, 12]}, []),
    (SCRIPTED_ROW, {2: [0, 8, 8, 37], 3: [10, 3, 20, 42], 5: [22, 8, 30, 37], 6: [31, 0, 38, 12]},
     ["fences", "fences"]),
    # math#0 mrow#1 mo#2 mi#3 msup#4 mo#5 mn#6 mi#7: the closer mid-row, and its script, are content.
    (SCRIPTED_ROW.replace("</msup>", "</msup><mi>y</mi>"),
     {2: [0, 8, 8, 37], 3: [10, 10, 20, 30], 5: [22, 8, 30, 37], 6: [31, 0, 38, 12], 7: [40, 10, 48, 30]}, []),
    ('<mrow><mi>x</mi><mspace width="-0.5em"/><mi>y</mi></mrow>', {2: [0, 5, 10, 20], 4: [5, 5, 15, 20]}, []),
    ('<mrow><mi>x</mi><mspace width="negativethinmathspace"/><mi>y</mi></mrow>',
     {2: [0, 5, 10, 20], 4: [5, 5, 15, 20]}, []),
    ("<mrow><mi>x</mi><mi>y</mi></mrow>", {2: [0, 5, 10, 20], 3: [5, 5, 15, 20]}, ["overlap"]),
    # The second stands on a line below, starting left of where the first starts.
    ("<mrow><mi>x</mi><mi>y</mi></mrow>", {2: [40, 5, 50, 20], 3: [0, 30, 10, 45]}, []),
)


def main():
    failures = []
    checks = {"numbers": wide.number_faults, "words": wide.word_faults, "letters": wide.letter_faults}
    for check, mathml, speech, faulty in SPEECH_CASES:
        found = checks[check](mathjax_compare.scan(MATH % mathml), speech)
        if bool(found) != faulty:
            failures.append("%s: %s heard %r: %s" % (check, mathml, speech, found or "no fault"))
    for mathml, inked, expected in INK_CASES:
        elements = mathjax_compare.scan(MATH % mathml)
        boxes = dict(inked)
        # Each element's ink with its descendants', as the measuring gives it.
        for i in range(len(elements) - 1, -1, -1):
            p = elements[i].parent
            if i in boxes and p >= 0:
                b = boxes[i]
                a = boxes.get(p, b)
                boxes[p] = [min(a[0], b[0]), min(a[1], b[1]), max(a[2], b[2]), max(a[3], b[3])]
        found = sorted(check for check, _ in wide.ink_faults(elements, boxes))
        if found != sorted(expected):
            failures.append("%s with ink %r: %s, not %s" % (mathml, inked, found, expected))
    for failure in failures:
        print(failure)
    print("%d cases, %d failures" % (len(SPEECH_CASES) + len(INK_CASES), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
