// Proxies: what the host keeps for objects and entities whose application is absent.
#pragma once
#include "dbmain.h"

class AcDbProxyObject : public AcDbObject {
 public:
  static AcRxClass* desc();
  static AcDbProxyObject* cast(const AcRxObject* p);
  AcRxClass* isA() const override;
  ~AcDbProxyObject() override;

  // The absent application's description; null when the proxy names none.
  const char* applicationDescription() const;
  const char* originalClassName() const;
  int proxyFlags() const;

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

 protected:
  AcDbProxyObject();

 private:
  friend struct AcDbObjectState;
  struct Data;  // application, original class and the data it keeps
  Data* mData = nullptr;
};

class AcDbProxyEntity : public AcDbEntity {
 public:
  static AcRxClass* desc();
  static AcDbProxyEntity* cast(const AcRxObject* p);
  AcRxClass* isA() const override;
  ~AcDbProxyEntity() override;

  const char* applicationDescription() const;  // null when the proxy names none
  const char* originalClassName() const;
  int proxyFlags() const;

  // Fresh copies of the proxy's graphics, not in a database.
  Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const override;

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

 protected:
  AcDbProxyEntity();

 private:
  friend struct AcDbObjectState;
  struct Data;  // application and graphics
  Data* mData = nullptr;
};
