// Entity names: the handle's low and high 32 bits, in the working database.
#include "acdb15/object_state.h"
#include "acedads.h"
#include "dbapserv.h"

Acad::ErrorStatus acdbGetObjectId(AcDbObjectId& objId, const ads_name objName) {
  if (!objName) return Acad::eInvalidInput;
  AcDbDatabase* db = s_pServices ? s_pServices->workingDatabase() : nullptr;
  if (!db) return Acad::eNoDatabase;
  uint64_t value = static_cast<uint32_t>(objName[0]) |
                   (static_cast<uint64_t>(static_cast<uint32_t>(objName[1])) << 32);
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
