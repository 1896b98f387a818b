"""The benchmarks' show: three pages, written with the player's own record layout."""
import os
import struct


def text(s):
    b = s.encode("cp1252")
    return struct.pack("<HH", 8, len(b)) + b


def write_project(path, agent="", video=""):
    """Three pages, written with the player's own record layout."""
    recs = {1: text("Benchmark"), 2: text("Three pages"), 3: text(""), 4: text(video),
            5: text(""), 6: text(""), 7: struct.pack("<Hi", 3, 255),
            8: struct.pack("<Hi", 3, 0), 9: struct.pack("<Hi", 3, 0xFFFFFF),
            10: struct.pack("<Hi", 3, 0x402010), 11: text(agent), 12: struct.pack("<Hi", 3, 1),
            13: struct.pack("<Hi", 3, 175)}
    n = 20
    for i in range(1, 4):
        n += 1
        recs[n] = text("Page %d" % i)
        n += 1
        recs[n] = text("p%d.htm" % i)
    out = bytearray(max(recs) * 128)
    for k, v in recs.items():
        out[(k - 1) * 128:(k - 1) * 128 + len(v)] = v
    with open(path, "wb") as f:
        f.write(out)
    data = path[:-4] + "_Data"
    os.makedirs(data)
    for i in range(1, 4):
        with open(os.path.join(data, "p%d.htm" % i), "w") as f:
            f.write("<h1>Page %d</h1>" % i)
    return data
