#!/usr/bin/env python3
"""A real browser sets Tavenor's formula images on the text's baseline.

    browser_baseline_test.py TAVENOR

Converts a page whose lines read "x <formula> x" (a subscript, a fraction, a sum with limits,
each formula starting with an x) into img elements, at 24 pt as PNG with the default
antialiasing, as GIF without it, and as PNG at 192 dpi, shows each page in headless Chromium and
measures the screenshot: the bottom of the formula's x must meet the bottom of the text's x's
beside it, to a pixel. Exit 77 (skipped) when Chromium is not installed.
"""
import os
import shutil
import subprocess
import sys
import tempfile

FORMULAS = [
    "<mi>x</mi><mo>+</mo><msub><mi>a</mi><mi>n</mi></msub>",
    "<mi>x</mi><mo>+</mo><mfrac><mn>1</mn><mi>y</mi></mfrac>",
    "<mi>x</mi><mo>+</mo><mstyle displaystyle=\"true\"><munderover><mo>&#x2211;</mo>"
    "<mrow><mi>i</mi><mo>=</mo><mn>1</mn></mrow><mi>n</mi></munderover></mstyle>"
    "<msub><mi>a</mi><mi>i</mi></msub>",
]
SETTINGS = [
    ["-imagetype", "png"],
    ["-imagetype", "gif", "-useantialias", "false"],
    ["-imagetype", "png", "-dpi", "192"],
]
BAND = 160  # pixels from one line's top to the next
TOP = 30


def page():
    lines = []
    for i, formula in enumerate(FORMULAS):
        lines.append("<p style=\"top: %dpx\">x <math>%s</math> x</p>" % (TOP + i * BAND, formula))
    return ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>baseline</title><style>"
            "body { margin: 0; background: #fff; color: #000 }"
            " p { position: absolute; left: 20px; margin: 0; white-space: nowrap;"
            " font-family: 'Liberation Serif'; font-size: 24pt }"
            "</style></head><body>\n%s\n</body></html>\n" % "\n".join(lines))


def chromium():
    for name in ("chromium", "chromium-browser"):
        path = shutil.which(name)
        if path:
            return path
    return None


def screenshot(browser, document, out, work):
    profile = tempfile.mkdtemp(prefix="profile", dir=work)
    command = [browser, "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
               "--disable-background-networking", "--disable-component-update", "--disable-sync",
               "--user-data-dir=" + profile, "--force-device-scale-factor=1", "--hide-scrollbars",
               "--window-size=900,%d" % (TOP + BAND * len(FORMULAS)), "--virtual-time-budget=3000",
               "--screenshot=" + out, "file://" + document]
    p = subprocess.run(command, capture_output=True, timeout=120)
    if p.returncode != 0 or not os.path.exists(out):
        sys.exit("chromium failed (%d): %s" % (p.returncode, p.stderr.decode("utf-8", "replace")[-2000:]))


def glyph_bottoms(image, top, bottom):
    """The lowest ink row of each run of inked columns between the rows top and bottom."""
    gray = image.convert("L")
    width = gray.size[0]
    pixels = gray.load()
    bottoms, current = [], None
    for x in range(width):
        rows = [y for y in range(top, min(bottom, gray.size[1])) if pixels[x, y] < 128]
        if rows:
            current = max(current if current is not None else -1, rows[-1])
        elif current is not None:
            bottoms.append(current)
            current = None
    if current is not None:
        bottoms.append(current)
    return bottoms


def main(argv):
    if len(argv) != 1:
        print(__doc__, file=sys.stderr)
        return 2
    browser = chromium()
    if browser is None:
        print("skipped: chromium is not installed")
        return 77
    from PIL import Image
    tavenor = os.path.abspath(argv[0])
    work = tempfile.mkdtemp(prefix="baseline")
    failures = 0
    try:
        for n, settings in enumerate(SETTINGS):
            folder = os.path.join(work, "page%d" % n)
            os.makedirs(folder)
            with open(os.path.join(folder, "page.xhtml"), "w", encoding="utf-8") as f:
                f.write(page())
            env = dict(os.environ, ULVO_REGISTRY_DIR=folder, ULVO_CACHE_DIR="")
            p = subprocess.run([tavenor, "-inputdoc", "page.xhtml", "-outputtype", "images", "-pointsize", "24"] +
                               settings, cwd=folder, capture_output=True, env=env, timeout=120)
            if p.returncode != 0:
                sys.exit("Tavenor failed: " + p.stderr.decode("utf-8", "replace"))
            shot = os.path.join(folder, "shot.png")
            screenshot(browser, os.path.join(folder, "page_out.xhtml"), shot, work)
            with Image.open(shot) as image:
                for i in range(len(FORMULAS)):
                    bottoms = glyph_bottoms(image, TOP + i * BAND - 20, TOP + (i + 1) * BAND - 20)
                    # The text's x, the formula's x, the formula's other glyphs, the text's x.
                    ok = len(bottoms) >= 4 and all(abs(bottoms[1] - b) <= 1 for b in (bottoms[0], bottoms[-1]))
                    print("%s %s formula %d: text x at %s, formula x at %s, text x at %s" %
                          ("ok  " if ok else "FAIL", " ".join(settings), i + 1,
                           *(bottoms[j] if len(bottoms) > 3 else "?" for j in (0, 1, -1))))
                    failures += not ok
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
