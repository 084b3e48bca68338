/*
 * One flag, never cleared once set, picks exit status 2 or 3.
 */
#include "acrx15/run_end.h"

namespace hostrx {
namespace {
bool gSaved = false;
}  // namespace

void noteDrawingSaved() { gSaved = true; }
bool drawingSaved() { return gSaved; }
int moduleEndStatus() { return gSaved ? 2 : 3; }

}  // namespace hostrx
