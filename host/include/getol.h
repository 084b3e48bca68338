// Geometric tolerances and the library's global context.
#pragma once

class AcGeTol {
 public:
  AcGeTol() = default;
  double equalPoint() const { return mEqualPoint; }
  double equalVector() const { return mEqualVector; }
  void setEqualPoint(double value) { mEqualPoint = value; }
  void setEqualVector(double value) { mEqualVector = value; }

 private:
  double mEqualPoint = 1e-10;
  double mEqualVector = 1e-12;
};

struct AcGeContext {
  static AcGeTol gTol;  // the global tolerance
};
