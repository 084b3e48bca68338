/*
 * Keeps a stack of the calls now running in module code and a table of module names by handle. A
 * scope pushes its call, with the name looked up at that moment, and pops the top entry when it
 * ends, so scopes must end in the reverse order of their start. Reports of exceptions take the
 * module's name from the same table.
 */
#include "acrx15/module_code.h"

#include <unordered_map>
#include <vector>

#include "acrx15/strict.h"

namespace hostrx {
namespace {

std::vector<ModuleCode>& calls() {
  static auto* stack = new std::vector<ModuleCode>;
  return *stack;
}

std::unordered_map<const void*, std::string>& names() {
  static auto* table = new std::unordered_map<const void*, std::string>;
  return *table;
}

}  // namespace

ModuleCodeScope::ModuleCodeScope(const void* module, const std::string& function) {
  calls().push_back(ModuleCode{module, moduleNameOf(module), function});
}

ModuleCodeScope::~ModuleCodeScope() { calls().pop_back(); }

// Points into the vector, so it holds only until the next scope starts or this one ends.
const ModuleCode* runningModuleCode() { return calls().empty() ? nullptr : &calls().back(); }

void nameModule(const void* module, const std::string& name) { names()[module] = name; }
void forgetModuleName(const void* module) { names().erase(module); }

std::string moduleNameOf(const void* module) {
  auto it = names().find(module);
  return it == names().end() ? std::string("a module") : it->second;
}

std::string exceptionText(const std::exception* caught) {
  return caught ? "an exception left it: \"" + std::string(caught->what()) + "\""
                : std::string("an exception that is not a std::exception left it");
}

void reportModuleException(const void* module, const std::string& function,
                           const std::exception* caught) {
  hoststrict::violation(function, "module " + moduleNameOf(module),
                        exceptionText(caught) + "; the host goes on");
}

}  // namespace hostrx
