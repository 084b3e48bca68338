#include "cadhost/svg_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unordered_set>
#include <vector>

#include "acad/current_space.h"
#include "acad/host_work.h"
#include "acdb15/solid_edges.h"
#include "cadhost/aci_colors.h"
#include "cadhost/proxy_marks.h"
#include "cadhost/replace_file.h"
#include "dbents.h"
#include "dbproxy.h"
#include "dbsymtb.h"

namespace cadhost {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kByBlock = 0;
constexpr int kByLayer = 256;
constexpr int kDefaultColor = 7;
constexpr size_t kMaxNesting = 1000;
// Entities placed in the picture at most: block references that each refer twice
// to the next block ask for 2^depth placements, which no picture can hold.
constexpr size_t kMaxPlacements = 100000;
// Solids' edges: wide, pale and under everything, so that a wire lying on an edge
// shows as a coloured line inside a grey band.
constexpr const char* kSolidEdgeStroke = "#a0a0a0";
// Multiplies the picture's normal stroke width, so the band keeps its proportion to the curves at
// any drawing size.
constexpr double kSolidEdgeWidthFactor = 3;
constexpr const char* kSolidEdgeOpacity = "0.5";

// The two layers of the picture, drawn in this order.
enum Layer { kSolidEdgeLayer, kCurveLayer };

// Proxies and what replaced them: outlined over the drawing, labelled with the
// application, and explained in a legend under it.
enum MarkKind { kProxyMark, kReplacedMark };
struct MarkStyle {
  const char* stroke;
  const char* dashes;  // empty: a solid outline
  const char* legend;
};
// Indexed by MarkKind, so the rows must stay in the order of that enum and a new kind needs a row
// here.
constexpr MarkStyle kMarkStyles[] = {
    {"#c8007a", "4 2", "proxy entity, labelled with its application"},
    {"#008a3e", "", "what replaced a proxy entity, labelled with the proxy's application"},
};

// The flag any tells an empty box from one holding just the point (0, 0). The first point sets all
// four bounds, so the zeros they start with don't pull the box toward the origin.
struct Box {
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  bool any = false;
  void extend(double x, double y) {
    if (!any) {
      minX = maxX = x;
      minY = maxY = y;
      any = true;
    }
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  }
};

struct Mark {
  MarkKind kind;
  std::string label;
  Box box;
};

struct Point2 {
  double x, y;
};

AcGePoint3d apply(const AcGeMatrix3d& m, const AcGePoint3d& p) {
  return {m.entry[0][0] * p.x + m.entry[0][1] * p.y + m.entry[0][2] * p.z + m.entry[0][3],
          m.entry[1][0] * p.x + m.entry[1][1] * p.y + m.entry[1][2] * p.z + m.entry[1][3],
          m.entry[2][0] * p.x + m.entry[2][1] * p.y + m.entry[2][2] * p.z + m.entry[2][3]};
}

// Leaves out the translation column, because a direction or a length must not move with the
// origin.
Point2 applyVector(const AcGeMatrix3d& m, const AcGeVector3d& v) {
  return {m.entry[0][0] * v.x + m.entry[0][1] * v.y + m.entry[0][2] * v.z,
          m.entry[1][0] * v.x + m.entry[1][1] * v.y + m.entry[1][2] * v.z};
}

// Rounding noise around zero, and negative zero, come out as a plain "0". Other values keep ten
// significant digits, so 1234567.891234 is written as 1234567.891.
std::string number(double v) {
  if (std::fabs(v) < 1e-9) return "0";
  char text[32];
  std::snprintf(text, sizeof text, "%.10g", v);
  return text;
}

// Null gives an empty string, which drawText relies on for a text entity without a string.
std::string escapeXml(const char* text) {
  std::string out;
  for (const char* p = text; p && *p; ++p) {
    switch (*p) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += *p;
    }
  }
  return out;
}

