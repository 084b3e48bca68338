#include "scale_normalization.h"

#include <cmath>
#include <initializer_list>

namespace {

bool isFinite(double x, double y, double z) {
  return std::isfinite(x) && std::isfinite(y) && std::isfinite(z);
}

// Each component divided by the axis's own length, then multiplied by the scale.
AcGeVector3d rescaled(const AcGeVector3d& axis, double axisLength, double scale) {
  return AcGeVector3d(axis.x / axisLength * scale, axis.y / axisLength * scale,
                      axis.z / axisLength * scale);
}

}  // namespace

bool isFiniteTransform(const AcGeMatrix3d& transform) {
  for (unsigned row = 0; row < 4; ++row)
    for (unsigned col = 0; col < 4; ++col)
      if (!std::isfinite(transform(row, col))) return false;
  return true;
}

bool normalizeScaleToXAxis(AcGeMatrix3d& transform) {
  AcGePoint3d origin(0, 0, 0);
  AcGeVector3d xAxis(0, 0, 0), yAxis(0, 0, 0), zAxis(0, 0, 0);
  transform.getCoordSystem(origin, xAxis, yAxis, zAxis);

  double xLength = xAxis.length();
  double yLength = yAxis.length();
  double zLength = zAxis.length();
  // A zero axis has no direction to keep; an axis too long to measure has none either.
  for (double length : {xLength, yLength, zLength})
    if (length == 0 || !std::isfinite(length)) return false;

  AcGeVector3d newZ = rescaled(zAxis, zLength, xLength);
  AcGeVector3d newY = rescaled(yAxis, yLength, xLength);
  if (!isFinite(origin.x, origin.y, origin.z) || !isFinite(xAxis.x, xAxis.y, xAxis.z) ||
      !isFinite(newY.x, newY.y, newY.z) || !isFinite(newZ.x, newZ.y, newZ.z))
    return false;

  transform.setCoordSystem(origin, xAxis, newY, newZ);
  return true;
}
