#include "cadhost/svg_writer.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <unordered_set>
#include <vector>

#include "acad/current_space.h"
#include "acad/host_work.h"
#include "acdb15/solid_edges.h"
#include "cadhost/aci_colors.h"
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
// Solids' edges: wide, pale and under everything, so that a wire lying on an edge
// shows as a coloured line inside a grey band.
constexpr const char* kSolidEdgeStroke = "#a0a0a0";
constexpr double kSolidEdgeWidthFactor = 3;
constexpr const char* kSolidEdgeOpacity = "0.5";

// The two layers of the picture, drawn in this order.
enum Layer { kSolidEdgeLayer, kCurveLayer };

struct Point2 {
  double x, y;
};

AcGePoint3d apply(const AcGeMatrix3d& m, const AcGePoint3d& p) {
  return {m.entry[0][0] * p.x + m.entry[0][1] * p.y + m.entry[0][2] * p.z + m.entry[0][3],
          m.entry[1][0] * p.x + m.entry[1][1] * p.y + m.entry[1][2] * p.z + m.entry[1][3],
          m.entry[2][0] * p.x + m.entry[2][1] * p.y + m.entry[2][2] * p.z + m.entry[2][3]};
}

Point2 applyVector(const AcGeMatrix3d& m, const AcGeVector3d& v) {
  return {m.entry[0][0] * v.x + m.entry[0][1] * v.y + m.entry[0][2] * v.z,
          m.entry[1][0] * v.x + m.entry[1][1] * v.y + m.entry[1][2] * v.z};
}

std::string number(double v) {
  if (std::fabs(v) < 1e-9) return "0";
  char text[32];
  std::snprintf(text, sizeof text, "%.10g", v);
  return text;
}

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

// The picture being drawn: its elements by layer and their extent, in picture
// coordinates (y flipped).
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
    if (!mAny) {
      mMinX = mMaxX = x;
      mMinY = mMaxY = y;
      mAny = true;
    }
    mMinX = std::min(mMinX, x);
    mMaxX = std::max(mMaxX, x);
    mMinY = std::min(mMinY, y);
    mMaxY = std::max(mMaxY, y);
  }
  std::string text() const {
    double x = 0, y = 0, w = 1, h = 1;
    if (mAny) {
      w = mMaxX - mMinX;
      h = mMaxY - mMinY;
      double margin = std::max(w, h) * 0.05;
      if (margin <= 0) margin = 1;
      x = mMinX - margin;
      y = mMinY - margin;
      w += 2 * margin;
      h += 2 * margin;
    }
    std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"" + number(x) + " " +
                      number(y) + " " + number(w) + " " + number(h) + "\">\n";
    double width = std::max(w, h) / 500;
    out += "<g fill=\"none\" stroke-width=\"" + number(width) +
           "\" stroke-linecap=\"round\">\n";
    if (!mSolidEdges.empty()) {
      out += "<g stroke-width=\"" + number(width * kSolidEdgeWidthFactor) +
             "\" stroke-opacity=\"" + kSolidEdgeOpacity + "\">\n";
      out += mSolidEdges;
      out += "</g>\n";
    }
    out += mElements;
    out += "</g>\n</svg>\n";
    return out;
  }

 private:
  std::string mSolidEdges;
  std::string mElements;
  bool mAny = false;
  double mMinX = 0, mMaxX = 0, mMinY = 0, mMaxY = 0;
};

class TopView {
 public:
  explicit TopView(Picture* picture) : mPicture(picture) {}

  void drawBlock(AcDbObjectId blockId, const AcGeMatrix3d& xform, int byBlockColor) {
    // A block is not entered inside itself, nor deeper than a sound drawing nests.
    if (mEntered.size() >= kMaxNesting) return;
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
    int color = colorOf(entity, byBlockColor);
    std::string stroke = aciColorHex(color);
    if (drawCurve(entity, xform, stroke, kCurveLayer)) return;
    if (int edges = hostdb::solidEdgeCount(entity); edges >= 0) {
      drawSolidEdges(entity, edges, xform);
    } else if (const AcDbText* text = AcDbText::cast(entity)) {
      drawText(xform, *text, stroke);
    } else if (const AcDbBlockReference* ref = AcDbBlockReference::cast(entity)) {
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
    AcGeMatrix3d plane = AcGeMatrix3d::planeToWorld(normal);
    AcGeVector3d u(plane.entry[0][0], plane.entry[1][0], plane.entry[2][0]);
    AcGeVector3d v(plane.entry[0][1], plane.entry[1][1], plane.entry[2][1]);
    AcGePoint3d c = apply(xform, center);
    Point2 a = applyVector(xform, u * radius), b = applyVector(xform, v * radius);
    double la = std::hypot(a.x, a.y), lb = std::hypot(b.x, b.y);
    double orientation = a.x * b.y - a.y * b.x;
    double tol = 1e-9 * std::max(1.0, std::max(la, lb));
    bool round = std::fabs(la - lb) <= tol && std::fabs(a.x * b.x + a.y * b.y) <= tol * la &&
                 la > tol;
    auto at = [&](double t) {
      return mPicture->place(c.x + a.x * std::cos(t) + b.x * std::sin(t),
                             c.y + a.y * std::cos(t) + b.y * std::sin(t));
    };
    if (round && closed) {
      Point2 pc = mPicture->place(c.x, c.y);
      mPicture->extend(pc.x - la, pc.y - la);
      mPicture->extend(pc.x + la, pc.y + la);
      mPicture->add(layer, "<circle cx=\"" + number(pc.x) + "\" cy=\"" + number(pc.y) + "\" r=\"" +
                    number(la) + "\" stroke=\"" + stroke + "\"/>");
      return;
    }
    int segments = std::max(8, static_cast<int>(std::ceil(sweep / (kPi / 32))));
    std::string path;
    if (round) {
      Point2 p = at(start), q = at(start + sweep);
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
    Point2 up = applyVector(xform, AcGeVector3d(0, text.height(), 0));
    double size = std::hypot(up.x, up.y);
    const char* string = text.textStringConst();
    size_t length = string ? std::char_traits<char>::length(string) : 0;
    Point2 at = mPicture->place(p.x, p.y);
    mPicture->place(p.x + 0.6 * size * static_cast<double>(length), p.y + size);
    mPicture->add(kCurveLayer, "<text x=\"" + number(at.x) + "\" y=\"" + number(at.y) +
                                   "\" font-size=\"" + number(size) + "\" fill=\"" + fill +
                                   "\" stroke=\"none\">" + escapeXml(string) + "</text>");
  }

  Picture* mPicture;
  std::unordered_set<const AcDbStub*> mEntered;
};

}  // namespace

std::string svgText(AcDbDatabase* db) {
  hostacad::HostWork hostWork;
  Picture picture;
  AcDbObjectId space = hostacad::currentSpaceId(db);
  if (!space.isNull()) {
    TopView view(&picture);
    view.drawBlock(space, AcGeMatrix3d::kIdentity, kDefaultColor);
  }
  return picture.text();
}

bool writeSvgFile(AcDbDatabase* db, const std::string& path, std::string* error) {
  return replaceFile(path, svgText(db), "picture", error);
}

}  // namespace cadhost
