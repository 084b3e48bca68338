# A chain of block references as deep as asked: model space refers to B0, each
# block to the next one a unit along X, and the last holds a solid with one edge.
import json
import sys

depth, out = int(sys.argv[1]), sys.argv[2]
blocks = [{"name": "*Model_Space", "handle": "30", "entities": [
    {"type": "blockReference", "handle": "40", "block": "B0", "position": [0, 0, 0]}]}]
handle = 0x100
for k in range(depth):
    if k + 1 < depth:
        entity = {"type": "blockReference", "handle": "%X" % (handle + 1),
                  "block": "B%d" % (k + 1), "position": [1, 0, 0]}
    else:
        entity = {"type": "solid3d", "handle": "%X" % (handle + 1),
                  "edges": [{"type": "line", "start": [0, 0, 0], "end": [0, 1, 0]}]}
    blocks.append({"name": "B%d" % k, "handle": "%X" % handle, "origin": [0, 0, 0],
                   "entities": [entity]})
    handle += 2
with open(out, "w") as f:
    json.dump({"blocks": blocks}, f, separators=(",", ":"))
