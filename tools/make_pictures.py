#!/usr/bin/python3
"""Draws the demonstration's pictures into app/pictures/.

Shapes are drawn at four times their size and scaled down, so edges come out antialiased.
Icons and bitmaps are written byte by byte (DIB icons with an AND mask, bottom-up 24-bit
bitmaps), because the class library reads exactly those layouts. The output is deterministic:
running the script again gives the same bytes.

Usage: make_pictures.py [OUTPUT_DIR]   (default: app/pictures next to this tools/ folder)
"""

import io
import math
import os
import struct
import sys

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageOps

SCALE = 4  # supersampling factor


def lerp(a, b, t):
    return a + (b - a) * t


def mix(c0, c1, t):
    """Colour between c0 and c1 (RGB or RGBA tuples)."""
    return tuple(round(lerp(x, y, t)) for x, y in zip(c0, c1))


def rgba(color):
    return color if len(color) == 4 else color + (255,)


def ramp(stops, t):
    """The colour at t in 0..1 of a gradient given as [(position, colour), ...]."""
    t = min(max(t, 0.0), 1.0)
    for (p0, c0), (p1, c1) in zip(stops, stops[1:]):
        if t <= p1:
            return mix(rgba(c0), rgba(c1), 0.0 if p1 == p0 else (t - p0) / (p1 - p0))
    return rgba(stops[-1][1])


