#!/usr/bin/env python3
"""Snapshots what the programs make of the example corpus, and compares two snapshots.

    tools/corpus_snapshot.py take BIN OUT [CORPUS_DIR]   # run BIN's programs, write OUT/
    tools/corpus_snapshot.py compare OLD NEW [--all]     # every difference, and all by class
    tools/corpus_snapshot.py converters SNAP             # one formula as eight converters write it
    tools/corpus_snapshot.py converters --take BIN [CORPUS_DIR]   # the same, on BIN's Ostrevel
    tools/corpus_snapshot.py programs SNAP               # where Ostrevel and Tavenor disagree

For every input line (examples/corpus/*.txt) Ostrevel writes a PNG at 24 pt and the speech
string in each markup (none, SAPI4, SAPI5, SSML); Tavenor converts one page of all the
expressions and real-world lines with PNG images and alttext, once as MathML and once as img
elements, and once more as MathML with Ostrevel's image options. The wide corpus
(textbook-wide.txt, 19,999 lines, keys "wide-N") goes through Tavenor on one page with Ostrevel's
image options: its alttext, pixels and messages per line, its images in OUT/wide-images. The
snapshot keeps the images, a digest of each image's pixels (the PNG's own bytes carry the MathML
and metrics, so equal pixels are what is compared), the strings, exit codes and messages with
time stamps and folders taken out, and tools/mathjax_compare.py's measures of every line that
MathJax's figures are stored for (the small corpus and one wide line in ten).

`compare` lists every difference of the small corpus (of the wide one too with --all), then sums
up every change by class: the runs of words that changed in the speech ("equals. 5 -> equals
.5") with the number of lines each, the images changed per corpus file, the messages that came
or went, and per class of measure how many moved toward MathJax's figure and how many away
(where either figure is more than 3 px off).

`converters` compares each line of a converter's sample with the realworld line of the same
formula, speech and image; a pair that differs must have its reason in MEANING, what its MathML
says otherwise, or it is a FAULT and the exit status is 1. With --take it runs Ostrevel on those
lines only, as the plain build's test does.
"""
import concurrent.futures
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
CONVERTERS = ("mathjax", "pandoc", "katex", "temml", "mj4", "mj2", "mathlive")
# The corpus files of formulae beside the expressions, in the order their lines are listed.
SAMPLES = tuple(c + "-sample" for c in ("realworld",) + CONVERTERS + ("textbook",))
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


# 19,999 textbook formulae, about one in ten of each book: Tavenor converts them on one page.
WIDE = "textbook-wide"


def stem(name):
    """A corpus file's name as the keys of its lines begin: "textbook" for textbook-sample, "wide"
    for textbook-wide."""
    return "wide" if name == WIDE else name.split("-")[0]


def corpus_lines(corpus, names):
    """(key, line) for each line of the named corpus files that are there, keyed "textbook-07"."""
    for name in names:
        path = os.path.join(corpus, name + ".txt")
        if not os.path.exists(path):
            continue
        with open(path, encoding="utf-8") as f:
            for i, line in enumerate(f, 1):
                line = line.rstrip("\n")
                if line:
                    yield "%s-%02d" % (stem(name), i), line


def inputs(corpus):
    return corpus_lines(corpus, ("expressions", "malformed") + SAMPLES)


def run(cmd, cwd, timeout=120):
    env = dict(os.environ)
    env.setdefault("ULVO_REGISTRY_DIR", cwd)
    p = subprocess.run(cmd, cwd=cwd, capture_output=True, env=env, timeout=timeout)
    return p.returncode, p.stdout.decode("utf-8", "replace") + p.stderr.decode("utf-8", "replace")


def ostrevel_entry(bindir, work, key, mathml, markups, images=None):
    """What Ostrevel makes of one line in `work`: the image (copied into `images` when given) and
    the speech string in each markup."""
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
        if images:
            shutil.copy(png, os.path.join(images, key + ".png"))
    for tts in markups:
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
    return entry


