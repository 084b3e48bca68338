# A module's life: classes left at unload, exceptions out of module code, the working
# drawing and the command stack, a process ended by the module. Each broken by one
# command of misuse_life (or its entry messages, under a fault on newAcRxClass).
V = r"contract violation: "
LEFT = V + r"misuse_life unload: class MuLifeThing: still registered when the module was unloaded; deleted, its objects kept as proxies"
CASES = [
    # Classes left registered: the host deletes them, the objects become proxies.
    {"name": "a class left registered at UNLOAD, its object in the drawing",
     "script": "MUCLASSSTAY\nUNLOAD misuse_life\n", "status": 2, "err": LEFT},
    {"name": "a class left registered at the end of the run",
     "script": "MUCLASSSTAY\n", "status": 2, "err": LEFT},
    {"name": "an unload message that answers an error: unloaded all the same",
     "script": "MUUNLOADERROR\nUNLOAD misuse_life\n", "status": 2,
     "err": V + r"misuse_life unload: command MUTHING of group MISUSE_LIFE: still registered.*\n(.*\n)*" + LEFT},
    {"name": "an initialise message that fails after registering a class",
     "script": "", "drawing": "thing.json", "status": 2, "saved": True,
     "args": ["--fault", "newAcRxClass:MuLifeRefusing=null"],
     "err": LEFT + r"\ncadhost: cannot load module .*misuse_life.so: acrxEntryPoint answered the initialise message with 3"},
    # Exceptions: reported, and the host goes on.
    {"name": "an exception out of the initialise message",
     "script": "", "drawing": "thing.json", "status": 2, "saved": True,
     "args": ["--fault", "newAcRxClass:MuLifeThrowing=null"],
     "err": V + r"acrxEntryPoint \(initialise\): module misuse_life: an exception left it: \"MuLifeThrowing was not registered\"(.*\n)*"
            r"cadhost: cannot load module .*: an exception left acrxEntryPoint's initialise message"},
    {"name": "an exception out of the unload message",
     "script": "MUTHROWUNLOAD\nUNLOAD misuse_life\nMULINE\n", "status": 2,
     "err": V + r"acrxEntryPoint \(unload\): module misuse_life: an exception left it: \"the careless unload gave up\"(.*\n)*"
            r".*command MULINE of group MISUSE_LIFE: still registered when the module was unloaded; dropped"},
    {"name": "an exception out of a command that left an object open",
     "script": "MUTHROW\nMULINE\n", "status": 2,
     "err": V + r"command MUTHROW: module misuse_life: an exception left it: \"the careless command gave up\"; the host goes on\n"
            + V + r"MUTHROW: AcDbBlockTable 1: still open when the command returned"},
    {"name": "an exception that is not a std::exception",
     "script": "MUTHROWINT\n", "status": 2,
     "err": V + r"command MUTHROWINT: module misuse_life: an exception that is not a std::exception left it"},
    # Out of a filer function, the exception refuses the save or the read (exit 1).
    {"name": "an exception out of dwgOutFields: the save is refused",
     "script": "MUTHING9\n", "status": 1,
     "err": r"^cadhost: .*saved.json: handle \w+: MuLifeThing could not be saved: its dwgOutFields "
            r"\(module misuse_life\): an exception left it: \"MuLifeThing cannot write mode 9\"\n$"},
    {"name": "an exception out of dwgInFields: the drawing is refused",
     "script": "", "drawing": "thing7.json", "status": 1,
     "err": r"^cadhost: .*thing7.json: line \d+, column \d+: MuLifeThing B could not be read: its dwgInFields "
            r"\(module misuse_life\): an exception left it: \"MuLifeThing cannot read mode 7\"\n$"},
    {"name": "an exception out of dwgOutFields when its class is deleted at UNLOAD",
     "script": "MUTHING9\nMUCLASSSTAY\nUNLOAD misuse_life\n", "status": 2,
     "err": V + r"MuLifeThing::dwgOutFields: module misuse_life: an exception left it: \"MuLifeThing cannot write mode 9\"; the host goes on"},
    # The working drawing and the command stack.
    {"name": "delete of the working drawing",
     "script": "MUDELDRAWING\nMULINE\n", "status": 2,
     "err": V + r"delete: the working drawing: deleted by module misuse_life in command MUDELDRAWING; the host keeps it$"},
    {"name": "setWorkingDatabase(nullptr)",
     "script": "MUNULLDRAWING\nMULINE\n", "status": 2,
     "err": V + r"setWorkingDatabase: null: the working drawing cannot be none \(module misuse_life in command MUNULLDRAWING\); refused",
     # The drawing stays the working one, in the command and after it.
     "out": r"Command: MUNULLDRAWING\nline added to the drawing\nCommand: MULINE\nline added to the drawing"},
    {"name": "the working drawing left swapped for a side database",
     "script": "MUSWAPSIDE\nMULINE\n", "status": 2,
     "err": V + r"MUSWAPSIDE: the working drawing: changed by the command and not set back when it returned; the host set it back\n$"},
    # Set back each time: the second swap is a change again, reported again.
    {"name": "the working drawing swapped by two commands",
     "script": "MUSWAPSIDE\nMUSWAPSIDE\nMULINE\n", "status": 2,
     "err": r"^(" + V + r"MUSWAPSIDE: the working drawing: changed by the command and not set back when it returned; the host set it back\n){2}$"},
    {"name": "delete of the command stack, twice",
     "script": "MUDELSTACK\nMUDELSTACK\nMULINE\n", "status": 2,
     "err": r"^(" + V + r"delete: the command stack: deleted by module misuse_life in command MUDELSTACK; the host keeps it\n){2}$"},
    # The process ended by the module: 3 while nothing is saved, 2 once it is.
    {"name": "exit(0) in the unload message after the save", "script": "MUEXITUNLOAD\nMULINE\n",
     "status": 2,
     "err": V + r"exit: module misuse_life: the module ended the process in acrxEntryPoint \(unload\) \(status 0\); the drawing was saved before"},
    {"name": "acrx_abort in the unload message after the save",
     "script": "MUABORTUNLOAD\nMULINE\n", "status": 2},
    {"name": "exit(0) at UNLOAD, before the save", "script": "MUEXITUNLOAD\nUNLOAD misuse_life\n",
     "status": 3,
     "err": V + r"exit: module misuse_life: the module ended the process in acrxEntryPoint \(unload\) \(status 0\); nothing saved"},
    {"name": "acrx_abort at UNLOAD, before the save",
     "script": "MUABORTUNLOAD\nUNLOAD misuse_life\n", "status": 3},
]

# exit and its kin in a command: 3, nothing saved (the line drawn before is lost).
CASES += [
    {"name": "%s(0) in a command" % function, "script": "MULINE\n%s\n" % command, "status": 3,
     "err": V + r"%s: module misuse_life: the module ended the process in command %s "
                r"\(status 0\); nothing saved" % (function, command)}
    for function, command in [("exit", "MUEXIT"), ("_exit", "MUUEXIT"), ("quick_exit", "MUQEXIT")]
]
