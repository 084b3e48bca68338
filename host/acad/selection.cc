// Selection sets: acedSSGet from the pick-first selection or the script's
// selection lines, and the calls that read and free a set.
#include "acad/selection.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "acad/current_space.h"
#include "acad/editor_faults.h"
#include "acad/editor_input.h"
#include "acad/host_work.h"
#include "acad/name_key.h"
#include "acedads.h"
#include "acrx15/strict.h"
#include "acutads.h"
#include "acutil15/group_codes.h"
#include "dbapserv.h"
#include "dbsymtb.h"
#include "acrx15/out_of_memory.h"

namespace hostacad {
namespace {

constexpr const char* kKind = "selection set";
const hoststrict::KindDescription kSets(kKind, "acedSSFree");
// The second word of a selection set's name, so that it is never an entity's.
constexpr Adesk::Int32 kSetMark = 0x53534554;
// What a selection line takes besides handles, offered for completion.
const std::vector<std::string> kSelectionKeywords = {"ALL"};

// number is the first word of the set's name and its key in the map. ids is filled once, when
// acedSSGet makes the set.
struct SelectionSet {
  Adesk::Int32 number = 0;
  std::vector<AcDbObjectId> ids;
};

// Shared by the calls below. The sets are held by pointer, so the address given to the allocation
// tracking stays the same when the map takes a set over. lastNumber only counts up, so the name of
// a freed set does not come to mean a later one.
struct SelectionState {
  std::unordered_map<Adesk::Int32, std::unique_ptr<SelectionSet>> sets;
  Adesk::Int32 lastNumber = 0;
  bool hasPickFirst = false;
  EntitySelection pickFirst;
  int runningFlags = -1;
};

SelectionState& state() {
  static SelectionState s;
  return s;
}

// The mark is compared before the number is looked up, because an entity's name may have a first
// word equal to some set's number. Null, a foreign name and a freed set all give null.
SelectionSet* findSet(const ads_name ss) {
  if (!ss || ss[1] != kSetMark) return nullptr;
  auto it = state().sets.find(ss[0]);
  return it == state().sets.end() ? nullptr : it->second.get();
}

std::string setText(const ads_name ss) {
  char text[48];
  std::snprintf(text, sizeof text, "<%d,%d>", ss ? ss[0] : 0, ss ? ss[1] : 0);
  return text;
}

// Sixteen hexadecimal digits fill 64 bits, so the length test keeps v from overflowing. "1F" gives
// 1 * 16 + 15 = 31; zero is refused as a handle.
bool parseHandle(const std::string& word, Adesk::UInt64* value) {
  if (word.empty() || word.size() > 16) return false;
  Adesk::UInt64 v = 0;
  for (char c : word) {
    int digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else return false;
    v = v * 16 + static_cast<Adesk::UInt64>(digit);
  }
  *value = v;
  return v != 0;
}

// The entity a handle names, when it is an entity of the space, not erased.
bool entityOfSpace(AcDbDatabase* db, const std::string& word, AcDbObjectId space,
                   AcDbObjectId* id) {
  Adesk::UInt64 value = 0;
  if (!parseHandle(word, &value)) return false;
  // false asks for an existing object only: an unknown handle must not create an id.
  if (db->getAcDbObjectId(*id, false, AcDbHandle(value)) != Acad::eOk) return false;
  AcDbEntity* entity = nullptr;
  // Opened without asking for erased entities, so an erased one fails here, as does an object that
  // is no entity.
  if (acdbOpenAcDbEntity(entity, *id, AcDb::kForRead) != Acad::eOk) return false;
  bool inSpace = entity->blockId() == space;
  // Closed before the result is returned, whichever space it is in; left open, it would block a
  // later open for write.
  entity->close();
  return inSpace;
}

// found counts every entity the iterator gives, duplicates those already selected: with one of
// three selected before, they grow by 3 and 1. If the space cannot be opened, both stay as they
// are.
void addAllOfSpace(AcDbObjectId space, int* found, int* duplicates, EntitySelection* selection) {
  AcDbBlockTableRecord* record = nullptr;
  if (acdbOpenObject(record, space, AcDb::kForRead) != Acad::eOk) return;
  AcDbBlockTableRecordIterator* it = nullptr;
  if (record->newIterator(it) == Acad::eOk) {
    for (; !it->done(); it->step()) {
      AcDbObjectId id;
      if (it->getEntityId(id) != Acad::eOk) continue;
      ++*found;
      if (!selection->add(id)) ++*duplicates;
    }
    // The iterator is the caller's to delete, and goes before the record it walks is closed.
    delete it;
  }
  record->close();
}

}  // namespace

// mSeen and mIds change together: an id enters the list only when its stub is new to the map. A
// null id is refused.
bool EntitySelection::add(AcDbObjectId id) {
  if (!id.stub() || !mSeen.put(id.stub(), true)) return false;
  mIds.push_back(id);
  return true;
}

void addSelectionLine(AcDbDatabase* db, const std::string& line, EntitySelection* selection) {
  HostWork hostWork;
  AcDbObjectId space = currentSpaceId(db);
  int found = 0, duplicates = 0;
  size_t pos = 0;
  while (pos < line.size()) {
    size_t start = line.find_first_not_of(" \t", pos);
    if (start == std::string::npos) break;
    size_t end = line.find_first_of(" \t", start);
    if (end == std::string::npos) end = line.size();
    std::string word = line.substr(start, end - start);
    pos = end;
    // "ALL" cannot hide a handle, since L is no hexadecimal digit.
    if (upperKey(word) == "ALL") {
      addAllOfSpace(space, &found, &duplicates, selection);
      continue;
    }
    AcDbObjectId id;
    if (!entityOfSpace(db, word, space, &id)) {
      echo("\n\"" + word + "\" is no entity of the current space.");
      continue;
    }
    ++found;
    if (!selection->add(id)) ++duplicates;
  }
  // Printed even for "0 found". An entity named twice counts twice: "1F 1F" gives "2 found, 1
  // duplicate". A word that names no entity adds to neither count, and the rest of the line still
  // does.
  std::string summary = "\n" + std::to_string(found) + " found";
  if (duplicates > 0) summary += ", " + std::to_string(duplicates) + " duplicate";
  echo(summary);
}

// An empty selection is a selection too: the next flag-2 command takes a set of
// no entities.
void setPickFirst(const EntitySelection& selection) {
  state().hasPickFirst = true;
  state().pickFirst = selection;
}

void clearPickFirst() {
  state().hasPickFirst = false;
  state().pickFirst = EntitySelection();
}

bool hasPickFirst() { return state().hasPickFirst; }

void setRunningCommandFlags(int flags) { state().runningFlags = flags; }

// A set that is no longer tracked has only this record left. erase returns the next element, so
// the loop can go on after a removal.
void dropAbandonedSelectionSets() {
  auto& sets = state().sets;
  for (auto it = sets.begin(); it != sets.end();) {
    if (hoststrict::isTracked(it->second.get())) ++it;
    else it = sets.erase(it);
  }
}

size_t liveSelectionSets() { return state().sets.size(); }

}  // namespace hostacad

