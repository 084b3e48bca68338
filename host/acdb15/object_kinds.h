// What may stand where in a drawing: which records a table holds, what a
// dictionary holds, which object may take another's place, and the objects a
// drawing cannot do without. Stand-in only.
#pragma once

class AcDbObject;
class AcDbSymbolTable;

namespace hostdb {

// A record of the table's own kind (a layer record for the layer table).
bool recordFitsTable(const AcDbSymbolTable* table, const AcDbObject* record);
// An object a dictionary may hold: not an entity (entities live in blocks), not a
// symbol table or record (they live in the tables).
bool fitsDictionary(const AcDbObject* o);
// Whether replacement may take old's place in its owner (handOverTo): an entity for
// an entity, a record of the same table for a record, a table for a table of its
// class, any other object for another object.
bool canReplace(const AcDbObject* old, const AcDbObject* replacement);
// The objects erase refuses (eCannotBeErasedByCaller): the symbol tables, the named
// objects dictionary, *Model_Space and *Paper_Space, layer "0" and the linetypes
// ByLayer, ByBlock and Continuous.
bool cannotBeErased(const AcDbObject* o);

}  // namespace hostdb
