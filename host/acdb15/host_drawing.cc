/*
 * Holds the host's drawing and, between a refused delete's destructor and its operator delete, the
 * address and state of the drawing kept. keepFromModuleDelete fills that pair and takeKeptDrawing
 * empties it; there is room for one.
 */
#include "acdb15/host_drawing.h"

#include "acrx15/module_code.h"
#include "acrx15/strict.h"

namespace hostdb {
namespace {
AcDbDatabase* gHostDrawing = nullptr;
const void* gKept = nullptr;
void* gKeptState = nullptr;
}  // namespace

void setHostDrawing(AcDbDatabase* db) { gHostDrawing = db; }
AcDbDatabase* hostDrawing() { return gHostDrawing; }

bool keepFromModuleDelete(AcDbDatabase* db, void* state) {
  if (!db || db != gHostDrawing) return false;
  // With no module code running, the delete goes ahead.
  const hostrx::ModuleCode* code = hostrx::runningModuleCode();
  if (!code) return false;
  hoststrict::violation(
      "delete", "the working drawing",
      "deleted by module " + code->name + " in " + code->function + "; the host keeps it");
  gKept = db;
  gKeptState = state;
  return true;
}

void* takeKeptDrawing(const void* p) {
  if (!p || p != gKept) return nullptr;
  gKept = nullptr;
  void* state = gKeptState;
  gKeptState = nullptr;
  return state;
}

}  // namespace hostdb
