// An entity colour, by colour index: 0 by block, 256 by layer, 1 to 255 a colour.
#pragma once
#include "adesk.h"

class AcCmColor {
 public:
  AcCmColor() = default;
  explicit AcCmColor(Adesk::UInt16 index) : mIndex(index) {}
  Adesk::UInt16 colorIndex() const { return mIndex; }
  void setColorIndex(Adesk::UInt16 index) { mIndex = index; }
  bool isByBlock() const { return mIndex == 0; }
  bool isByLayer() const { return mIndex == 256; }
  bool operator==(const AcCmColor& c) const { return mIndex == c.mIndex; }
  bool operator!=(const AcCmColor& c) const { return mIndex != c.mIndex; }

 private:
  Adesk::UInt16 mIndex = 256;
};
