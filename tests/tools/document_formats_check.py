#!/usr/bin/python3
"""The converter's documents in every format, read back by readers nobody here wrote, against
the Word 97-2003 document of the same deck.

    document_formats_check.py CONVERTER CORPUS_FOLDER
    document_formats_check.py read READER FILE

The second form prints what one reader reads in one file, in lines the writers' own tests
compare: READER is a pandoc reader (html, gfm, markdown, docx), python-docx or libreoffice.

For every deck of the corpus that converts: the .docx (python-docx, pandoc, LibreOffice), the
.odt (LibreOffice), the .html and .md (pandoc) and the .txt must hold the same paragraphs,
words and table grids (cells, merges, column widths) as the .doc, as LibreOffice and catdoc
read that. Exit status 77 (skipped) when a reader is missing, unless CI=true.
"""
import concurrent.futures
import json
import os
import shutil
import subprocess
import sys
import tempfile
import zipfile

FORMATS = ["doc", "docx", "txt", "html", "odt", "md"]
W = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"
failures = []


def fail(deck, what):
    failures.append(f"{deck}: {what}")


def missing(what):
    if os.environ.get("CI") == "true":
        print(f"FAIL: {what} (required under CI)")
        sys.exit(1)
    print(f"SKIP: {what}")
    sys.exit(77)


def run(args, **kw):
    return subprocess.run(args, capture_output=True, timeout=900, **kw)


def soffice(files, target, out):
    """One LibreOffice run converting many files, with a profile of its own."""
    profile = tempfile.mkdtemp(prefix="plexidune-lo-")
    try:
        for start in range(0, len(files), 200):
            run(["soffice", f"-env:UserInstallation=file://{profile}", "--headless",
                 "--norestore", "--convert-to", target, "--outdir", out] + files[start:start + 200])
    finally:
        shutil.rmtree(profile, ignore_errors=True)


def first_difference(ours, theirs):
    at = next((i for i, (a, b) in enumerate(zip(ours, theirs)) if a != b),
              min(len(ours), len(theirs)))
    return f"at word {at}: ours {ours[max(0, at - 3):at + 4]}, the .doc's {theirs[max(0, at - 3):at + 4]}"


def tokens(text):
    """The words of a text, whatever separates them (tabs, lines, the form of a table)."""
    return [t for t in text.replace("\u00a0", " ").split()]


# --- pandoc's reading: the words and the tables' shapes ---------------------------------

def pandoc_json(path, reader):
    r = run(["pandoc", "-f", reader, "-t", "json", path])
    if r.returncode != 0:
        raise RuntimeError(f"pandoc -f {reader} failed: {r.stderr.decode(errors='replace')}")
    return json.loads(r.stdout)


def inline_text(inlines):
    out = []
    for i in inlines:
        t = i.get("t")
        if t == "Str":
            out.append(i["c"])
        elif t in ("Space", "SoftBreak", "LineBreak"):
            out.append(" ")
        elif t in ("Emph", "Strong", "Strikeout", "Superscript", "Subscript", "SmallCaps",
                   "Underline"):
            out.append(inline_text(i["c"]))
        elif t == "Span":
            out.append(inline_text(i["c"][1]))
        elif t == "Link":
            out.append(inline_text(i["c"][1]))
        elif t == "Quoted":  # pandoc's smart quotes, as the text had them
            double = i["c"][0]["t"] == "DoubleQuote"
            out.append(("\u201c" if double else "\u2018") + inline_text(i["c"][1]) +
                       ("\u201d" if double else "\u2019"))
        elif t == "Code":
            out.append(i["c"][1])
        elif t == "RawInline":
            out.append(i["c"][1])
    return "".join(out)


