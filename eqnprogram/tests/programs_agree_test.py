#!/usr/bin/env python3
"""Ostrevel and Tavenor make the same of the same MathML.

    programs_agree_test.py OSTREVEL TAVENOR CORPUS_DIR

Every line of the converters' samples (mathjax-, pandoc-, katex-, temml-, mj4-, mj2- and
mathlive-sample.txt) goes through Ostrevel as one expression and through Tavenor as one page, both at
24 pt as PNG without antialiasing (Ostrevel's default, given to Tavenor): Ostrevel logs no
validation error but the mending listed for its line, no image has an error mark, the two images are equal pixel for pixel and
Ostrevel's speech string is Tavenor's alttext. So do expressions that use entities their
document declares: each goes to Ostrevel as a MathML file and to Tavenor as a page whose
document type declares the same. And every line of the other samples and of the malformed corpus,
on one page for Tavenor and one by one for Ostrevel, gets the same validation and missing-character
messages from both.
Fails when PIL is not installed: it never passes unjudged.
"""
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from corpus_snapshot import CONVERTERS, STAMP, alttexts, messages_by_page_line, red_count  # noqa: E402
from corpus_snapshot import write_page as page_of  # noqa: E402

SAMPLES = tuple(c + "-sample.txt" for c in CONVERTERS)
# Lines whose MathML is invalid as the converter wrote it and that both programs mend, with the
# words of the warning Ostrevel gives for it.
MENDED = {
    "mathlive-sample.txt line 5": "an invisible operator among them is dropped",
}
# Lines whose messages both programs must give alike, whatever they draw.
MESSAGE_SAMPLES = ("expressions.txt", "realworld-sample.txt", "textbook-sample.txt", "malformed.txt")
MATH = "<math xmlns=\"http://www.w3.org/1998/Math/MathML\">%s</math>"
# (name, internal subset, expression): markup, a MathML name, nesting, an attribute value, a
# character beyond the first plane.
ENTITY_CASES = (
    ("enta", "<!ENTITY x \"<mi>x</mi><mo>+</mo>\">", "<mrow>&x;<mn>1</mn></mrow>"),
    ("entb", "<!ENTITY g \"&alpha;\">", "<mi>&g;</mi>"),
    ("entc", "<!ENTITY f \"<mfrac>&n;<mi>y</mi></mfrac>\"> <!ENTITY n \"<mn>1</mn>\">", "<mrow><mi>a</mi>&f;</mrow>"),
    ("entd", "<!ENTITY v \"bold\">", "<mi mathvariant=\"&v;\">x</mi>"),
    ("ente", "<!ENTITY A \"&#x1D538;\">", "<mi>&A;</mi><mo>=</mo><mi>&A;</mi>"),
)


def run(cmd, cwd):
    env = dict(os.environ)
    env["ULVO_REGISTRY_DIR"] = cwd
    p = subprocess.run(cmd, cwd=cwd, capture_output=True, env=env, timeout=120)
    return p.returncode, (p.stdout + p.stderr).decode("utf-8", "replace")


def sample_lines(corpus, samples):
    """(sample, line number, MathML) of every non-empty line of the samples."""
    lines = []
    for sample in samples:
        with open(os.path.join(corpus, sample), encoding="utf-8") as f:
            lines += [(sample, i, line.rstrip("\n")) for i, line in enumerate(f, 1) if line.strip()]
    return lines


def write_page(path, lines):
    """A page of the lines for Tavenor, line n of them as "<p>n: ..." on the page's line n + 2."""
    page_of(path, [(n, line) for n, (_, _, line) in enumerate(lines, 1)])


def fault_messages(log):
    """The validation, markup-as-text and missing-character messages of a log, without time
    stamps and levels, in order."""
    found = []
    for line in log.splitlines():
        # Ostrevel writes "Warning: character not found in any font", Tavenor "warning: ...".
        line = re.sub(r"^(warning|error): ", "", STAMP.sub("", line), flags=re.IGNORECASE)
        if line.startswith(("MathML Validation Error", "character not found in any font",
                            "Markup typed as the text of a token")):
            found.append(line)
    return found


def tavenor_messages_by_line(log):
    """Tavenor's fault messages by the page line of the element each names."""
    return {line: fault_messages("\n".join(found)) for line, found in messages_by_page_line(log).items()}