class Sketch:
    """A transparent picture drawn in target pixel units and supersampled."""

    def __init__(self, width, height, background=(0, 0, 0, 0)):
        self.width, self.height = width, height
        self.size = (width * SCALE, height * SCALE)
        self.img = Image.new("RGBA", self.size, rgba(background))

    # Masks (L images at the supersampled size) -------------------------------------------

    def _scaled(self, values):
        return [v * SCALE for v in values]

    @staticmethod
    def _pixel_box(box):
        # PIL's boxes include their right and bottom edges; ours end before them.
        x0, y0, x1, y1 = (v * SCALE for v in box)
        return [x0, y0, x1 - 1, y1 - 1]

    def rect(self, box, radius=0.0):
        mask = Image.new("L", self.size, 0)
        ImageDraw.Draw(mask).rounded_rectangle(self._pixel_box(box), radius * SCALE, fill=255)
        return mask

    def ellipse(self, box):
        mask = Image.new("L", self.size, 0)
        ImageDraw.Draw(mask).ellipse(self._pixel_box(box), fill=255)
        return mask

    def polygon(self, points):
        mask = Image.new("L", self.size, 0)
        ImageDraw.Draw(mask).polygon([(x * SCALE, y * SCALE) for x, y in points], fill=255)
        return mask

    @staticmethod
    def intersect(a, b):
        return ImageChops.multiply(a, b)

    @staticmethod
    def subtract(a, b):
        return ImageChops.subtract(a, b)

    @staticmethod
    def union(a, b):
        return ImageChops.lighter(a, b)

    def grow(self, mask, amount):
        """The mask widened by `amount` target pixels (an outline's outer edge)."""
        return self._morph(mask, amount, ImageFilter.MaxFilter)

    def shrink(self, mask, amount):
        return self._morph(mask, amount, ImageFilter.MinFilter)

    @staticmethod
    def _morph(mask, amount, kind):
        # The filters repeat the border pixels; a transparent margin lets shapes touching the
        # picture's edge shrink from it too.
        k = round(amount * SCALE)
        padded = ImageOps.expand(mask, border=k, fill=0)
        return padded.filter(kind(2 * k + 1)).crop((k, k, k + mask.width, k + mask.height))

    # Paints (RGBA images at the supersampled size) ---------------------------------------

    def linear(self, p0, p1, stops):
        """A gradient along the vector p0 -> p1 (target units), flat beyond its ends."""
        (x0, y0), (x1, y1) = self._scaled(p0), self._scaled(p1)
        dx, dy = x1 - x0, y1 - y0
        length2 = dx * dx + dy * dy or 1.0
        w, h = self.size
        t = Image.new("L", self.size)
        t.putdata([max(0, min(255, round(255 * (((x + 0.5 - x0) * dx + (y + 0.5 - y0) * dy)
                                                  / length2))))
                   for y in range(h) for x in range(w)])
        return self._colour_t(t, stops)

    def radial(self, centre, radius, stops):
        cx, cy = self._scaled(centre)
        r = radius * SCALE
        w, h = self.size
        t = Image.new("L", self.size)
        t.putdata([min(255, round(255 * math.hypot(x + 0.5 - cx, y + 0.5 - cy) / r))
                   for y in range(h) for x in range(w)])
        return self._colour_t(t, stops)

    @staticmethod
    def _colour_t(t, stops):
        table = [ramp(stops, i / 255) for i in range(256)]
        bands = [t.point([c[k] for c in table]) for k in range(4)]
        return Image.merge("RGBA", bands)

    # Drawing --------------------------------------------------------------------------------

    def fill(self, mask, paint, opacity=1.0):
        """Composites `paint` (a colour or an RGBA paint) through `mask`."""
        if isinstance(paint, tuple):
            paint = Image.new("RGBA", self.size, rgba(paint))
        alpha = ImageChops.multiply(paint.getchannel("A"), mask)
        if opacity < 1.0:
            alpha = alpha.point(lambda v: round(v * opacity))
        layer = paint.copy()
        layer.putalpha(alpha)
        self.img.alpha_composite(layer)

    def outlined(self, mask, paint, outline, width=0.75):
        """A shape with a darker rim just outside it, then its fill."""
        self.fill(self.grow(mask, width), outline)
        self.fill(mask, paint)

    def shadow(self, mask, offset=(0.0, 0.0), blur=1.0, opacity=0.35, color=(0, 0, 0)):
        moved = Image.new("L", self.size, 0)
        moved.paste(mask, (round(offset[0] * SCALE), round(offset[1] * SCALE)))
        soft = moved.filter(ImageFilter.GaussianBlur(blur * SCALE))
        self.fill(soft, color, opacity)

    def paste_layer(self, layer):
        self.img.alpha_composite(layer.img)

    def rotated(self, degrees, centre):
        """This sketch turned about a point (target units), as a new sketch."""
        out = Sketch(self.width, self.height)
        out.img = self.img.rotate(degrees, Image.BICUBIC, center=tuple(self._scaled(centre)))
        return out

    def sheared(self, amount, pivot_y):
        """Slanted to the right by `amount` pixels per pixel above pivot_y (motion)."""
        out = Sketch(self.width, self.height)
        data = (1, amount, -amount * pivot_y * SCALE, 0, 1, 0)
        out.img = self.img.transform(self.size, Image.AFFINE, data, Image.BICUBIC)
        return out

    def result(self):
        # Lanczos keeps larger pictures crisp; its ringing would smear the few pixels of a small
        # icon, which a plain average keeps clean.
        fine = min(self.width, self.height) >= 24
        small = self.img.resize((self.width, self.height), Image.LANCZOS if fine else Image.BOX)
        # Ringing also leaves a faint haze around shapes: keep clear pixels clear.
        small.putalpha(small.getchannel("A").point(lambda a: 0 if a < 8 else a))
        return small


# File writers --------------------------------------------------------------------------------


def bmp_info_header(width, height, bits, image_size, colours_used=0):
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, image_size, 0, 0,
                       colours_used, 0)


def and_mask_rows(width, height, transparent):
    """1-bit rows, bottom-up, padded to 32 bits; transparent(x, y) gives a set bit."""
    stride = (width + 31) // 32 * 4
    out = bytearray()
    for y in reversed(range(height)):
        row = bytearray(stride)
        for x in range(width):
            if transparent(x, y):
                row[x // 8] |= 0x80 >> (x % 8)
        out += row
    return bytes(out)


def ico_file(width, height, bits, colour_count, image):
    """An icon file of one DIB image."""
    header = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", width % 256, height % 256, colour_count, 0, 1, bits,
                        len(image), 6 + 16)
    return header + entry + image


def ico_32bit(picture):
    """A 32-bit BGRA icon with its AND mask (set where alpha is 0)."""
    width, height = picture.size
    px = picture.load()
    xor = bytearray()
    for y in reversed(range(height)):
        for x in range(width):
            r, g, b, a = px[x, y]
            xor += bytes((b, g, r, a)) if a else bytes(4)
    mask = and_mask_rows(width, height, lambda x, y: px[x, y][3] == 0)
    image = bmp_info_header(width, 2 * height, 32, len(xor) + len(mask)) + bytes(xor) + mask
    return ico_file(width, height, 32, 0, image)


