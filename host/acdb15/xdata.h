// Lists of group-coded values: an object's extended data and an xrecord's data.
// Stand-in only.
#pragma once
#include <string>
#include <vector>

#include "adsdef.h"
#include "json/json.h"
#include "json/node.h"

namespace hostdb {

struct XDataItem {
  enum Kind { kString, kReal, kShort, kLong, kPoint };
  Adesk::Int16 code = 0;
  Kind kind = kString;
  double point[3] = {0, 0, 0};  // kReal uses point[0]
  Adesk::Int32 integer = 0;     // kShort and kLong
  std::string text;
};
typedef std::vector<XDataItem> XData;

// The kind of value a group code holds: a string, a point, or a 16-bit, 32-bit
// or real number.
XDataItem::Kind codeKind(int code);

// The drawing file's form: a list of [groupCode, value] pairs. false with a message
// and the offending value when an item has the wrong form.
bool xdataFromJson(const hjson::Node& list, XData* out, std::string* what,
                   const hjson::Node** where);
hjson::Value xdataToJson(const XData& data);

// Result buffers (host allocations the caller releases with acutRelRb). With an
// application name, only that application's group (from its 1001 record on).
resbuf* xdataToResbuf(const XData& data, const char* regappName);
// Replaces the groups of the applications that the chain names; a group with no
// data after its 1001 record removes that application's data.
void mergeXData(XData* data, const resbuf* chain);
// Whether a chain reaches its end: false when it comes back to a record it passed.
bool chainEnds(const resbuf* chain);

}  // namespace hostdb
