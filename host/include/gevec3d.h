/// \file
/// A vector in 3D space.
#pragma once
#include "getol.h"

// Provides the displacement arithmetic that points build on. The plain operators return new
// vectors, while the compound ones change this vector and return it, so they chain. Comparison by
// == goes through isEqualTo, whose default tolerance is the global one as it stands at the call.
class AcGeMatrix3d;

/// A vector in 3D space. The comparisons take a tolerance, the global one by default.
class AcGeVector3d {
 public:
  /// The zero vector.
  AcGeVector3d() = default;
  /// The vector of these coordinates.
  AcGeVector3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}

  static const AcGeVector3d kIdentity;  ///< the zero vector
  static const AcGeVector3d kXAxis;     ///< 1, 0, 0
  static const AcGeVector3d kYAxis;     ///< 0, 1, 0
  static const AcGeVector3d kZAxis;     ///< 0, 0, 1

  /// The length.
  double length() const;
  /// The length squared.
  double lengthSqrd() const { return x * x + y * y + z * z; }
  /// The unit vector of this one; a vector too short to have a direction (or not
  /// finite) is given back unchanged, never as NaN.
  AcGeVector3d normal(const AcGeTol& tol = AcGeContext::gTol) const;
  /// Makes this a unit vector, as normal().
  AcGeVector3d& normalize(const AcGeTol& tol = AcGeContext::gTol);
  /// The dot product.
  double dotProduct(const AcGeVector3d& v) const { return x * v.x + y * v.y + z * v.z; }
  /// The cross product, this x v.
  AcGeVector3d crossProduct(const AcGeVector3d& v) const {
    return AcGeVector3d(y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x);
  }
  /// True when the length is at most the tolerance's equalVector().
  bool isZeroLength(const AcGeTol& tol = AcGeContext::gTol) const;
  /// True when both vectors have a length and are perpendicular within the tolerance.
  bool isPerpendicularTo(const AcGeVector3d& v, const AcGeTol& tol = AcGeContext::gTol) const;
  /// True when the difference is of zero length within the tolerance.
  bool isEqualTo(const AcGeVector3d& v, const AcGeTol& tol = AcGeContext::gTol) const;
  /// Applies the linear part of the transform (a vector has no position).
  AcGeVector3d& transformBy(const AcGeMatrix3d& m);

  /// The sum.
  AcGeVector3d operator+(const AcGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
  /// The difference.
  AcGeVector3d operator-(const AcGeVector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
  /// The opposite vector.
  AcGeVector3d operator-() const { return {-x, -y, -z}; }
  /// The vector scaled by s.
  AcGeVector3d operator*(double s) const { return {x * s, y * s, z * s}; }
  /// The vector divided by s.
  AcGeVector3d operator/(double s) const { return {x / s, y / s, z / s}; }
  /// Adds v.
  AcGeVector3d& operator+=(const AcGeVector3d& v) { x += v.x; y += v.y; z += v.z; return *this; }
  /// Subtracts v.
  AcGeVector3d& operator-=(const AcGeVector3d& v) { x -= v.x; y -= v.y; z -= v.z; return *this; }
  /// Scales by s.
  AcGeVector3d& operator*=(double s) { x *= s; y *= s; z *= s; return *this; }
  /// isEqualTo with the global tolerance.
  bool operator==(const AcGeVector3d& v) const { return isEqualTo(v); }
  /// Not isEqualTo with the global tolerance.
  bool operator!=(const AcGeVector3d& v) const { return !isEqualTo(v); }
  /// Coordinate i: 0 x, 1 y, any other z.
  double operator[](unsigned i) const { return i == 0 ? x : i == 1 ? y : z; }
  /// Coordinate i: 0 x, 1 y, any other z.
  double& operator[](unsigned i) { return i == 0 ? x : i == 1 ? y : z; }

  /// The x coordinate.
  double x = 0, y = 0, z = 0;
};
/// \var AcGeVector3d::y
/// The y coordinate.
/// \var AcGeVector3d::z
/// The z coordinate.