def ico_4bit(indices, width, height, transparent_index, palette):
    """A 16-colour icon; pixels of transparent_index are masked and stored as colour 0."""
    table = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
    xor = bytearray()
    for y in reversed(range(height)):
        row = [0 if i == transparent_index else i for i in indices[y * width:(y + 1) * width]]
        packed = bytes((row[x] << 4) | row[x + 1] for x in range(0, width, 2))
        xor += packed + bytes((-len(packed)) % 4)
    mask = and_mask_rows(width, height,
                         lambda x, y: indices[y * width + x] == transparent_index)
    image = bmp_info_header(width, 2 * height, 4, len(xor) + len(mask)) + table + bytes(xor) + mask
    return ico_file(width, height, 4, 16, image)


def bmp_24bit(picture):
    """A bottom-up 24-bit BMP with the 54 bytes of headers."""
    picture = picture.convert("RGB")
    width, height = picture.size
    px = picture.load()
    stride = (width * 3 + 3) // 4 * 4
    pixels = bytearray()
    for y in reversed(range(height)):
        row = bytearray()
        for x in range(width):
            r, g, b = px[x, y]
            row += bytes((b, g, r))
        pixels += row + bytes(stride - len(row))
    file_header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    return file_header + bmp_info_header(width, height, 24, len(pixels)) + bytes(pixels)


def jpeg_file(picture):
    out = io.BytesIO()
    picture.convert("RGB").save(out, "JPEG", quality=92, subsampling=0, progressive=False,
                                optimize=False)
    return out.getvalue()


def on_background(picture, colour):
    base = Image.new("RGBA", picture.size, rgba(colour))
    base.alpha_composite(picture)
    return base.convert("RGB")


# The pictures --------------------------------------------------------------------------------

WHITE = (255, 255, 255)


