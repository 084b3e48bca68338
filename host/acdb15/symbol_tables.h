// The records of a symbol table, in order, with a name index that ignores case,
// and the per-letter counters of anonymous names. Stand-in only.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "acdb15/name_index.h"
#include "dbsymtb.h"

struct AcDbSymbolTable::Records {
  std::vector<AcDbObjectId> order;
  hostdb::NameIndex byName;  // name, ignoring case -> latest record
  int anonymousMax[26] = {};  // "*B7" makes the maximum of B at least 7
  // The last name looked up and what the index gave for it, so that a command that
  // asks for the same record again and again ("*Model_Space" for every wire) does
  // no hashing; forgotten whenever the index changes.
  std::string lastKey;
  std::string lastAsked;  // the last name as it was given, compared first
  AcDbObjectId lastFound;
};

namespace hostdb {

std::string nameKey(const char* name);  // upper case
// Grows whenever a record in a table changes its name, or a layer or linetype is
// handed over: a record found by name stays the one of that name while it does not
// grow, unless it is erased or leaves its table (a new record cannot take the
// name of a live one).
extern uint64_t gRecordNames;
// The record of a name (erased ones too when asked), or the null id.
AcDbObjectId findRecord(AcDbObjectId tableId, const char* name, bool includeErased);
AcDbObjectId findRecordIn(const AcDbSymbolTable* table, const char* name, bool includeErased);
// Puts a record into a table for the host itself (reader, defaults): no open rules,
// no faults; at a position of the order (kAtEnd: last). eDuplicateKey, eHandleInUse.
constexpr size_t kAtEnd = static_cast<size_t>(-1);
Acad::ErrorStatus insertRecord(AcDbSymbolTable* table, AcDbSymbolTableRecord* record,
                               uint64_t handle, size_t position, AcDbObjectId* id);
// Appends an entity to a block for the host itself.
Acad::ErrorStatus insertEntity(AcDbBlockTableRecord* block, AcDbEntity* entity, uint64_t handle,
                               AcDbObjectId* id);

}  // namespace hostdb
