/*
 * Builds, tests, multiplies and inverts 4x4 transforms that act on column vectors: columns 0 to 2
 * hold the images of the axes and column 3 the translation. The setters overwrite the whole matrix
 * and return it, and the static translation, rotation and scaling run them on a fresh identity. In
 * a product the right-hand factor acts first. A zero axis, a zero normal or a zero pivot yields
 * the identity and no error, so a caller that must tell the difference has to test its input
 * beforehand.
 */
#include <algorithm>
#include <cmath>
#include <utility>

#include "gemat3d.h"

// Filled by the constructor at load, so a static object in another source file should not count on
// it during its own construction.
const AcGeMatrix3d AcGeMatrix3d::kIdentity;

AcGeMatrix3d::AcGeMatrix3d() { setToIdentity(); }

AcGeMatrix3d& AcGeMatrix3d::setToIdentity() {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) entry[r][c] = r == c ? 1.0 : 0.0;
  return *this;
}

// The tolerance is absolute and one for all sixteen entries, so the translation is held to
// equalVector too.
bool AcGeMatrix3d::isEqualTo(const AcGeMatrix3d& m, const AcGeTol& tol) const {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (std::fabs(entry[r][c] - m.entry[r][c]) > tol.equalVector()) return false;
  return true;
}

namespace {

// The bottom row is left out, so lengths and dot products of these columns ignore any projective
// part.
AcGeVector3d column(const AcGeMatrix3d& m, int c) {
  return AcGeVector3d(m.entry[0][c], m.entry[1][c], m.entry[2][c]);
}

}  // namespace

// The axis columns must be perpendicular and of one length, both relative to
// that length, so that the test does not depend on the transform's scale.
bool AcGeMatrix3d::isUniScaledOrtho(const AcGeTol& tol) const {
  // Every comparison with NaN is false, so a NaN entry would pass the tests below if it were not
  // refused here.
  for (const auto& row : entry)
    for (double v : row)
      if (!std::isfinite(v)) return false;
  AcGeVector3d axes[3] = {column(*this, 0), column(*this, 1), column(*this, 2)};
  double len[3] = {axes[0].length(), axes[1].length(), axes[2].length()};
  double longest = std::max({len[0], len[1], len[2]});
  // Three zero axes would pass the relative tests, since 0 > 0 is false. Finite entries can still
  // overflow when squared, hence the second check.
  if (longest == 0 || !std::isfinite(longest)) return false;
  double eps = tol.equalVector();
  for (int i = 0; i < 3; ++i) {
    // With lengths 2, 2 and 2.1 and eps 0.001 the gap of 0.1 exceeds 0.0021, so the scale is not
    // uniform. A dot product grows with the square of the length, so its limit does too.
    if (std::fabs(len[i] - longest) > eps * longest) return false;
    for (int j = i + 1; j < 3; ++j)
      if (std::fabs(axes[i].dotProduct(axes[j])) > eps * longest * longest) return false;
  }
  return true;
}

double AcGeMatrix3d::det() const {
  // Full 4x4 determinant by cofactors of the last row (0 0 0 1 for affine transforms).
  const auto& e = entry;
  // The determinant of rows 0 to 2 in the three given columns.
  auto det3 = [&](int c0, int c1, int c2) {
    return e[0][c0] * (e[1][c1] * e[2][c2] - e[1][c2] * e[2][c1]) -
           e[0][c1] * (e[1][c0] * e[2][c2] - e[1][c2] * e[2][c0]) +
           e[0][c2] * (e[1][c0] * e[2][c1] - e[1][c1] * e[2][c0]);
  };
  // The signs alternate from minus because row 3, column 0 is an odd position. For an affine
  // transform only the last term is left.
  return -e[3][0] * det3(1, 2, 3) + e[3][1] * det3(0, 2, 3) - e[3][2] * det3(0, 1, 3) +
         e[3][3] * det3(0, 1, 2);
}