def computer64():
    s = Sketch(64, 64)
    s.shadow(s.ellipse((6, 53, 62, 62)), blur=1.6, opacity=0.30)

    # Tower case, standing behind the monitor: front, top and side faces.
    front = s.rect((33, 6, 55, 55), 1.2)
    top = s.polygon([(33.5, 6.2), (38, 2.5), (60, 2.5), (55, 6.2)])
    side = s.polygon([(55, 6.2), (60, 2.5), (60, 51), (55, 55)])
    rim = (78, 84, 92)
    s.fill(s.grow(s.union(s.union(front, top), side), 0.75), rim)
    s.fill(top, s.linear((0, 2.5), (0, 6.2), [(0, (246, 247, 249)), (1, (214, 217, 222))]))
    s.fill(side, s.linear((55, 0), (60, 0), [(0, (150, 156, 165)), (1, (118, 124, 133))]))
    s.fill(front, s.linear((33, 0), (55, 0), [(0, (236, 238, 241)), (0.6, (214, 218, 223)),
                                              (1, (190, 195, 202))]))
    for y in (9.5, 13.5):  # drive bays above the monitor
        s.fill(s.rect((36, y, 52.5, y + 2.6), 0.6), (120, 127, 137))
        s.fill(s.rect((36.4, y + 0.4, 52.1, y + 1.6), 0.4), (160, 166, 175))
        s.fill(s.rect((48.5, y + 1.9, 51.5, y + 2.3)), (250, 250, 252))
    s.fill(s.ellipse((47.5, 46, 52.5, 51)), (110, 118, 128))
    s.fill(s.ellipse((48.1, 46.6, 51.9, 50.4)),
           s.radial((49.5, 48), 2.6, [(0, (170, 240, 255)), (1, (30, 140, 230))]))
    for y in (38, 40, 42):  # vent slots
        s.fill(s.rect((47, y, 53, y + 0.9), 0.4), (160, 166, 175))

    # Stand: a neck and a round foot.
    foot = s.ellipse((10, 48.5, 38, 57))
    s.shadow(foot, (0, 0.8), 0.8, 0.25)
    s.outlined(foot, s.linear((0, 48.5), (0, 57), [(0, (232, 235, 239)), (0.5, (196, 201, 208)),
                                                   (1, (150, 156, 164))]), rim, 0.6)
    s.fill(s.ellipse((15, 49.4, 33, 53.2)), (250, 251, 252), 0.55)
    neck = s.polygon([(20.5, 43), (27.5, 43), (29, 52), (19, 52)])
    s.outlined(neck, s.linear((19, 0), (29, 0), [(0, (120, 126, 135)), (0.35, (200, 205, 211)),
                                                 (1, (110, 116, 125))]), rim, 0.5)

    # Monitor: dark bezel, glossy blue screen.
    bezel = s.rect((1.5, 10.5, 46.5, 45), 3)
    s.shadow(bezel, (1.2, 1.2), 1.2, 0.35)
    s.fill(s.grow(bezel, 0.7), (30, 33, 38))
    s.fill(bezel, s.linear((0, 10.5), (0, 45), [(0, (104, 110, 120)), (0.5, (62, 67, 75)),
                                                (1, (38, 41, 47))]))
    s.fill(s.subtract(bezel, s.shrink(bezel, 0.6)),
           s.linear((0, 10.5), (0, 45), [(0, (190, 196, 205)), (1, (70, 75, 84))]), 0.8)
    s.fill(s.ellipse((22.5, 41.5, 25.5, 43.5)), (120, 230, 140))
    screen = s.rect((4.5, 13.5, 43.5, 39.5), 0.8)
    s.fill(screen, s.linear((0, 13.5), (0, 39.5), [(0, (120, 205, 255)), (0.45, (40, 130, 230)),
                                                   (1, (12, 52, 150))]))
    s.fill(screen, s.radial((24, 44), 22, [(0, (90, 220, 255)), (0.7, (40, 140, 240, 0)),
                                           (1, (0, 0, 0, 0))]), 0.6)
    gloss = s.intersect(screen, s.polygon([(4.5, 13.5), (43.5, 13.5), (43.5, 21), (4.5, 31)]))
    s.fill(gloss, s.linear((0, 13.5), (0, 31), [(0, (255, 255, 255, 200)),
                                                (1, (255, 255, 255, 40))]))
    s.fill(s.subtract(screen, s.shrink(screen, 0.5)), (8, 30, 80), 0.7)
    return s.result()


def page(s, box, thumb_colours):
    """One translucent sheet with a folded corner, a picture thumbnail and lines of text."""
    x0, y0, x1, y1 = box
    fold = 4.0
    sheet = s.polygon([(x0, y0), (x1 - fold, y0), (x1, y0 + fold), (x1, y1), (x0, y1)])
    s.fill(s.grow(sheet, 0.7), (70, 105, 150, 230))
    s.fill(sheet, s.linear((x0, y0), (x1, y1), [(0, (255, 255, 255, 215)),
                                                (1, (214, 228, 246, 165))]))
    s.fill(s.polygon([(x1 - fold, y0), (x1 - fold, y0 + fold), (x1, y0 + fold)]),
           (176, 198, 224))
    sky, ground = thumb_colours
    thumb = (x0 + 2.2, y0 + 3.2, x1 - 4.4, y0 + 10.8)
    frame = s.rect(thumb)
    s.fill(s.grow(frame, 0.5), (120, 140, 165))
    s.fill(frame, s.linear((0, thumb[1]), (0, thumb[3]), [(0, sky), (1, WHITE)]))
    hill = s.intersect(frame, s.ellipse((thumb[0] - 2, thumb[1] + 4.5, thumb[2] + 3,
                                         thumb[3] + 6)))
    s.fill(hill, s.linear((0, thumb[1] + 4.5), (0, thumb[3]), [(0, ground), (1, mix(ground,
                                                                                   (0, 0, 0),
                                                                                   0.35))]))
    s.fill(s.ellipse((thumb[2] - 3.2, thumb[1] + 1, thumb[2] - 1.2, thumb[1] + 3)),
           (255, 214, 60))
    for i, y in enumerate((y0 + 13, y0 + 15.5, y0 + 18)):
        if y + 1 < y1:
            s.fill(s.rect((x0 + 2.2, y, x1 - (2.2 if i < 2 else 6), y + 0.9)), (130, 150, 175))


