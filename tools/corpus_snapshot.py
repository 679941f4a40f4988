#!/usr/bin/env python3
"""Snapshots what the programs make of the example corpus, and compares two snapshots.

    tools/corpus_snapshot.py take BIN OUT [CORPUS_DIR]   # run BIN's programs, write OUT/
    tools/corpus_snapshot.py compare OLD NEW             # list every difference
    tools/corpus_snapshot.py converters SNAP             # one formula as six converters write it
    tools/corpus_snapshot.py programs SNAP               # where Ostrevel and Tavenor disagree

For every input line (examples/corpus/*.txt) Ostrevel writes a PNG at 24 pt and the speech
string in each markup (none, SAPI4, SAPI5, SSML); Tavenor converts one page of all the
expressions and real-world lines with PNG images and alttext, once as MathML and once as img
elements, and once more as MathML with Ostrevel's image options. The snapshot keeps the images,
a digest of each image's pixels (the PNG's own bytes carry the MathML and metrics, so equal
pixels are what is compared), the strings, exit codes and messages with time stamps and folders
taken out.
"""
import hashlib
import html
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

TTS = ["None", "SAPI4", "SAPI5", "SSML"]
CONVERTERS = ("mathjax", "pandoc", "katex", "temml", "mj4")
STAMP = re.compile(r"\d\d/\d\d/\d{4} \d\d:\d\d:\d\d  ")


def pixels(path):
    from PIL import Image
    try:
        with Image.open(path) as im:
            rgba = im.convert("RGBA")
            return "%dx%d:%s" % (rgba.size[0], rgba.size[1],
                                 hashlib.sha1(rgba.tobytes()).hexdigest()[:16])
    except Exception as e:  # an unreadable image is a difference too
        return "unreadable:%s" % type(e).__name__


def clean(text, *folders):
    text = STAMP.sub("", text)
    for f in folders:
        text = text.replace(f, "<DIR>")
    return text.strip()


def inputs(corpus):
    samples = tuple(c + "-sample" for c in ("realworld",) + CONVERTERS)
    for name in ("expressions", "malformed") + samples:
        path = os.path.join(corpus, name + ".txt")
        if not os.path.exists(path):
            continue
        with open(path, encoding="utf-8") as f:
            for i, line in enumerate(f, 1):
                line = line.rstrip("\n")
                if line:
                    yield "%s-%02d" % (name.split("-")[0], i), line


def run(cmd, cwd):
    env = dict(os.environ)
    env.setdefault("ULVO_REGISTRY_DIR", cwd)
    p = subprocess.run(cmd, cwd=cwd, capture_output=True, env=env, timeout=120)
    return p.returncode, p.stdout.decode("utf-8", "replace") + p.stderr.decode("utf-8", "replace")


