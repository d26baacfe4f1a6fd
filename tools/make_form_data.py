#!/usr/bin/python3
"""Fills the picture data blocks of the demonstration's stored form from app/pictures/.

Each binary property listed in PICTURES below is rewritten from its picture file, with the
prefix the class library reads for it; every other byte of the form stays as it is.

  make_form_data.py                  rewrite the blocks that are out of date
  make_form_data.py --check          change nothing; exit 1 naming every block out of date
  make_form_data.py --extract PATH OUT
                                     write the bytes stored in block PATH to the file OUT
Options: --form FILE (default app/Unit1.dfm), --pictures DIR (default: FILE's folder/pictures).
Exit status: 0 done / up to date, 1 out of date (--check), 2 the form or a picture is unusable.
"""

import argparse
import os
import re
import struct
import sys

# Binary property (objects below the form, collection items by index) -> picture file and the
# graphic class a TPicture names before the data; None is a bare TBitmap property (no name).
PICTURES = {
    "ZestListBox1.ItemBitmap.Data": ("skin.bmp", None),
    "ZestListBox1.ZestItems[0].Picture.Data": ("computer64.ico", "TIcon"),
    "ZestListBox1.ZestItems[1].Picture.Data": ("documents32.ico", "TIcon"),
    "ZestListBox1.ZestItems[2].Picture.Data": ("blocks16.ico", "TIcon"),
    "ZestListBox1.ZestItems[2].ExPicture.Data": ("blocks48.ico", "TIcon"),
    "ZestListBox1.ZestItems[3].Picture.Data": ("window46x36.bmp", "TBitmap"),
    "ZestListBox1.ZestItems[4].Picture.Data": ("people52.jpg", "TJPEGImage"),
}

BYTES_PER_LINE = 32


class FormError(Exception):
    pass


def stored_bytes(graphic_class, data):
    """The Data property's bytes: icons store the file as it is, bitmaps and JPEG images a
    32-bit little-endian length first; a picture adds its graphic's class name before that."""
    body = data if graphic_class == "TIcon" else struct.pack("<I", len(data)) + data
    if graphic_class is None:
        return body
    name = graphic_class.encode("ascii")
    return bytes([len(name)]) + name + body


OBJECT_RE = re.compile(r"^\s*(?:object|inherited|inline)\s+(?:(\w+)\s*:\s*)?\w+")
COLLECTION_RE = re.compile(r"^\s*([\w.]+)\s*=\s*<\s*$")
BINARY_RE = re.compile(r"^(\s*)([\w.]+)\s*=\s*\{")


class Block:
    """One `Name = { hex }` property: its lines [first, last] and its path."""

    def __init__(self, path, indent, prop, first, last, hex_text):
        self.path, self.indent, self.prop = path, indent, prop
        self.first, self.last = first, last
        self.hex_text = hex_text

    def data(self):
        digits = "".join(self.hex_text.split())
        try:
            return bytes.fromhex(digits)
        except ValueError:
            return None


def find_blocks(lines):
    """Every binary block of the form by path; the root object's name is left out."""
    frames = []  # ("object", name) / ("collection", property, index) / ("item",)
    blocks = {}
    i = 0
    while i < len(lines):
        text = lines[i].rstrip("\r\n")
        stripped = text.strip()
        binary = BINARY_RE.match(text)
        if binary:
            first = i
            content = text[binary.end():]
            while "}" not in content:
                i += 1
                if i >= len(lines):
                    raise FormError(f"line {first + 1}: '}}' expected but end of text found")
                content += lines[i].rstrip("\r\n")
            hex_text = content[:content.index("}")]
            path = ".".join(frame_names(frames) + [binary.group(2)])
            blocks[path] = Block(path, binary.group(1), binary.group(2), first, i, hex_text)
        elif OBJECT_RE.match(text):
            frames.append(("object", OBJECT_RE.match(text).group(1) or ""))
        elif COLLECTION_RE.match(text):
            frames.append(("collection", COLLECTION_RE.match(text).group(1), -1))
        elif stripped == "item":
            if not frames or frames[-1][0] != "collection":
                raise FormError(f"line {i + 1}: 'item' outside a collection")
            kind, prop, index = frames.pop()
            frames += [(kind, prop, index + 1), ("item",)]
        elif stripped in ("end", "end>"):
            closes = ("item",) if stripped == "end>" else ("item", "object")
            if not frames or frames[-1][0] not in closes:
                raise FormError(f"line {i + 1}: unexpected '{stripped}'")
            frames.pop()
            if stripped == "end>":
                frames.pop()
        i += 1
    if frames:
        raise FormError("'end' expected but end of text found")
    return blocks