def documents32():
    s = Sketch(32, 32)
    sheets = [((2.5, 3.5, 18.5, 25.5), 12, (150, 120, 220), (240, 140, 60)),
              ((7.5, 5.0, 23.5, 27.5), 3, (120, 200, 250), (90, 170, 70)),
              ((13.0, 7.5, 29.0, 30.0), -6, (100, 170, 250), (70, 180, 90))]
    for box, angle, sky, ground in sheets:
        layer = Sketch(32, 32)
        page(layer, box, (sky, ground))
        centre = ((box[0] + box[2]) / 2, (box[1] + box[3]) / 2)
        turned = layer.rotated(angle, centre)
        s.shadow(turned.img.getchannel("A"), (0.6, 0.8), 0.8, 0.25)
        s.paste_layer(turned)
    return s.result()


def block(s, shape, bounds, colour, rim_width):
    """A glossy coloured block of any outline: darker rim inside its edge, gradient face, a
    bright inner edge and a sheen over its upper part."""
    y0, y1 = bounds
    inner = s.shrink(shape, rim_width)
    s.fill(shape, mix(colour, (0, 0, 0), 0.5))
    s.fill(inner, s.linear((0, y0), (0, y1), [(0, mix(colour, WHITE, 0.45)), (0.5, colour),
                                              (1, mix(colour, (0, 0, 0), 0.25))]))
    s.fill(s.subtract(inner, s.shrink(inner, rim_width * 0.8)), WHITE, 0.3)
    s.fill(s.intersect(inner, s.rect((0, y0, s.width, lerp(y0, y1, 0.45)))), WHITE, 0.25)


RED, YELLOW, GREEN, BLUE, VIOLET = ((222, 48, 40), (250, 200, 30), (70, 180, 60), (40, 110, 220),
                                    (150, 80, 210))

# Boxes in pixels for each size: the L-shaped base (bottom bar, upright), the three bars it
# holds (bottom to top) and the lifted block. The small one keeps edges on whole pixels.
BLOCK_LAYOUTS = {
    48: {"base": ((3, 35, 45, 45), (3, 12, 14, 45)),
         "bars": ((14, 26, 41, 35), (14, 18, 34, 26), (14, 10, 27, 18)),
         "lifted": (31, 2, 44, 14), "rim": 1.0, "radius": 2.0},
    16: {"base": ((0, 12, 15, 15), (0, 3, 4, 15)),
         "bars": ((4, 9, 13, 12), (4, 6, 11, 9), (4, 3, 8, 6)),
         "lifted": (9.5, 0.5, 15, 5.5), "rim": 0.75, "radius": 0.8},
}


def blocks(size):
    layout = BLOCK_LAYOUTS[size]
    s = Sketch(size, size)
    rim, radius, u = layout["rim"], layout["radius"], size / 48
    bottom, upright = layout["base"]
    base = s.union(s.rect(bottom, radius), s.rect(upright, radius))
    if size >= 32:
        s.shadow(base, (0.8 * u, 1.2 * u), 1.2 * u, 0.3)
    block(s, base, (upright[1], bottom[3]), RED, rim)
    for box, colour in zip(layout["bars"], (YELLOW, GREEN, BLUE)):
        block(s, s.rect(box, radius), (box[1], box[3]), colour, rim)

    cube = layout["lifted"]
    lifted = Sketch(size, size)
    block(lifted, lifted.rect(cube, radius), (cube[1], cube[3]), VIOLET, rim)
    lifted = lifted.rotated(-14, ((cube[0] + cube[2]) / 2, (cube[1] + cube[3]) / 2))
    below = (cube[0] + 1 * u, cube[3] + 4 * u, cube[2] - 1 * u, cube[3] + 7 * u)
    s.shadow(s.ellipse(below), blur=1.3 * u, opacity=0.35)
    s.paste_layer(lifted)
    return s.result()


