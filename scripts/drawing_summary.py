#!/usr/bin/env python3
"""Prints what a saved drawing holds of proxies and of what cleaning left in their place."""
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


if __name__ == "__main__":
    main(sys.argv[1])