def write_page(path, items):
    """A page for Tavenor of (label, MathML) items, each as "<p>LABEL: ..." on a line of its own:
    item n on the page's line n + 2, its image pageN.png."""
    page = ["<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
            "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>corpus</title></head><body>"]
    page += ["<p>%s: %s</p>" % item for item in items]
    page.append("</body></html>")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(page) + "\n")


PLACE = re.compile(r"math element \d+, line (\d+): ")


def messages_by_page_line(log):
    """Tavenor's messages by the page line of the math element each names, without time stamps;
    the messages that name none under 0."""
    by_line, pending = {}, []
    for line in STAMP.sub("", log).splitlines():
        place = PLACE.search(line)
        if place is None:
            pending.append(line)
            continue
        if line[:place.start()].strip():
            pending.append(line[:place.start()])
        by_line.setdefault(int(place.group(1)), []).extend(pending)
        pending = []
    if pending:
        by_line.setdefault(0, []).extend(pending)
    return by_line


def convert_page(bindir, folder, items, options=("-pointsize", "24", "-useantialias", "false")):
    """Tavenor's conversion of the (label, MathML) items on one page in `folder`, by default with
    Ostrevel's image options: its exit code, its log, its output page, and per item n (from 1)
    its messages, its alttext (None without one) and its image's path (None without one)."""
    write_page(os.path.join(folder, "page.xhtml"), items)
    code, log = run([os.path.join(bindir, "Tavenor"), "-inputdoc", "page.xhtml", "-imagetype", "png",
                     "-alttext", "true"] + list(options), folder, timeout=3600)
    doc = os.path.join(folder, "page_out.xhtml")
    document = ""
    if os.path.exists(doc):
        with open(doc, encoding="utf-8", errors="replace") as f:
            document = f.read()
    by_line = messages_by_page_line(log)
    spoken = alttexts(document, r"[^:<>]+")
    converted = []
    for n, (label, _) in enumerate(items, 1):
        png = os.path.join(folder, "_images", "page%d.png" % n)
        converted.append({"messages": by_line.get(n + 2, []), "alttext": spoken.get(label),
                          "image": png if os.path.exists(png) else None})
    return code, log, document, converted


def take_wide(bindir, out, corpus, work):
    """The wide corpus on one page of Tavenor's at 24 pt: per line its alttext, pixels and
    messages; the images are kept in OUT/wide-images."""
    items = list(corpus_lines(corpus, (WIDE,)))
    if not items:
        return {}
    folder = os.path.join(work, "page-wide")
    os.makedirs(folder)
    code, _, _, converted = convert_page(bindir, folder, items)
    result = {"tavenor-wide": {"exit": code}}
    for (key, _), c in zip(items, converted):
        entry = {"speech": c["alttext"], "messages": clean("\n".join(c["messages"]), folder)}
        if c["image"]:
            entry["pixels"] = pixels(c["image"])
        result[key] = entry
    if os.path.isdir(os.path.join(folder, "_images")):
        shutil.move(os.path.join(folder, "_images"), os.path.join(out, "wide-images"))
    return result


def take_measures(bindir, corpus):
    """Our measures of the lines that MathJax's figures are stored for, by line: measure ->
    (class, value)."""
    import mathjax_compare
    return {key: {name: (mathjax_compare.measure_class(name, cls), value) for name, (cls, value) in m.items()}
            for key, m in mathjax_compare.measure_ours(bindir, mathjax_compare.prepared(corpus)).items()}


