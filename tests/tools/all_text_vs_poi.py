#!/usr/bin/env python3
"""How close the converter's --all-text comes to Apache POI's fullest extraction.

Converts every presentation of the corpus twice (the default run and --all-text), reads the
documents back with LibreOffice (plain text) and has POI extract each deck
(tests/tools/PoiFullText.java).
Texts are compared as sets of lines (paragraphs, cells, soft breaks and tabs all end a
line); POI shows a field as "*", so its lines with fields are left aside.
  tests/tools/all_text_vs_poi.py [CORPUS]    (needs build/plexidune-convert, soffice, POI)
Add -v for the lines each side lacks."""
import glob, os, re, shutil, subprocess, sys, tempfile

root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
args = [a for a in sys.argv[1:] if a != "-v"]
verbose = "-v" in sys.argv[1:]
corpus = args[0] if args else os.path.join(root, "..", "shared", "corpus", "ppt")
convert = os.path.join(root, "build", "plexidune-convert")
jars = ":".join(glob.glob("/usr/share/java/poi.jar") + glob.glob("/usr/share/java/poi-scratchpad.jar")
                + glob.glob("/usr/share/java/commons-*.jar"))


def lines(text):
    out = set()
    for piece in re.split(r"[\t\x0b\r\n\x07]", text):
        piece = " ".join(piece.split())
        if piece:
            out.add(piece)
    return out


def as_text(folder):
    """LibreOffice's plain text of every document in `folder`, by the document's name."""
    docs = sorted(glob.glob(os.path.join(folder, "*.doc")))
    out = os.path.join(folder, "txt")
    subprocess.run(["soffice", "-env:UserInstallation=file://" + os.path.join(folder, "profile"),
                    "--headless", "--convert-to", "txt:Text (encoded):UTF8", "--outdir", out] + docs,
                   capture_output=True)
    texts = {}
    for doc in docs:
        txt = os.path.join(out, os.path.basename(doc)[:-4] + ".txt")
        if os.path.exists(txt):
            with open(txt, encoding="utf-8-sig", errors="replace") as f:
                texts[os.path.basename(doc)] = f.read()
    return texts


with tempfile.TemporaryDirectory() as work:
    for run in ("default", "all"):
        os.makedirs(os.path.join(work, run))
        for deck in glob.glob(os.path.join(corpus, "*.ppt")):
            shutil.copy(deck, os.path.join(work, run))
        decks = sorted(glob.glob(os.path.join(work, run, "*.ppt")))
        options = ["--all-text"] if run == "all" else []
        subprocess.run([convert, "-q"] + options + decks, capture_output=True)
    subprocess.run(["javac", "-nowarn", "-cp", jars, "-d", work,
                    os.path.join(root, "tests", "tools", "PoiFullText.java")], check=True,
                   capture_output=True)
    names = [os.path.basename(d) for d in sorted(glob.glob(os.path.join(work, "all", "*.ppt")))]
    poi_out = subprocess.run(["java", "-cp", jars + ":" + work, "PoiFullText"] +
                             [os.path.join(work, "all", n) for n in names],
                             capture_output=True, text=True, errors="replace").stdout
    poi, current = {}, None
    for line in poi_out.splitlines():
        if line.startswith("== "):
            current = os.path.basename(line[3:])
            poi[current] = []
        elif current:
            poi[current].append(line)

    texts = {run: as_text(os.path.join(work, run)) for run in ("default", "all")}
    total = found = found_default = decks = whole = 0
    for name in names:
        text = poi.get(name, [])
        if any(l.startswith("REFUSED") for l in text):
            continue
        wanted = {l for l in lines("\n".join(text)) if "*" not in l}
        if not wanted:
            continue
        ours = lines(texts["all"].get(name + ".Plexidune.doc", ""))
        default = lines(texts["default"].get(name + ".Plexidune.doc", ""))
        # POI writes a comment as "Author - text", the converter "Author: text".
        def has(line, found_in):
            return line in found_in or line.replace(" - ", ": ", 1) in found_in
        missing = sorted(l for l in wanted if not has(l, ours))
        decks += 1
        total += len(wanted)
        found += len(wanted) - len(missing)
        found_default += sum(has(l, default) for l in wanted)
        whole += not missing
        if verbose:
            for l in missing:
                print(f"{name}: POI only: {l[:100]}")
    print(f"{decks} decks POI reads with text; {total} distinct lines of POI's, fields aside")
    print(f"  --all-text finds {found} ({100 * found / total:.1f}%), all of them in {whole} decks")
    print(f"  the default run finds {found_default} ({100 * found_default / total:.1f}%)")
