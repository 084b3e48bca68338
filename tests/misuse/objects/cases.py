# Drawing objects put where they do not belong, and what a module leaves behind: each
# mistake made by one command of misuse_objects. A command says on standard error
# when the host answers a call with another status than the one it must give, so a
# case with no violation expects standard error empty.
CASES = [
    {"name": "objects on the stack or inside another object added to the drawing",
     "script": "MUSTACKAPPEND\n", "status": 2,
     "err": r"(?s)contract violation: appendAcDbEntity: new AcDbLine: an object not made with new "
            r"\(on the stack, inside another object or in an array\) cannot enter the drawing; "
            r"refused, nothing added\n"
            r"contract violation: appendAcDbEntity: new AcDbLine: an object not made with new.*"
            r"contract violation: setAt: new AcDbDictionary: an object not made with new"},
    {"name": "a record added to a table of another kind", "script": "MUWRONGTABLE\n",
     "status": 0},
    {"name": "an entity put into a dictionary, new or resident", "script": "MUENTITYDICT\n",
     "status": 0},
    {"name": "one object under two dictionary keys", "script": "MUTWOKEYS\n", "status": 0},
    {"name": "handOverTo between kinds that cannot replace each other",
     "script": "MUHANDOVER\n", "status": 0},
    {"name": "erasing model space, layer 0, the block table, the named objects dictionary",
     "script": "MUERASEFIXED\n", "status": 0},
    {"name": "a cyclic result-buffer chain given to setXData", "script": "MUCYCLICXDATA\n",
     "status": 2,
     "err": r"(?s)contract violation: setXData: AcDbCircle \w+: the result-buffer chain comes "
            r"back to a record it passed \(a cycle\); refused, nothing changed\n"
            r"contract violation: setXData: AcDbCircle \w+: the result-buffer chain"},
    {"name": "a side database made and lost", "script": "MUSIDEDB\n", "status": 2,
     "err": r"contract violation: end of the run: AcDbDatabase \(a side database\): made and "
            r"never deleted"},
    {"name": "iterators used after their block, table and dictionary were closed",
     "script": "MUITERCLOSED\n", "status": 2,
     "err": r"(?s)getEntityId: AcDbBlockTableRecord \w+: iterator used after its block was "
            r"closed.*step: AcDbBlockTableRecord \w+: iterator used after its block was closed"
            r".*getRecordId: AcDbLayerTable \w+: iterator used after its table was closed"
            r".*objectId: AcDbDictionary \w+: iterator used after its dictionary was closed"
            r".*next: AcDbDictionary \w+: iterator used after its dictionary was closed"},
    {"name": "a service left in the registry at unload", "script": "MUSERVICELEFT\n",
     "status": 2,
     "err": r"contract violation: misuse_objects unload: service MUOBJECTS_SERVICE: still in "
            r"the registry when the module was unloaded; taken out"},
    {"name": "a second copy of the module under another name",
     "script": "MUCOPYSELF\nLOAD ./misuse_objects_twin.so\nUNLOAD misuse_objects_twin\n"
               "MUSTACKAPPEND\n",
     "status": 2,
     # The first copy keeps its class and commands when the second one unloads.
     "err": r"^contract violation: newAcRxClass: class MuObjectsThing: registered already by "
            r"module misuse_objects \(is this a second copy of it under another name\?\); "
            r"refused\ncontract violation: appendAcDbEntity: new AcDbLine: an object not made "
            r"with new"},
]
