// Finite numbers in transforms, points and vectors.
#include "acdb15/finite_geometry.h"

#include <cmath>

namespace hostdb {

bool isFinite(const AcGeMatrix3d& m) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (!std::isfinite(m.entry[r][c])) return false;
  return true;
}

bool isFinite(const AcGePoint3d& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

bool isFinite(const AcGeVector3d& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool unitOf(const AcGeVector3d& v, AcGeVector3d* unit) {
  double len = v.length();
  // Written as a negated test so that a NaN length is refused along with zero. An infinite length
  // must go too, since dividing finite parts by it would give a zero vector.
  if (!(len > 0) || !std::isfinite(len)) return false;
  AcGeVector3d u(v.x / len, v.y / len, v.z / len);
  // *unit is left unchanged on failure.
  if (!isFinite(u)) return false;
  *unit = u;
  return true;
}

}  // namespace hostdb
