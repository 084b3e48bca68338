// Extended data: conversion between the file's pairs, the stored items and
// result-buffer chains.
#include "acdb15/xdata.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "acutads.h"
#include "acdb15/drawing_filer.h"
#include "acutil15/group_codes.h"
#include "acrx15/out_of_memory.h"

namespace hostdb {
namespace {

// Converts group-coded values between JSON pairs, XDataItem and result buffers. On the way in,
// codeKind picks from the group code alone which field of the item holds the value; on the way
// out, the stored kind is what counts. xdataFromJson checks each pair and stops at the first bad
// one, while itemOf takes a chain's values as they are. mergeXData works on whole application
// groups, each opened by a 1001 record, dropping the old group before it appends the new one.
bool inRange(int code, int low, int high) { return code >= low && code <= high; }

// A code outside the listed ranges counts as real: 70 and 1070 give kShort, 90 and 1071 give
// kLong, 40 and 1040 give kReal.
XDataItem::Kind numberKind(int code) {
  if (inRange(code, 60, 79) || inRange(code, 170, 179) || inRange(code, 270, 289) ||
      inRange(code, 370, 389) || inRange(code, 400, 409) || inRange(code, 1060, 1070))
    return XDataItem::kShort;
  if (inRange(code, 90, 99) || inRange(code, 420, 459) || code == 1071) return XDataItem::kLong;
  return XDataItem::kReal;
}

}  // namespace

XDataItem::Kind codeKind(int code) {
  // Strings and points must be tested first, because numberKind would give them a number's kind.
  if (hostutil::groupCodeHoldsString(code)) return XDataItem::kString;
  if (hostutil::groupCodeHoldsPoint(code)) return XDataItem::kPoint;
  return numberKind(code);
}

bool xdataFromJson(const hjson::Node& list, XData* out, std::string* what,
                   const hjson::Node** where) {
  // Filled as the pairs are accepted, so after a false return it holds the items before the bad
  // one.
  out->clear();
  *where = &list;
  if (!list.isArray()) {
    *what = "must be a list of [groupCode, value] pairs";
    return false;
  }
  out->reserve(list.items().size());
  for (const hjson::Node& pair : list.items()) {
    *where = &pair;
    if (!pair.isArray() || pair.items().size() != 2 || !pair.items()[0].isNumber()) {
      *what = "must be a [groupCode, value] pair";
      return false;
    }
    double code = pair.items()[0].asNumber();
    // Tested as a double before the cast to 16 bits, which could not hold every number: 70.5 and
    // 40000 are refused, and so is a NaN, which differs from itself.
    if (code != std::floor(code) || code < -32768 || code > 32767) {
      *what = "group code must be a 16-bit integer";
      return false;
    }
    XDataItem item;
    item.code = static_cast<Adesk::Int16>(code);
    const hjson::Node& v = pair.items()[1];
    *where = &v;
    // The value's form follows its group code, as a result buffer's does.
    item.kind = codeKind(item.code);
    if (item.kind == XDataItem::kString) {
      if (!v.isString()) {
        *what = "group code " + std::to_string(item.code) + " takes a string";
        return false;
      }
      *what = zeroFault(v.asString());
      // An empty message from zeroFault means that the string is accepted.
      if (!what->empty()) return false;
      item.text = v.asString();
    } else if (item.kind == XDataItem::kPoint) {
      if (!v.isArray() || v.items().size() != 3 || !v.items()[0].isNumber() ||
          !v.items()[1].isNumber() || !v.items()[2].isNumber()) {
        *what = "group code " + std::to_string(item.code) + " takes a point [x, y, z]";
        return false;
      }
      for (int i = 0; i < 3; ++i) item.point[i] = v.items()[i].asNumber();
    } else {
      if (!v.isNumber()) {
        *what = "group code " + std::to_string(item.code) + " takes a number";
        return false;
      }
      double d = v.asNumber();
      if (item.kind == XDataItem::kReal) {
        item.point[0] = d;
      } else {
        // The lower limit is included and the upper one is not: for kShort, -32768 and 32767 pass
        // and 32768 is refused, so the cast below cannot overflow.
        double limit = item.kind == XDataItem::kShort ? 32768.0 : 2147483648.0;
        if (d != std::floor(d) || d < -limit || d >= limit) {
          *what = item.kind == XDataItem::kShort ? "must be a 16-bit integer"
                                                 : "must be a 32-bit integer";
          return false;
        }
        item.integer = static_cast<Adesk::Int32>(d);
      }
    }
    out->push_back(std::move(item));
  }
  return true;
}

hjson::Value xdataToJson(const XData& data) {
  hjson::Value list = hjson::Value::array();
  for (const XDataItem& item : data) {
    hjson::Value pair = hjson::Value::array();
    pair.append(hjson::Value::number(item.code));
    switch (item.kind) {
      case XDataItem::kString: pair.append(hjson::Value::string(item.text)); break;
      case XDataItem::kReal: pair.append(hjson::Value::number(item.point[0])); break;
      case XDataItem::kShort:
      case XDataItem::kLong: pair.append(hjson::Value::number(item.integer)); break;
      case XDataItem::kPoint: {
        hjson::Value p = hjson::Value::array();
        for (double c : item.point) p.append(hjson::Value::number(c));
        pair.append(std::move(p));
        break;
      }
    }
    list.append(std::move(pair));
  }
  return list;
}

resbuf* xdataToResbuf(const XData& data, const char* regappName) {
  resbuf* head = nullptr;
  // Points at the link to fill next, so the first record needs no case of its own, and head stays
  // null when nothing is taken.
  resbuf** tail = &head;
  bool taking = regappName == nullptr;
  for (const XDataItem& item : data) {
    // Each 1001 record switches the taking on or off and is itself taken when it matches. For 1001
    // "A", 1070, 1001 "B", 1040 and the name "b", the chain holds the last two records.
    if (regappName && item.code == 1001)
      taking = item.kind == XDataItem::kString && strcasecmp(item.text.c_str(), regappName) == 0;
    if (!taking) continue;
    resbuf* rb = acutNewRb(item.code);
    // When no record can be made, the chain built so far is returned.
    if (!rb) break;
    switch (item.kind) {
      // The chain gets its own copy of the string, so it does not depend on the data it was made
      // from.
      case XDataItem::kString: rb->resval.rstring = hostmemory::copyText(item.text.c_str()); break;
      case XDataItem::kReal: rb->resval.rreal = item.point[0]; break;
      case XDataItem::kShort: rb->resval.rint = static_cast<Adesk::Int16>(item.integer); break;
      case XDataItem::kLong: rb->resval.rlong = item.integer; break;
      case XDataItem::kPoint:
        for (int i = 0; i < 3; ++i) rb->resval.rpoint[i] = item.point[i];
        break;
    }
    *tail = rb;
    tail = &rb->rbnext;
  }
  return head;
}

namespace {

XDataItem itemOf(const resbuf* rb) {
  XDataItem item;
  item.code = rb->restype;
  item.kind = codeKind(rb->restype);
  switch (item.kind) {
    // A null string is stored as an empty one, as std::string cannot be built from null.
    case XDataItem::kString: item.text = rb->resval.rstring ? rb->resval.rstring : ""; break;
    case XDataItem::kPoint:
      for (int i = 0; i < 3; ++i) item.point[i] = rb->resval.rpoint[i];
      break;
    case XDataItem::kReal: item.point[0] = rb->resval.rreal; break;
    case XDataItem::kShort: item.integer = rb->resval.rint; break;
    case XDataItem::kLong: item.integer = rb->resval.rlong; break;
  }
  return item;
}

// Removes the group of one application (from its 1001 record to the next).
void removeGroup(XData* data, const std::string& app) {
  XData kept;
  kept.reserve(data->size());
  bool dropping = false;
  for (XDataItem& item : *data) {
    // The flag changes before the item is tested, so the 1001 record goes with its group. Items
    // ahead of the first 1001 record are kept.
    if (item.code == 1001) dropping = strcasecmp(item.text.c_str(), app.c_str()) == 0;
    if (!dropping) kept.push_back(std::move(item));
  }
  data->swap(kept);
}

}  // namespace

bool chainEnds(const resbuf* chain) {
  // Two walkers, one twice as fast: in a cycle the fast one meets the slow one.
  const resbuf* slow = chain;
  const resbuf* fast = chain;
  // Both links are tested because the fast walker takes two steps. A null chain and a single
  // record count as ending.
  while (fast && fast->rbnext) {
    slow = slow->rbnext;
    fast = fast->rbnext->rbnext;
    if (slow == fast) return false;
  }
  return true;
}

// The chain must reach an end, which chainEnds can tell beforehand, since the loops stop only at
// null. The strings are copied into the items, so the chain stays the caller's.
void mergeXData(XData* data, const resbuf* chain) {
  const resbuf* rb = chain;
  while (rb) {
    if (rb->restype != 1001 || !rb->resval.rstring) {
      rb = rb->rbnext;  // data before any application name has no group to go to
      continue;
    }
    std::string app = rb->resval.rstring;
    // Done before the new group's size is known, so that a lone 1001 record clears the old data.
    // When a chain names one application twice, the later group replaces the earlier.
    removeGroup(data, app);
    XData group;
    group.push_back(itemOf(rb));
    // Leaves rb at the next 1001 record or at null, so the outer loop goes on from there without a
    // step of its own.
    for (rb = rb->rbnext; rb && rb->restype != 1001; rb = rb->rbnext) group.push_back(itemOf(rb));
    if (group.size() > 1) data->insert(data->end(), group.begin(), group.end());
  }
}

}  // namespace hostdb
