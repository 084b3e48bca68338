/// \file
/// The command stack, found in the system registry under "ACAD_REGISTERED_COMMANDS".
#pragma once
#include "rxobject.h"

/// A command's function: called with no argument when the command's name is typed.
typedef void (*AcRxFunctionPtr)();
class AcEdUIContext;
class AcEdCommand;

/// The flags of a command (addCommand's commandFlags).
namespace ACRX_CMD {
constexpr int kModal = 0;        ///< a modal command
constexpr int kTransparent = 1;  ///< may run inside another command
constexpr int kUsePickSet = 2;   ///< takes the selection made before it started (acedSSGet gives it once)
}  // namespace ACRX_CMD

/// The host's table of commands, by group, global name and local name; names ignore
/// case. A module takes it from acrxSysRegistry() under "ACAD_REGISTERED_COMMANDS"
/// and never deletes it: a delete from a module is a contract violation and the host
/// keeps the stack whole (\ruletable, case `misuse/life: delete of the command stack,
/// twice`). A module removes its commands before it is unloaded; the host drops what
/// is left, a contract violation (case `misuse/rules: commands left registered at
/// unload`). The host's built-in commands (HELP, LOAD, SAVE, ...) win over a
/// module's command of the same name.
class AcEdCommandStack : public AcRxObject {
 public:
  /// The runtime class of the command stack.
  static AcRxClass* desc();
  /// p as a command stack, or null when it is none.
  static AcEdCommandStack* cast(const AcRxObject* p);
  /// The runtime class of the command stack.
  AcRxClass* isA() const override;

  /// Registers a command. An empty local name is the global name; uiContext, fcode
  /// and hResourceHandle are not used, and cmdPtrRet (when given) is set to null.
  /// \return eOk; eInvalidInput for a null group, an empty or null global name or a
  ///         null function; eDuplicateKey when a command of the global or local name
  ///         exists (any group, either kind of name).
  virtual Acad::ErrorStatus addCommand(const char* cmdGroupName, const char* cmdGlobalName,
                                       const char* cmdLocalName, Adesk::Int32 commandFlags,
                                       AcRxFunctionPtr functionAddr,
                                       AcEdUIContext* uiContext = nullptr, int fcode = -1,
                                       void* hResourceHandle = nullptr,
                                       AcEdCommand** cmdPtrRet = nullptr) = 0;
  /// Removes the command of that global name from the group; a group left empty goes.
  /// \return eOk; eInvalidInput for a null name; eKeyNotFound for no such group or command.
  virtual Acad::ErrorStatus removeCmd(const char* cmdGroupName, const char* cmdGlobalName) = 0;
  /// Removes every command of the group.
  /// \return eOk; eInvalidInput for a null name; eKeyNotFound for no such group.
  virtual Acad::ErrorStatus removeGroup(const char* groupName) = 0;

 protected:
  /// Made by the host only.
  AcEdCommandStack();
};
