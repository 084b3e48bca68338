// A whole boundary representation: the topology of one solid, body or region.
#pragma once
#include "brentity.h"

class AcBrBrep : public AcBrEntity {
 public:
  AcBrBrep();
  AcBrBrep(const AcBrBrep& other);
  AcBrBrep& operator=(const AcBrBrep& other);
  ~AcBrBrep() override;
};