def frame_names(frames):
    names = []
    objects = 0
    for frame in frames:
        if frame[0] == "object":
            objects += 1
            if objects > 1:
                names.append(frame[1])
        elif frame[0] == "collection":
            names.append(f"{frame[1]}[{frame[2]}]")
    return names


def block_lines(block, data, newline):
    """The block as the form writer lays it out: 32 bytes per line, two spaces deeper."""
    hex_lines = [data[k:k + BYTES_PER_LINE].hex().upper()
                 for k in range(0, len(data), BYTES_PER_LINE)] or [""]
    inner = block.indent + "  "
    out = [f"{block.indent}{block.prop} = {{{newline}"]
    out += [inner + h + newline for h in hex_lines[:-1]]
    out.append(inner + hex_lines[-1] + "}" + newline)
    return out


def read_picture(pictures_dir, name):
    path = os.path.join(pictures_dir, name)
    try:
        with open(path, "rb") as f:
            return f.read()
    except OSError as e:
        raise FormError(f"cannot read picture {path}: {e.strerror}") from e


def update(form_path, pictures_dir, check):
    with open(form_path, "r", encoding="latin-1", newline="") as f:
        lines = f.readlines()
    newline = "\r\n" if lines and lines[0].endswith("\r\n") else "\n"
    blocks = find_blocks(lines)
    missing = [path for path in PICTURES if path not in blocks]
    if missing:
        raise FormError("no such binary property in the form: " + ", ".join(missing))

    stale = []
    # From the bottom up, so that earlier blocks keep their line numbers.
    for path in sorted(PICTURES, key=lambda p: blocks[p].first, reverse=True):
        file_name, graphic_class = PICTURES[path]
        block = blocks[path]
        data = stored_bytes(graphic_class, read_picture(pictures_dir, file_name))
        wanted = block_lines(block, data, newline)
        if lines[block.first:block.last + 1] == wanted:
            continue
        reason = "data differs from" if block.data() != data else "is not laid out as written from"
        stale.append(f"{path} {reason} {file_name}")
        lines[block.first:block.last + 1] = wanted

    if check:
        for message in reversed(stale):
            print(f"{form_path}: {message}", file=sys.stderr)
        if stale:
            print("run tools/make_form_data.py to bring the form up to date", file=sys.stderr)
        return 1 if stale else 0
    if stale:
        with open(form_path, "w", encoding="latin-1", newline="") as f:
            f.writelines(lines)
        for message in reversed(stale):
            print(f"updated {message.split()[0]}")
    return 0


def extract(form_path, block_path, out_path):
    with open(form_path, "r", encoding="latin-1", newline="") as f:
        blocks = find_blocks(f.readlines())
    if block_path not in blocks:
        raise FormError(f"no binary property {block_path} in the form")
    data = blocks[block_path].data()
    if data is None:
        raise FormError(f"{block_path}: invalid hexadecimal data")
    with open(out_path, "wb") as f:
        f.write(data)
    return 0


def main(argv):
    repo = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--form", default=os.path.join(repo, "app", "Unit1.dfm"))
    parser.add_argument("--pictures", help="folder of the picture files")
    mode = parser.add_mutually_exclusive_group()
    mode.add_argument("--check", action="store_true", help="report out-of-date blocks only")
    mode.add_argument("--extract", nargs=2, metavar=("PATH", "OUT"),
                      help="write the bytes of block PATH to OUT")
    args = parser.parse_args(argv[1:])
    pictures_dir = args.pictures or os.path.join(os.path.dirname(os.path.abspath(args.form)),
                                                 "pictures")
    try:
        if args.extract:
            return extract(args.form, *args.extract)
        return update(args.form, pictures_dir, args.check)
    except (FormError, OSError) as e:
        print(f"{args.form}: {e}", file=sys.stderr)
        return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