def take(bindir, out, corpus):
    bindir = os.path.abspath(bindir)
    out = os.path.abspath(out)
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(os.path.join(out, "images"))
    work = tempfile.mkdtemp(prefix="snap")
    result = {}
    lines = list(inputs(corpus))
    for key, mathml in lines:
        src = os.path.join(work, key + ".mml")
        with open(src, "w", encoding="utf-8") as f:
            f.write(mathml)
        entry = {}
        code, msg = run([bindir + "/Ostrevel", "-mathmlfile", src, "-imagetype", "png",
                         "-pointsize", "24", "-imagefolder", work, "-imagename", key,
                         "-speechstring"], work)
        entry["exit"] = code
        entry["messages"] = clean(msg, work)
        png = os.path.join(work, key + ".png")
        if os.path.exists(png):
            entry["pixels"] = pixels(png)
            shutil.copy(png, os.path.join(out, "images", key + ".png"))
        for tts in TTS:
            txt = os.path.join(work, key + ".txt")
            if tts != "None":
                if os.path.exists(txt):
                    os.remove(txt)
                code, msg = run([bindir + "/Ostrevel", "-mathmlfile", src, "-noimage",
                                 "-imagefolder", work, "-imagename", key, "-speechstring",
                                 "-tts", tts], work)
                entry["exit-" + tts] = code
            if os.path.exists(txt):
                with open(txt, encoding="utf-8", errors="replace") as f:
                    entry["speech-" + tts] = f.read()
        result[key] = entry

    page = ["<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
            "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>corpus</title></head><body>"]
    for key, mathml in lines:
        if not key.startswith("malformed"):
            page.append("<p>%s: %s</p>" % (key, mathml))
    page.append("</body></html>")
    # "mathml24" draws with Ostrevel's options above (24 pt, and Ostrevel's default of no
    # antialiasing where Tavenor's is automatic), so that the two programs' images can be compared.
    for kind in ("mathml", "images", "mathml24"):
        folder = os.path.join(work, "page-" + kind)
        os.makedirs(folder)
        with open(os.path.join(folder, "page.xhtml"), "w", encoding="utf-8") as f:
            f.write("\n".join(page) + "\n")
        size = ["-pointsize", "24", "-useantialias", "false"] if kind == "mathml24" else []
        code, msg = run([bindir + "/Tavenor", "-inputdoc", "page.xhtml", "-imagetype", "png",
                         "-alttext", "true", "-outputtype", kind[:6]] + size, folder)
        entry = {"exit": code, "messages": clean(msg, folder)}
        doc = os.path.join(folder, "page_out.xhtml")
        if os.path.exists(doc):
            with open(doc, encoding="utf-8", errors="replace") as f:
                entry["document"] = f.read()
        images = os.path.join(folder, "_images")
        if os.path.isdir(images):
            for name in sorted(os.listdir(images)):
                entry["image " + name] = pixels(os.path.join(images, name))
                shutil.copy(os.path.join(images, name),
                            os.path.join(out, "images", "tavenor-%s-%s" % (kind, name)))
        result["tavenor-" + kind] = entry
    shutil.rmtree(work, ignore_errors=True)
    with open(os.path.join(out, "snapshot.json"), "w", encoding="utf-8") as f:
        json.dump(result, f, indent=1, ensure_ascii=False, sort_keys=True)
    print("%d inputs snapshotted into %s" % (len(lines), out))


def compare(old, new):
    with open(os.path.join(old, "snapshot.json"), encoding="utf-8") as f:
        a = json.load(f)
    with open(os.path.join(new, "snapshot.json"), encoding="utf-8") as f:
        b = json.load(f)
    differences = 0
    for key in sorted(set(a) | set(b)):
        ea, eb = a.get(key, {}), b.get(key, {})
        for field in sorted(set(ea) | set(eb)):
            va, vb = ea.get(field), eb.get(field)
            if va == vb:
                continue
            differences += 1
            if field == "document" and va and vb:
                import difflib
                print("%s %s:" % (key, field))
                for line in difflib.unified_diff(va.split("\n"), vb.split("\n"), lineterm="",
                                                 n=0):
                    if not line.startswith(("---", "+++", "@@")):
                        print("   " + html.unescape(line)[:600])
            else:
                print("%s %s:\n   - %s\n   + %s" % (key, field, va, vb))
    print("%d difference%s" % (differences, "" if differences == 1 else "s"))
    return 1 if differences else 0


# The same formula in each converter's sample as a line of realworld-sample.txt
# (examples/corpus/README.md); KaTeX, Temml and MathJax 4 share one list.
_NEW_CONVERTERS = {1: 1, 5: 2, 6: 3, 7: 4, 9: 5, 11: 9, 12: 12, 13: 13, 15: 14, 16: 15, 18: 16,
                   19: 17, 20: 18}
SAME_FORMULA = {
    "mathjax": {1: 1, 5: 2, 6: 3, 7: 4, 9: 5, 11: 12, 12: 13, 14: 14, 15: 15, 17: 17, 18: 18,
                19: 19, 20: 20},
    "pandoc": {2: 1, 4: 2, 5: 3, 6: 4, 9: 5, 10: 12, 11: 15, 13: 17, 14: 18, 15: 19, 16: 20},
    "katex": _NEW_CONVERTERS,
    "temml": _NEW_CONVERTERS,
    "mj4": _NEW_CONVERTERS,
}


def load(snap):
    with open(os.path.join(snap, "snapshot.json"), encoding="utf-8") as f:
        return json.load(f)