// The picture being drawn: its elements by layer, the marks over them and their
// extent, in picture coordinates (y flipped).
class Picture {
 public:
  void add(Layer layer, const std::string& element) {
    (layer == kSolidEdgeLayer ? mSolidEdges : mElements) += "  " + element + "\n";
  }
  // A drawing point: its picture coordinates, counted in the extent.
  Point2 place(double x, double y) {
    Point2 p{x, -y};
    extend(p.x, p.y);
    return p;
  }
  void extend(double x, double y) {
    mExtent.extend(x, y);
    for (Box& open : mOpenMarks) open.extend(x, y);
  }
  // A line of text under the drawing (and its legend), each note once.
  void addNote(const std::string& note) {
    if (std::find(mNotes.begin(), mNotes.end(), note) == mNotes.end()) mNotes.push_back(note);
  }
  // What is drawn between the two calls is outlined (when it shows at all).
  void beginMark() { mOpenMarks.emplace_back(); }
  void endMark(MarkKind kind, const std::string& label) {
    Box box = mOpenMarks.back();
    mOpenMarks.pop_back();
    if (box.any) mMarks.push_back(Mark{kind, label, box});
  }
  std::string text() const {
    // Marks are sized by the drawing alone; the picture takes in their outlines
    // and labels too.
    const double markSize = std::max(mExtent.maxX - mExtent.minX, mExtent.maxY - mExtent.minY);
    Box extent = mExtent;
    for (const Mark& mark : mMarks) {
      const double pad = markSize / 200, font = labelSize(markSize);
      extent.extend(mark.box.minX - pad, mark.box.minY - 2 * pad - font);
      extent.extend(mark.box.maxX + pad, mark.box.maxY + pad);
      extent.extend(mark.box.minX - pad + 0.6 * font * static_cast<double>(mark.label.size()),
                    mark.box.minY);
    }
    double x = 0, y = 0, w = 1, h = 1;
    if (extent.any) {
      w = extent.maxX - extent.minX;
      h = extent.maxY - extent.minY;
      double margin = std::max(w, h) * 0.05;
      if (margin <= 0) margin = 1;
      x = extent.minX - margin;
      y = extent.minY - margin;
      w += 2 * margin;
      h += 2 * margin;
    }
    const double size = std::max(w, h);
    std::string legend = legendText(x, y + h, size);
    if (!legend.empty()) {
      h += legendHeight(size);
      w = std::max(w, legendWidth(size));
    }
    std::string notes = notesText(x, y + h, size);
    if (!notes.empty()) {
      h += legendRow(size) * (static_cast<double>(mNotes.size()) + 0.5);
      for (const std::string& note : mNotes)
        w = std::max(w, legendRow(size) * (1 + 0.36 * static_cast<double>(note.size())));
    }
    std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"" + number(x) + " " +
                      number(y) + " " + number(w) + " " + number(h) + "\">\n";
    double width = size / 500;
    out += "<g fill=\"none\" stroke-width=\"" + number(width) +
           "\" stroke-linecap=\"round\">\n";
    if (!mSolidEdges.empty()) {
      out += "<g stroke-width=\"" + number(width * kSolidEdgeWidthFactor) +
             "\" stroke-opacity=\"" + kSolidEdgeOpacity + "\">\n";
      out += mSolidEdges;
      out += "</g>\n";
    }
    out += mElements;
    out += "</g>\n";
    out += marksText(markSize);
    out += legend;
    out += notes;
    out += "</svg>\n";
    return out;
  }

 private:
  // The rows of the legend: one for each kind of mark the picture has.
  std::vector<MarkKind> kindsShown() const {
    // The outer loop fixes the order of the rows, whatever the order of the marks, and the break
    // keeps each kind to one row.
    std::vector<MarkKind> kinds;
    for (MarkKind kind : {kProxyMark, kReplacedMark})
      for (const Mark& mark : mMarks)
        if (mark.kind == kind) {
          kinds.push_back(kind);
          break;
        }
    return kinds;
  }
  static double labelSize(double size) { return size / 60; }
  static double legendRow(double size) { return size / 30; }
  // The extra half row is the gap that legendText leaves above the first sample. Two kinds take
  // 2.5 rows, and the second sample ends at 2.2.
  double legendHeight(double size) const {
    return legendRow(size) * (static_cast<double>(kindsShown().size()) + 0.5);
  }

  // What the legend's rows take across, at about 0.6 of the font size a character.
  double legendWidth(double size) const {
    // Must follow the layout in legendText: text starts 2.5 rows in, at a font size of 0.6 of a
    // row. The 12 characters added to the legend leave room for " (N shown)" with a count of up to
    // three digits.
    const double row = legendRow(size);
    double widest = 0;
    for (MarkKind kind : kindsShown())
      widest = std::max(widest, (std::strlen(kMarkStyles[kind].legend) + 12) * 0.6 * row * 0.6);
    return row * 3 + widest;
  }

