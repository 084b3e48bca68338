#!/usr/bin/env python3
"""Prints what a drawing holds of proxies and of what cleaning left in their place, and
of solids, bodies and regions and the curves beside them."""
import json
import sys


def objects(entries, path=""):
    for name, obj in entries.items():
        yield path + name, obj
        if obj.get("type") == "dictionary":
            yield from objects(obj.get("entries", {}), path + name + "/")


def main(path):
    with open(path) as f:
        drawing = json.load(f)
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


if __name__ == "__main__":
    main(sys.argv[1])
