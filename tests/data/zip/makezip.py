#!/usr/bin/env python3
"""Writes a zip archive for the tests from a JSON description.

Usage: makezip.py OUTPUT.zip DESCRIPTION.json

Two writers:
  "writer": "zipfile" (default)  Python's own zipfile module: ordinary archives.
  "writer": "raw"                records written byte by byte, for archives that
                                 zipfile will not make (hostile names, a local
                                 name that differs, ZIP64 records on small
                                 files, bad CRC, several disks, broken records).

Entry keys: name (text), data (text) or data_hex (bytes as hex) or size (that
many pseudo-random bytes) or zeros (that many zero bytes), method ("deflate" or "store"), utf8 (flag the
name as UTF-8; otherwise it is stored in Windows-1252), unix_mode (number:
stored as Unix attributes, e.g. 0o120777 for a symbolic link), and for the raw
writer: local_name, bad_crc, zip64 (sizes and offset in the extended
information field), raw_name_hex (stored name bytes as hex), declared_size
(the unpacked size the headers state, whatever the data holds),
dos_attributes (MS-DOS attributes, the entry made on MS-DOS), encrypted (the
encryption flag on stored bytes), method_number (the method the headers
state, whatever the data is), local_extra_len (that many bytes of an unknown
extra field in the local header only, beside the others).

Archive keys: comment_len, and for the raw writer: zip64_end (ZIP64 end record
and locator), disk ([this disk, disk of the central directory]),
bad_central_signature_at (index of a central record to spoil), total_entries
(the count written in the end record), truncate (keep only that many bytes; a
negative number drops bytes from the end), false_zip64_locator (20 bytes that
begin like a ZIP64 locator right before the end record, pointing at the first
local header), prefix (that many bytes before the archive, the offsets
left as they were), central_reversed (the central records in the reverse
order of the entries' data).
"""
import json
import random
import struct
import sys
import zipfile
import zlib

DOS_TIME = (12 << 11) | (30 << 5)  # 12:30:00
DOS_DATE = ((2004 - 1980) << 9) | (5 << 5) | 17  # 17 May 2004


def entry_data(entry):
    if "data_hex" in entry:
        return bytes.fromhex(entry["data_hex"])
    if "data" in entry:
        return entry["data"].encode("utf-8")
    if "zeros" in entry:
        return bytes(entry["zeros"])
    if "size" in entry:
        rnd = random.Random(entry.get("name", ""))
        return rnd.randbytes(entry["size"])
    return b""


def name_bytes(entry, key="name"):
    if key == "name" and "raw_name_hex" in entry:
        return bytes.fromhex(entry["raw_name_hex"])
    text = entry[key]
    return text.encode("utf-8") if entry.get("utf8") else text.encode("cp1252")


def write_zipfile(path, desc):
    with zipfile.ZipFile(path, "w") as zf:
        for entry in desc.get("entries", []):
            info = zipfile.ZipInfo(entry["name"], date_time=(2004, 5, 17, 12, 30, 0))
            method = entry.get("method", "deflate")
            info.compress_type = zipfile.ZIP_STORED if method == "store" else zipfile.ZIP_DEFLATED
            if "unix_mode" in entry:
                info.create_system = 3
                info.external_attr = entry["unix_mode"] << 16
            elif entry["name"].endswith("/"):
                info.external_attr = 0x10
            zf.writestr(info, entry_data(entry))
        if desc.get("comment_len"):
            zf.comment = b"c" * desc["comment_len"]


