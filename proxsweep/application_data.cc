/*
 * Keeps one class descriptor that rxInit() creates, desc() finds by name when it is unset, and
 * rxUninit() deletes.
 */
#include "application_data.h"

#include "class_lookup.h"
#include "rxclass.h"

AcRxClass* ApplicationData::gpDesc = nullptr;

AcRxClass* ApplicationData::desc() {
  if (!gpDesc) gpDesc = lookUpClass("ApplicationData");
  return gpDesc;
}

void ApplicationData::rxInit() {
  if (gpDesc) return;
  gpDesc = newAcRxClass("ApplicationData", "AcRxObject", 0, nullptr, nullptr, nullptr);
}

void ApplicationData::rxUninit() {
  // Going through desc() also deletes a class that is registered while gpDesc is still null.
  if (AcRxClass* d = desc()) deleteAcRxClass(d);
  gpDesc = nullptr;
}

ApplicationData::~ApplicationData() = default;

AcRxClass* ApplicationData::isA() const { return desc(); }