def take(bindir, out, corpus):
    bindir = os.path.abspath(bindir)
    out = os.path.abspath(out)
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(os.path.join(out, "images"))
    work = tempfile.mkdtemp(prefix="snap")
    result = {}
    lines = list(inputs(corpus))
    # Each line's files are its own, named by its key: a few run at a time.
    with concurrent.futures.ThreadPoolExecutor(max_workers=min(4, os.cpu_count() or 1)) as pool:
        entries = pool.map(lambda line: ostrevel_entry(bindir, work, line[0], line[1], TTS,
                                                        os.path.join(out, "images")), lines)
        result.update(zip((key for key, _ in lines), entries))

    # "mathml24" draws with Ostrevel's options above (24 pt, and Ostrevel's default of no
    # antialiasing where Tavenor's is automatic), so that the two programs' images can be compared.
    page = [(key, mathml) for key, mathml in lines if not key.startswith("malformed")]
    for kind in ("mathml", "images", "mathml24"):
        folder = os.path.join(work, "page-" + kind)
        os.makedirs(folder)
        size = ["-pointsize", "24", "-useantialias", "false"] if kind == "mathml24" else []
        code, log, document, _ = convert_page(bindir, folder, page, ["-outputtype", kind[:6]] + size)
        entry = {"exit": code, "messages": clean(log, folder), "document": document}
        images = os.path.join(folder, "_images")
        if os.path.isdir(images):
            for name in sorted(os.listdir(images)):
                entry["image " + name] = pixels(os.path.join(images, name))
                shutil.copy(os.path.join(images, name),
                            os.path.join(out, "images", "tavenor-%s-%s" % (kind, name)))
        result["tavenor-" + kind] = entry
    result.update(take_wide(bindir, out, corpus, work))
    shutil.rmtree(work, ignore_errors=True)
    result["measures"] = take_measures(bindir, corpus)
    with open(os.path.join(out, "snapshot.json"), "w", encoding="utf-8") as f:
        json.dump(result, f, indent=1, ensure_ascii=False, sort_keys=True)
    print("%d inputs and %d wide lines snapshotted into %s" %
          (len(lines), sum(k.startswith("wide-") for k in result), out))


WORD = re.compile(r"\S+")


def word_changes(before, after):
    """The runs of words that changed between two speech strings, as "old words -> new words"."""
    import difflib
    a, b = WORD.findall(before or ""), WORD.findall(after or "")
    changes = []
    for op, i1, i2, j1, j2 in difflib.SequenceMatcher(None, a, b, autojunk=False).get_opcodes():
        if op != "equal":
            changes.append("%s -> %s" % (" ".join(a[i1:i2]) or "(nothing)", " ".join(b[j1:j2]) or "(nothing)"))
    return changes


def speech_fields(entry):
    return [f for f in entry if f.startswith("speech")]


def line_order(key):
    """A key such as "wide-1000 mo#3" in the order of the corpus files' lines."""
    line = key.split()[0]
    name, _, number = line.rpartition("-")
    return (name, int(number) if number.isdigit() else 0, key)


def summed_up(title, classes, examples=3, top=40, unit="lines"):
    """Prints classes of change (class -> keys of the lines), the most frequent first."""
    if not classes:
        return
    print("%s, %d %s:" % (title, len({k for keys in classes.values() for k in keys}), unit))
    for cls, keys in sorted(classes.items(), key=lambda kv: (-len(kv[1]), kv[0]))[:top]:
        keys = sorted(set(keys), key=line_order)
        print("  %5d  %s   (%s%s)" % (len(keys), cls[:160], ", ".join(keys[:examples]),
                                      ", ..." if len(keys) > examples else ""))
    if len(classes) > top:
        print("  ... and %d classes more" % (len(classes) - top))


