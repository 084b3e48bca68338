#!/usr/bin/env python3
"""Writes a drawing of N proxies for the cleaner's benchmark: gen_proxy_drawing.py N OUT.

Half of the proxies are proxy objects in the named objects dictionary (a part of
them in nested dictionaries, down to three levels), half are proxy entities spread
over model space, a paper space block and block definitions, a part of them on a
locked layer. Several applications share them; every proxy entity carries one or
two graphics entities. A few plain objects and entities sit among the proxies so
that the walk has something to skip. The same N always gives the same file.
"""
import random
import sys

from benchlib import dump, generator_main

APPLICATIONS = ["AecArch", "MechDesk", "\"Quoted App\"", "CivilPlus", "PipeRun", ""]
NESTED_GROUP = 64        # proxy objects per nested dictionary
PLAIN_EVERY = 8          # one plain entity or xrecord per this many proxies
BLOCK_SIZE = 200         # proxy entities per block definition


def graphics(rng):
    """One or two plain entities that the proxy's explode makes."""
    x, y = round(rng.uniform(0, 1000), 3), round(rng.uniform(0, 1000), 3)
    first = {"type": "line", "start": [x, y, 0], "end": [round(x + 5, 3), round(y + 3, 3), 0]}
    if rng.random() < 0.5:
        return [first]
    if rng.random() < 0.5:
        second = {"type": "circle", "center": [x, y, 0], "radius": 1.5}
    else:
        second = {"type": "arc", "center": [x, y, 0], "radius": 2.0,
                  "startAngle": 0.0, "endAngle": 1.5708, "normal": [0, 0, 1]}
    return [first, second]


def proxy_entity(i, rng):
    app = APPLICATIONS[i % len(APPLICATIONS)]
    ent = {"type": "proxyEntity", "graphics": graphics(rng)}
    if i % 13 != 0:  # a few report no application at all
        ent["application"] = app
    if i % 10 == 3:
        ent["layer"] = "LOCKED"
    elif i % 10 in (5, 7):
        ent["layer"] = "PARTS"
    ent["color"] = (i % 7) + 1 if i % 3 else 256
    if i % 11 == 0:
        ent["linetype"] = "DASHED"
    return ent


def plain_entity(i, rng):
    x, y = round(rng.uniform(0, 1000), 3), round(rng.uniform(0, 1000), 3)
    return {"type": "line", "start": [x, y, 0], "end": [round(x + 1, 3), y, 0], "layer": "PARTS"}


def proxy_object(i):
    obj = {"type": "proxyObject"}
    if i % 17 != 0:
        obj["application"] = APPLICATIONS[(i * 7) % len(APPLICATIONS)]
    return obj


class Writer:
    """Streams JSON text to a file, so that a million proxies never sit in memory."""

    def __init__(self, out):
        self.out = out

    def write(self, text):
        self.out.write(text)

    def entity_list(self, entities):
        self.write("[")
        for n, ent in enumerate(entities):
            if n:
                self.write(",")
            self.write(dump(ent))
        self.write("]")


def entity_stream(count, start, rng):
    """count proxy entities numbered from start, a plain one after every few."""
    for k in range(count):
        i = start + k
        yield proxy_entity(i, rng)
        if i % PLAIN_EVERY == 0:
            yield plain_entity(i, rng)


def write_named_objects(w, count, rng):
    """count proxy objects: a half at the top, the rest in nested dictionaries."""
    top = count // 2
    w.write('"namedObjects":{"entries":{')
    first = True

    def key(text):
        nonlocal first
        if not first:
            w.write(",")
        first = False
        w.write(dump(text) + ":")

    for i in range(top):
        key("PROXY_%07d" % i)
        w.write(dump(proxy_object(i)))
        if i % PLAIN_EVERY == 0:
            key("NOTE_%07d" % i)
            w.write(dump({"type": "xrecord", "data": [[1, "note %d" % i], [70, i % 100]]}))
    i = top
    group = 0
    while i < count:
        n = min(NESTED_GROUP, count - i)
        depth = 1 + group % 3  # the group's proxies hang 1, 2 or 3 levels down
        key("GROUP_%05d" % group)
        for level in range(depth - 1):
            w.write('{"type":"dictionary","entries":{"LEVEL_%d":' % (level + 2))
        w.write('{"type":"dictionary","entries":{')
        for k in range(n):
            if k:
                w.write(",")
            w.write(dump("ITEM_%04d" % k) + ":" + dump(proxy_object(i + k)))
        w.write("}}")
        w.write("}}" * (depth - 1))
        i += n
        group += 1
    w.write("}}")


def write_drawing(n, out):
    rng = random.Random(n)
    objects = n // 2
    entities = n - objects
    model = entities // 2
    paper = entities // 6
    in_blocks = entities - model - paper
    block_count = max(1, (in_blocks + BLOCK_SIZE - 1) // BLOCK_SIZE)

    w = Writer(out)
    w.write('{"tilemode":1,"sysvars":{"CMDDIA":1,"CVPORT":2},')
    w.write('"layers":[{"name":"0"},{"name":"PARTS"},{"name":"LOCKED","locked":true}],')
    w.write('"linetypes":[{"name":"DASHED"}],"blocks":[')

    # Model space: proxies, plain lines, and a reference to each block definition.
    w.write('{"name":"*Model_Space","entities":')
    refs = ({"type": "blockReference", "block": "PROXYBLK_%05d" % b,
             "position": [b * 10.0, 0, 0]} for b in range(block_count))

    def model_entities():
        yield from entity_stream(model, 0, rng)
        yield from refs

    w.entity_list(model_entities())
    w.write("},")
    w.write('{"name":"*Paper_Space","entities":')
    w.entity_list(entity_stream(paper, model, rng))
    w.write("}")
    start = model + paper
    left = in_blocks
    for b in range(block_count):
        count = min(BLOCK_SIZE, left)
        w.write(',{"name":"PROXYBLK_%05d","origin":[0,0,0],"entities":' % b)
        w.entity_list(entity_stream(count, start, rng))
        w.write("}")
        start += count
        left -= count
    w.write("],")
    write_named_objects(w, objects, rng)
    w.write("}\n")


if __name__ == "__main__":
    sys.exit(generator_main("gen_proxy_drawing.py", 2, write_drawing))
