// Selections of the editor: the pick-first selection, the lines of a selection
// prompt, and the selection sets handed to modules. Stand-in only.
#pragma once
#include <string>
#include <vector>

#include "acrx15/pointer_map.h"
#include "dbid.h"

class AcDbDatabase;

namespace hostacad {

// Entities in selection order, each once.
class EntitySelection {
 public:
  bool add(AcDbObjectId id);  // false when already in
  const std::vector<AcDbObjectId>& ids() const { return mIds; }
  bool empty() const { return mIds.empty(); }

 private:
  std::vector<AcDbObjectId> mIds;
  hoststrict::PointerMap<bool> mSeen;  // flat: no allocation per entity
};

// One line of a selection prompt: "ALL" (every entity of the current space, in
// the block's order) or handles separated by blanks. Prints how many entities the
// line found, and each word that names no entity of the current space.
void addSelectionLine(AcDbDatabase* db, const std::string& line, EntitySelection* selection);

// The pick-first selection: the next command's first acedSSGet takes it when the
// command is registered with flag 2; it is cleared after that command. An empty
// one is no selection.
void setPickFirst(const EntitySelection& selection);
void clearPickFirst();
bool hasPickFirst();

// The flags of the command now running (-1 between commands).
void setRunningCommandFlags(int flags);

// Drops the host's records of selection sets that the strict host has already
// reported as not given back (at the start of each command and at the end).
void dropAbandonedSelectionSets();
size_t liveSelectionSets();

}  // namespace hostacad
