# Memory running out, each case once. cadhost ends with one line naming the drawing
# and where the memory ran out: status 1 while reading (the drawing refused, as too
# large for this memory), 3 during a command or while saving (nothing saved, a file
# there before left whole). The limits are address space (ulimit -v), which the
# sanitizers' runtime cannot run under: those cases run in the normal build only.

MIB = 1 << 20


def long_text_drawing(mib):
    """A drawing whose one text holds mib mebibytes."""
    return ('{"blocks": [{"name": "*Model_Space", "handle": "30", "entities": [\n'
            '{"type": "text", "handle": "40", "position": [0, 0, 0], "height": 1, '
            '"string": "' + "x" * (mib * MIB) + '"}]}]}\n')


CASES = [
    {"name": "a chain of block references 30000 deep, saved and read back",
     "script": "MUDEEPCHAIN\n30000\n", "status": 0},
    {"name": "a request no memory can meet", "script": "MUDEEPHUGE\n", "status": 3,
     "err": r"^cadhost: new drawing: out of memory during MUDEEPHUGE\n$",
     "sanitizer": "skip"},
    {"name": "a collection grown until the memory ends", "script": "MUDEEPGROW\n",
     "status": 3, "memory": 512,
     "err": r"^cadhost: new drawing: out of memory during MUDEEPGROW\n$",
     "sanitizer": "skip"},
    # At 80 MiB the parser's own room for the text runs out (RapidJSON's allocation,
    # unchecked, was written through); at 160 MiB the copy of the text made after it.
    {"name": "a text too long for the parser's room, read", "script": "",
     "make_drawing": lambda: long_text_drawing(64), "memory": 80, "status": 1,
     "err": r"^cadhost: \S+drawing\.json: out of memory while reading\n$",
     "sanitizer": "skip"},
    {"name": "a text too long for this memory, read", "script": "",
     "make_drawing": lambda: long_text_drawing(64), "memory": 160, "status": 1,
     "err": r"^cadhost: \S+drawing\.json: out of memory while reading\n$",
     "sanitizer": "skip"},
    {"name": "the same text with room for it", "script": "",
     "make_drawing": lambda: long_text_drawing(4), "memory": 512, "status": 0,
     "sanitizer": "skip"},
    # The module's text fits, the host's copy of it does not: the copy was left
    # null, and the drawing saved with an empty text and exit 0.
    {"name": "a text the host cannot copy", "script": "MUDEEPLONGTEXT\n64\n",
     "memory": 120, "status": 3,
     "err": r"^cadhost: new drawing: out of memory during MUDEEPLONGTEXT\n$",
     "sanitizer": "skip"},
    {"name": "a save that runs out leaves the file there whole",
     "script": "MUDEEPLONGTEXT\n96\n", "memory": 400, "status": 3,
     "keep": '{"blocks": []}\n',
     "err": r"^cadhost: new drawing: out of memory while saving\n$",
     "sanitizer": "skip"},
    {"name": "SAVE that runs out leaves the file there whole",
     "script": "MUDEEPLONGTEXT\n96\nSAVE\n", "memory": 400, "status": 3,
     "keep": '{"blocks": []}\n',
     "err": r"^cadhost: new drawing: out of memory while saving\n$",
     "sanitizer": "skip"},
]
