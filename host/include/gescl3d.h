// Scale factors along the three axes.
#pragma once

// Holds one factor per axis, 1 by default so that an unset scale changes nothing; an index above 1
// gives sz.
class AcGeScale3d {
 public:
  AcGeScale3d() = default;
  explicit AcGeScale3d(double factor) : sx(factor), sy(factor), sz(factor) {}
  AcGeScale3d(double x, double y, double z) : sx(x), sy(y), sz(z) {}
  double operator[](unsigned i) const { return i == 0 ? sx : i == 1 ? sy : sz; }
  double& operator[](unsigned i) { return i == 0 ? sx : i == 1 ? sy : sz; }

  double sx = 1, sy = 1, sz = 1;
};
