// Bringing a non-uniformly scaled transform to the scale of its X axis.
#pragma once
#include "gemat3d.h"

// Rewrites transform in place: origin and X axis stay, the Y and Z axes keep their
// directions and take the X axis's length. False, with the transform left as it
// was, when an axis has zero length or the result would not be finite.
bool normalizeScaleToXAxis(AcGeMatrix3d& transform);

// True when every entry of transform is a finite number.
bool isFiniteTransform(const AcGeMatrix3d& transform);
