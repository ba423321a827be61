#!/usr/bin/env python3
"""Writes the fuzz targets' seed inputs into seeds/<target>/ (run by hand; the
files it wrote are kept in the repository). The game's own recordings and
pictures are added as further seeds at run time from the build's asset folder."""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def write(target, name, data):
    folder = os.path.join(HERE, "seeds", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


# ---- WAV: the canonical 44-byte header, and near misses -------------------------------
def wav(samples, rate=22050, channels=1, bits=16, data_length=None, trailer=b"\x00"):
    data = struct.pack("<%dh" % len(samples), *samples)
    length = len(data) if data_length is None else data_length
    header = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVEfmt " + struct.pack(
        "<IHHIIHH", 16, 1, channels, rate, rate * channels * bits // 8, channels * bits // 8, bits)
    return header + b"data" + struct.pack("<I", length) + data + trailer


write("wave", "canonical", wav([0, 1000, -1000, 32767, -32768, 5]))
write("wave", "canonical_loop", wav([100] * 64, trailer=b"\x01"))
write("wave", "stereo", wav([1, 2, 3, 4], channels=2))
write("wave", "rate_44100", wav([1, 2], rate=44100))
write("wave", "too_long", wav([1, 2], data_length=4000))
write("wave", "odd_length", wav([1, 2], data_length=3))


# ---- PNG: small images of every colour type, interlaced and not --------------------------
def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)


def png(width, height, colour_type, depth, rows, interlace=0, extra=b""):
    ihdr = struct.pack(">IIBBBBB", width, height, depth, colour_type, 0, 0, interlace)
    raw = b"".join(b"\x00" + r for r in rows)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + extra + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")


write("sprite_sheet", "rgba_2x2", png(2, 2, 6, 8, [b"\xff\x00\x00\x80\x00\xff\x00\xff"] * 2))
write("sprite_sheet", "rgb_3x1", png(3, 1, 2, 8, [b"\x10\x20\x30" * 3]))
write("sprite_sheet", "grey16_2x1", png(2, 1, 0, 16, [b"\x12\x34\xff\xff"]))
write("sprite_sheet", "palette_trns_4x1",
      png(4, 1, 3, 2, [b"\x1b"], extra=chunk(b"PLTE", b"\x00\x00\x00\xff\x00\x00\x00\xff\x00\x00\x00\xff") +
          chunk(b"tRNS", b"\x00\x80")))
write("sprite_sheet", "interlaced_8x8", png(8, 8, 6, 8, [bytes(range(32))] * 8, interlace=1))


# ---- Raw input: [length][how][packet] records ----------------------------------------------
def packet(flags=0, buttons=0, x=0, y=0, kind=0):
    header = struct.pack("<IIQQ", kind, 48, 0x1234, 0)
    mouse = struct.pack("<HHHHIiiI", flags, 0, buttons, 0, 0, x, y, 0)
    return header + mouse


def record(p, how=0x41):
    return bytes([len(p), how]) + p


write("raw_input", "walk_and_head_strike",
      record(packet(x=12)) + record(packet(x=9, y=1), 0x45) + record(packet(buttons=0x10), 0x43) +
      record(packet(buttons=0x20), 0x42) + record(packet(y=-40), 0x47))
write("raw_input", "absolute", record(packet(flags=1, x=30000, y=20000)) + record(packet(flags=1, x=-2**31, y=2**31 - 1), 0x44))
write("raw_input", "short_and_forged", record(packet()[:30], 0x10) + record(b"\x01\x02\x03\x04\x05\x06\x07\x08", 0x81))
write("raw_input", "keyboard_packet", record(packet(kind=1, x=5)))


# ---- The window procedure: operations ---------------------------------------------------
def op(code, *params):
    return bytes([code]) + b"".join(params)


def u8(v):
    return bytes([v & 0xFF])


def u16(v):
    return struct.pack("<H", v & 0xFFFF)


def u32(v):
    return struct.pack("<I", v & 0xFFFFFFFF)


def raw_op(dx, dy, buttons=0, flags=0):
    return op(3, u8(flags), u16(buttons), u16(0), u32(dx), u32(dy))


def frames(n):
    return b"".join(op(1) + op(2) for _ in range(n))


focus = op(8)
click = op(5, u8(0), u16(1), u32(0)) + op(5, u8(1), u16(0), u32(0))
session = (u8(7) + focus + frames(3) + click + frames(5) + raw_op(10, 0) + frames(4) + raw_op(0, -30) + frames(20) +
           raw_op(0, 0, 0x10) + op(5, u8(6), u16(0x10), u32(0)) + frames(10) + op(6, u8(3), u32(120), u32(120),
                                                                                  u32(-120)) +
           frames(10) + op(7, u8(2), u32(1)) + frames(2) + op(7, u8(2), u32(1)) + frames(30))
write("window_proc", "duel_session", session)
write("window_proc", "menu_and_boxes",
      u8(3) + focus + op(9) + op(10, u8(3)) + op(25) + op(10, u8(5)) + op(10, u8(6)) + frames(4) + op(14, u8(3)) +
      op(14, u8(0), u32(20)) + frames(2))
write("window_proc", "sizes_and_clock",
      u8(9) + focus + click + frames(2) + op(12, u16(799), u16(899)) + frames(2) + op(12 | 0x20, u16(0), u16(0)) +
      frames(2) + op(12, u16(1919), u16(999)) + op(0, u16(5000)) + frames(2) + op(0x10, u16(-30)) + frames(3) +
      op(13, u8(2)) + frames(1) + op(13, u8(3)) + frames(2) + op(13, u8(1)) + op(13, u8(0)) + frames(2))
write("window_proc", "keys_and_storms",
      u8(1) + focus + click + op(6, u8(63), *[u32(i * 7919) for i in range(64)]) + op(7, u8(0), u32(0)) +
      op(7, u8(0), u32(1 << 30)) + op(7, u8(1), u32(0)) + op(11, u8(1), u32(0)) + frames(3) + op(4, u8(0), u32(77),
                                                                                                 u32(0)) +
      frames(2))
