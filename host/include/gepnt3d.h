/// \file
/// A point in 3D space.
#pragma once
#include "gevec3d.h"

/// A point in 3D space. The comparisons take a tolerance, the global one by default.
class AcGePoint3d {
 public:
  /// The origin.
  AcGePoint3d() = default;
  /// The point of these coordinates.
  AcGePoint3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}

  static const AcGePoint3d kOrigin;  ///< 0, 0, 0

  /// The distance to p.
  double distanceTo(const AcGePoint3d& p) const { return (p - *this).length(); }
  /// True when the distance is at most the tolerance's equalPoint().
  bool isEqualTo(const AcGePoint3d& p, const AcGeTol& tol = AcGeContext::gTol) const;
  /// Moves the point by the transform (m * this).
  AcGePoint3d& transformBy(const AcGeMatrix3d& m);
  /// The vector from the origin to the point.
  AcGeVector3d asVector() const { return {x, y, z}; }

  /// The vector from p to this point.
  AcGeVector3d operator-(const AcGePoint3d& p) const { return {x - p.x, y - p.y, z - p.z}; }
  /// The point moved by v.
  AcGePoint3d operator+(const AcGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
  /// The point moved by -v.
  AcGePoint3d operator-(const AcGeVector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
  /// Moves the point by v.
  AcGePoint3d& operator+=(const AcGeVector3d& v) { x += v.x; y += v.y; z += v.z; return *this; }
  /// isEqualTo with the global tolerance.
  bool operator==(const AcGePoint3d& p) const { return isEqualTo(p); }
  /// Not isEqualTo with the global tolerance.
  bool operator!=(const AcGePoint3d& p) const { return !isEqualTo(p); }
  /// Coordinate i: 0 x, 1 y, any other z.
  double operator[](unsigned i) const { return i == 0 ? x : i == 1 ? y : z; }
  /// Coordinate i: 0 x, 1 y, any other z.
  double& operator[](unsigned i) { return i == 0 ? x : i == 1 ? y : z; }

  /// The x coordinate.
  double x = 0, y = 0, z = 0;
};
/// \var AcGePoint3d::y
/// The y coordinate.
/// \var AcGePoint3d::z
/// The z coordinate.

/// The point moved by the transform (with the projective division when the last
/// row gives a weight other than 0 or 1).
AcGePoint3d operator*(const AcGeMatrix3d& m, const AcGePoint3d& p);