def write_raw(path, desc):
    out = bytearray()
    central = bytearray()
    entries = desc.get("entries", [])
    for index, entry in enumerate(entries):
        data = entry_data(entry)
        method = 0 if entry.get("method") == "store" else 8
        if method == 8:
            packer = zlib.compressobj(9, zlib.DEFLATED, -15)
            packed = packer.compress(data) + packer.flush()
        else:
            packed = data
        # Another method number on the same bytes: a method the reader lacks.
        method = entry.get("method_number", method)
        crc = zlib.crc32(data) & 0xFFFFFFFF
        if entry.get("bad_crc"):
            crc ^= 0x5A5A5A5A
        flags = 0x800 if entry.get("utf8") else 0
        if entry.get("encrypted"):
            flags |= 1
        name = name_bytes(entry)
        local_name = name_bytes(entry, "local_name") if "local_name" in entry else name
        offset = len(out)
        zip64 = entry.get("zip64", False)
        version = 45 if zip64 else 20

        local_extra = b""
        size = entry.get("declared_size", len(data))
        local_sizes = (len(packed), size)
        if zip64:
            local_extra = struct.pack("<HHQQ", 1, 16, len(data), len(packed))
            local_sizes = (0xFFFFFFFF, 0xFFFFFFFF)
        if "local_extra_len" in entry:
            padding = entry["local_extra_len"]
            local_extra += struct.pack("<HH", 0xCAFE, padding) + bytes(padding)
        out += struct.pack("<IHHHHHIIIHH", 0x04034B50, version, flags, method, DOS_TIME,
                           DOS_DATE, crc, local_sizes[0], local_sizes[1], len(local_name),
                           len(local_extra))
        out += local_name + local_extra + packed

        made_by = version
        attributes = 0x10 if entry["name"].endswith("/") else 0
        if "dos_attributes" in entry:
            attributes = entry["dos_attributes"]
        if "unix_mode" in entry:
            made_by |= 3 << 8
            attributes = entry["unix_mode"] << 16
        central_extra = b""
        sizes = (len(packed), size, offset)
        if zip64:
            central_extra = struct.pack("<HHQQQ", 1, 24, len(data), len(packed), offset)
            sizes = (0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF)
        signature = 0x02014B50
        if desc.get("bad_central_signature_at") == index:
            signature = 0x02014B51
        record = struct.pack("<IHHHHHHIIIHHHHHII", signature, made_by, version, flags, method,
                             DOS_TIME, DOS_DATE, crc, sizes[0], sizes[1], len(name),
                             len(central_extra), 0, 0, 0, attributes, sizes[2])
        record += name + central_extra
        central = record + central if desc.get("central_reversed") else central + record

    central_offset = len(out)
    out += central
    if desc.get("false_zip64_locator"):
        out += struct.pack("<IIQI", 0x07064B50, 0, 0, 1)
    count = desc.get("total_entries", len(entries))
    this_disk, central_disk = desc.get("disk", [0, 0])
    if desc.get("zip64_end"):
        zip64_offset = len(out)
        out += struct.pack("<IQHHIIQQQQ", 0x06064B50, 44, 45, 45, this_disk, central_disk, count,
                           count, len(central), central_offset)
        out += struct.pack("<IIQI", 0x07064B50, central_disk, zip64_offset, 1)
        end_count, end_size, end_offset = 0xFFFF, 0xFFFFFFFF, 0xFFFFFFFF
    else:
        end_count, end_size, end_offset = count & 0xFFFF, len(central), central_offset
    comment = b"c" * desc.get("comment_len", 0)
    out += struct.pack("<IHHHHIIH", 0x06054B50, this_disk, central_disk, end_count, end_count,
                       end_size, end_offset, len(comment))
    out += comment

    out = bytes(desc.get("prefix", 0)) + out
    if "truncate" in desc:
        cut = desc["truncate"]
        out = out[:cut] if cut >= 0 else out[:len(out) + cut]
    with open(path, "wb") as handle:
        handle.write(out)


def main():
    with open(sys.argv[2], encoding="utf-8") as handle:
        desc = json.load(handle)
    if desc.get("writer", "zipfile") == "raw":
        write_raw(sys.argv[1], desc)
    else:
        write_zipfile(sys.argv[1], desc)


if __name__ == "__main__":
    main()
