// Values the drawing file can hold: finite numbers and UTF-8 text. A setter that
// takes a value the file could not hold refuses it, so that a drawing the host
// keeps always saves to a file it reads back. Stand-in only.
#pragma once
#include <string>

#include "adsdef.h"
#include "dbmain.h"
#include "gepnt3d.h"

namespace hostdb {

// Each reports a violation of operation on o ("OPERATION: OBJECT: a number that is
// not finite (nan); refused, nothing changed") and gives eInvalidInput when the
// value cannot be kept, eOk when it can.
Acad::ErrorStatus checkNumber(const AcDbObject* o, const char* operation, double value);
Acad::ErrorStatus checkPoint(const AcDbObject* o, const char* operation, const AcGePoint3d& p);
Acad::ErrorStatus checkText(const AcDbObject* o, const char* operation, const char* text);
// Every number and text of a result-buffer chain of extended data.
Acad::ErrorStatus checkXData(const AcDbObject* o, const char* operation, const resbuf* chain);
// The same for a value of what object names (a system variable), with its fault.
Acad::ErrorStatus refuseValue(const char* operation, const std::string& object,
                              const std::string& fault);

// What is wrong with a value for the file, or "" when nothing is: "a number that
// is not finite (inf)", "text that is not UTF-8 ("a\xff")".
std::string numberFault(double value);
std::string pointFault(const double xyz[3]);
std::string textFault(const char* text);

}  // namespace hostdb
