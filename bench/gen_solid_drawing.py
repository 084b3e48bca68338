#!/usr/bin/env python3
"""Writes a drawing of N solids for the wireframe benchmark: gen_solid_drawing.py N OUT.

Every solid is a box of twelve line edges, at its own place and of its own size.
About two thirds of them lie directly in model space; the other third sit in inner
blocks of eight solids, each inner block referenced once from an outer block of
eight references, each outer block referenced once from model space, so that every
solid is reached exactly once and "TRACELIFT" over ALL makes 12 N wires. The block
references turn, scale uniformly and some lie in a tilted plane; their transforms
stay uniformly scaled and orthogonal, so that no run normalises a scale. A plain
line sits among every sixteen solids of model space and in every inner block, so
that the dispatch has something to pass over. The same N always gives the same
file.
"""
import math
import random
import sys

from benchlib import dump, generator_main

INNER_SIZE = 8    # solids per inner block
OUTER_SIZE = 8    # inner block references per outer block
PLAIN_EVERY = 16  # one plain line among this many solids of model space
EXTENT = 10000.0  # model space coordinates run over [0, EXTENT)
LAYERS = ["0", "SOLIDS", "FRAME"]


def r3(v):
    return round(v, 3)


def box_edges(x, y, z, a, b, c):
    """The twelve edges of the box [x, x+a] x [y, y+b] x [z, z+c], in traversal
    order: the bottom loop, the top loop, then the four uprights."""
    bottom = [(x, y, z), (x + a, y, z), (x + a, y + b, z), (x, y + b, z)]
    top = [(px, py, z + c) for px, py, _ in bottom]
    edges = []
    for loop in (bottom, top):
        for i in range(4):
            edges.append((loop[i], loop[(i + 1) % 4]))
    for i in range(4):
        edges.append((bottom[i], top[i]))
    return [{"type": "line", "start": [r3(v) for v in s], "end": [r3(v) for v in e]}
            for s, e in edges]


def solid(i, rng, extent):
    x, y, z = (rng.uniform(0, extent) for _ in range(3))
    z /= 10
    a, b, c = (rng.uniform(1, 20) for _ in range(3))
    ent = {"type": "solid3d"}
    layer = LAYERS[i % len(LAYERS)]
    if layer != "0":
        ent["layer"] = layer
    if i % 5:
        ent["color"] = i % 5
    if i % 9 == 0:
        ent["linetype"] = "DASHED"
    ent["edges"] = box_edges(x, y, z, a, b, c)
    return ent


def plain_line(rng, extent):
    x, y = rng.uniform(0, extent), rng.uniform(0, extent)
    return {"type": "line", "start": [r3(x), r3(y), 0], "end": [r3(x + 3), r3(y), 0],
            "layer": "FRAME"}


def reference(block, k, rng, extent, scales):
    ref = {"type": "blockReference", "block": block,
           "position": [r3(rng.uniform(0, extent)), r3(rng.uniform(0, extent)), 0],
           "rotation": r3((k * 0.7) % (2 * math.pi))}
    s = scales[k % len(scales)]
    if s != 1:
        ref["scale"] = [s, s, s]
    if k % 7 == 3:
        ref["normal"] = [0, 1, 0]  # a reference standing up in the XZ plane
    return ref


class Writer:
    """Streams JSON text to a file, so that 10^5 solids never sit in memory."""

    def __init__(self, out):
        self.out = out

    def write(self, text):
        self.out.write(text)

    def entities(self, stream):
        self.write("[")
        for n, ent in enumerate(stream):
            if n:
                self.write(",")
            self.write(dump(ent))
        self.write("]")


def layout(n):
    """(direct solids, inner blocks, outer blocks) for n solids."""
    nested = n // 3
    inner = (nested + INNER_SIZE - 1) // INNER_SIZE
    outer = (inner + OUTER_SIZE - 1) // OUTER_SIZE
    return n - nested, nested, inner, outer


def write_drawing(n, out):
    rng = random.Random(n)
    direct, nested, inner_count, outer_count = layout(n)
    w = Writer(out)
    w.write('{"tilemode":1,"sysvars":{"CMDDIA":1,"CVPORT":2},')
    w.write('"layers":[%s],' % ",".join(dump({"name": l}) for l in LAYERS))
    w.write('"linetypes":[{"name":"DASHED"}],"blocks":[')

    def model_space():
        for i in range(direct):
            yield solid(i, rng, EXTENT)
            if i % PLAIN_EVERY == PLAIN_EVERY - 1:
                yield plain_line(rng, EXTENT)
        for k in range(outer_count):
            yield reference("OUTER_%05d" % k, k, rng, EXTENT, (1, 2, 1, 0.5))

    w.write('{"name":"*Model_Space","entities":')
    w.entities(model_space())
    w.write('},{"name":"*Paper_Space","entities":[]}')

    for k in range(outer_count):
        first = k * OUTER_SIZE
        refs = (reference("INNER_%06d" % j, j, rng, 200.0, (1, 0.5, 1, 2))
                for j in range(first, min(first + OUTER_SIZE, inner_count)))
        w.write(',{"name":"OUTER_%05d","origin":[%d,0,0],"entities":' % (k, k % 3 * 10))
        w.entities(refs)
        w.write("}")

    done = 0
    for j in range(inner_count):
        count = min(INNER_SIZE, nested - done)

        def inner(start=direct + done, count=count):
            for i in range(start, start + count):
                yield solid(i, rng, 100.0)
            yield plain_line(rng, 100.0)

        w.write(',{"name":"INNER_%06d","origin":[0,0,0],"entities":' % j)
        w.entities(inner())
        w.write("}")
        done += count
    w.write("]}\n")


if __name__ == "__main__":
    sys.exit(generator_main("gen_solid_drawing.py", 1, write_drawing))
