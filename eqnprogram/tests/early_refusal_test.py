#!/usr/bin/env python3
"""A long row is refused as its MathML is read exactly where its layout would refuse it, never
where it fits, and both programs say the same.

    early_refusal_test.py OSTREVEL TAVENOR

Each case is one expression, given to Ostrevel as a MathML file and to Tavenor as a page, as a PNG
(or an EPS, which no bitmap limit bounds) at 600 dpi (where a row of 10,293 "x" is the first whose characters cover more than the largest
image, and one of 9,727 the first whose bitmap is too large) or as a speech string alone (where a
row of 333,334 "x" is the first whose speech input, three nodes a token, passes the million nodes
a speech may take). Each says which refusal comes: the reading's ("image too large: its
characters cover at least"), the layout's, the bitmap's, or none (the image is written). Both
programs must exit alike and give the same refusal in the same words.
"""
import os
import re
import subprocess
import sys
import tempfile

X = "<mi>x</mi>"
SPACE = "<mspace width=\"-1px\"/>"
READ = "its characters cover at least"
LAID = "the characters laid out so far cover at least"
BITMAP = re.compile(r"image too large: \d+ x \d+ pixels")
SPEECH = "expression too large to speak: "

# (what, content of math, arguments, the refusal expected: a text, a pattern, or None to convert)
CASES = (
    ("the last row that fits its bitmap", "<mrow>%s</mrow>" % (X * 9726), ["-dpi", "600"], None),
    ("the first row too large for its bitmap", "<mrow>%s</mrow>" % (X * 9727), ["-dpi", "600"], BITMAP),
    ("the last row the bound lets through", "<mrow>%s</mrow>" % (X * 10292), ["-dpi", "600"], BITMAP),
    ("the first row the bound refuses", "<mrow>%s</mrow>" % (X * 10293), ["-dpi", "600"], READ),
    ("a row the bound refuses as it is read", "<mrow>%s</mrow>" % (X * 20000), ["-dpi", "600"], READ),
    ("a negative space first", "<mrow>%s%s</mrow>" % (SPACE, X * 10293), ["-dpi", "600"], BITMAP),
    ("a negative space after the refusal", "<mrow>%s%s</mrow>" % (X * 12400, SPACE), ["-dpi", "600"], LAID),
    ("a row inside mpadded", "<mpadded><mrow>%s</mrow></mpadded>" % (X * 10293), ["-dpi", "600"], LAID),
    ("a row of a tiny mathsize", "<mstyle mathsize=\"1px\">%s</mstyle>" % (X * 20000), ["-dpi", "600"], None),
    ("a row of operators", "<mrow>%s</mrow>" % ("<mi>x</mi><mo>+</mo>" * 10000), ["-dpi", "600"], READ),
    ("a row of a function applied", "<mrow>%s</mrow>" % ("<mi>s</mi><mi>i</mi><mi>n</mi>" * 4718), ["-dpi", "600"],
     READ),
    ("the last row of a function applied that the bound lets through",
     "<mrow>%s</mrow>" % ("<mi>s</mi><mi>i</mi><mi>n</mi>" * 4717), ["-dpi", "600"], BITMAP),
    ("an EPS, which no bitmap bounds", "<mrow>%s</mrow>" % (X * 20000), ["-dpi", "600", "-imagetype", "eps"], None),
    ("the speech of the last row the bound lets through", "<mrow>%s</mrow>" % (X * 333333), ["-speech"], SPEECH),
    ("the speech of the first row the bound refuses", "<mrow>%s</mrow>" % (X * 333334), ["-speech"], SPEECH),
)


def run(cmd, cwd):
    env = dict(os.environ)
    env["ULVO_REGISTRY_DIR"] = cwd
    p = subprocess.run(cmd, cwd=cwd, capture_output=True, env=env, timeout=300)
    return p.returncode, (p.stdout + p.stderr).decode("utf-8", "replace")


def refusal(log):
    """The refusal a log gives, from its first words to the end of its sentence; '' for none."""
    m = re.search(r"(image too large: [^\n]*?in all|image too large: [^\n]*?largest image|"
                  r"expression too large to speak: [^\n)]*)", log)
    return m.group(1) if m else ""


def main(argv):
    ostrevel, tavenor = (os.path.abspath(a) for a in argv[:2])
    faults = []
    with tempfile.TemporaryDirectory() as work:
        for what, content, args, expected in CASES:
            math = "<math xmlns=\"http://www.w3.org/1998/Math/MathML\">%s</math>" % content
            with open(os.path.join(work, "e.mml"), "w", encoding="utf-8") as f:
                f.write(math)
            with open(os.path.join(work, "e.xhtml"), "w", encoding="utf-8") as f:
                f.write("<html xmlns=\"http://www.w3.org/1999/xhtml\"><body><p>%s</p></body></html>" % math)
            speech = args == ["-speech"]
            if speech:
                mine = run([ostrevel, "-mathmlfile", "e.mml", "-noimage", "-speechstring", "s.txt"], work)
                theirs = run([tavenor, "-inputdoc", "e.xhtml", "-outputdoc", "o.xhtml", "-altimg", "false",
                              "-alttext", "true"], work)
            else:
                if "-imagetype" not in args:
                    args = args + ["-imagetype", "png"]
                mine = run([ostrevel, "-mathmlfile", "e.mml"] + args, work)
                theirs = run([tavenor, "-inputdoc", "e.xhtml", "-outputdoc", "o.xhtml", "-imagefolder", "imgs",
                              "-alttext", "false"] + args, work)
            said = [refusal(mine[1]), refusal(theirs[1])]
            for program, (code, log), words in (("Ostrevel", mine, said[0]), ("Tavenor", theirs, said[1])):
                if expected is None:
                    ok = code == 0 and not words
                elif isinstance(expected, str):
                    ok = code != 0 and expected in words
                else:
                    ok = code != 0 and expected.search(words) is not None
                if not ok:
                    faults.append("%s: %s exits %d, expected %s:\n%s" % (what, program, code, expected, log[-600:]))
            if said[0] != said[1]:
                faults.append("%s: Ostrevel says %r, Tavenor %r" % (what, said[0], said[1]))
    for fault in faults:
        print(fault)
    print("%d of %d cases differ" % (len({f.split(":")[0] for f in faults}), len(CASES)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
