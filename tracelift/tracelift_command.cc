/*
 * Prompts for a keyword and passes control to either the assembly walk or the selection walk.
 */
#include "tracelift_command.h"

#include <cstring>

#include "acedads.h"
#include "acutads.h"
#include "assembly_walk.h"
#include "selection_walk.h"

// A keyword chosen gives 5100, Return alone 5000.
static_assert(RTNORM == 5100 && RTNONE == 5000, "editor results 5100 and 5000");

void traceliftCommand() {
  if (acedInitGet(0, "Assembly Select") != RTNORM) {
    acutPrintf("\nFailed to initialize keywords.\n");
    return;
  }
  char answer[512];
  answer[0] = '\0';
  int result = acedGetKword("\nCopy wireframe from Assembly/<Select>: ", answer);
  if (result != RTNORM && result != RTNONE) return;
  // The answer buffer starts empty, so Return alone matches no keyword and takes the selection
  // walk.
  if (std::strcmp(answer, "Assembly") == 0)
    copyAssemblyWires();
  else
    copySelectionWires();
}
