# What the host hands out and lends, given back wrongly: each mistake a violation,
# the heap intact and the drawing saved as the host kept it.
V = r"contract violation: "
TWICE = r"given back a second time; refused"
LENT = r"lent by the host to be read, not the module's to give back; refused"
NOT_FREED = r"not an allocation to free; not freed"


def case(name, command, err, status=2, **more):
    return dict(name=name, script=command + "\n", status=status, err=err, **more)


CASES = [
    {"name": "many copies given back rightly, more than the host keeps past a command",
     "script": "MUFREEMANYCOPIES\n", "status": 0},
    # copies given back twice
    case("a getName copy freed twice", "MUFREENAMETWICE",
         # one violation, and the copy kept out of the heap (the command says when not)
         r"^" + V + r"free: copy of host text of the name of AcDbLayerTableRecord \w+: " + TWICE +
         r"\n$"),
    case("an acedGetVar text freed twice", "MUFREEVARTWICE",
         V + r"free: copy of host text of the value of system variable PROJECTNAME: " + TWICE,
         drawing="projectname.json"),
    case("a copy given back with delete", "MUDELETECOPY",
         V + r"delete: copy of host text of the name of AcDbLayerTableRecord \w+: "
         r"given back with delete; a copy of host text goes back with free"),
    # lent text
    case("a dictionary entry's name freed", "MUFREEDICTNAME",
         V + r"free: host text \"MU_HANDOUT\" \(the name of a dictionary entry\): " + LENT),
    case("a runtime dictionary's keys freed", "MUFREEKEY",
         V + r"free: host text \"BEAM\" \(a key of a runtime dictionary\): " + LENT
         + r"\n" + V + r"delete\[\]: host text \"BEAM\" \(a key of a runtime dictionary\): " + LENT),
    case("a system registry key freed and deleted", "MUFREEREGKEY",
         V + r"free: host text \"\w+\" \(a key of a runtime dictionary\): " + LENT
         + r"\n" + V + r"delete: host text \"\w+\" \(a key of a runtime dictionary\): " + LENT),
    case("a record's lent name deleted", "MUDELETELENT",
         V + r"delete: host text \"0\" \(the name of a symbol table record\): " + LENT),
    # strings in result buffers
    case("a literal in a result buffer", "MURBLITERAL",
         V + r"acutRelRb: resbuf of type 5005: its string is in the image of a library "
         r"\(a literal or a static buffer\), " + NOT_FREED),
    case("a static buffer in a result buffer", "MURBSTATIC",
         V + r"acutRelRb: resbuf of type 5005: its string is in the image of a library"),
    case("a stack buffer in a result buffer", "MURBSTACK",
         V + r"acutRelRb: resbuf of type 5005: its string is on the stack, " + NOT_FREED),
    case("a lent name in a result buffer", "MURBLENT",
         V + r"acutRelRb: resbuf of type 1: its string is text lent by the host, " + NOT_FREED),
    case("a number's record made a string", "MURBNUMBER",
         V + r"acutRelRb: resbuf of type 5005: its string is not the address of an allocation, "
         + NOT_FREED),
    # A string freed before acutRelRb looks like any heap block: the sanitizers see it.
    dict(name="a freed string in a result buffer", script="MURBFREED\n", status=1,
         err=r"ERROR: AddressSanitizer: attempting double-free", sanitizer="expect",
         saved=False),
    # what is deleted twice or used after its delete
    case("a block iterator deleted twice", "MUBLOCKITERTWICE",
         V + r"delete: iterator over block \*Model_Space \(deleted\): "
         r"delete of an iterator already deleted"),
    case("a table iterator deleted twice", "MUTABLEITERTWICE",
         V + r"delete: iterator over \w+ \(deleted\): delete of an iterator already deleted"),
    case("an iterator used after its delete", "MUITERAFTERDELETE",
         V + r"done: iterator over block \*Model_Space \(deleted\): use of an iterator already deleted"
         r"\n(.*\n)*" + V + r"getEntityId: .*use of an iterator already deleted"),
    case("a dictionary iterator used after its delete and deleted twice", "MUDICTITERTWICE",
         V + r"done: iterator over dictionary A \(deleted\): use of an iterator already deleted\n"
         + V + r"delete: iterator over dictionary A \(deleted\): delete of an iterator already deleted"),
    case("a runtime dictionary deleted twice", "MURXDICTTWICE",
         V + r"delete: runtime dictionary \(in order of entry\) \(deleted\): "
         r"delete of a runtime dictionary already deleted"),
    case("a runtime dictionary and its iterator used after delete", "MURXDICTAFTERDELETE",
         V + r"done: iterator of a runtime dictionary \(deleted\): use of an iterator already deleted"
         r"\n(.*\n)*" + V + r"numEntries: runtime dictionary \(in order of entry\) \(deleted\): "
         r"use of a runtime dictionary already deleted"),
    # the text readString hands a module's class
    case("a readString text freed and still written at the save", "MUKEEPFREE",
         V + r"writeString: MuKeeper B: writes copy of host text read by readString for "
         r"MuKeeper B, which the module already gave back; refused\n"
         r"cadhost: .*saved.json: MuKeeper B: writeString of a text the module already gave back",
         drawing="keeper.json", saved=False, status=1),
    case("a readString text freed twice", "MUKEEPFREETWICE",
         V + r"free: copy of host text read by readString for MuKeeper B: " + TWICE,
         drawing="keeper.json"),
    case("a readString text given back with delete[]", "MUKEEPDELETE",
         V + r"delete\[\]: copy of host text read by readString for MuKeeper B: "
         r"given back with delete\[\]; a copy of host text goes back with free",
         drawing="keeper.json"),
    case("a readString text never freed", "MUKEEPLEAK",
         V + r"delete: copy of host text read by readString for MuKeeper B: "
         r"not given back when its object was deleted",
         drawing="keeper.json"),
]
