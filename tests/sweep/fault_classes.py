"""The classes of result a fault of each operation gives in a single-fault sweep,
and what such a fault may lead to in any module's run: exit 1 only on the read or
save path, warnings only from the operations that give them. Used by this project's
sweep (sweep.py) and by cadhost-test --sweep over a module author's own cases."""

import re

# Editor results: an error, a cancel and a refusal; Return alone where a prompt can
# give it.
_EDITOR = ["-5001", "-5002", "-5003"]
# mcadapi: a failing status word (bit 31 and a code), and two that count as success
# and must be treated as one: bit 31 with no code, and a code without bit 31.
_AMI = ["0x80020000", "0x80000001", "0x00000001"]
_AMI_NULL = _AMI + ["null"]
_IDS = ["null", "@{layer}", "@{block}"]
# A drawing operation's failing statuses: eKeyNotFound, and others a module cannot
# have planned for (-1: no status of the interface, eWasErased, eWasOpenForWrite);
# then eOk, a call that reports success and did nothing.
_FAIL = ["5", "-1", "8", "12"]
_DB = _FAIL + ["0"]

# The classes of result that a fault of each operation gives in the sweep: every
# class of failing status the calls can meet (statuses the modules tell apart get
# their own), null where a call gives a pointer, and every other shape it accepts.
# A drawing operation fails with eKeyNotFound (5) unless a status means more.
CLASSES = {
    "newAcRxClass": ["null"],
    "newAcRxDictionary": ["null"],
    "acutNewRb": ["null"],
    "acdbOpenAcDbObject": _DB,
    "acdbOpenAcDbEntity": _DB,
    "getNamedObjectsDictionary": _DB,
    "getSymbolTable": _DB,
    "getBlockTable": _DB,
    "getLayerTable": _DB,
    "getLinetypeTable": _DB,
    "getAt": _DB + _IDS,
    "newIterator": _DB,
    "getRecord": _DB,
    "getEntity": _DB,
    "getObject": _DB,
    "upgradeOpen": _DB + ["87"],  # 87: on a locked layer, which the cleaner handles
    "close": _DB,
    "handOverTo": _DB,
    "erase": _DB,
    "explode": _DB,
    "add": _DB,
    "setAt": _DB,
    "appendAcDbEntity": _DB,
    "setIsLocked": _DB,
    "ownerId": _IDS,
    "layerId": _IDS,
    "blockTableRecord": _IDS,
    "dwgOutFields": _DB,
    "dwgInFields": _DB,
    "filerStatus": ["20"],
    "syncFolder": ["5"],  # EIO: the file is saved all the same, with a warning
    "subentPtr": ["5", "null"],
    "transformBy": ["29"],
    "acdbGetObjectId": ["21"] + _IDS,
    "setSubentPath": ["3001"],
    "getBrep": ["3001"],
    "setBrep": ["3001"],
    "getEdge": ["3002"],
    "amiGetMasterCompDef": _AMI_NULL,
    # 0x8FD00000: no components, the one code the walk tells apart
    "amiGetCompDefChildren": _AMI_NULL + ["0x8FD00000"],
    "amiGetCompDef": _AMI_NULL,
    "amiIsCompDefLeafNode": _AMI,
    "amiGetBrepFromKey": _AMI_NULL,
    "amiGetCompPosition": _AMI,
    "amiGetCompChildren": _AMI_NULL,
    "amiGetCompName": _AMI_NULL,
    "acedGetVar": _EDITOR,
    "acedSetVar": _EDITOR,
    "acedGetString": _EDITOR + ["5000"],
    "acedInitGet": _EDITOR,
    "acedGetKword": _EDITOR + ["5000"],
    "acedSSGet": _EDITOR,
    "acedSSLength": _EDITOR,
    "acedSSNameX": _EDITOR[:1] + ["chain:0", "chain:1", "chain:2", "chain:3", "chain:7",
                                  "code:0", "code:1", "code:-1", "code:5005", "code:70"],
    "acedSSFree": _EDITOR[:1],
}

# A fault may end a run with 1 only on the read or the save path: the drawing
# file is refused, or not saved, with one line that names the file and the place.
READ_SAVE_OPERATIONS = {"dwgInFields", "dwgOutFields", "filerStatus"}

# A fault of these operations may leave warnings on standard error in a run that
# ends with 0, each a line of this form (and nothing else there).
WARNING_OPERATIONS = {
    "syncFolder": re.compile(r"cadhost: warning: \S.*: written, but its folder could not be "
                             r"synced \(.+\): the replacement may not survive a power loss$"),
}
