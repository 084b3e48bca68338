// Filing and moving the edges of solids, bodies and regions.
#include "acdb15/edge_data.h"

#include <cmath>

#include "acdb15/curve_fields.h"
#include "acdb15/drawing_filer.h"
#include "acdb15/entity_types.h"
#include "acdb15/object_tracking.h"
#include "acrx15/fault.h"
#include "dbents.h"

namespace hostdb {
namespace {

// Indexed by SolidEdge::Kind, so the order must follow the enum. These words are also what the
// drawing file stores as "type" and what kindNamed matches, so changing one makes entries already
// saved unreadable.
const char* const kKindNames[] = {"line", "circle", "arc"};

// The fields an edge entry may have besides "type", by kind.
const std::vector<const char*>& fieldsOf(SolidEdge::Kind kind) {
  // Rows follow the enum as well: kind 1, a circle, gives center, radius and normal. A new kind
  // needs a row here, a name in kKindNames and a higher bound in kindNamed.
  static const std::vector<const char*> kFields[] = {
      {"start", "end"},
      {"center", "radius", "normal"},
      {"center", "radius", "startAngle", "endAngle", "normal"},
  };
  return kFields[kind];
}

hjson::Value pointValue(double x, double y, double z) {
  hjson::Value v = hjson::Value::array();
  v.append(hjson::Value::number(x));
  v.append(hjson::Value::number(y));
  v.append(hjson::Value::number(z));
  return v;
}

// Builds the entry as a value tree, for when fileOut cannot stream the list. Member names and
// their order must stay the same as in fileEdgeEntry, since readEdgeEntry reads the result of
// either.
hjson::Value edgeEntry(const SolidEdge& e) {
  hjson::Value v = hjson::Value::object();
  v.set("type", hjson::Value::string(kKindNames[e.kind]));
  if (e.kind == SolidEdge::kLine) {
    v.set("start", pointValue(e.start.x, e.start.y, e.start.z));
    v.set("end", pointValue(e.end.x, e.end.y, e.end.z));
    return v;
  }
  v.set("center", pointValue(e.center.x, e.center.y, e.center.z));
  v.set("radius", hjson::Value::number(e.radius));
  if (e.kind == SolidEdge::kArc) {
    v.set("startAngle", hjson::Value::number(e.startAngle));
    v.set("endAngle", hjson::Value::number(e.endAngle));
  }
  v.set("normal", pointValue(e.normal.x, e.normal.y, e.normal.z));
  return v;
}

// The same entry filed as text, member by member.
void fileEdgeEntry(DrawingFiler* df, const SolidEdge& e) {
  // Each fileField names the member that the next write fills, so the two calls must stay paired
  // and in this order.
  fileField(df, "type");
  df->writeString(kKindNames[e.kind]);
  if (e.kind == SolidEdge::kLine) {
    fileField(df, "start");
    df->writePoint3d(e.start);
    fileField(df, "end");
    df->writePoint3d(e.end);
    return;
  }
  fileField(df, "center");
  df->writePoint3d(e.center);
  fileField(df, "radius");
  df->writeDouble(e.radius);
  if (e.kind == SolidEdge::kArc) {
    fileField(df, "startAngle");
    df->writeDouble(e.startAngle);
    fileField(df, "endAngle");
    df->writeDouble(e.endAngle);
  }
  fileField(df, "normal");
  // The normal is filed through the point call, as its three components.
  df->writePoint3d(AcGePoint3d(e.normal.x, e.normal.y, e.normal.z));
}

// Leaves *kind untouched when no name matches. The bound is the number of names in kKindNames.
bool kindNamed(std::string_view name, SolidEdge::Kind* kind) {
  for (int k = 0; k < 3; ++k)
    if (name == kKindNames[k]) {
      *kind = static_cast<SolidEdge::Kind>(k);
      return true;
    }
  return false;
}

// The fields of an edge of that kind, read as the curve of its kind reads them.
Acad::ErrorStatus readEdgeFields(AcDbDwgFiler* filer, SolidEdge::Kind kind, SolidEdge* e) {
  // Only the fields of this kind are filled. The others keep what the caller's edge held, which
  // for a fresh SolidEdge are the defaults, such as the normal (0, 0, 1).
  e->kind = kind;
  switch (kind) {
    case SolidEdge::kLine: return readLineFields(filer, &e->start, &e->end);
    case SolidEdge::kCircle:
      return readCircleFields(filer, &e->center, &e->radius, &e->normal, "an edge");
    case SolidEdge::kArc:
      return readArcFields(filer, &e->center, &e->radius, &e->startAngle, &e->endAngle,
                           &e->normal, "an edge");
  }
  // Reached only by a value outside the enum, since each of the three kinds returns above.
  return Acad::eInvalidInput;
}

// One entry of "edges", its fields read as the curve of its type reads them, so
// that an edge is checked as that entity is; false with the filer's error.
bool readEdgeEntry(DrawingFiler* df, const hjson::Node& entry, SolidEdge* edge) {
  if (!entry.isObject()) return df->fail(&entry, "an edge must be an object");
  const hjson::Node* type = entry.find("type");
  // When "type" is there but is no string, the fault points at that member; when it is absent, at
  // the whole entry.
  if (!type || !type->isString())
    return df->fail(type ? type : &entry, "an edge needs a \"type\" string");
  SolidEdge::Kind kind;
  if (!kindNamed(type->asString(), &kind))
    return df->fail(type, "an edge is a line, an arc or a circle, not " + quotedText(type->asString()));
  // Unknown members are refused before anything is read, so a misspelt "raduis" is named in the
  // error and not silently dropped. A field of another kind is refused too: a circle with
  // "startAngle" fails here.
  for (const hjson::Node& member : entry.members()) {
    if (member.key() == "type") continue;
    bool known = false;
    for (const char* f : fieldsOf(kind)) known = known || member.key() == f;
    if (!known)
      return df->fail(&member, "an edge (" + std::string(type->asString()) + ") has no field " +
                                   quotedText(member.key()));
  }
  // A second filer over this entry alone makes the field names resolve inside the edge and not in
  // the entity that holds the list. Its errors stay with it, which is why a failure is passed on
  // to df below.
  DrawingFiler filer(df->database(), &entry, nullptr);
  Acad::ErrorStatus es;
  {
    hostfault::HoldOff hold;  // the host's own reading, not a module's call
    es = readEdgeFields(&filer, kind, edge);
  }
  // Both are tested because the filer can hold an error text even though the status returned is
  // eOk.
  if (es != Acad::eOk || !filer.error().empty()) {
    df->failWith(readFailure(entry, filer, es));
    return false;
  }
  return true;
}

// The item stream of a filer other than the drawing file's.
Acad::ErrorStatus writeEdgeItems(AcDbDwgFiler* filer, const SolidEdge& e) {
  // The kind goes first because it tells readEdgeItems which items follow. The stream has no field
  // names, so the two functions must keep the same order: a circle is kind, center, radius,
  // normal, and an arc has its two angles before the normal.
  filer->writeInt16(static_cast<Adesk::Int16>(e.kind));
  if (e.kind == SolidEdge::kLine) {
    filer->writePoint3d(e.start);
    return filer->writePoint3d(e.end);
  }
  filer->writePoint3d(e.center);
  filer->writeDouble(e.radius);
  if (e.kind == SolidEdge::kArc) {
    filer->writeDouble(e.startAngle);
    filer->writeDouble(e.endAngle);
  }
  return filer->writePoint3d(AcGePoint3d(e.normal.x, e.normal.y, e.normal.z));
}

Acad::ErrorStatus readEdgeItems(AcDbDwgFiler* filer, SolidEdge* e) {
  Acad::ErrorStatus es;
  Adesk::Int16 kind = 0;
  if ((es = filer->readInt16(&kind)) != Acad::eOk) return es;
  // The range is checked before the cast, since the kind later serves as an index into kKindNames.
  if (kind < SolidEdge::kLine || kind > SolidEdge::kArc) return Acad::eFilerError;
  e->kind = static_cast<SolidEdge::Kind>(kind);
  if (e->kind == SolidEdge::kLine) {
    if ((es = filer->readPoint3d(&e->start)) != Acad::eOk) return es;
    return filer->readPoint3d(&e->end);
  }
  if ((es = filer->readPoint3d(&e->center)) != Acad::eOk) return es;
  if ((es = filer->readDouble(&e->radius)) != Acad::eOk) return es;
  if (e->kind == SolidEdge::kArc) {
    if ((es = filer->readDouble(&e->startAngle)) != Acad::eOk) return es;
    if ((es = filer->readDouble(&e->endAngle)) != Acad::eOk) return es;
  }
  AcGePoint3d n;
  if ((es = filer->readPoint3d(&n)) != Acad::eOk) return es;
  // Written as !(radius > 0) so that NaN is refused along with zero and negative radii. A
  // zero-length normal is refused before the next line, as it has no direction to normalize.
  if (!(e->radius > 0) || n.asVector().isZeroLength()) return Acad::eFilerError;
  // The stored normal has unit length: (0, 0, 2) on the stream becomes (0, 0, 1).
  e->normal = n.asVector().normal();
  return Acad::eOk;
}

}  // namespace

// Gives the entity's own edge data, not a copy, so changes made through the pointer change the
// entity. A null entity gives null.
EdgeData* EdgeData::of(const AcDbEntity* e) {
  if (!e) return nullptr;
  if (AcDb3dSolid* s = AcDb3dSolid::cast(e)) return s->mEdges;
  if (AcDbBody* b = AcDbBody::cast(e)) return b->mEdges;
  if (AcDbRegion* r = AcDbRegion::cast(e)) return r->mEdges;
  return nullptr;
}

Acad::ErrorStatus EdgeData::fileOut(AcDbDwgFiler* filer) const {
  if (DrawingFiler* df = drawingFiler(filer)) {
    // When the filer takes entries one at a time, each edge is filed directly and no tree is
    // built. Otherwise the whole list is built in memory and handed over as one value.
    if (df->beginEntries("edges", 5)) {
      for (const SolidEdge& e : edges) {
        df->beginEntry();
        fileEdgeEntry(df, e);
        df->endEntry();
      }
      df->endEntries();
      return Acad::eOk;
    }
    hjson::Value list = hjson::Value::array();
    for (const SolidEdge& e : edges) list.append(edgeEntry(e));
    df->putValue("edges", std::move(list));
    return Acad::eOk;
  }
  // The count leads the stream so that fileIn knows how many edges to read. After the first
  // failure no further edge is written and that status is returned.
  Acad::ErrorStatus es = filer->writeInt32(static_cast<Adesk::Int32>(edges.size()));
  for (const SolidEdge& e : edges)
    if (es == Acad::eOk) es = writeEdgeItems(filer, e);
  return es;
}

Acad::ErrorStatus EdgeData::fileIn(AcDbDwgFiler* filer) {
  // Edges are gathered here and swapped in at the end, so an early return leaves the current ones
  // untouched.
  std::vector<SolidEdge> read;
  if (DrawingFiler* df = drawingFiler(filer)) {
    const hjson::Node* list = df->getValue("edges");
    if (!list) return Acad::eOk;  // absent: the edges stay as they are
    if (!list->isArray()) {
      df->fail(list, "\"edges\" must be a list of curves");
      return Acad::eFilerError;
    }
    read.reserve(list->items().size());
    for (const hjson::Node& entry : list->items()) {
      SolidEdge edge;
      if (!readEdgeEntry(df, entry, &edge)) return Acad::eFilerError;
      read.push_back(edge);
    }
  } else {
    Adesk::Int32 count = 0;
    Acad::ErrorStatus es = filer->readInt32(&count);
    if (es != Acad::eOk) return es;
    // A negative count would skip the loop and pass for an empty list, wiping the edges.
    if (count < 0) return Acad::eFilerError;
    // Nothing is reserved from the count: the list grows only as edges are really read. On a
    // TapeFiler, a count larger than its data ends in eFilerError when the tape runs out.
    for (Adesk::Int32 i = 0; i < count; ++i) {
      SolidEdge edge;
      if ((es = readEdgeItems(filer, &edge)) != Acad::eOk) return es;
      read.push_back(edge);
    }
  }
  edges.swap(read);
  return Acad::eOk;
}

// Each edge becomes a temporary curve, is moved by that curve's own transformBy and is read back,
// so edges obey the same rules as lines, circles and arcs do.
Acad::ErrorStatus EdgeData::transform(const AcGeMatrix3d& xform) {
  std::vector<SolidEdge> moved;
  moved.reserve(edges.size());
  hostfault::HoldOff hold;  // the curves stand in for the edges; their faults are not asked for
  for (const SolidEdge& e : edges) {
    AcDbEntity* curve = newEdgeCurve(e);
    Acad::ErrorStatus es = curve->transformBy(xform);
    SolidEdge m;
    // The geometry has to be copied out before the curve is destroyed on the next line.
    if (es == Acad::eOk) edgeOfCurve(curve, &m);
    // Destroyed before the status is looked at, so that a failed transform does not leak the
    // curve.
    destroyNow(curve);
    if (es != Acad::eOk) return es;
    moved.push_back(m);
  }
  edges.swap(moved);
  return Acad::eOk;
}

// The caller owns the new curve and must dispose of it, as transform does with destroyNow. Null
// comes back only for a kind outside the enum; transform uses the result without a test, so it
// relies on each edge having one of the three kinds.
AcDbEntity* newEdgeCurve(const SolidEdge& e) {
  switch (e.kind) {
    case SolidEdge::kLine: return new AcDbLine(e.start, e.end);
    case SolidEdge::kCircle: return new AcDbCircle(e.center, e.normal, e.radius);
    case SolidEdge::kArc:
      return new AcDbArc(e.center, e.normal, e.radius, e.startAngle, e.endAngle);
  }
  return nullptr;
}

// Fills a local edge first, so *edge is written only when the entity is one of the three curves.
bool edgeOfCurve(const AcDbEntity* curve, SolidEdge* edge) {
  SolidEdge e;
  if (const AcDbLine* l = AcDbLine::cast(curve)) {
    e.kind = SolidEdge::kLine;
    e.start = l->startPoint();
    e.end = l->endPoint();
  } else if (const AcDbCircle* c = AcDbCircle::cast(curve)) {
    e.kind = SolidEdge::kCircle;
    e.center = c->center();
    e.radius = c->radius();
    e.normal = c->normal();
  } else if (const AcDbArc* a = AcDbArc::cast(curve)) {
    e.kind = SolidEdge::kArc;
    e.center = a->center();
    e.radius = a->radius();
    e.normal = a->normal();
    e.startAngle = a->startAngle();
    e.endAngle = a->endAngle();
  } else {
    return false;
  }
  *edge = e;
  return true;
}

}  // namespace hostdb
