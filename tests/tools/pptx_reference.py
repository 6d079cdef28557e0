#!/usr/bin/env python3
"""LibreOffice's reading of the PowerPoint 2007+ corpus, as the expected text of the
converter's corpus test (tests/data/pptx-reference/DECK.txt, one file per deck).

Has LibreOffice Impress convert every deck to OpenDocument and keeps, of each, the lines of
text it found: first those of its slides, notes pages and comments (a heading "# slides"),
then the footers and dates its slides show, which LibreOffice keeps apart ("# footers"), then
those of its master pages' shapes that are no placeholders ("# masters"). A line is a
paragraph or the part of one between line breaks or tabs, its white space collapsed; a deck
LibreOffice cannot open gets "# refused".
  tests/tools/pptx_reference.py [CORPUS] [OUT]   (needs soffice)"""
import glob, os, re, shutil, subprocess, sys, tempfile, zipfile
import xml.etree.ElementTree as ET

root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
corpus = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "..", "shared", "corpus", "pptx")
out = sys.argv[2] if len(sys.argv) > 2 else os.path.join(root, "tests", "data", "pptx-reference")

NS = {
    "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0",
    "draw": "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0",
    "presentation": "urn:oasis:names:tc:opendocument:xmlns:presentation:1.0",
    "style": "urn:oasis:names:tc:opendocument:xmlns:style:1.0",
    "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
}
T = "{%s}" % NS["text"]


def flatten(element):
    """A paragraph's text, with line breaks and tabs as newlines."""
    parts = [element.text or ""]
    for child in element:
        tag = child.tag
        if tag == T + "line-break" or tag == T + "tab":
            parts.append("\n")
        elif tag in (T + "page-number", T + "date", T + "time", T + "page-count"):
            pass  # fields: the converter shows the slide's number and the day of the run
        elif tag == T + "s":
            parts.append(" " * int(child.get(T + "c", "1")))
        else:
            parts.append(flatten(child))
        parts.append(child.tail or "")
    return "".join(parts)


def lines_of(element, skip_placeholders=False):
    found = []
    def walk(node, in_placeholder):
        if node.tag in ("{%s}annotation" % NS["office"],
                        "{http://openoffice.org/2009/office}annotation"):
            # A comment, as the converter writes it: "Author: text".
            creator = node.find("{http://purl.org/dc/elements/1.1/}creator")
            texts = [line for child in node for line in lines_of(child)]
            if texts and creator is not None and creator.text:
                texts[0] = creator.text + ": " + texts[0]
            found.extend(texts)
            return
        cls = node.get("{%s}class" % NS["presentation"])
        if skip_placeholders and cls:
            in_placeholder = True
        if node.tag in (T + "p", T + "h"):
            if not in_placeholder:
                for piece in re.split(r"[\n\t\x0b]", flatten(node)):
                    piece = " ".join(piece.split())
                    if piece:
                        found.append(piece)
            return
        for child in node:
            walk(child, in_placeholder)
    walk(element, False)
    return found


def main():
    os.makedirs(out, exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        decks = sorted(glob.glob(os.path.join(corpus, "*")))
        copies = []
        for deck in decks:
            # Decks that differ only in extension get documents of their own.
            copy = os.path.join(work, os.path.basename(deck) + ".pptx")
            shutil.copyfile(deck, copy)
            copies.append(copy)
        subprocess.run(["soffice", "-env:UserInstallation=file://" + os.path.join(work, "profile"),
                        "--headless", "--convert-to", "odp", "--outdir", os.path.join(work, "odp")]
                       + copies, capture_output=True)
        for deck in decks:
            name = os.path.basename(deck)
            odp = os.path.join(work, "odp", name + ".odp")
            text = []
            if not os.path.exists(odp):
                text = ["# refused"]
            else:
                with zipfile.ZipFile(odp) as z:
                    content = ET.fromstring(z.read("content.xml"))
                    styles = ET.fromstring(z.read("styles.xml"))
                text.append("# slides")
                for page in content.iter("{%s}page" % NS["draw"]):
                    text += lines_of(page)
                # The footers and dates the slides show, which LibreOffice keeps apart.
                text.append("# footers")
                for tag in ("footer-decl", "date-time-decl", "header-decl"):
                    for decl in content.iter("{%s}%s" % (NS["presentation"], tag)):
                        line = " ".join((decl.text or "").split())
                        if line:
                            text.append(line)
                text.append("# masters")
                for master in styles.iter("{%s}master-page" % NS["style"]):
                    for child in master:
                        if child.tag == "{%s}notes" % NS["presentation"]:
                            continue
                        text += lines_of(child, skip_placeholders=True)
            with open(os.path.join(out, name + ".txt"), "w", encoding="utf-8") as f:
                f.write("\n".join(text) + "\n")


main()
