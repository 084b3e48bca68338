"""Whether a drawing saved after a faulted run lost anything, judged against the
drawing as read (saved by a run without a script) and as the unfaulted run saved it.

Every object of the drawing as read must still be there, in the same place, either
as it was read or as the unfaulted run left it, or in one of the forms that the
modules' documented failure handling allows:

- A proxy entity may stay a proxy entity, or become a block reference in the same
  owner, with the properties the unfaulted run gives it, to a new block that holds
  the proxy's graphics. Only a faulted explode (the block stays empty) or
  appendAcDbEntity (the entity the block does not accept is deleted) may leave out
  some of them: their statuses are not examined. A faulted layerId may leave it on
  the layer a new reference has.
- A proxy object may stay, or become a cleaned-proxy object (class TzCleanedProxy)
  with its extended data, erased or not (erase's status is not examined).
- A layer that was locked may stay unlocked: a layer that cannot be locked again is
  left as it is. Under a faulted upgradeOpen that says "on a locked layer" (87), or a
  faulted layerId, the cleaner unlocks and locks again the layer it is given, which
  may have been unlocked: that layer may end locked.
- A converted proxy entity's block reference may be erased or not where the paper
  space test is faulted: the lookup of "*Paper_Space" (getAt, its status not
  examined), the owner (ownerId) or the erase itself (erase, not examined).
- A new block "*B..." may stay unreferenced, with the graphics it was given; a new
  entity may appear only in such a block (an exploded graphic) or in a space (a
  wire: a line, arc or circle); under a faulted getAt, that gives the wires' block,
  a wire may be in any block.
"""

import json

_GEOMETRY_ONLY_DROP = {"handle", "color", "layer", "linetype", "visible", "erased"}


def load(text):
    """The drawing in text, refusing a non-number (NaN, Infinity)."""

    def refuse(name):
        raise ValueError("non-number %s in the drawing" % name)

    return json.loads(text, parse_constant=refuse)


def _index(drawing):
    """handle -> (kind, place, record) for every object of the drawing."""
    out = {}

    def put(handle, kind, place, record):
        if handle is None:
            return
        out[handle] = (kind, place, record)

    for layer in drawing.get("layers", []):
        put(layer.get("handle"), "layer", "layers", layer)
    for linetype in drawing.get("linetypes", []):
        put(linetype.get("handle"), "linetype", "linetypes", linetype)
    for block in drawing.get("blocks", []):
        record = {k: v for k, v in block.items() if k != "entities"}
        put(block.get("handle"), "block", "blocks", record)
        for entity in block.get("entities", []):
            put(entity.get("handle"), "entity", "block " + block.get("name", "?"), entity)

    def walk_object(obj, place):
        record = {k: v for k, v in obj.items() if k not in ("entries", "extensionDictionary")}
        put(obj.get("handle"), "object", place, record)
        xdict = obj.get("extensionDictionary")
        if isinstance(xdict, dict):
            walk_object(xdict, "extension dictionary of %s" % obj.get("handle"))
        for key, entry in (obj.get("entries") or {}).items():
            if isinstance(entry, dict):
                walk_object(entry, "entry %s of %s" % (key, obj.get("handle")))

    named = drawing.get("namedObjects")
    if isinstance(named, dict):
        walk_object(named, "namedObjects")
    return out


def _geometry(entity):
    kept = {k: v for k, v in entity.items() if k not in _GEOMETRY_ONLY_DROP}
    if kept.get("normal") == [0, 0, 1]:
        del kept["normal"]  # the default, written for a drawing entity only
    return json.dumps(kept, sort_keys=True)


def _without(record, keys):
    return {k: v for k, v in record.items() if k not in keys}


def _block_entities(drawing, name):
    for block in drawing.get("blocks", []):
        if block.get("name") == name:
            return block.get("entities", [])
    return None


def losses(before, reference, faulted, operation):
    """The list of what faulted lost or corrupted (empty when nothing), for a run
    whose fault was on operation."""
    problems = []
    b_index, r_index, f_index = _index(before), _index(reference), _index(faulted)
    new_blocks = {rec.get("name") for h, (kind, _, rec) in f_index.items()
                  if kind == "block" and h not in b_index}

    for key in ("tilemode", "sysvars", "assembly"):
        if faulted.get(key) != before.get(key) and faulted.get(key) != reference.get(key):
            problems.append("%s changed" % key)

    for handle, (kind, place, b) in b_index.items():
        if handle not in f_index:
            problems.append("%s %s (%s) is gone" % (kind, handle, place))
            continue
        f_kind, f_place, f = f_index[handle]
        r = r_index.get(handle, (None, None, None))[2]
        if f_place != place:
            problems.append("%s %s moved from %s to %s" % (kind, handle, place, f_place))
            continue
        if f == b or (f == r and b.get("type") != "proxyEntity"):
            continue
        relocks = operation in ("layerId", "upgradeOpen")
        if kind == "layer" and (b.get("locked") or relocks) and \
                _without(f, {"locked"}) == _without(b, {"locked"}):
            continue
        if b.get("type") == "proxyObject" and f.get("class") == "TzCleanedProxy":
            if f.get("xdata") == b.get("xdata") and r is not None and \
                    _without(f, {"erased"}) == _without(r, {"erased"}):
                continue
        if b.get("type") == "proxyEntity" and f.get("type") == "blockReference" and r:
            loose = {"block"}
            if operation in ("getAt", "ownerId", "erase"):
                loose.add("erased")
            if operation == "layerId":
                loose.add("layer")
            block = f.get("block")
            graphics = sorted(_geometry(g) for g in b.get("graphics", []))
            entities = _block_entities(faulted, block)
            if _without(f, loose) == _without(r, loose) and block in new_blocks and \
                    entities is not None:
                left = list(graphics)
                extra = []
                for entity in entities:
                    g = _geometry(entity)
                    if g in left:
                        left.remove(g)
                    else:
                        extra.append(g)
                if left and operation not in ("explode", "appendAcDbEntity"):
                    problems.append("block %s of proxy entity %s lost graphics: %s"
                                    % (block, handle, left[0]))
                    continue
                if not extra:
                    continue
                problems.append("block %s of proxy entity %s holds what the proxy did not: %s"
                                % (block, handle, extra[0]))
                continue
        problems.append("%s %s (%s) changed: %s -> %s"
                        % (kind, handle, place, json.dumps(b, sort_keys=True),
                           json.dumps(f, sort_keys=True)))

    for handle, (kind, place, f) in f_index.items():
        if handle in b_index:
            continue
        if kind == "block" and str(f.get("name", "")).startswith("*B"):
            continue
        if kind == "entity":
            owner = place[len("block "):]
            if owner in new_blocks:
                continue
            in_space = owner in ("*Model_Space", "*Paper_Space") or operation == "getAt"
            if in_space and f.get("type") in ("line", "arc", "circle"):
                continue
        problems.append("unexpected new %s %s (%s): %s"
                        % (kind, handle, place, json.dumps(f, sort_keys=True)))
    return problems