class PandocReading:
    def __init__(self):
        self.words = []
        self.tables = []  # each a list of rows, each a list of (rowspan, colspan, words)

    def blocks(self, blocks):
        for b in blocks:
            t = b.get("t")
            if t in ("Para", "Plain"):
                self.words += tokens(inline_text(b["c"]))
            elif t == "LineBlock":
                for line in b["c"]:
                    self.words += tokens(inline_text(line))
            elif t == "Header":
                self.words += tokens(inline_text(b["c"][2]))
            elif t in ("BlockQuote",):
                self.blocks(b["c"])
            elif t in ("BulletList", "OrderedList"):
                items = b["c"] if t == "BulletList" else b["c"][1]
                for item in items:
                    self.blocks(item)
            elif t == "Div":
                self.blocks(b["c"][1])
            elif t == "CodeBlock":
                self.words += tokens(b["c"][1])
            elif t == "RawBlock" and b["c"][0] == "html":
                # Markdown keeps an HTML table as it is: pandoc reads it as HTML.
                inner = PandocReading()
                with tempfile.NamedTemporaryFile("w", suffix=".html", delete=False) as f:
                    f.write(b["c"][1])
                try:
                    inner.blocks(pandoc_json(f.name, "html")["blocks"])
                finally:
                    os.unlink(f.name)
                self.words += inner.words
                self.tables += inner.tables
            elif t == "Table":
                self.table(b["c"])

    def table(self, c):
        head, bodies, foot = c[3], c[4], c[5]
        rows = list(head[1])
        for body in bodies:
            rows += body[2] + body[3]
        rows += foot[1]
        shape = []
        for row in rows:
            cells = []
            for cell in row[1]:
                inner = PandocReading()
                inner.blocks(cell[4])
                self.words += inner.words
                self.tables += inner.tables
                cells.append((cell[2], cell[3], " ".join(inner.words)))
            shape.append(cells)
        self.tables.append(shape)


def pandoc_reading(path, reader):
    reading = PandocReading()
    reading.blocks(pandoc_json(path, reader)["blocks"])
    return reading


# --- a .docx's body as python-docx and its XML show it --------------------------------

def docx_body(path):
    """Paragraphs (text) and tables (grid widths, each row's cells as (text, colspan,
    vmerge), in order."""
    import docx  # python3-docx
    import docx.table
    import docx.text.paragraph
    document = docx.Document(path)
    body = []
    for element in document.element.body.iterchildren():
        if element.tag == W + "p":
            body.append(("p", docx.text.paragraph.Paragraph(element, document).text))
        elif element.tag == W + "tbl":
            table = docx.table.Table(element, document)
            widths = [int(g.get(W + "w")) for g in element.iter(W + "gridCol")]
            rows = []
            for tr in element.iterchildren(W + "tr"):
                cells = []
                for tc in tr.iterchildren(W + "tc"):
                    span = tc.find(f"{W}tcPr/{W}gridSpan")
                    vmerge = tc.find(f"{W}tcPr/{W}vMerge")
                    merge = None if vmerge is None else (vmerge.get(W + "val") or "continue")
                    text = "\n".join(docx.text.paragraph.Paragraph(p, document).text
                                     for p in tc.iterchildren(W + "p"))
                    cells.append((text, int(span.get(W + "val")) if span is not None else 1, merge))
                rows.append(cells)
            # python-docx's own view of the grid: one cell a grid position.
            grid = [[cell.text for cell in row.cells] for row in table.rows]
            body.append(("t", widths, rows, grid))
    return body


def merged_shape(rows):
    """The (rowspan, colspan, words) of each cell that starts in a row, from gridSpan and
    vMerge."""
    starts = []  # per row, the grid column each cell starts at
    for cells in rows:
        column, row = 0, []
        for text, span, merge in cells:
            row.append((column, span, merge, " ".join(tokens(text))))
            column += span
        starts.append(row)
    shape = []
    for r, row in enumerate(starts):
        cells = []
        for column, span, merge, words in row:
            if merge == "continue":
                continue
            rowspan = 1
            if merge == "restart":
                for below in starts[r + 1:]:
                    if any(c == column and m == "continue" for c, _, m, _ in below):
                        rowspan += 1
                    else:
                        break
            cells.append((rowspan, span, words))
        shape.append(cells)
    return shape


def paragraphs_of(body):
    return [item[1] for item in body if item[0] == "p"]


