// Values the drawing file can hold, checked where a module hands them in.
#include "acdb15/drawing_values.h"

#include <cmath>
#include <cstring>

#include "acdb15/object_state.h"
#include "acdb15/xdata.h"
#include "acrx15/strict.h"
#include "acrx15/utf8_text.h"

namespace hostdb {

// An empty fault means the value can be kept, so a caller can pass its check's result straight in.
// This function only reports and gives the status; its message says nothing changed, so a caller
// must ask before it stores the value.
Acad::ErrorStatus refuseValue(const char* operation, const std::string& object,
                              const std::string& fault) {
  if (fault.empty()) return Acad::eOk;
  hoststrict::violation(operation, object,
                        fault + ", which the drawing file cannot hold; refused, nothing changed");
  return Acad::eInvalidInput;
}

namespace {

// The object is described only once there is a fault, so a good value costs no text building.
Acad::ErrorStatus refuse(const AcDbObject* o, const char* operation, const std::string& fault) {
  return fault.empty() ? Acad::eOk : refuseValue(operation, describe(o), fault);
}

}  // namespace

std::string numberFault(double value) {
  if (std::isfinite(value)) return "";
  // NaN is tested first because it compares false with 0 and would otherwise be named "-inf".
  return std::string("a number that is not finite (") +
         (std::isnan(value) ? "nan" : value > 0 ? "inf" : "-inf") + ")";
}

std::string pointFault(const double xyz[3]) {
  // The first bad coordinate decides: (1, nan, inf) is reported as nan.
  for (int i = 0; i < 3; ++i) {
    std::string fault = numberFault(xyz[i]);
    if (!fault.empty()) return fault;
  }
  return "";
}

std::string textFault(const char* text) {
  // A null text counts as no fault and is never handed to the UTF-8 check.
  if (!text || hoststrict::validUtf8(text)) return "";
  return "text that is not UTF-8 (" + hoststrict::jsonString(text) + ")";
}

Acad::ErrorStatus checkNumber(const AcDbObject* o, const char* operation, double value) {
  return refuse(o, operation, numberFault(value));
}

Acad::ErrorStatus checkPoint(const AcDbObject* o, const char* operation, const AcGePoint3d& p) {
  const double xyz[3] = {p.x, p.y, p.z};
  return refuse(o, operation, pointFault(xyz));
}

Acad::ErrorStatus checkText(const AcDbObject* o, const char* operation, const char* text) {
  return refuse(o, operation, textFault(text));
}

Acad::ErrorStatus checkXData(const AcDbObject* o, const char* operation, const resbuf* chain) {
  // A chain that does not end is the length check's to refuse: this walk stops.
  constexpr size_t kWalked = size_t{1} << 20;
  size_t n = 0;
  // The walk looks at 1,048,576 records at most, so a chain linked back to itself still ends. The
  // count starts at 0, so a fault in the third record is reported as "record 2".
  for (const resbuf* rb = chain; rb && n < kWalked; rb = rb->rbnext, ++n) {
    std::string fault;
    switch (codeKind(rb->restype)) {
      case XDataItem::kString: fault = textFault(rb->resval.rstring); break;
      case XDataItem::kPoint: fault = pointFault(rb->resval.rpoint); break;
      case XDataItem::kReal: fault = numberFault(rb->resval.rreal); break;
      // Kinds other than text, point and real are passed over unchecked.
      default: break;
    }
    if (!fault.empty())
      return refuse(o, operation, "record " + std::to_string(n) + " (group code " +
                                      std::to_string(rb->restype) + "): " + fault);
  }
  return Acad::eOk;
}

}  // namespace hostdb
