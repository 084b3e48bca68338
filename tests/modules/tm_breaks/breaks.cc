// A module that breaks the host's rules on purpose, one rule a command, so that
// the strict host's report of each (and that the drawing keeps its values) can be
// shown. Linked like a product module, with free and delete[] wrapped.
#include <cstdlib>
#include <cstring>

#include <unistd.h>

#include "accmd.h"
#include "acedads.h"
#include "acutads.h"
#include "dbapserv.h"
#include "dbdatabase.h"
#include "dbents.h"
#include "dbmain.h"
#include "dbsymtb.h"
#include "rxregsvc.h"

// Using a text after free() is the point here: the host refused that free.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic ignored "-Wuse-after-free"
#endif

namespace {

const char* const kGroup = "TM_BREAKS";
bool g_keepCommands = false;  // BRKSTAY: message 2 leaves the commands registered

AcDbDatabase* drawing() { return acdbHostApplicationServices()->workingDatabase(); }

AcDbObjectId idOf(Adesk::UInt64 handle) {
  AcDbObjectId id;
  drawing()->getAcDbObjectId(id, false, AcDbHandle(handle));
  return id;
}

// The layer record "WALL" (handle 10), open for read; null when it cannot be had.
AcDbLayerTableRecord* openWall() {
  AcDbLayerTableRecord* layer = nullptr;
  if (acdbOpenObject(layer, idOf(0x10), AcDb::kForRead) != Acad::eOk) return nullptr;
  return layer;
}

// free() of text the host lends: every kind of it. The host refuses each and the
// text stays as it was.
void freeLentCommand() {
  AcDbLayerTableRecord* layer = openWall();
  if (!layer) return;
  const char* name = nullptr;
  layer->getName(name);
  free(const_cast<char*>(name));
  acutPrintf("\nlayer name after free: %s", name);
  layer->close();
  const char* status = acadErrorStatusText(Acad::eWasErased);
  free(const_cast<char*>(status));
  acutPrintf("\nstatus text after free: %s", status);
  const char* className = AcDbLine::desc()->name();
  free(const_cast<char*>(className));
  acutPrintf("\nclass name after free: %s", className);
  AcDbText* text = nullptr;
  if (acdbOpenObject(text, idOf(0xA4), AcDb::kForRead) == Acad::eOk) {
    const char* string = text->textStringConst();
    delete[] string;
    acutPrintf("\ntext after delete[]: %s", text->textStringConst());
    text->close();
  }
}

// getName(char*&) and acedGetVar of a text hand out copies: freed once rightly,
// kept once each.
void copiesCommand() {
  resbuf value;
  value.rbnext = nullptr;
  if (acedGetVar("PROJECTNAME", &value) == RTNORM && value.restype == RTSTR)
    acutPrintf("\nPROJECTNAME: %s", value.resval.rstring);
  AcDbLayerTableRecord* layer = openWall();
  if (!layer) return;
  char* freed = nullptr;
  char* kept = nullptr;
  layer->getName(freed);
  layer->getName(kept);
  layer->close();
  acutPrintf("\ncopies: %s %s", freed, kept);
  free(freed);
}

// Reads and writes after close: reported; the write is refused.
void afterCloseCommand() {
  AcDbEntity* line = nullptr;
  if (acdbOpenAcDbEntity(line, idOf(0xA1), AcDb::kForRead) != Acad::eOk) return;
  line->close();
  acutPrintf("\ncolour after close: %d", line->colorIndex());
  acutPrintf("\nsetColorIndex after close [%d]", line->setColorIndex(1));
}

// Writes through a read open: reported and refused.
void writeReadCommand() {
  AcDbLine* line = nullptr;
  if (acdbOpenObject(line, idOf(0xA1), AcDb::kForRead) != Acad::eOk) return;
  acutPrintf("\nsetColorIndex [%d]", line->setColorIndex(1));
  acutPrintf("\nsetEndPoint [%d]", line->setEndPoint(AcGePoint3d(99, 99, 0)));
  acutPrintf("\nerase [%d]", line->erase());
  acutPrintf("\ncolour %d, end %g, erased %d", line->colorIndex(), line->endPoint().x,
             line->isErased() ? 1 : 0);
  line->close();
}

// A result buffer given back with free.
void freeResbufCommand() {
  resbuf* rb = acutNewRb(RTSHORT);
  free(rb);
}

// Ids of the wrong kind to the setters that take ids: refused with a status, and
// the entity keeps what it had (no violation: a status, as the host gives).
void wrongIdsCommand() {
  AcDbEntity* line = nullptr;
  if (acdbOpenAcDbEntity(line, idOf(0xA1), AcDb::kForWrite) == Acad::eOk) {
    struct {
      const char* what;
      Acad::ErrorStatus status;
    } rows[] = {
        {"setLayer(linetype)", line->setLayer(idOf(0x12))},
        {"setLayer(block)", line->setLayer(idOf(0x14))},
        {"setLayer(line)", line->setLayer(idOf(0xA1))},
        {"setLayer(null)", line->setLayer(AcDbObjectId::kNull)},
        {"setLinetype(layer)", line->setLinetype(idOf(0x10))},
        {"setLayer(WALL)", line->setLayer(idOf(0x10))},
    };
    for (const auto& row : rows) acutPrintf("\n%s [%d]", row.what, row.status);
    line->close();
  }
  AcDbBlockReference* ref = nullptr;
  if (acdbOpenObject(ref, idOf(0xA5), AcDb::kForWrite) == Acad::eOk) {
    acutPrintf("\nsetBlockTableRecord(layer) [%d]", ref->setBlockTableRecord(idOf(0x10)));
    ref->close();
  }
}

// Prints, prompts, and ends the process as a crash would (no exit handlers, no
// flush): what was shown up to the prompt must have reached standard output.
void quitCommand() {
  acutPrintf("\nprinted before the prompt");
  char answer[133] = "";
  acedGetString(0, "\nWord: ", answer);
  acutPrintf("\nprinted after the answer, lost with the crash");
  _exit(4);
}

void stayCommand() {
  g_keepCommands = true;
  acutPrintf("\nBRKSTAY ran: the commands stay registered at unload");
}

AcEdCommandStack* commandStack() {
  return AcEdCommandStack::cast(acrxSysRegistry()->at("ACAD_REGISTERED_COMMANDS"));
}

}  // namespace