bool AcGeMatrix3d::isSingular(const AcGeTol& tol) const {
  double a = column(*this, 0).length(), b = column(*this, 1).length(), c = column(*this, 2).length();
  // The determinant is judged against the product of the axis lengths, which removes the scale: a
  // uniform scaling by 0.001 has a determinant of 1e-9, but the product is 1e-9 as well, so it is
  // not singular.
  double volume = a * b * c;
  if (volume == 0) return true;
  return std::fabs(det()) <= tol.equalVector() * volume;
}

// The longest axis decides: factors 1, 2 and 3 give 3. A mirroring transform still gives a
// positive value.
double AcGeMatrix3d::scale() const {
  return std::max({column(*this, 0).length(), column(*this, 1).length(), column(*this, 2).length()});
}

AcGeMatrix3d AcGeMatrix3d::operator*(const AcGeMatrix3d& m) const {
  AcGeMatrix3d out;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      double sum = 0;
      for (int k = 0; k < 4; ++k) sum += entry[r][k] * m.entry[k][c];
      out.entry[r][c] = sum;
    }
  return out;
}

// The product is complete in a temporary before it is assigned, so the argument may be this same
// matrix.
AcGeMatrix3d& AcGeMatrix3d::operator*=(const AcGeMatrix3d& m) { return *this = *this * m; }
AcGeMatrix3d& AcGeMatrix3d::preMultBy(const AcGeMatrix3d& left) { return *this = left * *this; }
AcGeMatrix3d& AcGeMatrix3d::postMultBy(const AcGeMatrix3d& right) { return *this = *this * right; }
AcGeMatrix3d& AcGeMatrix3d::setToProduct(const AcGeMatrix3d& a, const AcGeMatrix3d& b) {
  return *this = a * b;
}

// Gauss-Jordan elimination with partial pivoting. A singular matrix has no
// inverse; it gives the identity rather than infinities.
AcGeMatrix3d AcGeMatrix3d::inverse() const {
  // The left half starts as this matrix and the right half as the identity. Row operations that
  // turn the left half into the identity turn the right half into the inverse.
  double a[4][8];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      a[r][c] = entry[r][c];
      a[r][c + 4] = r == c ? 1.0 : 0.0;
    }
  for (int col = 0; col < 4; ++col) {
    // Taking the largest entry left in the column keeps the divisor away from zero and limits
    // rounding error.
    int pivot = col;
    for (int r = col + 1; r < 4; ++r)
      if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
    // Only an exactly zero or non-finite pivot stops here. A nearly singular matrix goes on and
    // gives very large entries; isSingular is the test with a tolerance.
    if (a[pivot][col] == 0 || !std::isfinite(a[pivot][col])) return AcGeMatrix3d();
    if (pivot != col)
      for (int c = 0; c < 8; ++c) std::swap(a[pivot][c], a[col][c]);
    // Copied first, because the loop sets a[col][col] itself to 1 and the later columns would then
    // be divided by 1.
    double p = a[col][col];
    for (int c = 0; c < 8; ++c) a[col][c] /= p;
    for (int r = 0; r < 4; ++r) {
      if (r == col || a[r][col] == 0) continue;
      // Copied for the same reason: the loop clears a[r][col] on its way.
      double f = a[r][col];
      for (int c = 0; c < 8; ++c) a[r][c] -= f * a[col][c];
    }
  }
  AcGeMatrix3d out;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out.entry[r][c] = a[r][c + 4];
  return out;
}

void AcGeMatrix3d::getCoordSystem(AcGePoint3d& origin, AcGeVector3d& xAxis, AcGeVector3d& yAxis,
                                  AcGeVector3d& zAxis) const {
  origin = AcGePoint3d(entry[0][3], entry[1][3], entry[2][3]);
  xAxis = column(*this, 0);
  yAxis = column(*this, 1);
  zAxis = column(*this, 2);
}

AcGeMatrix3d& AcGeMatrix3d::setCoordSystem(const AcGePoint3d& origin, const AcGeVector3d& xAxis,
                                           const AcGeVector3d& yAxis, const AcGeVector3d& zAxis) {
  // The axes go in as given, neither normalized nor checked for being perpendicular, so they may
  // carry a scale or a shear.
  const AcGeVector3d* axes[3] = {&xAxis, &yAxis, &zAxis};
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) entry[r][c] = (*axes[c])[r];
  for (int r = 0; r < 3; ++r) entry[r][3] = origin[r];
  entry[3][0] = entry[3][1] = entry[3][2] = 0;
  entry[3][3] = 1;
  return *this;
}

