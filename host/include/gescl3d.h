/// \file
/// Scale factors along the three axes.
#pragma once

/// Scale factors along the three axes.
class AcGeScale3d {
 public:
  /// Scale 1 along each axis.
  AcGeScale3d() = default;
  /// The same factor along each axis.
  explicit AcGeScale3d(double factor) : sx(factor), sy(factor), sz(factor) {}
  /// The factors along X, Y and Z.
  AcGeScale3d(double x, double y, double z) : sx(x), sy(y), sz(z) {}
  /// Factor i: 0 X, 1 Y, any other Z.
  double operator[](unsigned i) const { return i == 0 ? sx : i == 1 ? sy : sz; }
  /// Factor i: 0 X, 1 Y, any other Z.
  double& operator[](unsigned i) { return i == 0 ? sx : i == 1 ? sy : sz; }

  /// The factor along X.
  double sx = 1, sy = 1, sz = 1;
};
/// \var AcGeScale3d::sy
/// The factor along Y.
/// \var AcGeScale3d::sz
/// The factor along Z.
