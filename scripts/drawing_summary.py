#!/usr/bin/env python3
"""Prints what a drawing holds of proxies and of what cleaning left in their place, and
of solids, bodies and regions and the curves beside them. With --changes BEFORE AFTER,
prints what changed between two drawings instead: proxies before and after, and the
lines, arcs and circles added to each space."""
import json
import sys


def objects(entries, path=""):
    for name, obj in entries.items():
        yield path + name, obj
        if obj.get("type") == "dictionary":
            yield from objects(obj.get("entries", {}), path + name + "/")


def load(path):
    with open(path) as f:
        return json.load(f)


def main(path):
    drawing = load(path)
    named = list(objects(drawing.get("namedObjects", {}).get("entries", {})))
    proxies = [n for n, o in named if o.get("type") == "proxyObject"]
    cleaned = [n for n, o in named if o.get("class") == "TzCleanedProxy"]
    blocks = drawing.get("blocks", [])
    if proxies or cleaned or any(e.get("type") == "proxyEntity"
                                 for b in blocks for e in b.get("entities", [])):
        print_proxies(drawing, proxies, cleaned)
    print_solids(drawing)


def print_proxies(drawing, proxies, cleaned):
    print(f"proxy objects: {len(proxies)} {proxies}")
    print(f"objects cleaned (erased TzCleanedProxy in their place): {len(cleaned)} {cleaned}")
    for block in drawing.get("blocks", []):
        ents = block.get("entities", [])
        left = [e.get("handle") for e in ents if e.get("type") == "proxyEntity"]
        refs = [f'{e.get("handle")}->{e["block"]}' + (" (erased)" if e.get("erased") else "")
                for e in ents if e.get("type") == "blockReference" and e["block"].startswith("*B")]
        if left or refs:
            print(f'{block["name"]}: proxy entities {left}; references to new blocks {refs}')
    locked = [l["name"] for l in drawing.get("layers", []) if l.get("locked")]
    print(f"locked layers: {locked}")


SOLIDS = ("solid3d", "body", "region")
CURVES = ("line", "arc", "circle")


def count(entities, types):
    """'N kind' for each kind present, e.g. '2 solid3d, 1 region'; 'none' when none is."""
    counts = [(sum(1 for e in entities if e.get("type") == t), t) for t in types]
    return ", ".join(f"{n} {t}" for n, t in counts if n) or "none"


def components(list_, depth=0):
    for c in list_:
        yield depth, c
        yield from components(c.get("components", []), depth + 1)


def print_solids(drawing):
    """Solids per block, curves of the two spaces, and the assembly's components; nothing
    for a drawing without solids or assembly."""
    blocks = drawing.get("blocks", [])
    listed = list(components(drawing.get("assembly", {}).get("components", [])))
    if not listed and not any(e.get("type") in SOLIDS for b in blocks for e in b.get("entities", [])):
        return
    for block in blocks:
        ents = [e for e in block.get("entities", []) if not e.get("erased")]
        solids = [e for e in ents if e.get("type") in SOLIDS]
        if solids:
            edges = sum(len(e.get("edges", [])) for e in solids)
            print(f'{block["name"]}: {count(ents, SOLIDS)} ({edges} edges)')
        if block["name"].lower() in ("*model_space", "*paper_space"):
            curves = [e for e in ents if e.get("type") in CURVES]
            print(f'{block["name"]} curves: {len(curves)} ({count(ents, CURVES)})')
    if listed:
        leaves = [c for _, c in listed if "components" not in c]
        print(f"assembly: {len(listed)} components, {len(leaves)} leaves, "
              f"{sum(1 for c in leaves if 'solid' in c)} with a solid")


def tally(drawing):
    """Live proxy objects and entities, and live curves of each kind per space."""
    named = objects(drawing.get("namedObjects", {}).get("entries", {}))
    result = {"proxy objects": sum(1 for _, o in named
                                   if o.get("type") == "proxyObject" and not o.get("erased")),
              "proxy entities": 0}
    for block in drawing.get("blocks", []):
        ents = [e for e in block.get("entities", []) if not e.get("erased")]
        result["proxy entities"] += sum(1 for e in ents if e.get("type") == "proxyEntity")
        if block["name"].lower() in ("*model_space", "*paper_space"):
            for t in CURVES:
                result[(block["name"], t)] = sum(1 for e in ents if e.get("type") == t)
    return result


def plural(n, word):
    return f"{n} {word}" + ("" if n == 1 else "s")


def print_changes(before_path, after_path):
    before, after = tally(load(before_path)), tally(load(after_path))
    if before["proxy objects"] or before["proxy entities"]:
        print("proxies before -> after: "
              f'objects {before["proxy objects"]} -> {after["proxy objects"]}, '
              f'entities {before["proxy entities"]} -> {after["proxy entities"]}')
    for space in ("*Model_Space", "*Paper_Space"):
        added = [(after.get((space, t), 0) - before.get((space, t), 0), t) for t in CURVES]
        if any(n for n, _ in added):
            print(f"{space} curves added: "
                  + ", ".join(plural(n, t) for n, t in added)
                  + f" ({sum(n for n, _ in added)} in all)")
    if not any(after.get(k, 0) != before.get(k, 0) for k in set(before) | set(after)):
        print("no proxies removed, no curves added")


if __name__ == "__main__":
    if sys.argv[1:2] == ["--changes"]:
        print_changes(sys.argv[2], sys.argv[3])
    else:
        main(sys.argv[1])
