// The runtime classes of the drawing database, registered in "ClassDictionary"
// when the library loads.
#include <cstdint>

#include "acdb15/object_state.h"
#include "acrx15/class_events.h"
#include "acdb15/xrecord.h"
#include "dbdatabase.h"
#include "dbbody.h"
#include "dbents.h"
#include "dbregion.h"
#include "dbsol3d.h"

namespace {

enum ClassIndex {
  kObject, kEntity, kDictionary, kSymbolTable, kSymbolTableRecord, kBlockTable,
  kBlockTableRecord, kLayerTable, kLayerTableRecord, kLinetypeTable, kLinetypeTableRecord,
  kProxyObject, kProxyEntity, kBlockReference, kCurve, kLine, kCircle, kArc, kText,
  kDatabase, kXrecord, k3dSolid, kBody, kRegion, kClassCount
};

struct ClassRow {
  const char* name;
  const char* parent;
  AcRxPseudoConstructor make;
  const char* dxfName;
};

template <class T>
AcRxObject* construct() {
  return new T;
}

AcRxObject* makeProxyObject() { return AcDbObjectState::newProxyObject(); }
AcRxObject* makeProxyEntity() { return AcDbObjectState::newProxyEntity(); }

const ClassRow kRows[kClassCount] = {
    {"AcDbObject", "AcRxObject", nullptr, nullptr},
    {"AcDbEntity", "AcDbObject", nullptr, nullptr},
    {"AcDbDictionary", "AcDbObject", construct<AcDbDictionary>, "DICTIONARY"},
    {"AcDbSymbolTable", "AcDbObject", nullptr, nullptr},
    {"AcDbSymbolTableRecord", "AcDbObject", nullptr, nullptr},
    {"AcDbBlockTable", "AcDbSymbolTable", nullptr, "BLOCK_TABLE"},
    {"AcDbBlockTableRecord", "AcDbSymbolTableRecord", construct<AcDbBlockTableRecord>,
     "BLOCK_RECORD"},
    {"AcDbLayerTable", "AcDbSymbolTable", nullptr, "LAYER_TABLE"},
    {"AcDbLayerTableRecord", "AcDbSymbolTableRecord", construct<AcDbLayerTableRecord>, "LAYER"},
    {"AcDbLinetypeTable", "AcDbSymbolTable", nullptr, "LTYPE_TABLE"},
    {"AcDbLinetypeTableRecord", "AcDbSymbolTableRecord", construct<AcDbLinetypeTableRecord>,
     "LTYPE"},
    {"AcDbProxyObject", "AcDbObject", makeProxyObject, "ACAD_PROXY_OBJECT"},
    {"AcDbProxyEntity", "AcDbEntity", makeProxyEntity, "ACAD_PROXY_ENTITY"},
    {"AcDbBlockReference", "AcDbEntity", construct<AcDbBlockReference>, "INSERT"},
    {"AcDbCurve", "AcDbEntity", nullptr, nullptr},
    {"AcDbLine", "AcDbCurve", construct<AcDbLine>, "LINE"},
    {"AcDbCircle", "AcDbCurve", construct<AcDbCircle>, "CIRCLE"},
    {"AcDbArc", "AcDbCurve", construct<AcDbArc>, "ARC"},
    {"AcDbText", "AcDbEntity", construct<AcDbText>, "TEXT"},
    {"AcDbDatabase", "AcRxObject", nullptr, nullptr},
    {"AcDbXrecord", "AcDbObject", construct<AcDbXrecord>, "XRECORD"},
    {"AcDb3dSolid", "AcDbEntity", construct<AcDb3dSolid>, "3DSOLID"},
    {"AcDbBody", "AcDbEntity", construct<AcDbBody>, "BODY"},
    {"AcDbRegion", "AcDbEntity", construct<AcDbRegion>, "REGION"},
};

struct ClassTable {
  AcRxClass* classes[kClassCount] = {};
  ClassTable() {
    for (int i = 0; i < kClassCount; ++i)
      classes[i] = newAcRxClass(kRows[i].name, kRows[i].parent, 0, kRows[i].make,
                                kRows[i].dxfName, nullptr);
    acrxBuildClassHierarchy();
  }
};

// Made at the first call (the descriptors live as long as the registry); read
// through a plain pointer so that classOf, behind every isA and desc, is two loads.
const ClassTable* gClassTable = nullptr;

[[gnu::noinline]] const ClassTable& makeClassTable() {
  static ClassTable* table = new ClassTable;
  gClassTable = table;
  return *table;
}

const ClassTable& classTable() {
  return __builtin_expect(gClassTable != nullptr, 1) ? *gClassTable : makeClassTable();
}

inline AcRxClass* classOf(ClassIndex i) { return classTable().classes[i]; }

// Registers every class at load, before any module asks for one.
struct LoadRegistration {
  LoadRegistration() { classOf(kObject); }
} gLoadRegistration;

}  // namespace