AcGeMatrix3d& AcGeMatrix3d::setToTranslation(const AcGeVector3d& v) {
  setToIdentity();
  entry[0][3] = v.x;
  entry[1][3] = v.y;
  entry[2][3] = v.z;
  return *this;
}

// Rotation about an axis through center, counter-clockwise looking down the axis.
AcGeMatrix3d& AcGeMatrix3d::setToRotation(double angle, const AcGeVector3d& axis,
                                          const AcGePoint3d& center) {
  setToIdentity();
  double len = axis.length();
  // The identity set above is the result for an axis without a direction.
  if (len == 0 || !std::isfinite(len)) return *this;
  double x = axis.x / len, y = axis.y / len, z = axis.z / len;
  double c = std::cos(angle), s = std::sin(angle), t = 1 - c;
  // The angle is in radians. A quarter turn about Z has c = 0, s = 1 and t = 1, which gives the
  // rows (0, -1, 0), (1, 0, 0), (0, 0, 1) and takes X to Y.
  double r[3][3] = {{t * x * x + c, t * x * y - s * z, t * x * z + s * y},
                    {t * x * y + s * z, t * y * y + c, t * y * z - s * x},
                    {t * x * z - s * y, t * y * z + s * x, t * z * z + c}};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) entry[i][j] = r[i][j];
    // The translation is center minus the rotated center, which keeps center fixed. For that
    // quarter turn about (1, 0, 0) it is (1, -1, 0).
    entry[i][3] = center[i] - (r[i][0] * center.x + r[i][1] * center.y + r[i][2] * center.z);
  }
  return *this;
}

AcGeMatrix3d& AcGeMatrix3d::setToScaling(double factor, const AcGePoint3d& center) {
  setToIdentity();
  for (int i = 0; i < 3; ++i) {
    entry[i][i] = factor;
    // Keeps center in place: with center 10 and factor 2 the offset is -10, and 10 * 2 - 10 is 10
    // again.
    entry[i][3] = center[i] * (1 - factor);
  }
  return *this;
}

AcGeMatrix3d& AcGeMatrix3d::setToScaling(const AcGeScale3d& factors) {
  setToIdentity();
  for (int i = 0; i < 3; ++i) entry[i][i] = factors[i];
  return *this;
}

AcGeMatrix3d AcGeMatrix3d::translation(const AcGeVector3d& v) {
  return AcGeMatrix3d().setToTranslation(v);
}

AcGeMatrix3d AcGeMatrix3d::rotation(double angle, const AcGeVector3d& axis, const AcGePoint3d& center) {
  return AcGeMatrix3d().setToRotation(angle, axis, center);
}

AcGeMatrix3d AcGeMatrix3d::scaling(double factor, const AcGePoint3d& center) {
  return AcGeMatrix3d().setToScaling(factor, center);
}

// The arbitrary-axis rule: a normal near the world Z axis takes its X axis from
// world Y x N, any other from world Z x N. A zero normal gives the identity.
AcGeMatrix3d AcGeMatrix3d::planeToWorld(const AcGeVector3d& normal) {
  double len = normal.length();
  if (len == 0 || !std::isfinite(len)) return AcGeMatrix3d();
  AcGeVector3d n = normal / len;
  // Both components must be under the limit. So close to world Z, a cross product with Z would be
  // very short and its direction unstable.
  const double kLimit = 1.0 / 64.0;
  AcGeVector3d x = (std::fabs(n.x) < kLimit && std::fabs(n.y) < kLimit)
                       ? AcGeVector3d::kYAxis.crossProduct(n)
                       : AcGeVector3d::kZAxis.crossProduct(n);
  // The cross product of two unit vectors is shorter than 1 unless they are perpendicular, so it
  // needs scaling.
  x = x / x.length();
  AcGeVector3d y = n.crossProduct(x);
  y = y / y.length();
  return AcGeMatrix3d().setCoordSystem(AcGePoint3d::kOrigin, x, y, n);
}