def window46x36():
    s = Sketch(46, 36, (246, 250, 254))
    s.fill(s.rect((0, 0, 46, 36)), s.linear((0, 0), (0, 36), [(0, (252, 254, 255)),
                                                              (1, (232, 241, 250))]))
    border = s.subtract(s.rect((0, 0, 46, 36)), s.rect((1, 1, 45, 35)))
    s.fill(border, (150, 195, 235))
    for y, x0, opacity in ((13, 6, 0.9), (18, 3, 1.0), (23, 7, 0.8)):
        s.fill(s.rect((x0, y, 15, y + 1.6), 0.8),
               s.linear((x0, 0), (15, 0), [(0, (40, 110, 220, 0)), (1, (40, 110, 220))]), opacity)

    w = Sketch(46, 36)
    win = s.rect((17, 7, 40, 29), 1.5)
    w.shadow(win, (0.8, 1.0), 0.8, 0.3)
    w.fill(w.grow(win, 0.7), (20, 60, 140))
    w.fill(win, s.linear((0, 7), (0, 29), [(0, (235, 244, 253)), (1, (196, 219, 244))]))
    title = w.intersect(win, w.rect((17, 7, 40, 12.5)))
    w.fill(title, w.linear((0, 7), (0, 12.5), [(0, (96, 160, 240)), (0.5, (40, 110, 220)),
                                               (1, (24, 80, 190))]))
    w.fill(w.rect((35.5, 8.6, 38.3, 11)), (255, 255, 255), 0.95)
    w.fill(w.rect((32, 8.6, 34.8, 11)), (255, 255, 255), 0.6)
    for y in (15.5, 19, 22.5):
        w.fill(w.rect((20, y, 37 if y < 22 else 31, y + 1.2), 0.5), (120, 160, 210))
    s.paste_layer(w.sheared(0.18, 29))
    return on_background(s.result(), (246, 250, 254))


def person(s, head, hair, body, shirt, long_hair):
    cx, cy, r = head
    x0, y0, x1, y1 = body
    skin = [(0, (250, 222, 196)), (1, (225, 170, 130))]
    if long_hair:  # falls behind the shoulders
        back = s.rect((cx - r * 1.15, cy - r * 0.6, cx + r * 1.15, cy + r * 1.9), r)
        s.fill(back, s.linear((0, cy - r), (0, cy + r * 2), [(0, hair[0]), (1, hair[1])]))
    torso = s.rect((x0, y0, x1, y1 + 6), (x1 - x0) * 0.42)
    s.outlined(torso, s.linear((x0, y0), (x1, y1), [(0, shirt[0]), (1, shirt[1])]),
               mix(shirt[1], (0, 0, 0), 0.3), 0.6)
    s.fill(s.intersect(torso, s.rect((x0, y0, x1, y0 + 3))), (255, 255, 255), 0.22)
    neck = s.rect((cx - r * 0.35, cy + r * 0.6, cx + r * 0.35, y0 + 1.5))
    s.fill(neck, mix(skin[1][1], (0, 0, 0), 0.08))
    face = s.ellipse((cx - r, cy - r * 1.1, cx + r, cy + r * 1.1))
    s.outlined(face, s.radial((cx - r * 0.35, cy - r * 0.3), r * 1.6, skin),
               (190, 140, 110), 0.5)
    cap = s.intersect(s.grow(face, 0.8), s.ellipse((cx - r * 1.5, cy - r * 2.4,
                                                    cx + r * 1.5, cy - r * 0.05)))
    s.fill(cap, s.linear((0, cy - r), (0, cy), [(0, hair[0]), (1, hair[1])]))
    s.fill(s.ellipse((cx - r * 0.6, cy - r * 1.0, cx + r * 0.1, cy - r * 0.55)),
           (255, 255, 255), 0.25)


def people52():
    back = (240, 246, 252)
    s = Sketch(52, 52, back)
    s.fill(s.rect((0, 0, 52, 52)), s.radial((26, 18), 40, [(0, (255, 255, 255)), (1, back)]))
    person(s, (32.5, 18, 7.6), ((70, 50, 40), (28, 20, 16)), (19, 29, 47, 50),
           ((90, 150, 235), (25, 70, 165)), long_hair=False)
    person(s, (19, 24, 7.0), ((252, 226, 140), (214, 166, 70)), (7, 35.5, 32, 52),
           ((120, 205, 100), (35, 130, 55)), long_hair=True)
    border = s.subtract(s.rect((0, 0, 52, 52)), s.rect((1.5, 1.5, 50.5, 50.5)))
    s.fill(border, (150, 195, 235))
    return on_background(s.result(), back)


