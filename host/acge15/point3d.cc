/*
 * Compares points by straight-line distance and applies 4x4 transforms to them, translation
 * included. The product is built in a new point, so transformBy never reads a coordinate it has
 * already replaced.
 */
#include "gemat3d.h"

const AcGePoint3d AcGePoint3d::kOrigin(0, 0, 0);

bool AcGePoint3d::isEqualTo(const AcGePoint3d& p, const AcGeTol& tol) const {
  return distanceTo(p) <= tol.equalPoint();
}

AcGePoint3d& AcGePoint3d::transformBy(const AcGeMatrix3d& m) {
  *this = m * *this;
  return *this;
}

AcGePoint3d operator*(const AcGeMatrix3d& m, const AcGePoint3d& p) {
  const auto& e = m.entry;
  double x = e[0][0] * p.x + e[0][1] * p.y + e[0][2] * p.z + e[0][3];
  double y = e[1][0] * p.x + e[1][1] * p.y + e[1][2] * p.z + e[1][3];
  double z = e[2][0] * p.x + e[2][1] * p.y + e[2][2] * p.z + e[2][3];
  // With w = 2, (4, 6, 8) becomes (2, 3, 4). A w of 0 cannot divide, so the coordinates are
  // returned undivided.
  double w = e[3][0] * p.x + e[3][1] * p.y + e[3][2] * p.z + e[3][3];
  // Affine transforms have w = 1; a projective one is divided through.
  if (w != 1 && w != 0) return AcGePoint3d(x / w, y / w, z / w);
  return AcGePoint3d(x, y, z);
}
