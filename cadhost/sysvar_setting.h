// --set VAR=VALUE: a system variable of the drawing set before the script runs.
#pragma once
#include <string>

class AcDbDatabase;

namespace cadhost {

// An integer variable takes a 16-bit integer, a text variable any text. False with
// a message for a variable the drawing does not have or a value it cannot take.
bool applySetting(AcDbDatabase* db, const std::string& name, const std::string& value,
                  std::string* error);

}  // namespace cadhost