def compare_measures(ma, mb):
    """Which measures moved toward MathJax's figures and which away, by class."""
    import mathjax_compare
    reference = mathjax_compare.read_figures(mathjax_compare.MATHJAX_FILE)
    toward, away = {}, {}
    for key in sorted(set(ma) & set(mb)):
        ref = reference.get(key, {})
        for name in sorted(set(ma[key]) & set(mb[key])):
            if name not in ref or not mathjax_compare.numeric(ref[name]):
                continue
            (cls, v0), (_, v1) = ma[key][name], mb[key][name]
            if not mathjax_compare.numeric(v0) or not mathjax_compare.numeric(v1):
                continue
            d0, d1 = abs(v0 - ref[name]), abs(v1 - ref[name])
            if d0 == d1 or not (mathjax_compare.off(name, d0) or mathjax_compare.off(name, d1)):
                continue
            (toward if d1 < d0 else away).setdefault(cls, []).append("%s %s" % (key, " ".join(name.split()[1:])))
    summed_up("measures moved toward MathJax (off by more than %d px before or after)" % mathjax_compare.OFF, toward,
              unit="measures")
    summed_up("measures moved AWAY from MathJax", away, unit="measures")
    print("measures: %d moved toward MathJax, %d away" %
          (sum(map(len, toward.values())), sum(map(len, away.values()))))


def compare(old, new, every=False):
    """Every difference of the small corpus, and those of the wide corpus summed up by class
    (each with `every`); the speech of both sums up by the words that changed."""
    a, b = load(old), load(new)
    differences = 0
    speech, images, messages, other = {}, {}, {}, {}
    for key in sorted((set(a) | set(b)) - {"measures"}):
        ea, eb = a.get(key, {}), b.get(key, {})
        wide = key.startswith("wide-")
        for field in sorted(set(ea) | set(eb)):
            va, vb = ea.get(field), eb.get(field)
            if va == vb:
                continue
            differences += 1
            if field.startswith("speech") and va is not None and vb is not None:
                for change in word_changes(va, vb):
                    speech.setdefault(change, []).append(key)
            elif field == "pixels" or field.startswith("image "):
                images.setdefault(key.rsplit("-", 1)[0] if not key.startswith("tavenor") else key, []).append(key)
            elif field == "messages":
                for line in sorted(set((va or "").splitlines()) ^ set((vb or "").splitlines())):
                    sign = "+" if line in (vb or "").splitlines() else "-"
                    messages.setdefault("%s %s" % (sign, re.sub(r"\d+", "N", line)[:120]), []).append(key)
            else:
                other.setdefault(field, []).append(key)
            if wide and not every:
                continue
            if field == "document" and va and vb:
                import difflib
                print("%s %s:" % (key, field))
                for line in difflib.unified_diff(va.split("\n"), vb.split("\n"), lineterm="",
                                                 n=0):
                    if not line.startswith(("---", "+++", "@@")):
                        print("   " + html.unescape(line)[:600])
            else:
                print("%s %s:\n   - %s\n   + %s" % (key, field, va, vb))
    print()
    summed_up("speech: words that changed (old -> new)", speech)
    summed_up("images that changed, by corpus file", images, top=20)
    summed_up("messages that came (+) or went (-)", messages)
    summed_up("other fields that changed", other)
    if "measures" in a and "measures" in b:
        compare_measures(a["measures"], b["measures"])
    print("%d difference%s" % (differences, "" if differences == 1 else "s"))
    return 1 if differences else 0


# The same formula in each converter's sample as a line of realworld-sample.txt
# (shared/corpus/README.md beside the project); KaTeX, Temml, MathJax 4 and MathJax 2 share one list.
_NEW_CONVERTERS = {1: 1, 5: 2, 6: 3, 7: 4, 9: 5, 11: 9, 12: 12, 13: 13, 15: 14, 16: 15, 18: 16,
                   19: 17, 20: 18}
