// A module that exercises the host: its prompts, system variables, selections and
// command names, and a few commands that break the host's rules on purpose.
#include <cstring>

#include "accmd.h"
#include "acedads.h"
#include "acutads.h"
#include "dbmain.h"
#include "rxregsvc.h"

namespace {

// On load, registerCommands puts the commands into one group, and on unload the entry point
// removes that group by the same name, so a new command needs only a function and an addCommand
// call with kGroup. Most commands run a host function and print its status in square brackets,
// followed by what it delivered. Selections pass from acedSSGet through the per-entity result
// chains, and the name refusals are tried during loading itself, after the real registrations.
const char* const kGroup = "TM_RULES";
int g_loads = 0;  // kept while the module stays mapped

// The quotes and the length make blanks and empty answers visible: "untouched" prints with (9), an
// empty answer with (0).
void printResult(const char* what, int rc, const char* text) {
  acutPrintf("\n%s [%d] \"%s\" (%d)", what, rc, text, static_cast<int>(std::strlen(text)));
}

void stringCommand() {
  // Room for 132 characters and the terminating null.
  char answer[133] = "";
  int rc = acedGetString(0, "\nWord: ", answer);
  printResult("word", rc, answer);
  // A marker put in before the second prompt: if the call leaves the buffer alone, "untouched" is
  // printed and not the first answer.
  std::strcpy(answer, "untouched");
  // With 1 as first argument blanks belong to the answer and only Return ends it; with 0, as
  // above, a blank ends it too.
  rc = acedGetString(1, "\nLine: ", answer);
  printResult("line", rc, answer);
}

void keywordCommand() {
  char answer[133] = "";
  // Assembly and Assign share their first three letters, so an abbreviation must reach the fourth
  // to tell them apart.
  int rc = acedInitGet(0, "Assembly Assign Select Exit");
  if (rc != RTNORM) {
    acutPrintf("\ninitget [%d]", rc);
    return;
  }
  rc = acedGetKword("\nChoose [Assembly/Assign/Select/Exit]: ", answer);
  printResult("choice", rc, answer);
  // The keyword list holds for the next prompt only, so it is set anew here; bit 1 also forbids an
  // empty answer.
  acedInitGet(1, "Yes No");
  std::strcpy(answer, "untouched");
  rc = acedGetKword("\nSure? [Yes/No]: ", answer);
  printResult("sure", rc, answer);
}

void printVar(const char* name) {
  resbuf rb;
  rb.rbnext = nullptr;
  // Type 0 and value -1 are presets: a failed get that writes nothing prints them, so it can be
  // told from a variable that is really 0.
  rb.restype = 0;
  rb.resval.rint = -1;
  int rc = acedGetVar(name, &rb);
  acutPrintf("\n%s [%d] type %d value %d", name, rc, rb.restype, rb.resval.rint);
}

void variableCommand() {
  printVar("cmddia");
  printVar("CVPORT");
  printVar("NOSUCHVAR");
  resbuf value;
  value.rbnext = nullptr;
  value.restype = RTSHORT;
  value.resval.rint = 0;
  acutPrintf("\nset CMDDIA [%d]", acedSetVar("CMDDIA", &value));
  value.restype = RTSTR;
  // rstring is not const, hence the cast of the literal.
  value.resval.rstring = const_cast<char*>("text");
  acutPrintf("\nset CVPORT to text [%d]", acedSetVar("CVPORT", &value));
  // Reads the variable back, so that the output shows whether the first acedSetVar took effect and
  // not only what it returned.
  printVar("CMDDIA");
}

void alertCommand() { acedAlert("Mind the gap."); }

void selectCommand() {
  ads_name ss;
  int rc = acedSSGet(nullptr, nullptr, nullptr, nullptr, ss);
  if (rc != RTNORM) {
    acutPrintf("\nacedSSGet [%d]", rc);
    return;
  }
  // If acedSSLength fails without writing, -1 is printed and the loop below runs no times.
  Adesk::Int32 length = -1;
  rc = acedSSLength(ss, &length);
  acutPrintf("\nlength [%d] %d", rc, static_cast<int>(length));
  for (Adesk::Int32 i = 0; i < length; ++i) {
    resbuf* chain = nullptr;
    rc = acedSSNameX(&chain, ss, i);
    int records = 0;
    const resbuf* third = nullptr;
    // Walks the whole chain to count it and remembers the third record on the way; third stays
    // null when there are fewer than three.
    for (const resbuf* rb = chain; rb; rb = rb->rbnext)
      if (++records == 3) third = rb;
    acutPrintf("\n#%d [%d] %d records", static_cast<int>(i), rc, records);
    // resval is a union, so the type must be checked before rlname is read from it.
    if (third && third->restype == RTENAME) {
      AcDbObjectId id;
      ads_name ename = {third->resval.rlname[0], third->resval.rlname[1]};
      if (acdbGetObjectId(id, ename) == Acad::eOk) {
        // A 64-bit handle takes up to 16 hexadecimal digits, plus the terminating null.
        char handle[17];
        id.handle().getIntoAsciiBuffer(handle);
        acutPrintf(", entity %s", handle);
      }
    } else if (third) {
      acutPrintf(", third record of type %d", third->restype);
    }
    if (chain) acutRelRb(chain);
  }
  acutPrintf("\nfree [%d]", acedSSFree(ss));
}

// Two selections within one command show what the second acedSSGet gives once the first has had
// its turn at the pick set.
void selectTwiceCommand() {
  selectCommand();
  selectCommand();
}

// Leaves the first selected entity open.
void leaveOpenCommand() {
  ads_name ss;
  if (acedSSGet(nullptr, nullptr, nullptr, nullptr, ss) != RTNORM) return;
  resbuf* chain = nullptr;
  if (acedSSNameX(&chain, ss, 0) == RTNORM && chain && chain->rbnext && chain->rbnext->rbnext) {
    ads_name ename = {chain->rbnext->rbnext->resval.rlname[0],
                      chain->rbnext->rbnext->resval.rlname[1]};
    AcDbObjectId id;
    AcDbEntity* entity = nullptr;
    if (acdbGetObjectId(id, ename) == Acad::eOk)
      acdbOpenAcDbEntity(entity, id, AcDb::kForRead);
  }
  // The chain and the set are released as usual, which leaves the open entity as the one thing not
  // given back.
  if (chain) acutRelRb(chain);
  acedSSFree(ss);
}

// Keeps the selection set it was given.
void keepSetCommand() {
  ads_name ss;
  acutPrintf("\nacedSSGet [%d]", acedSSGet(nullptr, nullptr, nullptr, nullptr, ss));
}

void abortCommand() { acrx_abort("\nTM abort: %s", "on purpose"); }

void globalCommand() { acutPrintf("\nTMGLOBAL ran"); }
// Passed only to registrations that must fail; if its line is ever printed, a taken name was
// accepted.
void refusedCommand() { acutPrintf("\nnever registered"); }

AcEdCommandStack* commandStack() {
  return AcEdCommandStack::cast(acrxSysRegistry()->at("ACAD_REGISTERED_COMMANDS"));
}

// The order matters: TMGLOBAL with its local name TMLOCAL must be in place before the three
// attempts that clash with it. TMSELECT and TMSELECT0 run the same function and differ only in
// their flags.
void registerCommands(AcEdCommandStack* stack) {
  stack->addCommand(kGroup, "TMSTRING", "TMSTRING", 0, stringCommand);
  stack->addCommand(kGroup, "TMKWORD", "TMKWORD", 0, keywordCommand);
  stack->addCommand(kGroup, "TMVAR", "TMVAR", 0, variableCommand);
  stack->addCommand(kGroup, "TMALERT", "TMALERT", 0, alertCommand);
  stack->addCommand(kGroup, "TMSELECT", "TMSELECT", ACRX_CMD::kUsePickSet, selectCommand);
  stack->addCommand(kGroup, "TMSELECT0", "TMSELECT0", ACRX_CMD::kModal, selectCommand);
  stack->addCommand(kGroup, "TMSELECT2", "TMSELECT2", ACRX_CMD::kUsePickSet, selectTwiceCommand);
  stack->addCommand(kGroup, "TMLEAVEOPEN", "TMLEAVEOPEN", 0, leaveOpenCommand);
  stack->addCommand(kGroup, "TMKEEPSET", "TMKEEPSET", 0, keepSetCommand);
  stack->addCommand(kGroup, "TMABORT", "TMABORT", 0, abortCommand);
  // "TMLOCAL" is a local name only: "_TMLOCAL" finds no command.
  stack->addCommand(kGroup, "TMGLOBAL", "TMLOCAL", 0, globalCommand);
  // Names taken already, of either kind: refused, nothing added.
  int localAsLocal = stack->addCommand(kGroup, "TMNEW", "tmlocal", 0, refusedCommand);
  // Each attempt pairs one taken name with TMNEW, which stays free as long as the attempts before
  // it were refused.
  int localAsGlobal = stack->addCommand(kGroup, "TMLOCAL", "TMNEW", 0, refusedCommand);
  int globalAsLocal = stack->addCommand(kGroup, "TMNEW", "TMGlobal", 0, refusedCommand);
  acutPrintf("\nnames taken [%d %d %d]", localAsLocal, localAsGlobal, globalAsLocal);
}

}  // namespace

extern "C" AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  if (msg == AcRx::kInitAppMsg) {
    acrxUnlockApplication(appId);
    if (AcEdCommandStack* stack = commandStack()) registerCommands(stack);
    // Counted before printing: the first load shows 1, and a reload while the module stayed mapped
    // shows 2.
    acutPrintf("\ntm_rules loaded (%d)", ++g_loads);
  } else if (msg == AcRx::kUnloadAppMsg) {
    if (AcEdCommandStack* stack = commandStack()) stack->removeGroup(kGroup);
    acutPrintf("\ntm_rules unloaded");
  }
  return AcRx::kRetOK;
}