def skin():
    """The selected row's background: 17 x 20, symmetric, stretched by a nine-slice."""
    width, height = 17, 20
    img = Image.new("RGB", (width, height))
    px = img.load()
    top, upper_side, lower_side = (182, 202, 213), (182, 202, 213), (117, 143, 155)
    bottom, corner = (155, 172, 182), (214, 229, 242)
    highlight, lower_highlight = (250, 252, 254), (236, 245, 252)
    split = 9  # first row of the clearer lower half
    for y in range(height):
        for x in range(width):
            edge_x = x in (0, width - 1)
            if edge_x and y in (0, height - 1):
                c = corner
            elif y == 0:
                c = top
            elif y == height - 1:
                c = bottom
            elif edge_x:
                c = upper_side if y < split else lower_side
            elif y == height - 2:
                c = (222, 236, 249)  # light band above the bottom outline
            elif y == 1:
                c = highlight
            elif x in (1, width - 2):
                c = highlight if y < split else lower_highlight
            elif y < split:
                c = mix((229, 236, 242), (189, 217, 237), (y - 2) / (split - 1 - 2))
            else:
                c = mix((133, 181, 228), (172, 216, 239), (y - split) / (height - 3 - split))
            px[x, y] = c
    return img


def main_icon():
    """Office towers in the 16 standard colours: returns colour indices, 32 x 32."""
    BLACK, OLIVE, NAVY, TEAL, SILVER, GREY, YELLOW_I, BLUE_I, AQUA = 0, 3, 4, 6, 7, 8, 11, 12, 14
    CLEAR = -1
    size = 32
    grid = [CLEAR] * (size * size)

    def put(x, y, c):
        if 0 <= x < size and 0 <= y < size:
            grid[y * size + x] = c

    def tower(x0, y0, x1, y1, lit):
        """A tower from (x0, y0) to (x1, y1) inclusive: outline, lit face, shaded side."""
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                outline = x in (x0, x1) or y in (y0, y1)
                shade = x >= x1 - 2
                put(x, y, BLACK if outline else NAVY if shade else BLUE_I)
        for x in range(x0 + 1, x1 - 2):
            put(x, y0 + 1, AQUA)  # roof light
        for y in range(y0 + 3, y1 - 1, 2):
            for x in range(x0 + 2, x1 - 2, 2):
                put(x, y, YELLOW_I if lit(x, y) else TEAL)
            put(x1 - 1, y, OLIVE if lit(x1, y) else NAVY)  # windows on the shaded side

    # Deterministic pattern of lit windows, mostly on.
    def lit(x, y):
        return (x * 7 + y * 3) % 5 != 0

    tower(1, 11, 11, 30, lit)
    tower(21, 15, 30, 30, lit)
    tower(9, 3, 22, 30, lit)
    for y in range(0, 3):
        put(15, y, SILVER if y else AQUA)  # antenna
    put(16, 2, GREY)
    for x in range(1, 31):
        if grid[30 * size + x] != CLEAR:
            put(x, 31, GREY)  # street line under the towers
    return grid, CLEAR


STANDARD_16 = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
               (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
               (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]


def all_pictures():
    """File name -> bytes, for every picture."""
    grid, clear = main_icon()
    return {
        "computer64.ico": ico_32bit(computer64()),
        "documents32.ico": ico_32bit(documents32()),
        "blocks16.ico": ico_32bit(blocks(16)),
        "blocks48.ico": ico_32bit(blocks(48)),
        "window46x36.bmp": bmp_24bit(window46x36()),
        "people52.jpg": jpeg_file(people52()),
        "skin.bmp": bmp_24bit(skin()),
        "mainicon.ico": ico_4bit(grid, 32, 32, clear, STANDARD_16),
    }


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = argv[1] if len(argv) > 1 else os.path.join(here, "..", "app", "pictures")
    os.makedirs(out_dir, exist_ok=True)
    for name, data in all_pictures().items():
        with open(os.path.join(out_dir, name), "wb") as f:
            f.write(data)
        print(f"{name}: {len(data)} bytes")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
