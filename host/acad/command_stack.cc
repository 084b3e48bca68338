// The command stack: registered in the system registry as "ACAD_REGISTERED_COMMANDS",
// its class "AcEdCommandStack" in the "ClassDictionary".
#include "acad/command_stack.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <unordered_map>
#include <vector>

#include "acad/name_key.h"
#include "rxclass.h"
#include "rxregsvc.h"

namespace {

// Null until theStack() first runs, so desc() calls that before it reads this.
AcRxClass* g_stackClass = nullptr;

// mGroups owns the commands, while mByGlobal and mByLocal hold plain pointers to them under
// upper-case keys. A command therefore has to leave both maps before its group lets go of it.
class CommandStack : public AcEdCommandStack {
 public:
  // Makes every check before it stores anything, so a refused command leaves the three maps as
  // they were. An empty group name is accepted, an empty global name is not.
  Acad::ErrorStatus addCommand(const char* group, const char* globalName,
                               const char* localName, Adesk::Int32 flags,
                               AcRxFunctionPtr function, AcEdUIContext*, int, void*,
                               AcEdCommand** cmdPtrRet) override {
    // Cleared before the checks, so the caller reads null after a failure too; no AcEdCommand is
    // made on success either.
    if (cmdPtrRet) *cmdPtrRet = nullptr;
    if (!group || !globalName || !*globalName || !function) return Acad::eInvalidInput;
    if (!localName || !*localName) localName = globalName;
    std::string globalKey = hostacad::upperKey(globalName);
    std::string localKey = hostacad::upperKey(localName);
    // Every name starts one command only, whichever kind it is.
    if (taken(globalKey) || taken(localKey)) return Acad::eDuplicateKey;
    auto command = std::make_unique<hostacad::Command>();
    command->group = group;
    command->globalName = globalName;
    command->localName = localName;
    command->flags = flags;
    command->function = function;
    // The raw pointers are taken before the move below empties the unique_ptr; the command itself
    // stays at its address when the vector grows.
    mByGlobal[globalKey] = command.get();
    mByLocal[localKey] = command.get();
    mGroups[hostacad::upperKey(group)].push_back(std::move(command));
    return Acad::eOk;
  }

  Acad::ErrorStatus removeCmd(const char* group, const char* globalName) override {
    if (!group || !globalName) return Acad::eInvalidInput;
    auto g = mGroups.find(hostacad::upperKey(group));
    if (g == mGroups.end()) return Acad::eKeyNotFound;
    std::string key = hostacad::upperKey(globalName);
    auto& commands = g->second;
    for (size_t i = 0; i < commands.size(); ++i) {
      if (hostacad::upperKey(commands[i]->globalName) != key) continue;
      // Has to come before the erase, which destroys the command whose names forget() reads.
      forget(*commands[i]);
      commands.erase(commands.begin() + static_cast<std::ptrdiff_t>(i));
      // This also ends the vector that commands refers to, so nothing may touch it afterwards.
      if (commands.empty()) mGroups.erase(g);
      return Acad::eOk;
    }
    return Acad::eKeyNotFound;
  }

  Acad::ErrorStatus removeGroup(const char* group) override {
    if (!group) return Acad::eInvalidInput;
    auto g = mGroups.find(hostacad::upperKey(group));
    if (g == mGroups.end()) return Acad::eKeyNotFound;
    for (auto& command : g->second) forget(*command);
    mGroups.erase(g);
    return Acad::eOk;
  }

  const hostacad::Command* find(const std::string& name, bool globalOnly) const {
    std::string key = hostacad::upperKey(name);
    if (!globalOnly) {
      auto local = mByLocal.find(key);
      if (local != mByLocal.end()) return local->second;
    }
    auto global = mByGlobal.find(key);
    return global == mByGlobal.end() ? nullptr : global->second;
  }

  // Each command has exactly one global key, as addCommand refuses a taken one, so this map's size
  // is the number of commands.
  size_t count() const { return mByGlobal.size(); }

  std::vector<std::string> names(bool globalOnly) const {
    std::vector<std::string> out;
    for (const auto& entry : mByGlobal) out.push_back(entry.second->globalName);
    // A local key that is also a global key belongs to the same command and is already listed.
    // Global LINE with local Line gives one name; with local LINIE it gives two.
    if (!globalOnly)
      for (const auto& entry : mByLocal)
        if (!mByGlobal.count(entry.first)) out.push_back(entry.second->localName);
    return out;
  }