  std::string outline(const MarkStyle& style, double x, double y, double w, double h,
                      double strokeWidth) const {
    // This piece closes the quote of the stroke attribute before it and leaves its own last quote
    // open, for the "/> that ends the rectangle. That way the same ending serves dashed and solid
    // outlines.
    std::string dash;
    if (*style.dashes) {
      // The dash pattern in units of the stroke width, so that it reads at any scale.
      double a = 0, b = 0;
      // With a stroke width of 0.5, the pattern "4 2" is written as "2 1".
      std::sscanf(style.dashes, "%lf %lf", &a, &b);
      dash = "\" stroke-dasharray=\"" + number(a * strokeWidth) + " " + number(b * strokeWidth);
    }
    return "  <rect x=\"" + number(x) + "\" y=\"" + number(y) + "\" width=\"" + number(w) +
           "\" height=\"" + number(h) + "\" stroke=\"" + style.stroke + dash + "\"/>\n";
  }

  std::string marksText(double size) const {
    if (mMarks.empty()) return std::string();
    const double pad = size / 200, strokeWidth = size / 400, font = labelSize(size);
    std::string out = "<g fill=\"none\" stroke-width=\"" + number(strokeWidth) + "\">\n";
    // Labels are collected apart because the outlines sit in a group without fill, while text
    // needs a font. Their group follows, so they are painted over the outlines.
    std::string labels;
    for (const Mark& mark : mMarks) {
      const MarkStyle& style = kMarkStyles[mark.kind];
      const Box& b = mark.box;
      out += outline(style, b.minX - pad, b.minY - pad, b.maxX - b.minX + 2 * pad,
                     b.maxY - b.minY + 2 * pad, strokeWidth);
      labels += "  <text x=\"" + number(b.minX - pad) + "\" y=\"" + number(b.minY - 2 * pad) +
                "\" fill=\"" + style.stroke + "\">" + escapeXml(mark.label.c_str()) + "</text>\n";
    }
    out += "</g>\n<g font-size=\"" + number(font) + "\" font-family=\"sans-serif\">\n" +
           labels + "</g>\n";
    return out;
  }

  // Under the drawing, starting at (left, top): a sample outline and its meaning
  // for each kind of mark shown.
  std::string legendText(double left, double top, double size) const {
    std::vector<MarkKind> kinds = kindsShown();
    if (kinds.empty()) return std::string();
    const double row = legendRow(size), strokeWidth = size / 400, font = row * 0.6;
    std::string out = "<g fill=\"none\" font-size=\"" + number(font) +
                      "\" font-family=\"sans-serif\" stroke-width=\"" + number(strokeWidth) +
                      "\">\n";
    // With a size of 900 a row is 30: the sample starts 15 from the left, 45 wide and 21 high, and
    // the text begins at 75 with its baseline 18 below the top of the sample.
    double y = top + row * 0.5;
    for (MarkKind kind : kinds) {
      const MarkStyle& style = kMarkStyles[kind];
      out += outline(style, left + row * 0.5, y, row * 1.5, row * 0.7, strokeWidth);
      size_t shown = 0;
      // The comparison adds 1 for each mark of this kind.
      for (const Mark& mark : mMarks) shown += mark.kind == kind;
      std::string text = std::string(style.legend) + " (" + std::to_string(shown) + " shown)";
      out += "  <text x=\"" + number(left + row * 2.5) + "\" y=\"" + number(y + row * 0.6) +
             "\" fill=\"#000000\">" + escapeXml(text.c_str()) + "</text>\n";
      y += row;
    }
    out += "</g>\n";
    return out;
  }

  // Under the legend, starting at (left, top): the notes, one a row.
  std::string notesText(double left, double top, double size) const {
    if (mNotes.empty()) return std::string();
    const double row = legendRow(size);
    std::string out = "<g font-size=\"" + number(row * 0.6) +
                      "\" font-family=\"sans-serif\" fill=\"#000000\">\n";
    double y = top + row * 0.5;
    for (const std::string& note : mNotes) {
      out += "  <text x=\"" + number(left + row * 0.5) + "\" y=\"" + number(y + row * 0.6) +
             "\">" + escapeXml(note.c_str()) + "</text>\n";
      y += row;
    }
    out += "</g>\n";
    return out;
  }

  std::string mSolidEdges;
  std::string mElements;
  std::vector<std::string> mNotes;
  Box mExtent;
  std::vector<Box> mOpenMarks;
  std::vector<Mark> mMarks;
};