def compare_docx(deck, ours, reference, shapes):
    """Our .docx against LibreOffice's .docx of the .doc (paragraphs, grid widths) and the
    tables as LibreOffice reads them from the .doc (merges and words)."""
    if paragraphs_of(ours) != paragraphs_of(reference):
        fail(deck, f"docx paragraphs differ from the .doc's:\n  ours {paragraphs_of(ours)!r}\n"
                   f"  .doc {paragraphs_of(reference)!r}")
    our_tables = [i for i in ours if i[0] == "t"]
    reference_tables = [i for i in reference if i[0] == "t"]
    if len(our_tables) != len(reference_tables) or len(our_tables) != len(shapes):
        fail(deck, f"{len(our_tables)} docx tables, the .doc has {len(reference_tables)}")
        return
    for n, (a, b) in enumerate(zip(our_tables, reference_tables)):
        if len(a[1]) != len(b[1]) or any(abs(x - y) > 2 for x, y in zip(a[1], b[1])):
            fail(deck, f"table {n}: grid columns {a[1]} against the .doc's {b[1]}")
        if merged_shape(a[2]) != shapes[n]:
            fail(deck, f"table {n}: cells {merged_shape(a[2])} against the .doc's {shapes[n]}")
        # python-docx's own view: one cell for each position of every row.
        if any(len(row) != len(a[1]) for row in a[3]):
            fail(deck, f"table {n}: python-docx finds rows of other lengths than the grid")


