// The keys this module hands out: what each one points at in the drawing's
// assembly, and the registry that tells a live key from a released or foreign one.
#pragma once
#include <string>

#include "gemat3d.h"
#include "mcadapi.h"

class AcDbDatabase;
namespace hjson {
class Value;
}

namespace mcadapi {

// What a key stands for. A component key names one component object of the
// assembly; a definition key names the component whose definition it is, or the
// assembly itself for the master definition.
struct KeyData {
  enum Kind { kComponent, kDefinition };
  Kind kind = kComponent;
  bool master = false;                 // the master definition: node is the assembly or null
  AcDbDatabase* db = nullptr;
  const hjson::Value* node = nullptr;  // points into the drawing's assembly
  AcGeMatrix3d parent;                 // the accumulated transform of the parent
  std::string name;                    // the component's name, or the master's
  bool dead = false;                   // released; the memory is kept in quarantine
};

// The module's side of every key, whichever interface it shows.
class KeyBase {
 public:
  virtual ~KeyBase() = default;
  virtual AmiObjectKey* object() = 0;
  KeyData data;
};

// New tracked keys ("mcadapi key", described by the component's name).
AmiCompKey* newCompKey(const KeyData& data);
AmiCompDefKey* newDefKey(const KeyData& data);

// The live key's data, or null: a null key fails quietly, a released or unknown
// one is reported as "released key used" under operation.
KeyData* liveKey(const AmiObjectKey* key, const char* operation);

// How many released keys are kept (marked dead) before the oldest is freed.
constexpr size_t kQuarantineSize = 65536;

}  // namespace mcadapi