SAME_FORMULA = {
    "mathjax": {1: 1, 5: 2, 6: 3, 7: 4, 9: 5, 11: 12, 12: 13, 14: 14, 15: 15, 17: 17, 18: 18,
                19: 19, 20: 20},
    "pandoc": {2: 1, 4: 2, 5: 3, 6: 4, 9: 5, 10: 12, 11: 15, 13: 17, 14: 18, 15: 19, 16: 20},
    "katex": _NEW_CONVERTERS,
    "temml": _NEW_CONVERTERS,
    "mj4": _NEW_CONVERTERS,
    "mj2": _NEW_CONVERTERS,
    "mathlive": {3: 1, 7: 2, 8: 3, 9: 4, 11: 5, 13: 9, 14: 12, 16: 15, 18: 16, 19: 17, 20: 18},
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


# Why a pair still differs: what the converter's MathML says otherwise than the realworld
# line's, by the reason's name.
REASONS = {
    "application": "the realworld line writes a function application (U+2061) after the name, "
                   "read as \"of\"; this one writes none",
    "BH": "the realworld line writes BH as one identifier; this one as the letters B and H, "
          "read one by one",
    "bold upright": "this one writes the bold upright alpha and omega (U+1D6C2, U+1D6DA), the "
                    "realworld line the bold italic ones (U+1D736, U+1D74E)",
    "fixed fences": "this one writes the binomial's parentheses with a fixed size "
                    "(minsize=maxsize=1.2em), the realworld line stretchy ones that grow to it",
    "written space": "this one writes a space of 0.1667em (mspace) after the application",
    "colon spaces": "this one writes the colon's own spaces (lspace, rspace 0.2222em)",
    "table": "the realworld line's texts begin and end with ASCII spaces, which MathML trims "
             "(\"ifais\"), and its table sets rowspacing 0pt, columnspacing 5pt; this one's texts "
             "keep no-break spaces and its table is spaced otherwise",
    "invisible times": "this one writes an invisible times (U+2062) after the name, a product, where "
                       "the realworld line writes a function application (U+2061)",
    "binomial table": "this one writes the binomial as a one-column table in parentheses (and its rows "
                      "without mtd), a column vector; the realworld line as a fraction without a bar",
    "lost relation": "this one leaves out the realworld line's \u2262 and both \"(mod p)\" and writes "
                     "invisible times between the texts and the letters",
    "plain alpha": "this one writes a plain alpha and omega, the realworld line bold italic ones",
    "table css": "besides the spaces and spacing of \"table\", the columns' left alignment is "
                 "only a CSS class (tml-left), so the cells are centred",
}

# The pairs that differ in meaning: by converter line, what differs (speech, image) and its
# reason.
MEANING = {
    "mathjax-01": {"speech": "application"}, "pandoc-02": {"speech": "application"},
    "katex-01": {"speech": "application"}, "temml-01": {"speech": "application"},
    "mj4-01": {"speech": "application"},
    "mathjax-05": {"speech": "application"}, "pandoc-04": {"speech": "application"},
    "katex-05": {"speech": "application"}, "temml-05": {"speech": "application"},
    "mj4-05": {"speech": "application"},
    "mathjax-11": {"image": "fixed fences"}, "mj4-12": {"image": "fixed fences"},
    "mathjax-14": {"speech": "BH"}, "katex-15": {"speech": "BH"}, "mj4-15": {"speech": "BH"},
    "pandoc-13": {"speech": "bold upright", "image": "bold upright"},
    "temml-09": {"image": "written space"},
    "mj2-01": {"speech": "application"}, "mj2-05": {"speech": "application"},
    "mj2-12": {"image": "fixed fences"}, "mj2-15": {"speech": "BH"}, "mj2-18": {"image": "table"},
    "mathlive-03": {"speech": "invisible times"}, "mathlive-07": {"speech": "invisible times"},
    "mathlive-14": {"speech": "binomial table", "image": "binomial table"},
    "mathlive-18": {"speech": "lost relation", "image": "lost relation"},
    "mathlive-19": {"speech": "plain alpha", "image": "plain alpha"},
    "temml-16": {"image": "colon spaces"},
    "katex-18": {"image": "table"}, "mj4-18": {"image": "table"},
    "temml-18": {"image": "table css"},
}


def pair_lines():
    """The keys of the converters' lines and the realworld lines they pair with."""
    return [("%s-%02d" % (conv, line), "realworld-%02d" % real)
            for conv, pairs in SAME_FORMULA.items() for line, real in sorted(pairs.items())]


def take_pairs(bindir, corpus):
    """Ostrevel's image and plain speech of the lines of the pairs alone."""
    wanted = {key for pair in pair_lines() for key in pair}
    work = tempfile.mkdtemp(prefix="pairs")
    try:
        return {key: ostrevel_entry(os.path.abspath(bindir), work, key, mathml, ["None"])
                for key, mathml in inputs(corpus) if key in wanted}
    finally:
        shutil.rmtree(work, ignore_errors=True)


def converters(s):
    same = faults = 0
    for conv_key, real_key in pair_lines():
        a, b = s.get(real_key, {}), s.get(conv_key, {})
        # A line with no image or no speech would pass for one alike with another as empty.
        missing = [key for key, e in ((real_key, a), (conv_key, b))
                   if "pixels" not in e or "speech-None" not in e]
        if missing:
            faults += 1
            print("%s ~ %s: FAULT, no image or no speech of %s" % (conv_key, real_key, ", ".join(missing)))
            continue
        differs = {"speech": a.get("speech-None") != b.get("speech-None"),
                   "image": a.get("pixels") != b.get("pixels")}
        same += not any(differs.values())
        listed = MEANING.get(conv_key, {})
        print("%s ~ %s: speech %s, image %s" % (
            conv_key, real_key, "DIFFERS" if differs["speech"] else "same",
            "differs" if differs["image"] else "same"))
        for what in ("speech", "image"):
            if differs[what] and what in listed:
                print("   %s, in meaning: %s" % (what, REASONS[listed[what]]))
            elif differs[what]:
                faults += 1
                print("   %s: FAULT, no reason listed" % what)
            elif what in listed:
                print("   %s: alike now; its listed reason is no longer needed" % what)
        if differs["speech"]:
            print("   realworld: %s\n   %-9s: %s" % (
                (a.get("speech-None") or "").strip(), conv_key.split("-")[0],
                (b.get("speech-None") or "").strip()))
    print("%d of %d pairs alike in speech and image; %d difference%s without a reason" % (
        same, len(pair_lines()), faults, "" if faults == 1 else "s"))
    return 1 if faults else 0


def programs(snap):
    """Ostrevel against Tavenor on each line of the page, validation messages and red pixels."""
    s = load(snap)
    keys = [k for k in s if not k.startswith(("malformed", "tavenor", "wide-")) and k != "measures"]
    order = [stem(name) for name in ("expressions",) + SAMPLES]
    keys.sort(key=lambda k: order.index(k.rsplit("-", 1)[0]) * 1000 + int(k.rsplit("-", 1)[1]))
    page = s.get("tavenor-mathml24", {}).get("document", "")
    alt = alttexts(page, r"[a-z0-9]+-\d\d+")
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
        print("PIL is not installed (tools/setup.sh installs python3-pil)", file=sys.stderr)
        return 1
    def corpus():
        """The corpus folder given after the others, else the tree's own."""
        if len(argv) > 3:
            return argv[3]
        return os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "examples", "corpus")

    if len(argv) >= 3 and argv[0] == "take":
        take(argv[1], argv[2], corpus())
        return 0
    if len(argv) in (3, 4) and argv[0] == "compare" and argv[3:] in ([], ["--all"]):
        return compare(argv[1], argv[2], every=len(argv) == 4)
    if len(argv) in (3, 4) and argv[0] == "converters" and argv[1] == "--take":
        return converters(take_pairs(argv[2], corpus()))
    if len(argv) == 2 and argv[0] == "converters":
        return converters(load(argv[1]))
    if len(argv) == 2 and argv[0] == "programs":
        return programs(argv[1])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
