// The command stack: registered in the system registry as "ACAD_REGISTERED_COMMANDS",
// its class "AcEdCommandStack" in the "ClassDictionary". A module that deletes it
// (it takes it from the registry) breaks a rule: the host keeps its stack whole.
#include "acad/command_stack.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include "acad/name_key.h"
#include "acrx15/module_code.h"
#include "acrx15/strict.h"
#include "rxclass.h"
#include "rxregsvc.h"

namespace {

// Null until theStack() first runs, so desc() calls that before it reads this.
AcRxClass* g_stackClass = nullptr;

struct StackState {
  std::unordered_map<std::string, std::vector<std::unique_ptr<hostacad::Command>>> groups;
  std::unordered_map<std::string, hostacad::Command*> byGlobal;
  std::unordered_map<std::string, hostacad::Command*> byLocal;
};

class CommandStack;
CommandStack& theStack();
// The stack a module deleted, and its state, until operator delete restores it.
const void* g_keptStack = nullptr;
StackState* g_keptState = nullptr;

class CommandStack : public AcEdCommandStack {
 public:
  CommandStack() : mState(new StackState) {}
  // The state is a pointer of its own, so that a module's delete, which runs this
  // destructor, can leave it alone.
  ~CommandStack() override {
    const hostrx::ModuleCode* code = hostrx::runningModuleCode();
    if (code && this == &theStack()) {
      hoststrict::violation(
          "delete", "the command stack",
          "deleted by module " + code->name + " in " + code->function + "; the host keeps it");
      g_keptStack = this;
      g_keptState = mState;
      return;
    }
    delete mState;
  }
  // The stack a module deleted gets its identity back and is not freed.
  static void operator delete(void* p) {
    if (p && p == g_keptStack) {
      new (p) CommandStack(g_keptState);
      g_keptStack = nullptr;
      g_keptState = nullptr;
      return;
    }
    ::operator delete(p);
  }

  Acad::ErrorStatus addCommand(const char* group, const char* globalName,
                               const char* localName, Adesk::Int32 flags,
                               AcRxFunctionPtr function, AcEdUIContext*, int, void*,
                               AcEdCommand** cmdPtrRet) override {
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
    mState->byGlobal[globalKey] = command.get();
    mState->byLocal[localKey] = command.get();
    mState->groups[hostacad::upperKey(group)].push_back(std::move(command));
    return Acad::eOk;
  }

  Acad::ErrorStatus removeCmd(const char* group, const char* globalName) override {
    if (!group || !globalName) return Acad::eInvalidInput;
    auto g = mState->groups.find(hostacad::upperKey(group));
    if (g == mState->groups.end()) return Acad::eKeyNotFound;
    std::string key = hostacad::upperKey(globalName);
    auto& commands = g->second;
    for (size_t i = 0; i < commands.size(); ++i) {
      if (hostacad::upperKey(commands[i]->globalName) != key) continue;
      forget(*commands[i]);
      commands.erase(commands.begin() + static_cast<std::ptrdiff_t>(i));
      if (commands.empty()) mState->groups.erase(g);
      return Acad::eOk;
    }
    return Acad::eKeyNotFound;
  }

  Acad::ErrorStatus removeGroup(const char* group) override {
    if (!group) return Acad::eInvalidInput;
    auto g = mState->groups.find(hostacad::upperKey(group));
    if (g == mState->groups.end()) return Acad::eKeyNotFound;
    for (auto& command : g->second) forget(*command);
    mState->groups.erase(g);
    return Acad::eOk;
  }

  const hostacad::Command* find(const std::string& name, bool globalOnly) const {
    std::string key = hostacad::upperKey(name);
    if (!globalOnly) {
      auto local = mState->byLocal.find(key);
      if (local != mState->byLocal.end()) return local->second;
    }
    auto global = mState->byGlobal.find(key);
    return global == mState->byGlobal.end() ? nullptr : global->second;
  }

  size_t count() const { return mState->byGlobal.size(); }

  std::vector<std::string> names(bool globalOnly) const {
    std::vector<std::string> out;
    for (const auto& entry : mState->byGlobal) out.push_back(entry.second->globalName);
    if (!globalOnly)
      for (const auto& entry : mState->byLocal)
        if (!mState->byGlobal.count(entry.first)) out.push_back(entry.second->localName);
    return out;
  }

  std::vector<hostacad::Command> all() const {
    std::vector<hostacad::Command> out;
    out.reserve(mState->byGlobal.size());
    for (const auto& entry : mState->byGlobal) out.push_back(*entry.second);
    std::sort(out.begin(), out.end(), [](const hostacad::Command& a, const hostacad::Command& b) {
      std::string ga = hostacad::upperKey(a.group), gb = hostacad::upperKey(b.group);
      if (ga != gb) return ga < gb;
      return hostacad::upperKey(a.globalName) < hostacad::upperKey(b.globalName);
    });
    return out;
  }

  std::vector<hostacad::Command> removeIf(const std::function<bool(const hostacad::Command&)>& drop) {
    std::vector<hostacad::Command> removed;
    for (auto g = mState->groups.begin(); g != mState->groups.end();) {
      auto& commands = g->second;
      for (size_t i = 0; i < commands.size();) {
        if (!drop(*commands[i])) {
          ++i;
          continue;
        }
        forget(*commands[i]);
        removed.push_back(*commands[i]);
        commands.erase(commands.begin() + static_cast<std::ptrdiff_t>(i));
      }
      g = commands.empty() ? mState->groups.erase(g) : std::next(g);
    }
    std::sort(removed.begin(), removed.end(),
              [](const hostacad::Command& a, const hostacad::Command& b) {
                return a.globalName < b.globalName;
              });
    return removed;
  }

 private:
  bool taken(const std::string& key) const {
    return mState->byGlobal.count(key) || mState->byLocal.count(key);
  }

  void forget(const hostacad::Command& command) {
    mState->byGlobal.erase(hostacad::upperKey(command.globalName));
    mState->byLocal.erase(hostacad::upperKey(command.localName));
  }

  explicit CommandStack(StackState* kept) : mState(kept) {}

  StackState* mState;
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

std::vector<Command> commandsByGroup() { return theStack().all(); }

}  // namespace hostacad
