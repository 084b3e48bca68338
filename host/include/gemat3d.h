/// \file
/// A 4x4 affine transform acting on column vectors.
#pragma once
#include "gepnt3d.h"
#include "gescl3d.h"

/// A 4x4 affine transform acting on column vectors: entry(r, 3) is the translation.
class AcGeMatrix3d {
 public:
  /// The identity.
  AcGeMatrix3d();
  static const AcGeMatrix3d kIdentity;  ///< the identity

  /// Makes this the identity.
  AcGeMatrix3d& setToIdentity();
  /// True when every entry is within the tolerance's equalVector() of m's.
  bool isEqualTo(const AcGeMatrix3d& m, const AcGeTol& tol = AcGeContext::gTol) const;
  /// True when the three axes are mutually perpendicular and of one length (and finite).
  bool isUniScaledOrtho(const AcGeTol& tol = AcGeContext::gTol) const;
  /// True when the determinant is 0 within the tolerance, for the matrix's size.
  bool isSingular(const AcGeTol& tol = AcGeContext::gTol) const;
  /// The determinant.
  double det() const;
  /// The largest axis length.
  double scale() const;

  /// The product this * m.
  AcGeMatrix3d operator*(const AcGeMatrix3d& m) const;
  /// this = this * m.
  AcGeMatrix3d& operator*=(const AcGeMatrix3d& m);
  /// this = left * this.
  AcGeMatrix3d& preMultBy(const AcGeMatrix3d& left);
  /// this = this * right.
  AcGeMatrix3d& postMultBy(const AcGeMatrix3d& right);
  /// this = a * b.
  AcGeMatrix3d& setToProduct(const AcGeMatrix3d& a, const AcGeMatrix3d& b);
  /// The inverse; the identity for a singular (or not finite) matrix.
  AcGeMatrix3d inverse() const;

  /// The columns: origin (translation) and the images of the three unit axes.
  void getCoordSystem(AcGePoint3d& origin, AcGeVector3d& xAxis, AcGeVector3d& yAxis,
                      AcGeVector3d& zAxis) const;
  /// Sets the columns to the axes and the origin; the last row is 0 0 0 1.
  AcGeMatrix3d& setCoordSystem(const AcGePoint3d& origin, const AcGeVector3d& xAxis,
                               const AcGeVector3d& yAxis, const AcGeVector3d& zAxis);

  /// Makes this the translation by v.
  AcGeMatrix3d& setToTranslation(const AcGeVector3d& v);
  /// Makes this the rotation by angle (radians, counter-clockwise) about the axis
  /// through center; the identity for an axis of zero length or not finite.
  AcGeMatrix3d& setToRotation(double angle, const AcGeVector3d& axis,
                              const AcGePoint3d& center = AcGePoint3d::kOrigin);
  /// Makes this the uniform scaling by factor about center.
  AcGeMatrix3d& setToScaling(double factor, const AcGePoint3d& center = AcGePoint3d::kOrigin);
  /// Makes this the scaling by the factors along the axes, about the origin.
  AcGeMatrix3d& setToScaling(const AcGeScale3d& factors);
  /// The translation by v.
  static AcGeMatrix3d translation(const AcGeVector3d& v);
  /// The rotation, as setToRotation.
  static AcGeMatrix3d rotation(double angle, const AcGeVector3d& axis,
                               const AcGePoint3d& center = AcGePoint3d::kOrigin);
  /// The uniform scaling, as setToScaling.
  static AcGeMatrix3d scaling(double factor, const AcGePoint3d& center = AcGePoint3d::kOrigin);
  /// The plane axes of a normal by the arbitrary-axis rule, as columns (X, N x X, N);
  /// the identity for a normal of zero length or not finite.
  static AcGeMatrix3d planeToWorld(const AcGeVector3d& normal);

  /// Entry (row, col), both 0..3 (not checked).
  double operator()(unsigned row, unsigned col) const { return entry[row][col]; }
  /// Entry (row, col), both 0..3 (not checked).
  double& operator()(unsigned row, unsigned col) { return entry[row][col]; }

  double entry[4][4];  ///< the entries, by row then column
};
