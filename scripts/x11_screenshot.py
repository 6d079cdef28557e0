#!/usr/bin/env python3
"""Saves a rectangle of the X display as a PNG, with nothing but the X library and the
standard library: the screenshots of the Windows program under Wine are taken from outside.

    x11_screenshot.py OUT.png [X Y WIDTH HEIGHT]
"""
import ctypes
import ctypes.util
import struct
import sys
import zlib


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int), ("red_mask", ctypes.c_ulong),
                ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong)]


def grab(x, y, width, height):
    xlib = ctypes.CDLL(ctypes.util.find_library("X11"))
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XDefaultRootWindow.restype = ctypes.c_ulong
    xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    xlib.XGetImage.restype = ctypes.POINTER(XImage)
    xlib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                               ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    xlib.XDisplayWidth.argtypes = xlib.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
    display = xlib.XOpenDisplay(None)
    if not display:
        sys.exit("no X display")
    if width <= 0 or height <= 0:
        width, height = xlib.XDisplayWidth(display, 0), xlib.XDisplayHeight(display, 0)
    image = xlib.XGetImage(display, xlib.XDefaultRootWindow(display), x, y, width, height,
                           0xFFFFFFFF, 2).contents  # ZPixmap
    if image.bits_per_pixel != 32:
        sys.exit("only 24-bit displays with 32-bit pixels are read")
    stride = image.bytes_per_line
    raw = ctypes.string_at(image.data, stride * height)
    rows = bytearray()
    for row in range(height):
        rows.append(0)
        line = raw[row * stride: row * stride + width * 4]
        for px in range(width):
            b, g, r = line[4 * px], line[4 * px + 1], line[4 * px + 2]
            rows += bytes((r, g, b))
    return width, height, bytes(rows)


def png(width, height, rows):
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def main():
    out = sys.argv[1]
    x, y, width, height = (int(v) for v in (sys.argv[2:6] if len(sys.argv) >= 6 else (0, 0, 0, 0)))
    x, y = max(x, 0), max(y, 0)
    with open(out, "wb") as f:
        f.write(png(*grab(x, y, width, height)))


if __name__ == "__main__":
    main()
