// Numbers that are not finite and text that is not UTF-8 handed to setters: each
// setter refuses with eInvalidInput and a violation, and the object keeps its value.
// A line made with such points by its constructor, which cannot refuse, makes the
// save refuse it, naming the object and the field.
#include <cmath>
#include <limits>

#include "acedads.h"
#include "acutads.h"
#include "dbdict.h"
#include "dbsymtb.h"
#include "filetext.h"

namespace misuse {
namespace {

// The setter commands hand an object a bad value and print the returned status in square brackets.
// Objects in the drawing are reached through openForWrite and closed at the end; the block
// reference is never added, so it is deleted. The constructed line, the circle and the two filed
// objects print no status here, as no setter is called on them.
const double kNan = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// A chain of extended data on the stack: application MUAPP, then one record.
struct XData {
  // app.rbnext points into this same struct, so a copy would still lead to the first one's item:
  // keep it in place and pass &app. The constructor leaves item's type and value unset; fill both
  // before handing the chain on.
  resbuf app, item;
  XData() {
    app.restype = 1001;
    app.resval.rstring = const_cast<char*>("MUAPP");
    app.rbnext = &item;
    item.rbnext = nullptr;
  }
};

template <class T>
T* openForWrite(AcDbObjectId id) {
  T* t = nullptr;
  return acdbOpenObject(t, id, AcDb::kForWrite) == Acad::eOk ? t : nullptr;
}

void badNameCommand() {
  AcDbLayerTableRecord* layer = openForWrite<AcDbLayerTableRecord>(layerZero(drawing()));
  if (!layer) return;
  acutPrintf("\nsetName [%d]", layer->setName("L\xff"));
  layer->close();
}

void badTextCommand() {
  AcDbText* text = openForWrite<AcDbText>(addEntity(new AcDbText(AcGePoint3d(0, 0, 0), "T", 1)));
  if (!text) return;
  // The bytes c0 af are an overlong form of 2f, the slash: plain bit arithmetic would decode them,
  // but UTF-8 forbids them.
  acutPrintf("\nsetTextString [%d]", text->setTextString("T\xc0\xaf"));
  acutPrintf("\nsetHeight [%d]", text->setHeight(kNan));
  acutPrintf("\nsetPosition [%d]", text->setPosition(AcGePoint3d(0, kInf, 0)));
  text->close();
}

void badXDataCommand() {
  AcDbLine* line = openForWrite<AcDbLine>(addLine(drawing()));
  if (!line) return;
  XData chain;
  chain.item.restype = 1000;
  // The lead byte e2 announces three bytes and only two are there, so the text ends inside a
  // character.
  chain.item.resval.rstring = const_cast<char*>("X\xe2\x82");
  acutPrintf("\nsetXData [%d]", line->setXData(&chain.app));
  line->close();
}

void nanXDataCommand() {
  AcDbLine* line = openForWrite<AcDbLine>(addLine(drawing()));
  if (!line) return;
  XData real;
  real.item.restype = 1040;
  real.item.resval.rreal = kNan;
  acutPrintf("\nsetXData(real) [%d]", line->setXData(&real.app));
  XData point;
  point.item.restype = 1010;
  point.item.resval.rpoint[0] = 0;
  // Only the middle coordinate is infinite, so a check of the first alone would miss it.
  point.item.resval.rpoint[1] = -kInf;
  point.item.resval.rpoint[2] = 0;
  acutPrintf("\nsetXData(point) [%d]", line->setXData(&point.app));
  line->close();
}

void badKeyCommand() {
  AcDbDictionary* named = nullptr;
  if (drawing()->getNamedObjectsDictionary(named, AcDb::kForWrite) != Acad::eOk) return;
  AcDbDictionary* child = new AcDbDictionary;
  AcDbObjectId id;
  Acad::ErrorStatus es = named->setAt("K\xff", child, id);
  acutPrintf("\nsetAt [%d]", es);
  // Once setAt succeeds the dictionary owns child, which is then only closed; otherwise it is
  // still this function's to delete.
  if (es == Acad::eOk) child->close();
  else delete child;
  named->close();
}

void badSysVarCommand() {
  resbuf value;
  value.restype = RTSTR;
  value.rbnext = nullptr;
  // These bytes have the shape of a three-byte character but give d800, a surrogate, which UTF-8
  // does not allow.
  value.resval.rstring = const_cast<char*>("P\xed\xa0\x80");
  acutPrintf("\nacedSetVar [%d]", acedSetVar("PROJECTNAME", &value));
}

void nanPointCommand() {
  AcDbLine* line = openForWrite<AcDbLine>(addLine(drawing()));
  if (!line) return;
  acutPrintf("\nsetStartPoint [%d]", line->setStartPoint(AcGePoint3d(kNan, 0, 0)));
  acutPrintf("\nsetEndPoint [%d]", line->setEndPoint(AcGePoint3d(0, 0, kInf)));
  line->close();
}

void nanReferenceCommand() {
  AcDbBlockReference* ref = new AcDbBlockReference;
  acutPrintf("\nsetRotation [%d]", ref->setRotation(kInf));
  acutPrintf("\nsetPosition [%d]", ref->setPosition(AcGePoint3d(kNan, kNan, kNan)));
  delete ref;
}

void nanOriginCommand() {
  AcDbBlockTable* table = nullptr;
  if (drawing()->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return;
  AcDbBlockTableRecord* space = nullptr;
  Acad::ErrorStatus es = table->getAt("*Model_Space", space, AcDb::kForWrite);
  // Closed before es is tested, so that the early return does not leave the table open.
  table->close();
  if (es != Acad::eOk) return;
  acutPrintf("\nsetOrigin [%d]", space->setOrigin(AcGePoint3d(-kInf, 0, 0)));
  space->close();
}

void nanConstructedCommand() {
  addEntity(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(kNan, 1, 0)));
}

// A circle of the default constructor's radius, 0, which no setter saw.
void zeroRadiusCommand() { addEntity(new AcDbCircle); }

// MuFiled::dwgOutFields writes the NaN only to a filer of type kFileFiler; another filer gets the
// mistake's number without it.
void nanFiledCommand() { addFiled(MuFiled::kNanDouble); }
void badFiledCommand() { addFiled(MuFiled::kBadString); }

}  // namespace

void addValueCommands(AcEdCommandStack* stack, const char* group) {
  const struct {
    const char* name;
    AcRxFunctionPtr command;
  } commands[] = {
      {"MUBADNAME", badNameCommand},         {"MUBADTEXT", badTextCommand},
      {"MUBADXDATA", badXDataCommand},       {"MUNANXDATA", nanXDataCommand},
      {"MUBADKEY", badKeyCommand},           {"MUBADSYSVAR", badSysVarCommand},
      {"MUNANPOINT", nanPointCommand},       {"MUNANREFERENCE", nanReferenceCommand},
      {"MUNANORIGIN", nanOriginCommand},     {"MUNANCONSTRUCTED", nanConstructedCommand},
      {"MUNANFILED", nanFiledCommand},       {"MUBADFILED", badFiledCommand},
      {"MUZERORADIUS", zeroRadiusCommand},
  };
  // The name serves as both global and local name, so a new command needs only a row above.
  for (const auto& c : commands) stack->addCommand(group, c.name, c.name, 0, c.command);
}

}  // namespace misuse
