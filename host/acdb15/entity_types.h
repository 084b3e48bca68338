// The entity types of the drawing file: "line", "circle", ... and the classes
// behind them. The reader and a proxy entity's explode make entities the same way.
// Stand-in only.
#pragma once
#include <string>

#include "acdb15/drawing_filer.h"
#include "dbmain.h"
#include "json/node.h"

namespace hostdb {

typedef AcRxClass* (*ClassAccessor)();
typedef AcDbEntity* (*EntityMaker)();

// Adds a type; libraries with more entity classes register theirs at load.
void registerEntityType(const char* name, ClassAccessor cls, EntityMaker make);
// The type's maker, or null for an unknown type.
EntityMaker entityMaker(std::string_view name);
// The type of an entity's class, or null when the file has none for it.
const char* entityTypeName(const AcDbEntity* e);
// The same by the type's place in the table (stable while the program runs), for
// compact data that names a type: -1 for an entity of no type.
int entityTypeIndex(const AcDbEntity* e);
const char* entityTypeNameAt(int index);
EntityMaker entityMakerAt(int index);
// The index of a type that is still the host's own (no module registered it
// anew), or -1.
int hostEntityTypeIndex(std::string_view name);

// A new entity, not in a database, from an entry of the file, its names looked up
// in db. Null with "line L, column C: ..." in *error.
AcDbEntity* makeEntity(AcDbDatabase* db, const hjson::Node& entry, std::string* error);
// What the reading of an entry refused, once its filer gave es or an error: the
// filer's error, or the status at the entry's place.
std::string readFailure(const hjson::Node& entry, const DrawingFiler& filer,
                        Acad::ErrorStatus es);

// Gives an entity the layer, linetype or block (a block reference's) that an
// entry names, found after the entity was read.
void setNamedRecord(AcDbEntity* e, Field kind, AcDbObjectId found);

// Whether a class is one of the database's own, not a module's.
bool isHostClass(const AcRxClass* cls);

}  // namespace hostdb
