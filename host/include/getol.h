/// \file
/// Geometric tolerances and the library's global context.
#pragma once

/// The tolerances of the geometry's comparisons.
class AcGeTol {
 public:
  /// Points equal within 1e-10, vectors within 1e-12.
  AcGeTol() = default;
  /// The distance within which two points are equal.
  double equalPoint() const { return mEqualPoint; }
  /// The length within which two vectors are equal, and a vector is of zero length.
  double equalVector() const { return mEqualVector; }
  /// Sets the point tolerance.
  void setEqualPoint(double value) { mEqualPoint = value; }
  /// Sets the vector tolerance.
  void setEqualVector(double value) { mEqualVector = value; }

 private:
  double mEqualPoint = 1e-10;
  double mEqualVector = 1e-12;
};

/// The geometry library's global context.
struct AcGeContext {
  static AcGeTol gTol;  ///< the global tolerance, the default of every comparison
};
