// Result-buffer records: each one a host allocation until acutRelRb gives back
// the chain it heads.
#include <cstdlib>
#include <string>

#include "acrx15/fault.h"
#include "acrx15/strict.h"
#include "acutads.h"
#include "acutil15/group_codes.h"
#include "acutil15/string_place.h"

namespace {
const char* const kResbufKind = "resbuf";
void giveBackChain(void* p) { acutRelRb(static_cast<struct resbuf*>(p)); }
const hoststrict::KindDescription kResbufs(kResbufKind, "acutRelRb", giveBackChain);

// Frees a record's string unless it cannot be the module's allocation: a lent
// text, a literal or static buffer, a stack buffer, a number's bits. Those are
// reported and left alone.
void freeString(const struct resbuf* rb) {
  char* text = rb->resval.rstring;
  if (!text) return;
  if (const char* why = hostutil::whyNotFreeable(text)) {
    hoststrict::violation("acutRelRb", "resbuf of type " + std::to_string(rb->restype),
                          std::string("its string is ") + why +
                              ", not an allocation to free; not freed");
    return;
  }
  std::free(text);
}
}

struct resbuf* acutNewRb(int type) {
  if (HOST_FAULT_ARMED("acutNewRb"))
    if (const hostfault::Fault* f = hostfault::fire("acutNewRb", {std::to_string(type)}))
      if (f->kind == hostfault::Fault::kNull) return nullptr;
  struct resbuf* rb = static_cast<struct resbuf*>(std::calloc(1, sizeof(struct resbuf)));
  if (!rb) return nullptr;
  rb->restype = static_cast<Adesk::Int16>(type);
  hoststrict::trackAllocation(rb, kResbufKind, "of type " + std::to_string(type));
  return rb;
}

int acutRelRb(struct resbuf* rb) {
  int result = RTNORM;
  while (rb) {
    // A record the host did not hand out is not touched: its link may be garbage.
    if (!hoststrict::isTracked(rb)) {
      hoststrict::releaseAllocation(rb, kResbufKind, "acutRelRb");
      return RTERROR;
    }
    struct resbuf* next = rb->rbnext;
    if (!hoststrict::releaseAllocation(rb, kResbufKind, "acutRelRb")) result = RTERROR;
    if (hostutil::groupCodeHoldsString(rb->restype)) freeString(rb);
    std::free(rb);
    rb = next;
  }
  return result;
}