class TopView {
 public:
  // before: the proxy entities of the drawing as it was read, so that what
  // replaced them is marked; null: none is.
  TopView(Picture* picture, const ProxyEntities* before) : mPicture(picture), mBefore(before) {}

  void drawBlock(AcDbObjectId blockId, const AcGeMatrix3d& xform, int byBlockColor) {
    // A block is not entered inside itself, nor deeper than a sound drawing nests.
    if (mEntered.size() >= kMaxNesting) {
      mPicture->addNote("Block references nested deeper than " + std::to_string(kMaxNesting) +
                        " levels are not drawn.");
      return;
    }
    if (!mEntered.insert(blockId.stub()).second) return;
    AcDbBlockTableRecord* block = nullptr;
    if (acdbOpenObject(block, blockId, AcDb::kForRead) == Acad::eOk) {
      AcDbBlockTableRecordIterator* it = nullptr;
      if (block->newIterator(it) == Acad::eOk) {
        for (; !it->done(); it->step()) {
          AcDbEntity* entity = nullptr;
          if (it->getEntity(entity, AcDb::kForRead) != Acad::eOk) continue;
          drawEntity(entity, xform, byBlockColor);
          entity->close();
        }
        delete it;
      }
      block->close();
    }
    mEntered.erase(blockId.stub());
  }

 private:
  // Resolves the two indirect colours. By-block takes the colour handed down: under a reference of
  // colour 1, an entity with index 0 is drawn in 1. By-layer asks the entity's layer, and a layer
  // that cannot be opened gives the default.
  int colorOf(const AcDbEntity* entity, int byBlockColor) {
    int index = entity->colorIndex();
    if (index == kByBlock) return byBlockColor;
    if (index != kByLayer) return index;
    AcDbLayerTableRecord* layer = nullptr;
    if (acdbOpenObject(layer, entity->layerId(), AcDb::kForRead) != Acad::eOk)
      return kDefaultColor;
    index = layer->color().colorIndex();
    layer->close();
    return index;
  }

  void drawEntity(const AcDbEntity* entity, const AcGeMatrix3d& xform, int byBlockColor) {
    if (entity->visibility() != AcDb::kVisible) return;
    if (mPlacements == kMaxPlacements) {
      mPicture->addNote("Only the first " + std::to_string(kMaxPlacements) +
                        " entities placed are drawn: the block references ask for more.");
      return;
    }
    ++mPlacements;
    const AcDbProxyEntity* proxy = AcDbProxyEntity::cast(entity);
    const std::string* replaced = nullptr;
    if (!proxy && mBefore && !entity->objectId().isNull()) {
      auto found = mBefore->find(entity->objectId().handle().value());
      if (found != mBefore->end()) replaced = &found->second;
    }
    if (!proxy && !replaced) return drawShape(entity, xform, byBlockColor);
    mPicture->beginMark();
    drawShape(entity, xform, byBlockColor);
    if (proxy)
      mPicture->endMark(kProxyMark, applicationLabel(proxy->applicationDescription()));
    else
      mPicture->endMark(kReplacedMark, *replaced);
  }

  void drawShape(const AcDbEntity* entity, const AcGeMatrix3d& xform, int byBlockColor) {
    int color = colorOf(entity, byBlockColor);
    std::string stroke = aciColorHex(color);
    // Has the first say, so the branches below see only what is not a line, arc or circle.
    if (drawCurve(entity, xform, stroke, kCurveLayer)) return;
    // A negative count means the entity is no solid, body or region. Zero still takes this branch
    // and draws nothing.
    if (int edges = hostdb::solidEdgeCount(entity); edges >= 0) {
      drawSolidEdges(entity, edges, xform);
    } else if (const AcDbText* text = AcDbText::cast(entity)) {
      drawText(xform, *text, stroke);
    } else if (const AcDbBlockReference* ref = AcDbBlockReference::cast(entity)) {
      // The reference's own transform applies to a point first and the outer one after it, so the
      // order of the factors matters. The resolved colour goes along as the by-block colour of the
      // contents.
      drawBlock(ref->blockTableRecord(), xform * ref->blockTransform(), color);
    } else if (AcDbProxyEntity::cast(entity)) {
      // What the host shows for a proxy: its graphics.
      AcDbVoidPtrArray pieces;
      if (entity->explode(pieces) == Acad::eOk) {
        for (int i = 0; i < pieces.length(); ++i) {
          auto* piece = static_cast<AcDbEntity*>(pieces[i]);
          drawEntity(piece, xform, color);
        }
      }
      // The pieces belong to this method once explode has returned. They are freed here even when
      // it reports an error, as it may have added some before failing.
      for (int i = 0; i < pieces.length(); ++i) delete static_cast<AcDbEntity*>(pieces[i]);
    }
  }

