// The drawing database's operations that a fault can reach.
#include "acrx15/fault.h"

namespace {

// For calls that return an id and no status: a row with this mask takes "=@HANDLE" and "=null" but
// not a failing STATUS, which matches what idFault accepts. Rows that also take a status spell out
// their own mask.
constexpr unsigned kIdShapes = hostfault::kShapeId | hostfault::kShapeNull;

// Each row gives an operation's name, its module, a help text and, where needed, the shapes of
// fault it takes; a row without a mask gets the default of CatalogEntry. The mask should agree
// with the helper that the operation calls: lookupFault handles status, id and null, idFault just
// the last two. The TARGET words follow the lists those helpers match, such as handle, symbol name
// and container keyword from targetsOf, or the type name that typedStatusFault adds. Adjacent
// string pieces join into one text, so the comma after the last piece is what ends it.
const hostfault::CatalogEntry kRows[] = {
    {"acdbOpenAcDbObject", "acdb15",
     "the open fails with STATUS (TARGET: handle, symbol name, BlockTable, LayerTable, "
     "LinetypeTable or NamedObjects)"},
    {"acdbOpenAcDbEntity", "acdb15", "the open fails with STATUS (TARGET as acdbOpenAcDbObject)"},
    {"getNamedObjectsDictionary", "acdb15", "the dictionary does not open (TARGET: NamedObjects)"},
    {"getSymbolTable", "acdb15",
     "the table does not open (TARGET: BlockTable, LayerTable, LinetypeTable)"},
    {"getBlockTable", "acdb15", "the block table does not open"},
    {"getLayerTable", "acdb15", "the layer table does not open"},
    {"getLinetypeTable", "acdb15", "the linetype table does not open"},
    {"getAt", "acdb15",
     "the lookup of a table or dictionary fails (TARGET: the name); =@HANDLE gives that id, "
     "=null the null id",
     hostfault::kShapeStatus | hostfault::kShapeId | hostfault::kShapeNull},
    {"newIterator", "acdb15",
     "no iterator is made (TARGET: the table keyword, the block's name or handle, the "
     "dictionary's handle); a dictionary gives none"},
    {"getRecord", "acdb15", "the block table iterator does not open the record (TARGET: record)"},
    {"getEntity", "acdb15", "the block iterator does not open the entity (TARGET: entity)"},
    {"getObject", "acdb15", "the dictionary iterator does not open the entry (TARGET: entry)"},
    {"upgradeOpen", "acdb15", "the object stays open for read (TARGET: handle or name)"},
    {"close", "acdb15", "close returns STATUS, and the object is closed all the same"},
    {"handOverTo", "acdb15", "nothing is handed over (TARGET: the old object)"},
    {"erase", "acdb15", "the object is not erased"},
    {"explode", "acdb15", "no entity is made (TARGET: the proxy entity)"},
    {"add", "acdb15", "the record is not added (TARGET: the record's name)"},
    {"setAt", "acdb15", "the dictionary entry is not set (TARGET: the entry name)"},
    {"appendAcDbEntity", "acdb15", "the entity is not appended (TARGET: the block)"},
    {"setIsLocked", "acdb15", "the layer's lock stays (TARGET: the layer)"},
    {"ownerId", "acdb15", "=@HANDLE gives that object's id, =null the null id", kIdShapes},
    {"layerId", "acdb15", "=@HANDLE gives that object's id, =null the null id", kIdShapes},
    {"blockTableRecord", "acdb15", "=@HANDLE gives that object's id, =null the null id", kIdShapes},
    {"dwgOutFields", "acdb15", "AcDbObject's data is not filed out: STATUS (TARGET: handle)"},
    {"dwgInFields", "acdb15", "AcDbObject's data is not filed in: STATUS (TARGET: handle)"},
    {"filerStatus", "acdb15", "the drawing file's filer reports STATUS (TARGET: the object)"},
    {"subentPtr", "acdb15",
     "=null (or a failing STATUS): a solid, body or region gives no wire for the path "
     "(TARGET: the owner's handle)",
     hostfault::kShapeStatus | hostfault::kShapeNull},
    {"transformBy", "acdb15",
     "the entity is not moved: STATUS (TARGET: its handle, or its type: line, arc, circle, "
     "solid3d, body, region)"},
    {"acdbGetObjectId", "acdb15",
     "the name gives no id: STATUS, the id as passed (TARGET: the handle the name gives); "
     "=@HANDLE gives that object's id, =null the null id",
     hostfault::kShapeStatus | hostfault::kShapeId | hostfault::kShapeNull},
};

// The constructor runs during static initialization and hands over the rows, so no call is needed
// elsewhere. The count comes from the array's size and follows when a row is added. The rows have
// static storage, so a pointer to them stays good.
const hostfault::OperationRegistrar kRegistrar(kRows, sizeof kRows / sizeof kRows[0]);

}  // namespace
