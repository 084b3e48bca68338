// Entity names: the handle's low and high 32 bits, in the working database.
#include "acdb15/fault_hooks.h"
#include "acdb15/object_state.h"
#include "acedads.h"
#include "dbapserv.h"

Acad::ErrorStatus acdbGetObjectId(AcDbObjectId& objId, const ads_name objName) {
  if (!objName) return Acad::eInvalidInput;
  uint64_t value = static_cast<uint32_t>(objName[0]) |
                   (static_cast<uint64_t>(static_cast<uint32_t>(objName[1])) << 32);
  // A failing status leaves the id as passed; "=@HANDLE" gives that object's id.
  Acad::ErrorStatus es;
  AcDbObjectId faulted;
  std::string handle = value ? hostdb::handleText(AcDbHandle(value)) : std::string();
  if (hostdb::lookupFault("acdbGetObjectId", handle.c_str(), nullptr, &es, &faulted)) {
    if (es == Acad::eOk) objId = faulted;
    return es;
  }
  AcDbDatabase* db = s_pServices ? s_pServices->workingDatabase() : nullptr;
  if (!db) return Acad::eNoDatabase;
  if (value == 0) return Acad::eNullObjectId;
  return db->getAcDbObjectId(objId, false, AcDbHandle(value));
}

Acad::ErrorStatus acdbGetAdsName(ads_name objName, AcDbObjectId objId) {
  if (objId.isNull()) return Acad::eNullObjectId;
  uint64_t value = objId.handle().value();
  objName[0] = static_cast<Adesk::Int32>(static_cast<uint32_t>(value & 0xffffffffu));
  objName[1] = static_cast<Adesk::Int32>(static_cast<uint32_t>(value >> 32));
  return Acad::eOk;
}