using hostacad::state;

// Makes a set from the pick-first selection or from prompted lines. ss is written only on success;
// bad arguments and an empty prompted selection give RTERROR, a prompt without an answer RTCAN.
int acedSSGet(const char* str, const void*, const void*, const struct resbuf*, ads_name ss) {
  if (auto* f = hostacad::editorFault("acedSSGet"))
    if (hostacad::editorFaultFails(f)) return static_cast<int>(f->status);
  AcDbDatabase* db = s_pServices ? s_pServices->workingDatabase() : nullptr;
  // Only the plain selection is offered: no mode string.
  if (!ss || !db || (str && *str)) return RTERROR;
  hostacad::EntitySelection selection;
  // The test for >= 0 is needed: between commands the flags are -1, which has every bit set, so -1
  // & 2 alone would pass.
  const bool takesPickFirst =
      state().runningFlags >= 0 && (state().runningFlags & 2) != 0 && state().hasPickFirst;
  if (takesPickFirst) {
    // Taken once: a second selection of the same command prompts.
    selection = state().pickFirst;
    hostacad::clearPickFirst();
  } else {
    // All lines add to one selection, so an entity repeated on a later line counts as a duplicate.
    // A blank line ends it; RTCAN drops what was gathered.
    for (;;) {
      std::string line;
      if (!hostacad::readAnswer("\nSelect objects: ", &line, &hostacad::kSelectionKeywords))
        return RTCAN;
      hostacad::echoAnswer(line);
      if (line.find_first_not_of(" \t") == std::string::npos) break;
      hostacad::addSelectionLine(db, line, &selection);
    }
    // Holds for the prompt only: an empty pick-first selection goes on and gives a set of length
    // 0.
    if (selection.empty()) return RTERROR;
  }
  auto set = std::make_unique<hostacad::SelectionSet>();
  set->number = ++state().lastNumber;
  set->ids = selection.ids();
  ss[0] = set->number;
  ss[1] = hostacad::kSetMark;
  hoststrict::trackAllocation(set.get(), hostacad::kKind, "#" + std::to_string(set->number));
  // std::move is only a cast here; the assignment empties set after its number has been read as
  // the key.
  state().sets[set->number] = std::move(set);
  return RTNORM;
}

