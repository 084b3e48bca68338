// The command stack, found in the system registry under "ACAD_REGISTERED_COMMANDS".
#pragma once
#include "rxobject.h"

typedef void (*AcRxFunctionPtr)();
class AcEdUIContext;
class AcEdCommand;

namespace ACRX_CMD {
constexpr int kModal = 0;        // a modal command
constexpr int kTransparent = 1;  // may run inside another command
constexpr int kUsePickSet = 2;   // takes the selection made before it started
}  // namespace ACRX_CMD

class AcEdCommandStack : public AcRxObject {
 public:
  static AcRxClass* desc();
  static AcEdCommandStack* cast(const AcRxObject* p);
  AcRxClass* isA() const override;

  // Fails with eDuplicateKey when a command of the global or local name exists.
  virtual Acad::ErrorStatus addCommand(const char* cmdGroupName, const char* cmdGlobalName,
                                       const char* cmdLocalName, Adesk::Int32 commandFlags,
                                       AcRxFunctionPtr functionAddr,
                                       AcEdUIContext* uiContext = nullptr, int fcode = -1,
                                       void* hResourceHandle = nullptr,
                                       AcEdCommand** cmdPtrRet = nullptr) = 0;
  virtual Acad::ErrorStatus removeCmd(const char* cmdGroupName, const char* cmdGlobalName) = 0;
  virtual Acad::ErrorStatus removeGroup(const char* groupName) = 0;

 protected:
  AcEdCommandStack();
};
