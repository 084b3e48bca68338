/// \file
/// Proxies: what the host keeps for objects and entities whose application is absent.
#pragma once
#include "dbmain.h"

/// What the host keeps for an object whose class is not registered (its module is
/// not loaded, or was unloaded with the class left registered): the application,
/// the original class and the data, saved whole as read.
class AcDbProxyObject : public AcDbObject {
 public:
  /// The runtime class of AcDbProxyObject.
  static AcRxClass* desc();
  /// p as an AcDbProxyObject, or null when it is none.
  static AcDbProxyObject* cast(const AcRxObject* p);
  /// The runtime class of AcDbProxyObject.
  AcRxClass* isA() const override;
  /// Destroys the proxy (see AcDbObject for who deletes an object).
  ~AcDbProxyObject() override;

  /// The absent application's description; null when the proxy names none. Lent
  /// by the host: never freed.
  /// \readrule
  /// \lent
  const char* applicationDescription() const;
  /// The name of the class the object was made of. Lent by the host: never freed.
  /// \readrule
  /// \lent
  const char* originalClassName() const;
  /// The proxy flags of the original class.
  /// \readrule
  int proxyFlags() const;

  /// Reads the object's data, then the application, class and kept data.
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  /// Writes the object's data, then the application, class and kept data, whole.
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

 protected:
  /// Made by the host only, when it reads or keeps such an object.
  AcDbProxyObject();

 private:
  friend struct AcDbObjectState;
  struct Data;  // application, original class and the data it keeps
  Data* mData = nullptr;
};

/// What the host keeps for an entity whose class is not registered: the
/// application, the original class and the graphics (lines, arcs and circles) that
/// show it.
class AcDbProxyEntity : public AcDbEntity {
 public:
  /// The runtime class of AcDbProxyEntity.
  static AcRxClass* desc();
  /// p as an AcDbProxyEntity, or null when it is none.
  static AcDbProxyEntity* cast(const AcRxObject* p);
  /// The runtime class of AcDbProxyEntity.
  AcRxClass* isA() const override;
  /// Destroys the proxy (see AcDbObject for who deletes an object).
  ~AcDbProxyEntity() override;

  /// The absent application's description; null when the proxy names none. Lent by
  /// the host: never freed.
  /// \readrule
  /// \lent
  const char* applicationDescription() const;
  /// The name of the class the entity was made of. Lent by the host: never freed.
  /// \readrule
  /// \lent
  const char* originalClassName() const;
  /// The proxy flags of the original class.
  /// \readrule
  int proxyFlags() const;

  /// Appends fresh copies of the proxy's graphics, not in a database, which the
  /// caller adds to a drawing or deletes; all of them or none.
  /// \return eOk; eNoDatabase for a proxy in no database with no working drawing;
  ///         eInvalidInput when the graphics cannot be made.
  /// \readrule
  /// \faultable{explode}
  Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const override;

  /// Reads the entity's data, then the application, class and graphics.
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  /// Writes the entity's data, then the application, class and graphics.
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

 protected:
  /// Made by the host only, when it reads or keeps such an entity.
  AcDbProxyEntity();

 private:
  friend struct AcDbObjectState;
  struct Data;  // application and graphics
  Data* mData = nullptr;
};
