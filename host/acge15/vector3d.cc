#include <cmath>

#include "gemat3d.h"

const AcGeVector3d AcGeVector3d::kIdentity(0, 0, 0);
const AcGeVector3d AcGeVector3d::kXAxis(1, 0, 0);
const AcGeVector3d AcGeVector3d::kYAxis(0, 1, 0);
const AcGeVector3d AcGeVector3d::kZAxis(0, 0, 1);

double AcGeVector3d::length() const { return std::sqrt(lengthSqrd()); }

// A vector too short to have a direction is given back unchanged, never as NaN.
AcGeVector3d AcGeVector3d::normal(const AcGeTol& tol) const {
  AcGeVector3d v = *this;
  return v.normalize(tol);
}

AcGeVector3d& AcGeVector3d::normalize(const AcGeTol& tol) {
  double len = length();
  if (len == 0 || !std::isfinite(len) || isZeroLength(tol)) return *this;
  x /= len;
  y /= len;
  z /= len;
  return *this;
}

bool AcGeVector3d::isZeroLength(const AcGeTol& tol) const { return length() <= tol.equalVector(); }

bool AcGeVector3d::isPerpendicularTo(const AcGeVector3d& v, const AcGeTol& tol) const {
  double a = length(), b = v.length();
  if (a <= tol.equalVector() || b <= tol.equalVector()) return false;
  return std::fabs(dotProduct(v)) <= tol.equalVector() * a * b;
}

bool AcGeVector3d::isEqualTo(const AcGeVector3d& v, const AcGeTol& tol) const {
  return (*this - v).length() <= tol.equalVector();
}

// A vector has no position: only the linear part of the transform acts on it.
AcGeVector3d& AcGeVector3d::transformBy(const AcGeMatrix3d& m) {
  AcGeVector3d v = *this;
  x = m.entry[0][0] * v.x + m.entry[0][1] * v.y + m.entry[0][2] * v.z;
  y = m.entry[1][0] * v.x + m.entry[1][1] * v.y + m.entry[1][2] * v.z;
  z = m.entry[2][0] * v.x + m.entry[2][1] * v.y + m.entry[2][2] * v.z;
  return *this;
}
