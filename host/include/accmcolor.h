/// \file
/// An entity colour, by colour index.
#pragma once
#include "adesk.h"

/// An entity colour, by colour index: 0 by block, 256 by layer, 1 to 255 a colour.
class AcCmColor {
 public:
  /// By layer (256).
  AcCmColor() = default;
  /// The colour of index (not checked here; AcDbEntity::setColorIndex refuses one above 256).
  explicit AcCmColor(Adesk::UInt16 index) : mIndex(index) {}
  /// The colour index.
  Adesk::UInt16 colorIndex() const { return mIndex; }
  /// Sets the colour index (not checked).
  void setColorIndex(Adesk::UInt16 index) { mIndex = index; }
  /// True for index 0.
  bool isByBlock() const { return mIndex == 0; }
  /// True for index 256.
  bool isByLayer() const { return mIndex == 256; }
  /// True when the indexes are equal.
  bool operator==(const AcCmColor& c) const { return mIndex == c.mIndex; }
  /// True when the indexes differ.
  bool operator!=(const AcCmColor& c) const { return mIndex != c.mIndex; }

 private:
  Adesk::UInt16 mIndex = 256;
};
