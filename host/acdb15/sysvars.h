// System variables of a drawing; names ignore case; saved with the drawing.
// "TILEMODE" is the drawing's tile mode. Stand-in only.
#pragma once
#include <string>

class AcDbDatabase;

namespace hostdb {

struct SysVar {
  bool isString = false;
  int value = 0;  // integer variables are 16-bit
  std::string text;
};

bool getSysVar(const AcDbDatabase* db, const std::string& name, SysVar* out);
void setSysVar(AcDbDatabase* db, const std::string& name, const SysVar& value);

}  // namespace hostdb
