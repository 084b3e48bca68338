/// \file
/// A whole boundary representation.
#pragma once
#include "brentity.h"

/// A whole boundary representation: the topology of one solid, body or region.
/// Its path names the entity with the null subentity id.
class AcBrBrep : public AcBrEntity {
 public:
  /// A representation with no path.
  AcBrBrep();
  /// A copy naming what other names.
  AcBrBrep(const AcBrBrep& other);
  /// Names what other names.
  AcBrBrep& operator=(const AcBrBrep& other);
  /// Deletes the representation.
  ~AcBrBrep() override;
};