int acedSSFree(const ads_name ss) {
  const hostfault::Fault* f = hostacad::editorFault("acedSSFree");
  hostacad::SelectionSet* set = hostacad::findSet(ss);
  // An unknown name is reported as a violation and nothing is freed. A configured fault still
  // decides the status returned.
  if (!set) {
    hoststrict::violation("acedSSFree", std::string(hostacad::kKind) + " " + hostacad::setText(ss),
                          "not a selection set the host handed out, or freed already");
    return f ? static_cast<int>(f->status) : RTERROR;
  }
  // A faulted free still frees the set: the module cannot tell otherwise.
  hoststrict::releaseAllocation(set, hostacad::kKind, "acedSSFree");
  // Comes after the release, because erasing deletes the set whose address the release needs.
  state().sets.erase(set->number);
  return f && f->kind == hostfault::Fault::kStatus ? static_cast<int>(f->status) : RTNORM;
}

// An empty set is a success with length 0; only an unknown set or a null len is an error.
int acedSSLength(const ads_name ss, Adesk::Int32* len) {
  if (auto* f = hostacad::editorFault("acedSSLength"))
    if (hostacad::editorFaultFails(f)) return static_cast<int>(f->status);
  hostacad::SelectionSet* set = hostacad::findSet(ss);
  if (!set || !len) return RTERROR;
  *len = static_cast<Adesk::Int32>(set->ids.size());
  return RTNORM;
}

// Builds a chain of records for the entity at position i, counted from 0: a set of three takes 0
// to 2. *rbpp is set only once the whole chain is built, and the chain is then the caller's.
int acedSSNameX(struct resbuf** rbpp, const ads_name ss, const Adesk::Int32 i) {
  const hostfault::Fault* f = hostacad::editorFault("acedSSNameX");
  if (hostacad::editorFaultFails(f)) return static_cast<int>(f->status);
  hostacad::SelectionSet* set = hostacad::findSet(ss);
  if (!rbpp || !set || i < 0 || static_cast<size_t>(i) >= set->ids.size()) return RTERROR;
  ads_name ename = {0, 0};
  {
    hostacad::HostWork hostWork;
    acdbGetAdsName(ename, set->ids[static_cast<size_t>(i)]);
  }
  // The selection information of an entity: (0 <entity name> 0), selected by no
  // particular method.
  int types[] = {RTLB, RTSHORT, RTENAME, RTSHORT, RTLE};
  int count = 5;
  // A chain fault changes the length: 7 gives the five usual records and two more RTSHORT ones,
  // while 0 or less gives a null chain.
  if (f && f->kind == hostfault::Fault::kChain) count = f->number < 0 ? 0 : f->number;
  resbuf* head = nullptr;
  // tail points at the link to fill next, first head and then each record's rbnext, so records are
  // appended in order without walking the chain.
  resbuf** tail = &head;
  hostacad::HostWork hostWork;  // the chain's records are the host's own calls
  for (int k = 0; k < count; ++k) {
    int type = k < 5 ? types[k] : RTSHORT;
    // A code fault retypes the third record only, the one that holds the entity name.
    if (k == 2 && f && f->kind == hostfault::Fault::kCode) type = f->number;
    resbuf* rb = acutNewRb(type);
    if (!rb) {  // no memory: no chain at all
      acutRelRb(head);
      return RTERROR;
    }
    // Tested before the position, since a code fault can give the third record a text type; it
    // must then hold a string, not the entity name.
    if (hostutil::groupCodeHoldsString(type)) {
      // Every code that holds text owns it (acutRelRb frees it), whatever code:C asks.
      rb->resval.rstring = hostmemory::copyText("");
    } else if (k == 2) {
      rb->resval.rlname[0] = ename[0];
      rb->resval.rlname[1] = ename[1];
    } else if (type == RTSHORT) {
      rb->resval.rint = 0;
    }
    *tail = rb;
    // Moved on only after the record is linked, so when a later one cannot be made, head reaches
    // all the earlier ones to free.
    tail = &rb->rbnext;
  }
  *rbpp = head;
  // A status fault that did not return earlier gives its status with the chain already handed out.
  return f && f->kind == hostfault::Fault::kStatus ? static_cast<int>(f->status) : RTNORM;
}