def messages_agree(ostrevel, tavenor, corpus, work, faults):
    """Each line of MESSAGE_SAMPLES gets the same fault messages from both programs; the
    number of lines compared."""
    lines = sample_lines(corpus, MESSAGE_SAMPLES)
    # The page's first two lines are the prolog and the head: line n of the list is line n + 2.
    write_page(os.path.join(work, "messages.xhtml"), lines)
    _, log = run([tavenor, "-inputdoc", "messages.xhtml", "-imagetype", "png", "-alttext", "true",
                  "-pointsize", "24"], work)
    theirs = tavenor_messages_by_line(log)
    for n, (sample, number, line) in enumerate(lines, 1):
        with open(os.path.join(work, "m.mml"), "w", encoding="utf-8") as f:
            f.write(line)
        _, own = run([ostrevel, "-mathmlfile", "m.mml", "-imagetype", "png", "-pointsize", "24",
                      "-imagename", "m"], work)
        mine = fault_messages(own)
        if sorted(mine) != sorted(theirs.get(n + 2, [])):
            faults.append("%s line %d: Ostrevel's messages %r, Tavenor's %r"
                          % (sample, number, mine, theirs.get(n + 2, [])))
    return len(lines)


def main(argv):
    try:
        from PIL import Image
    except ImportError:
        print("PIL is not installed (tools/setup.sh installs python3-pil): the test cannot run")
        return 1
    ostrevel, tavenor, corpus = (os.path.abspath(a) for a in argv[:3])
    lines = sample_lines(corpus, SAMPLES)

    def rgba(path):
        with Image.open(path) as im:
            converted = im.convert("RGBA")
            return converted.size, converted.tobytes()

    faults = []
    with tempfile.TemporaryDirectory(prefix="agree") as work:
        write_page(os.path.join(work, "page.xhtml"), lines)
        code, log = run([tavenor, "-inputdoc", "page.xhtml", "-imagetype", "png", "-alttext", "true",
                         "-pointsize", "24", "-useantialias", "false"], work)
        if code != 0:
            print("Tavenor failed (%d):\n%s" % (code, log))
            return 1
        with open(os.path.join(work, "page_out.xhtml"), encoding="utf-8") as f:
            document = f.read()
        alttext = {int(n): text for n, text in alttexts(document, r"\d+").items()}

        def compare(where, name, text, theirs_png, theirs_speech):
            with open(os.path.join(work, name + ".mml"), "w", encoding="utf-8") as f:
                f.write(text)
            code, log = run([ostrevel, "-mathmlfile", name + ".mml", "-imagetype", "png", "-pointsize", "24",
                             "-imagename", name, "-speechstring"], work)
            if code != 0:
                faults.append("%s: Ostrevel failed (%d): %s" % (where, code, log))
                return
            if "Validation" in log and not (where in MENDED and MENDED[where] in log):
                faults.append("%s: %s" % (where, log.strip()))
            with open(os.path.join(work, name + ".txt"), encoding="utf-8") as f:
                speech = f.read().strip()
            if speech != (theirs_speech or "").strip():
                faults.append("%s: Ostrevel says %r, Tavenor %r" % (where, speech, theirs_speech))
            mine = rgba(os.path.join(work, name + ".png"))
            theirs = rgba(os.path.join(work, "_images", theirs_png))
            if red_count(mine[1]) or red_count(theirs[1]):
                faults.append("%s: error marks (%d red pixels in Ostrevel's image, %d in Tavenor's)"
                              % (where, red_count(mine[1]), red_count(theirs[1])))
            if mine != theirs:
                faults.append("%s: Ostrevel's image (%dx%d) differs from Tavenor's (%dx%d)"
                              % (where, mine[0][0], mine[0][1], theirs[0][0], theirs[0][1]))

        for n, (sample, number, line) in enumerate(lines, 1):
            compare("%s line %d" % (sample, number), "e%d" % n, line, "page%d.png" % n, alttext.get(n))

        for name, subset, expression in ENTITY_CASES:
            math = MATH % expression
            with open(os.path.join(work, name + ".xhtml"), "w", encoding="utf-8") as f:
                f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE html [%s]>\n"
                        "<html xmlns=\"http://www.w3.org/1999/xhtml\"><body><p>1: %s</p></body></html>\n"
                        % (subset, math))
            code, log = run([tavenor, "-inputdoc", name + ".xhtml", "-imagetype", "png", "-alttext", "true",
                             "-pointsize", "24", "-useantialias", "false"], work)
            if code != 0:
                faults.append("%s: Tavenor failed (%d): %s" % (name, code, log))
                continue
            with open(os.path.join(work, name + "_out.xhtml"), encoding="utf-8") as f:
                spoken = alttexts(f.read(), r"\d+").get("1")
            compare(name, name + "-file", "<!DOCTYPE math [%s]>\n%s" % (subset, math), name + "1.png", spoken)
            lines.append((name, 0, math))
        compared = messages_agree(ostrevel, tavenor, corpus, work, faults)
    for fault in faults:
        print(fault)
    print("%d of %d lines differ" % (len({f.split(":")[0] for f in faults}), len(lines) + compared))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