  // Gives back copies, as the originals are destroyed here. The loops hold an iterator and a
  // reference into mGroups, so drop must not add or remove commands.
  std::vector<hostacad::Command> removeIf(const std::function<bool(const hostacad::Command&)>& drop) {
    std::vector<hostacad::Command> removed;
    for (auto g = mGroups.begin(); g != mGroups.end();) {
      auto& commands = g->second;
      for (size_t i = 0; i < commands.size();) {
        if (!drop(*commands[i])) {
          ++i;
          continue;
        }
        forget(*commands[i]);
        removed.push_back(*commands[i]);
        // The next command moves into place i, so i stays: after dropping index 1 of 3, the former
        // index 2 is tested at 1.
        commands.erase(commands.begin() + static_cast<std::ptrdiff_t>(i));
      }
      // Erasing gives the iterator to the next group; stepping on from an erased one would be
      // invalid.
      g = commands.empty() ? mGroups.erase(g) : std::next(g);
    }
    // The groups come in no set order, so sorting makes the result repeatable. It compares case as
    // well: "ZOOM" comes before "arc".
    std::sort(removed.begin(), removed.end(),
              [](const hostacad::Command& a, const hostacad::Command& b) {
                return a.globalName < b.globalName;
              });
    return removed;
  }

 private:
  bool taken(const std::string& key) const { return mByGlobal.count(key) || mByLocal.count(key); }

  // Works out the keys from the names just as addCommand did, so the names must not change while a
  // command is registered.
  void forget(const hostacad::Command& command) {
    mByGlobal.erase(hostacad::upperKey(command.globalName));
    mByLocal.erase(hostacad::upperKey(command.localName));
  }

  std::unordered_map<std::string, std::vector<std::unique_ptr<hostacad::Command>>> mGroups;
  std::unordered_map<std::string, hostacad::Command*> mByGlobal;
  std::unordered_map<std::string, hostacad::Command*> mByLocal;
};

// The stack lives as long as the library; the registry holds it under its key.
CommandStack& theStack() {
  // Runs once, on the first call from anywhere, and registers the class before the object is made.
  static CommandStack* stack = [] {
    g_stackClass = newAcRxClass("AcEdCommandStack", "AcRxObject");
    acrxBuildClassHierarchy();
    auto* s = new CommandStack();
    acrxSysRegistry()->atPut("ACAD_REGISTERED_COMMANDS", s);
    return s;
  }();
  return *stack;
}

// Makes the stack during static initialization, even if nobody asks for it. At the end the
// registry entry goes first, and only if it is still this stack, so the registry keeps no pointer
// to the deleted object.
struct StackOwner {
  StackOwner() { theStack(); }
  ~StackOwner() {
    AcRxDictionary* registry = acrxSysRegistry();
    AcRxObject* stack = registry->at("ACAD_REGISTERED_COMMANDS");
    if (stack == &theStack()) registry->remove("ACAD_REGISTERED_COMMANDS");
    delete &theStack();
  }
} g_stackOwner;

}  // namespace

AcEdCommandStack::AcEdCommandStack() = default;

AcRxClass* AcEdCommandStack::desc() {
  theStack();
  return g_stackClass;
}

AcEdCommandStack* AcEdCommandStack::cast(const AcRxObject* p) {
  // The kind is checked before the static_cast, which checks nothing itself.
  return p && p->isKindOf(desc()) ? static_cast<AcEdCommandStack*>(const_cast<AcRxObject*>(p))
                                  : nullptr;
}

AcRxClass* AcEdCommandStack::isA() const { return desc(); }

namespace hostacad {

// The pointer is good only until the command is removed, so a caller that runs the command copies
// what it needs first.
const Command* findCommand(const std::string& name, bool globalOnly) {
  return theStack().find(name, globalOnly);
}

std::vector<Command> removeCommandsIf(const std::function<bool(const Command&)>& drop) {
  return theStack().removeIf(drop);
}

size_t commandCount() { return theStack().count(); }

std::vector<std::string> commandNames(bool globalOnly) { return theStack().names(globalOnly); }

}  // namespace hostacad
