#!/usr/bin/env python3
"""The sweep's judge of losses: what it lets pass and what it reports, over one small
drawing as read, cleaned, and changed in the ways a fault can change it."""

import copy
import unittest

import drawing_check

BEFORE = {
    "layers": [{"handle": "20", "name": "0"}, {"handle": "21", "name": "WALLS", "locked": True}],
    "blocks": [
        {"handle": "30", "name": "*Model_Space", "entities": [
            {"type": "line", "handle": "100", "start": [0, 0, 0], "end": [1, 0, 0]},
            {"type": "proxyEntity", "handle": "101", "application": "A", "layer": "WALLS",
             "graphics": [{"type": "line", "start": [0, 1, 0], "end": [1, 1, 0]},
                          {"type": "circle", "center": [0, 0, 0], "radius": 1}]},
        ]},
        {"handle": "40", "name": "*Paper_Space", "entities": []},
    ],
    "namedObjects": {"handle": "50", "entries": {
        "P": {"type": "proxyObject", "handle": "51", "application": "A",
              "xdata": [[1001, "A"]]}}},
}

CLEANED = copy.deepcopy(BEFORE)
CLEANED["blocks"][0]["entities"][1] = {
    "type": "blockReference", "handle": "101", "layer": "WALLS", "block": "*B1",
    "position": [0, 0, 0]}
CLEANED["blocks"].append({"handle": "60", "name": "*B1", "entities": [
    {"type": "line", "handle": "61", "color": 0, "start": [0, 1, 0], "end": [1, 1, 0]},
    {"type": "circle", "handle": "62", "color": 0, "center": [0, 0, 0], "radius": 1,
     "normal": [0, 0, 1]}]})
CLEANED["namedObjects"]["entries"]["P"] = {
    "type": "object", "class": "TzCleanedProxy", "application": "UTILS", "handle": "51",
    "xdata": [[1001, "A"]], "erased": True}


def changed(base, edit):
    d = copy.deepcopy(base)
    edit(d)
    return d


def model(d):
    return d["blocks"][0]["entities"]


def new_block(d):
    return d["blocks"][2]["entities"]


class DrawingCheck(unittest.TestCase):
    def test_allowed_outcomes_pass(self):
        cases = [
            ("as read", BEFORE, "close"),
            ("as cleaned", CLEANED, "close"),
            ("proxy object left, entity converted",
             changed(CLEANED, lambda d: d["namedObjects"]["entries"].update(
                 P=BEFORE["namedObjects"]["entries"]["P"])), "handOverTo"),
            ("cleaned object not erased",
             changed(CLEANED, lambda d: d["namedObjects"]["entries"]["P"].pop("erased")),
             "erase"),
            ("layer left unlocked", changed(CLEANED, lambda d: d["layers"][1].pop("locked")),
             "setIsLocked"),
            ("explode gave nothing", changed(CLEANED, lambda d: new_block(d).clear()), "explode"),
            ("the block refused a graphic", changed(CLEANED, lambda d: new_block(d).pop()),
             "appendAcDbEntity"),
            ("paper space test faulted",
             changed(CLEANED, lambda d: model(d)[1].update(erased=True)), "getAt"),
            ("an unreferenced block with the graphics, the proxy left",
             changed(CLEANED, lambda d: model(d).__setitem__(1, BEFORE["blocks"][0]["entities"][1])),
             "upgradeOpen"),
            ("a wire in model space",
             changed(BEFORE, lambda d: model(d).append(
                 {"type": "line", "handle": "70", "start": [0, 0, 0], "end": [0, 0, 1]})),
             "transformBy"),
        ]
        for name, faulted, operation in cases:
            with self.subTest(name):
                self.assertEqual(drawing_check.losses(BEFORE, CLEANED, faulted, operation), [])

    def test_losses_are_reported(self):
        cases = [
            ("an entity deleted", changed(CLEANED, lambda d: model(d).pop(0)), "is gone"),
            ("an entity moved to paper space",
             changed(CLEANED, lambda d: d["blocks"][1]["entities"].append(model(d).pop(0))),
             "moved"),
            ("a line changed", changed(CLEANED, lambda d: model(d)[0].update(end=[2, 0, 0])),
             "changed"),
            ("a graphic dropped by another fault", changed(CLEANED, lambda d: new_block(d).pop()),
             "lost graphics"),
            ("a graphic that was no graphic",
             changed(CLEANED, lambda d: new_block(d).append(
                 {"type": "line", "handle": "63", "start": [5, 5, 5], "end": [6, 6, 6]})),
             "did not"),
            ("a layer renamed", changed(CLEANED, lambda d: d["layers"][1].update(name="X")),
             "changed"),
            ("an unlocked layer locked", changed(CLEANED, lambda d: d["layers"][0].update(
                locked=True)), "changed"),
            ("the cleaned object without its extended data",
             changed(CLEANED, lambda d: d["namedObjects"]["entries"]["P"].pop("xdata")),
             "changed"),
            ("a stray reference in model space",
             changed(CLEANED, lambda d: model(d).append(
                 {"type": "blockReference", "handle": "71", "block": "*B1"})), "unexpected"),
            ("a wire inside a block definition",
             changed(CLEANED, lambda d: new_block(d).append(
                 {"type": "line", "handle": "72", "start": [0, 0, 0], "end": [0, 0, 1]})),
             "did not"),
            ("the proxy entity erased without cause",
             changed(CLEANED, lambda d: model(d)[1].update(erased=True)), "changed"),
            ("system variables changed", changed(CLEANED, lambda d: d.update(sysvars={"X": 1})),
             "sysvars"),
        ]
        for name, faulted, needle in cases:
            with self.subTest(name):
                problems = drawing_check.losses(BEFORE, CLEANED, faulted, "close")
                self.assertTrue(any(needle in p for p in problems), problems)

    def test_non_numbers_are_refused(self):
        for text in ('{"x": NaN}', '{"x": Infinity}', '{"x": [-Infinity]}'):
            with self.subTest(text):
                with self.assertRaises(ValueError):
                    drawing_check.load(text)


if __name__ == "__main__":
    unittest.main()
