// The filing of this module's class: the mistakes its objects make when the drawing
// is saved. A change to the drawing from inside the save is refused with a
// violation, and the file holds the drawing as it is.
#include <cmath>
#include <limits>

#include "acedads.h"
#include "acutads.h"
#include "dbfiler.h"
#include "filetext.h"

namespace misuse {
namespace {

void appendDuringSaveCommand() { addFiled(MuFiled::kAppendLine); }

void eraseDuringSaveCommand() {
  gLineId = addLine(drawing());
  addFiled(MuFiled::kEraseLine);
}

void upgradeDuringSaveCommand() { addFiled(MuFiled::kUpgradeSelf); }
void setVarDuringSaveCommand() { addFiled(MuFiled::kSetVar); }

// What a mistake of the save does; only when the drawing file is written.
void changeTheDrawing(const MuFiled* self) {
  switch (self->mistake) {
    case MuFiled::kAppendLine:
      acutPrintf("\nappended during the save: %s", addLine(drawing()).isNull() ? "no" : "yes");
      break;
    case MuFiled::kEraseLine: {
      AcDbObject* line = nullptr;
      Acad::ErrorStatus es = acdbOpenObject(line, gLineId, AcDb::kForWrite);
      acutPrintf("\nopen for write during the save [%d]", es);
      if (es == Acad::eOk) {
        line->erase();
        line->close();
      }
      break;
    }
    case MuFiled::kUpgradeSelf:
      acutPrintf("\nupgradeOpen during the save [%d]", const_cast<MuFiled*>(self)->upgradeOpen());
      break;
    case MuFiled::kSetVar: {
      resbuf value;
      value.restype = RTSHORT;
      value.resval.rint = 0;
      value.rbnext = nullptr;
      acutPrintf("\nacedSetVar during the save [%d]", acedSetVar("CMDDIA", &value));
      break;
    }
    default: break;
  }
}

}  // namespace

Acad::ErrorStatus MuFiled::dwgOutFields(AcDbDwgFiler* filer) const {
  Acad::ErrorStatus es = AcDbObject::dwgOutFields(filer);
  if (es != Acad::eOk) return es;
  filer->writeInt32(mistake);
  bool saving = filer->filerType() == AcDb::kFileFiler;
  if (!saving) return filer->filerStatus();
  changeTheDrawing(this);
  switch (mistake) {
    case kNanDouble: filer->writeDouble(std::numeric_limits<double>::quiet_NaN()); break;
    case kBadString: filer->writeString("S\xff"); break;
    case kOtherDatabase: filer->writeSoftPointerId(gOtherId); break;
    case kDeletedDatabase: filer->writeHardOwnershipId(gDeletedId); break;
    default: break;
  }
  return filer->filerStatus();
}

void addSavingCommands(AcEdCommandStack* stack, const char* group) {
  const struct {
    const char* name;
    AcRxFunctionPtr command;
  } commands[] = {
      {"MUSAVEAPPEND", appendDuringSaveCommand},
      {"MUSAVEERASE", eraseDuringSaveCommand},
      {"MUSAVEUPGRADE", upgradeDuringSaveCommand},
      {"MUSAVESETVAR", setVarDuringSaveCommand},
  };
  for (const auto& c : commands) stack->addCommand(group, c.name, c.name, 0, c.command);
}

}  // namespace misuse