  // A line, arc or circle in the layer; false for any other entity.
  bool drawCurve(const AcDbEntity* entity, const AcGeMatrix3d& xform, const std::string& stroke,
                 Layer layer) {
    if (const AcDbLine* line = AcDbLine::cast(entity)) {
      AcGePoint3d a = apply(xform, line->startPoint()), b = apply(xform, line->endPoint());
      Point2 p = mPicture->place(a.x, a.y), q = mPicture->place(b.x, b.y);
      mPicture->add(layer, "<line x1=\"" + number(p.x) + "\" y1=\"" + number(p.y) +
                               "\" x2=\"" + number(q.x) + "\" y2=\"" + number(q.y) +
                               "\" stroke=\"" + stroke + "\"/>");
    } else if (const AcDbArc* arc = AcDbArc::cast(entity)) {
      // The loops bring the sweep above 0 and to at most a full turn. An arc from 350 to 10
      // degrees gives -340, then 20.
      double sweep = arc->endAngle() - arc->startAngle();
      while (sweep <= 0) sweep += 2 * kPi;
      while (sweep > 2 * kPi) sweep -= 2 * kPi;
      drawConic(xform, arc->center(), arc->normal(), arc->radius(), arc->startAngle(), sweep,
                false, stroke, layer);
    } else if (const AcDbCircle* circle = AcDbCircle::cast(entity)) {
      drawConic(xform, circle->center(), circle->normal(), circle->radius(), 0, 2 * kPi, true,
                stroke, layer);
    } else {
      return false;
    }
    return true;
  }

  // The edges of a solid, body or region, as the curves that copy them, in the
  // solid edge layer.
  void drawSolidEdges(const AcDbEntity* owner, int edges, const AcGeMatrix3d& xform) {
    // Edges are numbered from 1. The curve made for each is a temporary owned by this loop, and an
    // edge that yields none is skipped.
    for (int i = 1; i <= edges; ++i) {
      std::unique_ptr<AcDbEntity> curve(hostdb::makeSolidEdgeCurve(owner, i));
      if (curve) drawCurve(curve.get(), xform, kSolidEdgeStroke, kSolidEdgeLayer);
    }
  }