namespace {

// What a class derives from among the drawing's own classes, one bit per index,
// learnt at the first cast from it and kept while the class tree stays as it was:
// a cast is then a virtual isA, a probe and a bit test, with no walk up the parents.
struct KindOf {
  const AcRxClass* cls = nullptr;
  uint64_t version = 0;
  uint32_t kinds = 0;
};
KindOf gKindOf[64];

constexpr uint32_t kOwnClass = 1u << 31;  // cls is one of the drawing's own classes
static_assert(kClassCount < 31, "a bit per class, and one for kOwnClass");

// Learns what cls derives from (out of line: the usual cast finds it kept).
__attribute__((noinline)) uint32_t learnKinds(KindOf& k, const AcRxClass* cls) {
  uint32_t kinds = 0;
  for (int i = 0; i < kClassCount; ++i) {
    const AcRxClass* own = classOf(static_cast<ClassIndex>(i));
    if (cls == own) kinds |= kOwnClass;
    if (cls->isDerivedFrom(own)) kinds |= 1u << i;
  }
  k.cls = cls;
  k.version = hostrx::gClassTreeVersion;
  k.kinds = kinds;
  return kinds;
}

inline uint32_t kindsOf(const AcRxClass* cls) {
  uintptr_t bits = reinterpret_cast<uintptr_t>(cls);
  KindOf& k = gKindOf[((bits >> 4) ^ (bits >> 10)) & 63];
  return k.cls == cls && k.version == hostrx::gClassTreeVersion ? k.kinds : learnKinds(k, cls);
}

inline bool isKind(const AcRxObject* p, ClassIndex index) {
  if (!p) return false;
  const AcRxClass* cls = p->isA();
  return cls && ((kindsOf(cls) >> index) & 1u);
}

}  // namespace

#define HOST_DB_CLASS(Type, index)                                                           \
  AcRxClass* Type::desc() { return classOf(index); }                                        \
  AcRxClass* Type::isA() const { return classOf(index); }                                   \
  Type* Type::cast(const AcRxObject* p) {                                                    \
    return isKind(p, index) ? static_cast<Type*>(const_cast<AcRxObject*>(p)) : nullptr; \
  }

HOST_DB_CLASS(AcDbObject, kObject)
HOST_DB_CLASS(AcDbEntity, kEntity)
HOST_DB_CLASS(AcDbDictionary, kDictionary)
HOST_DB_CLASS(AcDbSymbolTable, kSymbolTable)
HOST_DB_CLASS(AcDbSymbolTableRecord, kSymbolTableRecord)
HOST_DB_CLASS(AcDbBlockTable, kBlockTable)
HOST_DB_CLASS(AcDbBlockTableRecord, kBlockTableRecord)
HOST_DB_CLASS(AcDbLayerTable, kLayerTable)
HOST_DB_CLASS(AcDbLayerTableRecord, kLayerTableRecord)
HOST_DB_CLASS(AcDbLinetypeTable, kLinetypeTable)
HOST_DB_CLASS(AcDbLinetypeTableRecord, kLinetypeTableRecord)
HOST_DB_CLASS(AcDbProxyObject, kProxyObject)
HOST_DB_CLASS(AcDbProxyEntity, kProxyEntity)
HOST_DB_CLASS(AcDbBlockReference, kBlockReference)
HOST_DB_CLASS(AcDbCurve, kCurve)
HOST_DB_CLASS(AcDbLine, kLine)
HOST_DB_CLASS(AcDbCircle, kCircle)
HOST_DB_CLASS(AcDbArc, kArc)
HOST_DB_CLASS(AcDbText, kText)
HOST_DB_CLASS(AcDbXrecord, kXrecord)
HOST_DB_CLASS(AcDb3dSolid, k3dSolid)
HOST_DB_CLASS(AcDbBody, kBody)
HOST_DB_CLASS(AcDbRegion, kRegion)

AcRxClass* AcDbDatabase::desc() { return classOf(kDatabase); }
AcRxClass* AcDbDatabase::isA() const { return classOf(kDatabase); }

namespace hostdb {

bool isDrawingClass(const AcRxClass* cls) { return cls && (kindsOf(cls) & kOwnClass) != 0; }
bool isHostClass(const AcRxClass* cls) { return isDrawingClass(cls); }
bool isEntityClass(const AcRxClass* cls) { return cls && ((kindsOf(cls) >> kEntity) & 1u); }

}  // namespace hostdb