extern "C" AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  AcEdCommandStack* stack = commandStack();
  if (!stack) return AcRx::kRetOK;
  if (msg == AcRx::kInitAppMsg) {
    acrxUnlockApplication(appId);
    stack->addCommand(kGroup, "BRKFREELENT", "BRKFREELENT", 0, freeLentCommand);
    stack->addCommand(kGroup, "BRKCOPIES", "BRKCOPIES", 0, copiesCommand);
    stack->addCommand(kGroup, "BRKAFTERCLOSE", "BRKAFTERCLOSE", 0, afterCloseCommand);
    stack->addCommand(kGroup, "BRKWRITEREAD", "BRKWRITEREAD", 0, writeReadCommand);
    stack->addCommand(kGroup, "BRKFREERB", "BRKFREERB", 0, freeResbufCommand);
    stack->addCommand(kGroup, "BRKWRONGIDS", "BRKWRONGIDS", 0, wrongIdsCommand);
    stack->addCommand(kGroup, "BRKSTAY", "BRKSTAY", 0, stayCommand);
    stack->addCommand(kGroup, "BRKQUIT", "BRKQUIT", 0, quitCommand);
  } else if (msg == AcRx::kUnloadAppMsg && !g_keepCommands) {
    stack->removeGroup(kGroup);
  }
  return AcRx::kRetOK;
}
