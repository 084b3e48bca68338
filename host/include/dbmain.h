/// \file
/// Drawing objects and entities, and opening them by id.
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

/// A persistent object of a drawing. Objects are made with new (the host's
/// allocation below), enter a database through its containers (appendAcDbEntity,
/// AcDbSymbolTable::add, AcDbDictionary::setAt), which leave them open for write,
/// are opened by id and closed again. An object that never entered a database is
/// deleted by its maker; one in a database is never deleted by a module.
///
/// Open rules: several read opens at once, a write open only alone; every open is
/// closed by the time the command returns, else the host closes it and reports a
/// contract violation (\ruletable, case `misuse/rules: an object left open`). A new
/// object (not in a database) counts as open for write. A getter needs an open, a
/// setter a write open (below). An object's identity and open state (objectId,
/// getAcDbHandle, database, isNewObject, isReadEnabled, isWriteEnabled) may be asked
/// at any time.
class AcDbObject : public AcRxObject {
 public:
  /// The runtime class of AcDbObject.
  static AcRxClass* desc();
  /// p as an AcDbObject, or null when it is none.
  static AcDbObject* cast(const AcRxObject* p);
  /// The runtime class of this object.
  AcRxClass* isA() const override;
  /// Destroys the object: its maker's, when it never entered a database or was
  /// handed out by handOverTo.
  /// \par Rule
  /// No delete of an object in the drawing, none of one already deleted: each is a
  /// contract violation and nothing is freed (\ruletable: "one close per open; no
  /// close or delete of a deleted object; no delete of an object in the drawing",
  /// case `misuse/rules: a second close`). An object the command made is added to
  /// the drawing or deleted by the time the command returns (case `misuse/rules: an
  /// object neither added nor deleted`).
  ~AcDbObject() override;

  /// The host's allocation of drawing objects: the host sees every new of its
  /// classes, so that only an object made with new enters the drawing.
  static void* operator new(size_t size);
  /// Gives the memory back; a deleted object's memory is kept a while, so that a
  /// later use of it is seen and reported.
  static void operator delete(void* p);

  /// The object's id; null while it is in no database. Asked at any time.
  AcDbObjectId objectId() const;
  /// The id of the owner: the block of an entity, the table of a record, the
  /// dictionary of an entry.
  /// \readrule
  /// \faultable{ownerId}
  AcDbObjectId ownerId() const;
  /// Sets the owner's id.
  /// \return eOk; the write open's statuses.
  /// \writerule
  virtual Acad::ErrorStatus setOwnerId(AcDbObjectId ownerId);
  /// The object's handle; the null handle while it is in no database. Asked at any time.
  void getAcDbHandle(AcDbHandle& handle) const;
  /// The database the object is in; null while it is in none. Asked at any time.
  AcDbDatabase* database() const;

  /// Closes one open; a write open that changed nothing still counts as closed.
  /// \return eOk; eWasNotOpen for an object that is not open, eWasErased for one
  ///         already deleted (a contract violation each).
  /// \par Rule
  /// One close per open (\ruletable, case `misuse/rules: a second close`).
  /// \faultable{close}
  Acad::ErrorStatus close();
  /// Turns this read open into a write open; needs no other open of the object. A
  /// new object is open for write already (eOk).
  /// \return eOk; eWasOpenForWrite when open for write already; eNotOpenForRead
  ///         when not open; eWasOpenForRead when opened for read more than once, or
  ///         while the drawing is saved (a contract violation); eOnLockedLayer for an
  ///         entity on a locked layer; eWasErased for an object already deleted.
  /// \savingrule
  /// \faultable{upgradeOpen}
  Acad::ErrorStatus upgradeOpen();
  /// Turns this write open into one read open.
  /// \return eOk; eNotOpenForWrite when not open for write.
  Acad::ErrorStatus downgradeOpen();
  /// Erases the object (erasing true) or brings it back (false). It keeps its id and
  /// its place; opens by id refuse it unless they ask for erased objects.
  /// \return eOk (also for bringing back an object that is not erased); eWasErased
  ///         for erasing one erased already; eNotInDatabase for a new object;
  ///         eCannotBeErasedByCaller for what the drawing cannot do without (the
  ///         symbol tables, the named objects dictionary, "*Model_Space" and
  ///         "*Paper_Space", layer "0", the linetypes ByLayer, ByBlock and Continuous:
  ///         case `misuse/objects: erasing model space, layer 0, the block table, the
  ///         named objects dictionary`); the write open's statuses.
  /// \writerule
  /// \faultable{erase}
  Acad::ErrorStatus erase(bool erasing = true);
  /// True when the object is erased.
  /// \readrule
  bool isErased() const;
  /// True when the object is open (or new). Asked at any time.
  bool isReadEnabled() const;
  /// True when the object is open for write (or new). Asked at any time.
  bool isWriteEnabled() const;
  /// True while the object is in no database. Asked at any time.
  bool isNewObject() const;
  /// Reports a contract violation when the object is not open (or new), or already deleted.
  void assertReadEnabled() const;
  /// Reports a contract violation when the object is not open for write (or new), or
  /// already deleted; the caller goes on. The flags are not used.
  void assertWriteEnabled(bool autoUndo = true, bool recordModified = true);

