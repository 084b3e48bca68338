// Commands that run the host out of memory, one way each: a request no memory can
// meet, a collection grown until the memory ends, and a text so long that the
// drawing holds it but its save cannot be made in what is left. Each is answered
// with one line saying where the memory ran out, and nothing saved. And a chain of
// block references deeper than any call stack would take.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "accmd.h"
#include "acedads.h"
#include "acutads.h"
#include "dbapserv.h"
#include "dbdatabase.h"
#include "dbents.h"
#include "dbmain.h"
#include "dbsymtb.h"
#include "rxregsvc.h"

namespace {

const char* const kGroup = "MISUSE_DEEP";
// What the growing command takes at most when no limit stops it first.
constexpr size_t kGrowAtMost = size_t(4) << 30;
constexpr size_t kMiB = size_t(1) << 20;

AcDbDatabase* drawing() { return acdbHostApplicationServices()->workingDatabase(); }

void hugeRequestCommand() {
  volatile size_t size = static_cast<size_t>(-1) / 4;  // no constant the compiler may judge
  char* block = new char[size];
  block[0] = 1;
  acutPrintf("\nMUDEEPHUGE: a block of %zu bytes", size);
  delete[] block;
}

void growCommand() {
  std::vector<std::string> pieces;
  for (size_t taken = 0; taken < kGrowAtMost; taken += kMiB) pieces.emplace_back(kMiB, 'x');
  acutPrintf("\nMUDEEPGROW: %zu pieces and no end of memory", pieces.size());
}

// A text of MiB mebibytes (the first answer, 64 when none) in model space.
void longTextCommand() {
  char answer[32] = "";
  int mib = 64;
  if (acedGetString(0, "\nMebibytes: ", answer) == RTNORM && *answer) mib = std::atoi(answer);
  AcDbBlockTable* table = nullptr;
  if (drawing()->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return;
  AcDbBlockTableRecord* space = nullptr;
  Acad::ErrorStatus es = table->getAt("*Model_Space", space, AcDb::kForWrite);
  table->close();
  if (es != Acad::eOk) return;
  std::string text(static_cast<size_t>(mib) * kMiB, 'x');
  AcDbText* entity = new AcDbText(AcGePoint3d(0, 0, 0), text.c_str(), 1);
  AcDbObjectId id;
  if (space->appendAcDbEntity(id, entity) == Acad::eOk)
    entity->close();
  else
    delete entity;
  space->close();
  acutPrintf("\nMUDEEPLONGTEXT: a text of %d MiB", mib);
}

// A reference to block in the block record owner, open for write.
bool appendReference(AcDbBlockTableRecord* owner, AcDbObjectId block) {
  AcDbBlockReference* reference = new AcDbBlockReference(AcGePoint3d(1, 0, 0), block);
  AcDbObjectId id;
  if (owner->appendAcDbEntity(id, reference) != Acad::eOk) {
    delete reference;
    return false;
  }
  reference->close();
  return true;
}

// Blocks D1 .. DN, each referring to the next, and model space to D1: as deep as the
// answer says (100000 when none), a legal drawing that its save and read, kept to
// their own stacks, take whole.
void chainCommand() {
  char answer[32] = "";
  long depth = 100000;
  if (acedGetString(0, "\nDepth: ", answer) == RTNORM && *answer) depth = std::atol(answer);
  AcDbBlockTable* table = nullptr;
  if (drawing()->getBlockTable(table, AcDb::kForWrite) != Acad::eOk) return;
  AcDbBlockTableRecord* space = nullptr;
  if (table->getAt("*Model_Space", space, AcDb::kForWrite) != Acad::eOk) {
    table->close();
    return;
  }
  AcDbBlockTableRecord* outer = space;
  long made = 0;
  for (; made < depth; ++made) {
    AcDbBlockTableRecord* block = new AcDbBlockTableRecord;
    block->setName(("D" + std::to_string(made + 1)).c_str());
    AcDbObjectId blockId;
    if (table->add(blockId, block) != Acad::eOk) {
      delete block;
      break;
    }
    bool appended = appendReference(outer, blockId);
    outer->close();
    outer = block;
    if (!appended) break;
  }
  if (made == depth) {
    AcDbLine* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 1, 0));
    AcDbObjectId id;
    if (outer->appendAcDbEntity(id, line) == Acad::eOk)
      line->close();
    else
      delete line;
  }
  outer->close();
  table->close();
  acutPrintf("\nMUDEEPCHAIN: %ld blocks deep", made);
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
    stack->addCommand(kGroup, "MUDEEPHUGE", "MUDEEPHUGE", 0, hugeRequestCommand);
    stack->addCommand(kGroup, "MUDEEPGROW", "MUDEEPGROW", 0, growCommand);
    stack->addCommand(kGroup, "MUDEEPLONGTEXT", "MUDEEPLONGTEXT", 0, longTextCommand);
    stack->addCommand(kGroup, "MUDEEPCHAIN", "MUDEEPCHAIN", 0, chainCommand);
  } else if (msg == AcRx::kUnloadAppMsg) {
    stack->removeGroup(kGroup);
  }
  return AcRx::kRetOK;
}
