#!/usr/bin/env python3
"""Builds a corpus of Japanese HTML in four encodings for scoring detection.

    scripts/encoding_corpus.py OUT_DIR PAGE.html...

The pages are UTF-8. From each it cuts samples (the whole page with and
without its charset declaration, undeclared fragments of 20, 60 and 200
characters, a slice with its katakana made half-width, an ASCII-heavy slice
with little Japanese), and iconv writes each sample in Shift_JIS, EUC-JP,
ISO-2022-JP and UTF-8. OUT_DIR/corpus.tsv lists file, encoding and kind.
The cuts are seeded, so the same pages give the same corpus.
"""
import os
import random
import re
import subprocess
import sys

ENCODINGS = [  # (name in corpus.tsv and declarations, iconv's name)
    ("Shift_JIS", "CP932"),
    ("EUC-JP", "EUC-JP"),
    ("ISO-2022-JP", "ISO-2022-JP"),
    ("UTF-8", "UTF-8"),
]
FRAGMENTS = {20: 3, 60: 4, 200: 3}  # length: fragments per page
HALF_WIDTH_SLICES = {20: 1, 60: 1, 120: 1}  # length: slices per page
ASCII_HEAVY_SLICES = 2

META = re.compile(r'<meta http-equiv="Content-Type" content="text/html; charset=UTF-8"\s*/?>', re.I)
XML_ENCODING = re.compile(r'(<\?xml[^>]*?) encoding="UTF-8"')


def is_japanese(c):
    o = ord(c)
    return 0x3000 <= o <= 0x30FF or 0x4E00 <= o <= 0x9FFF or 0xFF01 <= o <= 0xFF9F


def is_katakana(c):
    return 0x30A1 <= ord(c) <= 0x30FA or c in "ー・"


def iconv(text, target):
    done = subprocess.run(["iconv", "-f", "UTF-8", "-t", target], input=text.encode("utf-8"), capture_output=True)
    return done.stdout if done.returncode == 0 else None


def unencodable(characters):
    """The characters that iconv cannot write in one of the legacy encodings."""
    listed = "".join(c + "\n" for c in characters)
    missing = set()
    for _, target in ENCODINGS[:3]:
        # -c drops what it cannot write; those lines come out empty.
        out = subprocess.run(["iconv", "-c", "-f", "UTF-8", "-t", target], input=listed.encode("utf-8"),
                             capture_output=True).stdout
        back = subprocess.run(["iconv", "-f", target, "-t", "UTF-8"], input=out, capture_output=True).stdout
        lines = back.decode("utf-8").split("\n")
        missing |= {c for c, line in zip(characters, lines) if line == ""}
    return missing


# Half-width forms of the katakana: voiced ones become two characters.
HALF = dict(zip("・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン",
                "･ｦｧｨｩｪｫｬｭｮｯｰｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜﾝ"))
for voiced, plain in zip("ガギグゲゴザジズゼゾダヂヅデドバビブベボ", "カキクケコサシスセソタチツテトハヒフヘホ"):
    HALF[voiced] = HALF[plain] + "ﾞ"
for semi, plain in zip("パピプペポ", "ハヒフヘホ"):
    HALF[semi] = HALF[plain] + "ﾟ"
HALF["ヴ"] = "ｳﾞ"


def half_width(text):
    return "".join(HALF.get(c, c) if is_katakana(c) else c for c in text)


def slices(text, rng, length, count, fits, tries=4000):
    found = []
    for _ in range(tries):
        if len(found) == count:
            break
        start = rng.randrange(0, max(1, len(text) - length))
        piece = text[start:start + length]
        if fits(piece) and piece not in found:
            found.append(piece)
    return found


def samples(page, rng):
    yield "page-declared", page, page
    undeclared = XML_ENCODING.sub(r"\1", META.sub("", page))
    yield "page-undeclared", undeclared, undeclared
    for length, count in FRAGMENTS.items():
        for piece in slices(undeclared, rng, length, count, lambda p: any(is_japanese(c) for c in p)):
            yield "fragment-%d" % length, piece, piece
    for length, count in HALF_WIDTH_SLICES.items():
        # The shortest have katakana alone, as in a menu or a label.
        def fits(p, length=length):
            katakana = sum(is_katakana(c) for c in p)
            others = sum(ord(c) >= 0x80 for c in p) - katakana
            return katakana >= length // 15 + 1 and (length > 20 or others == 0)
        for piece in slices(undeclared, rng, length, count, fits):
            # ISO-2022-JP has no half-width katakana: it gets the slice as it was.
            yield "half-width", half_width(piece), piece
    # Markup and commands with a short Japanese word or a few signs in them.
    for piece in slices(undeclared, rng, 200, ASCII_HEAVY_SLICES,
                        lambda p: 1 <= sum(ord(c) >= 0x80 for c in p) <= 6 and any(is_japanese(c) for c in p)):
        yield "ascii-heavy", piece, piece


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    out = sys.argv[1]
    pages = sorted(sys.argv[2:])
    texts = {p: open(p, encoding="utf-8").read() for p in pages}
    missing = unencodable(sorted({c for t in texts.values() for c in t if ord(c) >= 0x80}))
    os.makedirs(out, exist_ok=True)
    rows = []
    rng = random.Random(29)
    for path in pages:
        # What no legacy encoding holds goes in as a character reference, as an author would write it.
        page = "".join("&#%d;" % ord(c) if c in missing else c for c in texts[path])
        stem = os.path.basename(path).replace(".ja.html", "")
        source = "faq" if "/FAQ/" in path else "ref"
        for number, (kind, text, seven_bit_text) in enumerate(samples(page, rng)):
            for name, target in ENCODINGS:
                body = seven_bit_text if name == "ISO-2022-JP" else text
                if kind == "page-declared":
                    body = body.replace("charset=UTF-8", "charset=" + name)
                data = iconv(body, target)
                if data is None:
                    continue
                file = "%s-%s-%02d-%s.%s.html" % (source, stem, number, kind, name)
                with open(os.path.join(out, file), "wb") as f:
                    f.write(data)
                rows.append("%s\t%s\t%s\n" % (file, name, kind))
    with open(os.path.join(out, "corpus.tsv"), "w") as f:
        f.writelines(rows)
    print("%d files in %s" % (len(rows), out))


if __name__ == "__main__":
    main()
