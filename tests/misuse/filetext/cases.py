# Values a drawing file cannot hold, each handed to the host by one command of
# misuse_filetext (or read from a file of this folder): refused at the call, at the
# read with its place, or by the save naming the object and the field.
REFUSED = r"which the drawing file cannot hold; refused, nothing changed"
NOT_FINITE = r"a number that is not finite \((nan|-?inf)\), " + REFUSED
NOT_UTF8 = r"text that is not UTF-8 \(\"[^\"]*\\x[0-9a-f]{2}[^\"]*\"\), " + REFUSED
SAVING = r"change to the drawing while it is saved; refused, nothing changed"
WAS_OPEN_FOR_READ = r"\[11\]"  # the status of a refused change (Acad::eWasOpenForRead)
NUL = r"line \d+, column \d+: %s \"[^\"]*\\u0000[^\"]*\" holds U\+0000"
DELETED = r"id of handle 4: an id of a database already deleted; refused"

CASES = [
    # Text that is not UTF-8 through a setter: a violation, and the value stays.
    {"name": "a record name that is not UTF-8", "script": "MUBADNAME\n", "status": 2,
     "err": r"setName: AcDbLayerTableRecord 4: " + NOT_UTF8},
    {"name": "a text string that is not UTF-8, a height and a position not finite",
     "script": "MUBADTEXT\n", "status": 2,
     "err": r"setTextString: AcDbText \w+: " + NOT_UTF8 + r"\n.*setHeight: AcDbText \w+: " +
            NOT_FINITE + r"\n.*setPosition: AcDbText \w+: " + NOT_FINITE},
    {"name": "extended data text that is not UTF-8", "script": "MUBADXDATA\n", "status": 2,
     "err": r"setXData: AcDbLine \w+: record 1 \(group code 1000\): " + NOT_UTF8},
    {"name": "a dictionary key that is not UTF-8", "script": "MUBADKEY\n", "status": 2,
     "err": r"setAt: AcDbDictionary A: " + NOT_UTF8},
    {"name": "a system variable text that is not UTF-8", "script": "MUBADSYSVAR\n",
     "drawing": "reference.json", "status": 2,
     "err": r"acedSetVar: system variable PROJECTNAME: " + NOT_UTF8},
    # Numbers that are not finite through a setter.
    {"name": "line points not finite", "script": "MUNANPOINT\n", "status": 2,
     "err": r"setStartPoint: AcDbLine \w+: " + NOT_FINITE + r"\n.*setEndPoint: AcDbLine \w+: " +
            NOT_FINITE},
    {"name": "a rotation and a position not finite", "script": "MUNANREFERENCE\n", "status": 2,
     "err": r"setRotation: new AcDbBlockReference: " + NOT_FINITE +
            r"\n.*setPosition: new AcDbBlockReference: " + NOT_FINITE},
    {"name": "a block origin not finite", "script": "MUNANORIGIN\n", "status": 2,
     "err": r"setOrigin: AcDbBlockTableRecord 8: " + NOT_FINITE},
    {"name": "extended data reals and points not finite", "script": "MUNANXDATA\n", "status": 2,
     "err": r"record 1 \(group code 1040\): " + NOT_FINITE +
            r"\n.*record 1 \(group code 1010\): " + NOT_FINITE},
    # What no setter saw: the save refuses it, naming the object and the field.
    {"name": "a line constructed with a point not finite", "script": "MUNANCONSTRUCTED\n",
     "status": 1,
     "err": r"^cadhost: \S+saved\.json: handle \w+: \"end\" cannot be saved: a number that is "
            r"not finite \(nan\)\n$"},
    {"name": "a circle of the default constructor's radius 0", "script": "MUZERORADIUS\n",
     "status": 1,
     "err": r"^cadhost: \S+saved\.json: handle \w+: \"radius\" cannot be saved: a radius of 0, "
            r"which must be greater than 0\n$"},
    {"name": "a module class writing a double not finite", "script": "MUNANFILED\n", "status": 1,
     "err": r"^cadhost: \S+: handle \w+: field 1 cannot be saved: a number that is not finite"},
    {"name": "a module class writing a string that is not UTF-8", "script": "MUBADFILED\n",
     "status": 1,
     "err": r"^cadhost: \S+: handle \w+: field 1 cannot be saved: text that is not UTF-8 "
            r"\(\"S\\xff\"\)"},
    # U+0000 inside a text of the file: refused at the read, with its place.
    {"name": "U+0000 inside a text string", "script": "", "drawing": "nul_text.json",
     "status": 1, "err": NUL % r"\"string\":"},
    {"name": "U+0000 inside layer names", "script": "", "drawing": "nul_layers.json",
     "status": 1, "err": NUL % "a layer name"},
    {"name": "U+0000 as a system variable name", "script": "", "drawing": "nul_sysvar.json",
     "status": 1, "err": NUL % "system variable"},
    {"name": "U+0000 inside a dictionary key", "script": "", "drawing": "nul_key.json",
     "status": 1, "err": NUL % "dictionary key"},
    {"name": "U+0000 inside extended data", "script": "", "drawing": "nul_xdata.json",
     "status": 1, "err": NUL % r"\"xdata\":"},
    {"name": "U+0000 inside a proxy's texts and data round-trips", "script": "",
     "drawing": "nul_proxy.json", "status": 0},
    # Ids of another database: a status; of a deleted one: a violation, never followed.
    {"name": "a layer of another database", "script": "MUOTHERLAYER\n", "status": 0},
    {"name": "a block of another database", "script": "MUOTHERBLOCK\n",
     "drawing": "reference.json", "status": 0},
    {"name": "a new line with a layer of another database appended", "script": "MUOTHERAPPEND\n",
     "status": 0},
    {"name": "an id of a deleted database", "script": "MUDELETEDDB\n", "status": 2,
     "err": r"setLayer: " + DELETED + r"\n.*acdbOpenObject: " + DELETED},
    {"name": "a module class writing an id of another database", "script": "MUFILEDOTHER\n",
     "status": 1, "err": r"handle \w+: field 1 refers to an object of another drawing"},
    {"name": "a module class writing an id of a deleted database", "script": "MUFILEDDELETED\n",
     "status": 1, "err": r"handle \w+: field 1 refers to an object of a deleted drawing"},
    # Changes to the drawing from inside the save.
    {"name": "an entity appended during the save", "script": "MUSAVEAPPEND\n", "status": 2,
     "err": r"open for write: AcDbBlockTableRecord 8: " + SAVING,
     "out": r"appended during the save: no\n"},
    {"name": "an entity erased during the save", "script": "MUSAVEERASE\n", "status": 2,
     "err": r"open for write: AcDbLine \w+: " + SAVING,
     "out": r"open for write during the save " + WAS_OPEN_FOR_READ},
    {"name": "an object saved upgrading its own open", "script": "MUSAVEUPGRADE\n", "status": 2,
     "err": r"upgradeOpen: MuFiled \w+: " + SAVING,
     "out": r"upgradeOpen during the save " + WAS_OPEN_FOR_READ},
    {"name": "a system variable set during the save", "script": "MUSAVESETVAR\n", "status": 2,
     "err": r"acedSetVar: system variable CMDDIA: " + SAVING,
     "out": r"acedSetVar during the save \[-5001\]"},  # RTERROR
]