  /// newObject takes this object's place in the database: its id, its owner and,
  /// with the flags, its extended data and extension dictionary; newObject is then
  /// open for write, and this object leaves the database, still open, for the
  /// caller to delete (a contract violation when it is not deleted by the command's
  /// end: case `misuse/rules: a handed-out object never deleted`).
  /// \return eOk; eNullObjectPointer for no newObject; eSelfReference for this
  ///         object; eNotInDatabase when this object is in none; eAlreadyInDb when
  ///         newObject is in one; eWrongObjectType when newObject cannot take the
  ///         place (an entity for an entity, a record of the same table for a record,
  ///         another object for an object: case `misuse/objects: handOverTo between
  ///         kinds that cannot replace each other`); the write open's statuses.
  /// \writerule
  /// \newrule
  /// \faultable{handOverTo}
  Acad::ErrorStatus handOverTo(AcDbObject* newObject, bool keepXData = true,
                               bool keepExtDict = true);

  /// Extended data as a new result-buffer chain that the caller releases with
  /// acutRelRb: all of it, or with regappName only that application's group (from
  /// its 1001 record on); null when there is none.
  /// \readrule
  /// \handout
  resbuf* xData(const char* regappName = nullptr) const;
  /// Replaces the groups of the applications that the chain names (from each 1001
  /// record on); a group with no data after its 1001 record removes that
  /// application's data. The chain stays the caller's.
  /// \return eOk; eInvalidInput for a chain that comes back to a record it passed (a
  ///         cycle: case `misuse/objects: a cyclic result-buffer chain given to
  ///         setXData`), a real or point that is not finite or a text that is not
  ///         UTF-8 (a contract violation each, nothing changed); the write open's statuses.
  /// \writerule
  /// \finiterule
  Acad::ErrorStatus setXData(const resbuf* xdata);
  /// The id of the extension dictionary; null when the object has none.
  /// \readrule
  AcDbObjectId extensionDictionary() const;

  /// Reads the object's data from a filer, item after item in the order dwgOutFields
  /// writes them; a module's class calls its parent's first. The host calls it when
  /// the drawing is read, the object open for write.
  /// \return eOk; eNullObjectPointer for no filer; a filer's failing status
  ///         (eFilerError for a damaged item); the write open's statuses.
  /// \par Rule
  /// No exception leaves a class's dwgInFields: the read is refused naming the module
  /// (\ruletable, case `misuse/life: an exception out of dwgOutFields: the save is refused`).
  /// \faultable{dwgInFields}
  virtual Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer);
  /// Writes the object's data to a filer; a module's class calls its parent's first.
  /// The host calls it when the drawing is saved, the object open for read.
  /// \return eOk; eNullObjectPointer for no filer; a filer's failing status.
  /// \par Rule
  /// No exception leaves a class's dwgOutFields, and nothing changes the drawing
  /// while it is saved: the save is refused, nothing saved (\ruletable, cases
  /// `misuse/life: an exception out of dwgOutFields: the save is refused`,
  /// `misuse/filetext: an entity appended during the save`).
  /// \faultable{dwgOutFields}
  virtual Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const;

 protected:
  /// A new object, in no database, open for write; a module's class derives from it.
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

/// An object with graphics, owned by a block: layer, linetype, colour and
/// visibility. An entity that enters a database without a layer or linetype gets
/// layer "0" and linetype ByLayer; one whose layer, linetype or block is of another
/// database is refused with eWrongDatabase (case `misuse/filetext: a layer of
/// another database`).
class AcDbEntity : public AcDbObject {
 public:
  /// The runtime class of AcDbEntity.
  static AcRxClass* desc();
  /// p as an AcDbEntity, or null when it is none.
  static AcDbEntity* cast(const AcRxObject* p);
  /// The runtime class of this entity.
  AcRxClass* isA() const override;
  /// Destroys the entity (see AcDbObject for who deletes an object).
  ~AcDbEntity() override;

