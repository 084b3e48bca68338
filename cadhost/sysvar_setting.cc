/*
 * Changes one system variable of a drawing from text. The variable is read first, because its
 * stored kind decides whether the value is taken as it is or parsed as a number, and it is written
 * back only after the checks pass.
 */
#include "cadhost/sysvar_setting.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "acdb15/sysvars.h"

namespace cadhost {
namespace {

// Checks the characters itself because strtol would accept "12abc" as 12. It sets errno on
// overflow but does not clear it, hence the reset before the call.
bool parseInteger(const std::string& text, long* value) {
  if (text.empty()) return false;
  size_t i = (text[0] == '-' || text[0] == '+') ? 1 : 0;
  if (i == text.size()) return false;
  for (size_t k = i; k < text.size(); ++k)
    if (text[k] < '0' || text[k] > '9') return false;
  errno = 0;
  *value = std::strtol(text.c_str(), nullptr, 10);
  return errno == 0;
}

}  // namespace

bool applySetting(AcDbDatabase* db, const std::string& name, const std::string& value,
                  std::string* error) {
  std::string what = "--set " + name + "=" + value + ": ";
  hostdb::SysVar var;
  if (!hostdb::getSysVar(db, name, &var)) {
    *error = what + "the drawing has no system variable " + name;
    return false;
  }
  if (var.isString) {
    var.text = value;
  } else {
    long number = 0;
    if (!parseInteger(value, &number) || number < INT16_MIN || number > INT16_MAX) {
      *error = what + name + " takes an integer from -32768 to 32767";
      return false;
    }
    var.value = static_cast<int>(number);
  }
  hostdb::setSysVar(db, name, var);
  return true;
}

}  // namespace cadhost
