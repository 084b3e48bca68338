# Violations found at the command's end, under --stop-at-violation: after the
# backtrace of the host's check comes the place where the module opened, made or got
# the thing it left, down to the module's own frame, which names the module's
# function where addr2line can tell.
import re


def left(command, violation, label, function):
    return {
        "name": "%s: %s, shown %s" % (command, violation, label), "script": command + "\n",
        "args": ["--stop-at-violation"], "status": 2, "saved": False,
        "err": (r"^contract violation: %s: [^\n]*%s when the command returned\n"
                r"cadhost: stopped at the first contract violation \(--stop-at-violation\)\n"
                r"backtrace \(most recent call first\):\n(?:.*\n)*?"
                r"%s \(most recent call first\):\n(?:  #\d+ .*\n)*?"
                r"  #\d+ \S*misuse_kit\.so\(\+0x[0-9a-f]+\)(?:\n| [^\n]*%s)"
                % (command, re.escape(violation), re.escape(label), function)),
    }


CASES = [
    left("MUSITEOPEN", "still open", "opened at", "openLayerTableAndForget"),
    left("MUSITENEW", "neither added to the drawing nor deleted", "made at", "makeLineAndForget"),
    left("MUSITECOPY", "not given back", "handed out at", "copyNameAndForget"),
]