  /// The id of the owning block table record.
  /// \readrule
  AcDbObjectId blockId() const;
  /// The colour.
  /// \readrule
  AcCmColor color() const;
  /// Sets the colour (not checked; doSubents is not used).
  /// \return eOk; the write open's statuses.
  /// \writerule
  Acad::ErrorStatus setColor(const AcCmColor& color, bool doSubents = true);
  /// The colour index: 0 by block, 256 by layer, 1 to 255 a colour.
  /// \readrule
  Adesk::UInt16 colorIndex() const;
  /// Sets the colour index (doSubents is not used).
  /// \return eOk; eInvalidInput for an index above 256; the write open's statuses.
  /// \writerule
  Acad::ErrorStatus setColorIndex(Adesk::UInt16 index, bool doSubents = true);
  /// The id of the layer record. Not checked for an open: the host reads it for
  /// its own drawing.
  /// \faultable{layerId}
  AcDbObjectId layerId() const;
  /// Sets the layer (doSubents is not used).
  /// \return eOk; eNullObjectId for the null id; eWrongObjectType for an id of an
  ///         object that is no layer record; eWrongDatabase for an id of another
  ///         database, or of one already deleted (a contract violation: case
  ///         `misuse/filetext: an id of a deleted database`); the write open's
  ///         statuses. The layer stays as it was on any failure.
  /// \writerule
  Acad::ErrorStatus setLayer(AcDbObjectId layer, bool doSubents = true);
  /// The id of the linetype record.
  /// \readrule
  AcDbObjectId linetypeId() const;
  /// Sets the linetype (doSubents is not used).
  /// \return eOk; eNullObjectId, eWrongObjectType, eWrongDatabase as setLayer; the
  ///         write open's statuses.
  /// \writerule
  Acad::ErrorStatus setLinetype(AcDbObjectId linetype, bool doSubents = true);
  /// Visible or not.
  /// \readrule
  AcDb::Visibility visibility() const;
  /// Shows or hides the entity (doSubents is not used).
  /// \return eOk; the write open's statuses.
  /// \writerule
  Acad::ErrorStatus setVisibility(AcDb::Visibility visibility, bool doSubents = true);

  /// Appends new entities, not in a database, that together show this one; the
  /// caller adds each to a drawing or deletes it. A plain entity gives eNotApplicable
  /// and appends nothing (AcDbProxyEntity explodes into its graphics).
  virtual Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const;
  /// Moves the entity by a transform. A plain entity gives eNotApplicable; each kind
  /// says what it takes (AcDbLine, AcDbCircle, AcDbArc, AcDbText,
  /// AcDbBlockReference, the entities with edges). A failed transform changes nothing.
  virtual Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform);
  /// A new entity, not in a database, that copies the subentity the path names; the
  /// caller adds it to a drawing or deletes it. A plain entity gives null (the
  /// entities with edges give their edges: AcDb3dSolid, AcDbBody, AcDbRegion).
  virtual AcDbEntity* subentPtr(const AcDbFullSubentPath& id) const;

  /// Reads the object's data, then layer, colour, linetype and visibility.
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  /// Writes the object's data, then layer, colour, linetype and visibility.
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

 protected:
  /// A new entity, in no database, with no layer or linetype yet.
  AcDbEntity();

 private:
  friend struct AcDbObjectState;
  AcDbObjectId mLayerId;
  AcDbObjectId mLinetypeId;
  AcCmColor mColor;
  AcDb::Visibility mVisibility = AcDb::kVisible;
};

/// Opens the object an id names, for read or for write: several read opens at
/// once, a write open only alone. The caller closes it before the command returns.
/// \return eOk and the object in pObj; eNullObjectId for the null id;
///         eUnknownHandle for an id that names no object; eWasErased for an erased
///         object (unless openErased) or one already deleted; eWasOpenForWrite when
///         it is open for write; for a write open, eWasOpenForRead when it is open
///         for read or the drawing is being saved (a contract violation),
///         eOnLockedLayer for an entity on a locked layer; eWrongDatabase for an id
///         of a database already deleted (a contract violation).
/// \par Rule
/// Every open is closed by the time the command returns (\ruletable, case
/// `misuse/rules: an object left open`).
/// \faultable{acdbOpenAcDbObject}
Acad::ErrorStatus acdbOpenAcDbObject(AcDbObject*& pObj, AcDbObjectId id, AcDb::OpenMode mode,
                                     bool openErased = false);
/// Opens the entity an id names, as acdbOpenAcDbObject.
/// \return acdbOpenAcDbObject's statuses; eNotAnEntity for an object that is no
///         entity (it is closed again).
/// \faultable{acdbOpenAcDbEntity}
Acad::ErrorStatus acdbOpenAcDbEntity(AcDbEntity*& pEnt, AcDbObjectId id, AcDb::OpenMode mode,
                                     bool openErased = false);

/// Opens an object as a class T, as acdbOpenAcDbObject: an object of another class
/// is closed again at once and the open fails; a failure of that close ends the
/// host (acrx_abort). pObj is null on any failure.
/// \return acdbOpenAcDbObject's statuses; eNotThatKindOfClass for an object that is no T.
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