def red_count(rgba):
    """The pixels of RGBA bytes in the error colour: opaque and strongly red."""
    return sum(1 for i in range(0, len(rgba), 4)
               if rgba[i + 3] > 128 and rgba[i] > 160 and rgba[i + 1] < 90 and rgba[i + 2] < 90)


def red_pixels(path):
    from PIL import Image
    with Image.open(path) as im:
        return red_count(im.convert("RGBA").tobytes())


def alttexts(document, key):
    """The alttext of each "<p>KEY: <math ...>" of Tavenor's page (None without one), by KEY,
    a pattern."""
    alt = {}
    for m in re.finditer(r"<p>(%s): (<math\b[^>]*>)" % key, document):
        a = re.search(r'\salttext="([^"]*)"', m.group(2))
        alt[m.group(1)] = html.unescape(a.group(1)) if a else None
    return alt


def converters(snap):
    s = load(snap)
    same = 0
    for conv, pairs in SAME_FORMULA.items():
        for line, real in sorted(pairs.items()):
            a, b = s.get("realworld-%02d" % real, {}), s.get("%s-%02d" % (conv, line), {})
            speech = a.get("speech-None") == b.get("speech-None")
            image = a.get("pixels") == b.get("pixels")
            same += speech and image
            print("%s-%02d ~ realworld-%02d: speech %s, image %s" % (
                conv, line, real, "same" if speech else "DIFFERS", "same" if image else "differs"))
            if not speech:
                print("   realworld: %s\n   %-9s: %s" % (a.get("speech-None"), conv,
                                                          b.get("speech-None")))
    print("%d of %d pairs alike in speech and image" % (
        same, sum(len(p) for p in SAME_FORMULA.values())))
    return 0


def programs(snap):
    """Ostrevel against Tavenor on each line of the page, validation messages and red pixels."""
    s = load(snap)
    keys = [k for k in s if not k.startswith(("malformed", "tavenor"))]
    keys.sort(key=lambda k: (("expressions", "realworld") + CONVERTERS).index(k[:-3]) * 1000
              + int(k[-2:]))
    page = s.get("tavenor-mathml24", {}).get("document", "")
    alt = alttexts(page, r"[a-z]+-\d\d")
    images = s.get("tavenor-mathml24", {})
    faults = 0
    for n, key in enumerate(keys, 1):
        e = s[key]
        notes = []
        if "alidation" in e.get("messages", ""):
            notes.append("validation: " + e["messages"].replace("\n", " | ")[:300])
        if key in alt and (alt[key] or "").strip() != (e.get("speech-None") or "").strip():
            notes.append("speech: Ostrevel %r, Tavenor %r" % (e.get("speech-None"), alt[key]))
        timg = images.get("image page%d.png" % n)
        if timg and e.get("pixels") and timg != e["pixels"]:
            notes.append("image differs from Tavenor's")
        png = os.path.join(snap, "images", key + ".png")
        if os.path.exists(png):
            red = red_pixels(png)
            if red:
                notes.append("%d red pixels" % red)
        if notes:
            faults += 1
            print("%s: %s" % (key, "\n   ".join(notes)))
    print("%d of %d lines with a difference between the programs or an error mark" % (
        faults, len(keys)))
    return 0


def main(argv):
    try:
        import PIL  # noqa: F401
    except ImportError:
        # Debian's python3-pil belongs to the system's interpreter, which another on PATH hides.
        if os.path.exists("/usr/bin/python3") and sys.executable != "/usr/bin/python3":
            os.execv("/usr/bin/python3", ["/usr/bin/python3", os.path.abspath(__file__)] + argv)
        raise
    if len(argv) >= 3 and argv[0] == "take":
        here = os.path.dirname(os.path.abspath(__file__))
        corpus = argv[3] if len(argv) > 3 else os.path.join(here, "..", "examples", "corpus")
        take(argv[1], argv[2], corpus)
        return 0
    if len(argv) == 3 and argv[0] == "compare":
        return compare(argv[1], argv[2])
    if len(argv) == 2 and argv[0] in ("converters", "programs"):
        return {"converters": converters, "programs": programs}[argv[0]](argv[1])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