def read(reader, path):
    """One reader's reading of one file, as lines of text."""
    out = []
    if reader == "python-docx":
        for item in docx_body(path):
            if item[0] == "p":
                out.append("paragraph " + json.dumps(item[1], ensure_ascii=False))
            else:
                out.append("table widths " + " ".join(map(str, item[1])))
                for row in merged_shape(item[2]):
                    out.append("row " + " | ".join(f"{r}x{c} {w}" for r, c, w in row))
                out.append("grid " + " ".join(str(len(row)) for row in item[3]))
    elif reader == "libreoffice":
        work = tempfile.mkdtemp(prefix="plexidune-lo-read-")
        try:
            soffice([path], "txt:Text (encoded):UTF8", work)
            name = os.path.splitext(os.path.basename(path))[0] + ".txt"
            with open(os.path.join(work, name), encoding="utf-8-sig") as f:
                out += ["line " + json.dumps(line, ensure_ascii=False) for line in f.read().splitlines()]
        finally:
            shutil.rmtree(work, ignore_errors=True)
    else:
        reading = pandoc_reading(path, reader)
        out.append("words " + " ".join(reading.words))
        for table in reading.tables:
            out.append("table")
            for row in table:
                out.append("row " + " | ".join(f"{r}x{c} {w}" for r, c, w in row))
    print("\n".join(out))


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "read":
        read(sys.argv[2], sys.argv[3])
        return
    converter, corpus = sys.argv[1], sys.argv[2]
    if not os.path.isdir(corpus):
        missing(f"the corpus is not at {corpus}")
    for tool in ("soffice", "pandoc", "catdoc"):
        if not shutil.which(tool):
            missing(f"{tool} is not installed")
    try:
        import docx  # noqa: F401
    except ImportError:
        missing("python3-docx is not installed")

    work = tempfile.mkdtemp(prefix="plexidune-formats-")
    try:
        decks = sorted(os.path.join(corpus, n) for n in os.listdir(corpus)
                       if n.lower().endswith(".ppt"))
        for f in FORMATS:
            run([converter, "-q", "-j", "4", "--to", f, "-o", os.path.join(work, f)] + decks)
        names = [os.path.basename(d) for d in decks
                 if all(os.path.exists(os.path.join(work, f, os.path.basename(d) + ".Plexidune." + f))
                        for f in FORMATS)]
        if len(names) < 50:
            fail("corpus", f"only {len(names)} decks converted to every format")
        doc = lambda n, f="doc": os.path.join(work, f, n + ".Plexidune." + f)
        # LibreOffice's reading of the .doc, as a .docx and as text, and of ours.
        filters = {"txt": "txt:Text (encoded):UTF8", "docx": "docx:MS Word 2007 XML",
                   "html": "html"}
        for source, target in (("doc", "docx"), ("doc", "txt"), ("doc", "html"), ("docx", "txt"),
                               ("odt", "txt")):
            soffice([doc(n, source) for n in names], filters[target],
                    os.path.join(work, f"lo-{source}-{target}"))
        lo = lambda n, source, target: os.path.join(work, f"lo-{source}-{target}",
                                                    n + ".Plexidune." + target)

        def check(n):
            deck = n
            # catdoc writes a character beyond the BMP as its two surrogates, each encoded.
            catdoc = run(["catdoc", "-w", "-d", "utf-8", doc(n)]).stdout.decode(
                "utf-8", "surrogatepass").encode("utf-16-le", "surrogatepass").decode(
                "utf-16-le", "replace")
            words = tokens(catdoc)
            # Text: the words of the .doc, each paragraph and row a line.
            with open(doc(n, "txt"), "rb") as f:
                text = f.read()
            if not text.startswith(b"\xef\xbb\xbf"):
                fail(deck, "the text does not start with UTF-8's byte-order mark")
            if tokens(text[3:].decode("utf-8")) != words:
                fail(deck, "the text's words differ from catdoc's reading of the .doc " +
                     first_difference(tokens(text[3:].decode("utf-8")), words))
            # LibreOffice reads the .docx and the .odt as it reads the .doc (but for the empty
            # cell a merge across columns leaves in the .doc, where Word 97 keeps merged cells).
            lines = lambda text: [line for line in text.splitlines() if line.strip()]
            try:
                with open(lo(n, "doc", "txt"), encoding="utf-8-sig") as f:
                    reference_text = lines(f.read())
            except FileNotFoundError:
                fail(deck, "LibreOffice could not read the .doc")
                return
            for source in ("docx", "odt"):
                try:
                    with open(lo(n, source, "txt"), encoding="utf-8-sig") as f:
                        text_lines = lines(f.read())
                    if text_lines != reference_text:
                        fail(deck, f"LibreOffice reads the .{source} otherwise than the .doc " +
                             first_difference(text_lines, reference_text))
                except FileNotFoundError:
                    fail(deck, f"LibreOffice could not read the .{source}")
            # The tables as LibreOffice reads them from the .doc, merges and words.
            shapes = pandoc_reading(lo(n, "doc", "html"), "html").tables
            # python-docx: the .docx against LibreOffice's .docx of the .doc.
            compare_docx(deck, docx_body(doc(n, "docx")), docx_body(lo(n, "doc", "docx")), shapes)
            # pandoc: the words, and the tables with their merges. pandoc's own Markdown is
            # read without its typographic quotes and dashes (smart), and with HTML blocks
            # read as HTML, as CommonMark reads them.
            for source, reader in (("docx", "docx"), ("html", "html"), ("md", "gfm"),
                                   ("md", "markdown-smart-markdown_in_html_blocks")):
                reading = pandoc_reading(doc(n, source), reader)
                if reading.words != words:
                    fail(deck, f"pandoc -f {reader} reads other words in the .{source} "
                               + first_difference(reading.words, words))
                if reading.tables != shapes:
                    fail(deck, f"pandoc -f {reader} reads the tables {reading.tables}, the .doc "
                               f"has {shapes}")
            # The package formats are packages: the .odt's media type first, stored.
            with zipfile.ZipFile(doc(n, "odt")) as z:
                first = z.infolist()[0]
                if first.filename != "mimetype" or first.compress_type != zipfile.ZIP_STORED or \
                        first.extra:
                    fail(deck, "the .odt does not start with its media type, stored")

        with concurrent.futures.ThreadPoolExecutor(4) as pool:
            for future in [pool.submit(check, n) for n in names]:
                try:
                    future.result()
                except Exception as e:  # a reader that fails is a failure of the deck
                    failures.append(f"{e!r}")
        print(f"{len(names)} decks checked in {len(FORMATS)} formats")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for f in failures:
        print("FAIL:", f)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
