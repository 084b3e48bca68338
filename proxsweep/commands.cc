#include "commands.h"

#include <cstdlib>

#include "acedads.h"
#include "adsdef.h"
#include "clean_proxies.h"

namespace {

static_assert(RTNORM == 5100, "the editor's normal result is 5100");

// Reads "CMDDIA"; when it is 1, warns and asks for the report. A variable the
// host cannot supply, or one that is not an integer, counts as not 1.
int warnAndAskReport() {
  resbuf value{};
  value.restype = RTNONE;
  acedGetVar("CMDDIA", &value);
  if (value.restype == RTSTR) {
    std::free(value.resval.rstring);
    return 0;
  }
  if (value.restype != RTSHORT || value.resval.rint != 1) return 0;
  acedAlert(
      "Deleting all proxies, you will not be able to use this drawing in the original "
      "application.");
  return 1;
}

}  // namespace

void cleanAllCommand() {
  int report = warnAndAskReport();
  cleanProxies(1, nullptr, report);
}

void cleanByNameCommand() {
  int report = warnAndAskReport();
  char answer[256] = {};
  if (acedGetString(0, "\nWhich application classes should it delete? (Return for them all ) ",
                    answer) != RTNORM)
    return;
  cleanProxies(answer[0] == '\0' ? 1 : 0, answer, report);
}
