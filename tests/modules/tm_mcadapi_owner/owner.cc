// A module that gives back what the assembly module hands out, rightly and
// wrongly, linked as the product modules are: its free and delete[] go through
// the strict host.
#include <cstdlib>

#include "accmd.h"
#include "acutads.h"
#include "mcadapi.h"
#include "rxkernel.h"
#include "rxregsvc.h"

namespace {

const char* const kGroup = "TM_OWNER";

void walk(long count, AmiCompKey** children, int depth) {
  for (long i = 0; i < count; ++i) {
    char* name = nullptr;
    if (amiGetCompName(children[i], name) == 0 && name) {
      acutPrintf("\n%*s%s", depth * 2, "", name);
      free(name);
    }
    long subCount = 0;
    AmiCompKey** sub = nullptr;
    if (amiGetCompChildren(children[i], subCount, sub) == 0) {
      walk(subCount, sub, depth + 1);
      delete[] sub;
    }
    children[i]->release();
  }
}

// The top components, or null.
AmiCompKey** topComponents(long* count) {
  AmiCompDefKey* master = nullptr;
  if (amiGetMasterCompDef(master, nullptr, "Designer_Assemblies") != 0) return nullptr;
  AmiCompKey** children = nullptr;
  AmiStatus status = amiGetCompDefChildren(master, *count, children);
  master->release();
  return status == 0 ? children : nullptr;
}

// Every component by name, everything given back as it should be.
void walkCommand() {
  long count = 0;
  AmiCompKey** children = topComponents(&count);
  if (!children) return;
  walk(count, children, 0);
  delete[] children;
}

// The first name given back with delete[], the array with free.
void swapCommand() {
  long count = 0;
  AmiCompKey** children = topComponents(&count);
  if (!children) return;
  char* name = nullptr;
  if (count > 0 && amiGetCompName(children[0], name) == 0) delete[] name;
  for (long i = 0; i < count; ++i) children[i]->release();
  free(children);
}

// The first name given back twice, the array too.
void twiceCommand() {
  long count = 0;
  AmiCompKey** children = topComponents(&count);
  if (!children) return;
  char* name = nullptr;
  if (count > 0 && amiGetCompName(children[0], name) == 0) {
    free(name);
    free(name);
  }
  for (long i = 0; i < count; ++i) children[i]->release();
  delete[] children;
  delete[] children;
}

// The first name kept.
void keepCommand() {
  long count = 0;
  AmiCompKey** children = topComponents(&count);
  if (!children) return;
  char* name = nullptr;
  if (count > 0) amiGetCompName(children[0], name);
  for (long i = 0; i < count; ++i) children[i]->release();
  delete[] children;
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
    stack->addCommand(kGroup, "OWNERWALK", "OWNERWALK", 0, walkCommand);
    stack->addCommand(kGroup, "OWNERSWAP", "OWNERSWAP", 0, swapCommand);
    stack->addCommand(kGroup, "OWNERKEEP", "OWNERKEEP", 0, keepCommand);
    stack->addCommand(kGroup, "OWNERTWICE", "OWNERTWICE", 0, twiceCommand);
  } else if (msg == AcRx::kUnloadAppMsg) {
    stack->removeGroup(kGroup);
  }
  return AcRx::kRetOK;
}
