// Drawing objects and entities, and opening them by id.
#pragma once
#include <cstddef>
#include "acarray.h"
#include "accmcolor.h"
#include "adsdef.h"
#include "dbfiler.h"
#include "dbid.h"
#include "gemat3d.h"
#include "rxclass.h"
#include "rxregsvc.h"

class AcDbDatabase;
class AcDbFullSubentPath;
struct AcDbObjectState;

// A persistent object of a drawing. Objects are made with new (the host's
// allocation below), enter a database through its containers, are opened by id and
// closed again; an object that never entered a database is deleted by its maker.
class AcDbObject : public AcRxObject {
 public:
  static AcRxClass* desc();
  static AcDbObject* cast(const AcRxObject* p);
  AcRxClass* isA() const override;
  ~AcDbObject() override;

  // The host's allocation of drawing objects; the strict host tracks it.
  static void* operator new(size_t size);
  static void operator delete(void* p);

  AcDbObjectId objectId() const;
  AcDbObjectId ownerId() const;
  virtual Acad::ErrorStatus setOwnerId(AcDbObjectId ownerId);
  void getAcDbHandle(AcDbHandle& handle) const;
  AcDbDatabase* database() const;  // null while not in a database

  // Closes one open; a write open that changed nothing still counts as closed.
  Acad::ErrorStatus close();
  // Turns this read open into a write open; needs no other open of the object.
  // eOnLockedLayer for an entity on a locked layer.
  Acad::ErrorStatus upgradeOpen();
  Acad::ErrorStatus downgradeOpen();
  Acad::ErrorStatus erase(bool erasing = true);
  bool isErased() const;
  bool isReadEnabled() const;
  bool isWriteEnabled() const;
  bool isNewObject() const;  // not in a database
  void assertReadEnabled() const;
  void assertWriteEnabled(bool autoUndo = true, bool recordModified = true);

  // newObject takes this object's place in the database: its id, its owner and,
  // with the flags, its extended data and extension dictionary; newObject is then
  // open for write, and this object leaves the database, still open, for the
  // caller to delete.
  Acad::ErrorStatus handOverTo(AcDbObject* newObject, bool keepXData = true,
                               bool keepExtDict = true);

  // Extended data as a result-buffer chain that the caller releases with acutRelRb.
  resbuf* xData(const char* regappName = nullptr) const;
  Acad::ErrorStatus setXData(const resbuf* xdata);
  AcDbObjectId extensionDictionary() const;

  virtual Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer);
  virtual Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const;

 protected:
  AcDbObject();

 private:
  friend struct AcDbObjectState;
  AcDbStub* mStub = nullptr;
  AcDbObjectId mOwnerId;
  struct Extra;  // extended data and extension dictionary, kept beside the few objects that have them
  Adesk::Int32 mReaders = 0;
  Adesk::UInt32 mFlags = 0;
  // The strict host's lists of open objects and of objects a command made: the
  // object's place in each, plus one (0: not in it).
  Adesk::UInt32 mOpenSlot = 0;
  Adesk::UInt32 mMadeSlot = 0;
};

class AcDbEntity : public AcDbObject {
 public:
  static AcRxClass* desc();
  static AcDbEntity* cast(const AcRxObject* p);
  AcRxClass* isA() const override;
  ~AcDbEntity() override;

  AcDbObjectId blockId() const;  // the owning block table record
  AcCmColor color() const;
  Acad::ErrorStatus setColor(const AcCmColor& color, bool doSubents = true);
  Adesk::UInt16 colorIndex() const;
  Acad::ErrorStatus setColorIndex(Adesk::UInt16 index, bool doSubents = true);
  AcDbObjectId layerId() const;
  Acad::ErrorStatus setLayer(AcDbObjectId layer, bool doSubents = true);
  AcDbObjectId linetypeId() const;
  Acad::ErrorStatus setLinetype(AcDbObjectId linetype, bool doSubents = true);
  AcDb::Visibility visibility() const;
  Acad::ErrorStatus setVisibility(AcDb::Visibility visibility, bool doSubents = true);

  // Appends new entities, not in a database, that together show this one.
  virtual Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const;
  virtual Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform);
  // A new entity, not in a database, that copies the subentity the path names.
  virtual AcDbEntity* subentPtr(const AcDbFullSubentPath& id) const;

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

 protected:
  AcDbEntity();

 private:
  friend struct AcDbObjectState;
  AcDbObjectId mLayerId;
  AcDbObjectId mLinetypeId;
  AcCmColor mColor;
  AcDb::Visibility mVisibility = AcDb::kVisible;
};

// Opens the object an id names. openErased false refuses erased objects.
Acad::ErrorStatus acdbOpenAcDbObject(AcDbObject*& pObj, AcDbObjectId id, AcDb::OpenMode mode,
                                     bool openErased = false);
Acad::ErrorStatus acdbOpenAcDbEntity(AcDbEntity*& pEnt, AcDbObjectId id, AcDb::OpenMode mode,
                                     bool openErased = false);

// Opens an object as a class: an object of another class is closed again at once
// and the open fails; a failure of that close ends the host.
template <class T>
inline Acad::ErrorStatus acdbOpenObject(T*& pObj, AcDbObjectId id, AcDb::OpenMode mode,
                                        bool openErased = false) {
  pObj = nullptr;
  AcDbObject* pBase = nullptr;
  Acad::ErrorStatus es = acdbOpenAcDbObject(pBase, id, mode, openErased);
  if (es != Acad::eOk) return es;
  if (!pBase->isKindOf(T::desc())) {
    if (pBase->close() != Acad::eOk) acrx_abort("Failed AcDbObject::close()");
    return Acad::eNotThatKindOfClass;
  }
  pObj = static_cast<T*>(pBase);
  return Acad::eOk;
}