  // A circle or an arc: round in the view when its plane faces the viewer under a
  // uniform transform, else an ellipse drawn as a polyline.
  void drawConic(const AcGeMatrix3d& xform, const AcGePoint3d& center,
                 const AcGeVector3d& normal, double radius, double start, double sweep,
                 bool closed, const std::string& stroke, Layer layer) {
    // The first two columns of the plane's matrix are its axes u and v. Scaled by the radius,
    // transformed and cut to x and y, they become a and b, and the point at angle t is c + a cos t
    // + b sin t. This holds for tilted planes and uneven scales too, where the curve becomes an
    // ellipse.
    AcGeMatrix3d plane = AcGeMatrix3d::planeToWorld(normal);
    AcGeVector3d u(plane.entry[0][0], plane.entry[1][0], plane.entry[2][0]);
    AcGeVector3d v(plane.entry[0][1], plane.entry[1][1], plane.entry[2][1]);
    AcGePoint3d c = apply(xform, center);
    Point2 a = applyVector(xform, u * radius), b = applyVector(xform, v * radius);
    double la = std::hypot(a.x, a.y), lb = std::hypot(b.x, b.y);
    // Positive when growing angles run counter-clockwise in the view, negative when the arc is
    // mirrored or its plane is seen from behind.
    double orientation = a.x * b.y - a.y * b.x;
    double tol = 1e-9 * std::max(1.0, std::max(la, lb));
    // Round needs axes of equal length at right angles, and a length above the tolerance, which
    // rules out a circle shrunk to a point. A radius of 2 scaled by 1 and 0.5 gives lengths 2 and
    // 1, and so a polyline.
    bool round = std::fabs(la - lb) <= tol && std::fabs(a.x * b.x + a.y * b.y) <= tol * la &&
                 la > tol;
    auto at = [&](double t) {
      return mPicture->place(c.x + a.x * std::cos(t) + b.x * std::sin(t),
                             c.y + a.y * std::cos(t) + b.y * std::sin(t));
    };
    if (round && closed) {
      // Placing the centre counts one point only, so two opposite corners add the rest. A circle
      // of radius 5 at (10, 20) has its centre at (10, -20) and covers x from 5 to 15 and y from
      // -25 to -15.
      Point2 pc = mPicture->place(c.x, c.y);
      mPicture->extend(pc.x - la, pc.y - la);
      mPicture->extend(pc.x + la, pc.y + la);
      mPicture->add(layer, "<circle cx=\"" + number(pc.x) + "\" cy=\"" + number(pc.y) + "\" r=\"" +
                    number(la) + "\" stroke=\"" + stroke + "\"/>");
      return;
    }
    // One segment for each 5.625 degrees, but at least 8: a full turn takes 64 and an arc of 10
    // degrees takes 8.
    int segments = std::max(8, static_cast<int>(std::ceil(sweep / (kPi / 32))));
    std::string path;
    if (round) {
      Point2 p = at(start), q = at(start + sweep);
      // The two ends alone would miss the bulge: a half circle from 0 to 180 degrees has both at
      // the same height. Each call to at() counts its point, and the result is not needed.
      for (int i = 1; i < segments; ++i) at(start + sweep * i / segments);  // the extent
      // The picture's y points down: its positive sweep is clockwise to the eye, so
      // an arc counter-clockwise in the drawing takes sweep flag 0.
      bool large = sweep > kPi;
      bool clockwiseOnScreen = orientation < 0;
      path = "M" + number(p.x) + " " + number(p.y) + " A" + number(la) + " " + number(la) +
             " 0 " + (large ? "1" : "0") + " " + (clockwiseOnScreen ? "1" : "0") + " " +
             number(q.x) + " " + number(q.y);
    } else {
      for (int i = 0; i <= segments; ++i) {
        Point2 p = at(start + sweep * i / segments);
        path += (i == 0 ? "M" : " L") + number(p.x) + " " + number(p.y);
      }
      if (closed) path += " Z";
    }
    mPicture->add(layer, "<path d=\"" + path + "\" stroke=\"" + stroke + "\"/>");
  }

  void drawText(const AcGeMatrix3d& xform, const AcDbText& text, const std::string& fill) {
    AcGePoint3d p = apply(xform, text.position());
    // The height goes through the transform as a vector, so text 2.5 high in a block scaled by 2
    // is drawn 5 high.
    Point2 up = applyVector(xform, AcGeVector3d(0, text.height(), 0));
    double size = std::hypot(up.x, up.y);
    const char* string = text.textStringConst();
    size_t length = string ? std::char_traits<char>::length(string) : 0;
    Point2 at = mPicture->place(p.x, p.y);
    // Only for the extent, as the true width of the letters is unknown here. Ten characters of
    // size 2.5 are taken as 15 wide and 2.5 high.
    mPicture->place(p.x + 0.6 * size * static_cast<double>(length), p.y + size);
    mPicture->add(kCurveLayer, "<text x=\"" + number(at.x) + "\" y=\"" + number(at.y) +
                                   "\" font-size=\"" + number(size) + "\" fill=\"" + fill +
                                   "\" stroke=\"none\">" + escapeXml(string) + "</text>");
  }

  Picture* mPicture;
  const ProxyEntities* mBefore;
  std::unordered_set<const AcDbStub*> mEntered;
  size_t mPlacements = 0;
};

}  // namespace

// Without a current space the walk is left out, and the result is still a complete SVG with no
// elements. At the top there is no reference to inherit from, so by-block entities get the default
// colour.
std::string svgText(AcDbDatabase* db, const ProxyEntities* before) {
  hostacad::HostWork hostWork;
  Picture picture;
  AcDbObjectId space = hostacad::currentSpaceId(db);
  if (!space.isNull()) {
    TopView view(&picture, before);
    view.drawBlock(space, AcGeMatrix3d::kIdentity, kDefaultColor);
  }
  return picture.text();
}

bool writeSvgFile(AcDbDatabase* db, const std::string& path, const ProxyEntities* before,
                  std::string* error) {
  return replaceFile(path, svgText(db, before), "picture", error);
}

}  // namespace cadhost
