// Mistakes with the texts the host hands out and lends: a copy given back twice,
// lent text freed or deleted, result-buffer records holding strings that are not
// the module's to free. One command a mistake; each ends in a violation and the
// host's heap intact.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "acedads.h"
#include "acutads.h"
#include "handout_common.h"
#include "rxkernel.h"
#include "rxregsvc.h"

namespace handout {
namespace {

void freeNameTwiceCommand() {
  AcDbLayerTableRecord* layer = openLayerZero();
  if (!layer) return;
  char* name = nullptr;
  layer->getName(name);
  layer->close();
  if (!name) return;
  size_t size = std::strlen(name) + 1;
  free(name);
  free(name);
  // The host keeps the copy out of the heap until the command ends: a block of its
  // size made now is another one.
  char* next = static_cast<char*>(malloc(size));
  if (next == name) std::fprintf(stderr, "MUFREENAMETWICE: the copy went back to the heap\n");
  free(next);
}

void freeVarTwiceCommand() {
  resbuf value;
  value.rbnext = nullptr;
  if (acedGetVar("PROJECTNAME", &value) != RTNORM || value.restype != RTSTR) return;
  free(value.resval.rstring);
  free(value.resval.rstring);
}

void deleteNameCommand() {
  AcDbLayerTableRecord* layer = openLayerZero();
  if (!layer) return;
  char* name = nullptr;
  layer->getName(name);
  layer->close();
  delete name;
}

void freeDictNameCommand() {
  AcDbDictionary* dict = nullptr;
  if (drawing()->getNamedObjectsDictionary(dict, AcDb::kForWrite) != Acad::eOk) return;
  AcDbDictionary* entry = new AcDbDictionary;
  AcDbObjectId id;
  if (dict->setAt("MU_HANDOUT", entry, id) == Acad::eOk)
    entry->close();
  else
    delete entry;
  AcDbDictionaryIterator* it = dict->newIterator();
  if (!it->done()) free(const_cast<char*>(it->name()));
  if (!it->done()) acutPrintf("\nentry after free: %s", it->name());
  delete it;
  dict->close();
}

void freeKeyCommand() {
  AcRxDictionary* dict = newRuntimeDictionary();
  if (!dict) return;
  dict->atPut("BEAM", nullptr);
  free(const_cast<char*>(dict->keyAt(1)));
  AcRxDictionaryIterator* it = dict->newIterator();
  if (!it->done()) delete[] const_cast<char*>(it->key());
  if (!it->done()) acutPrintf("\nkey after delete[]: %s", it->key());
  delete it;
  delete dict;
}

void freeRegistryKeyCommand() {
  AcRxDictionaryIterator* it = acrxSysRegistry()->newIterator();
  if (!it->done()) free(const_cast<char*>(it->key()));
  if (!it->done()) delete const_cast<char*>(it->key());
  delete it;
}

void deleteLentNameCommand() {
  AcDbLayerTableRecord* layer = openLayerZero();
  if (!layer) return;
  const char* name = nullptr;
  layer->getName(name);
  delete const_cast<char*>(name);
  acutPrintf("\nname after delete: %s", name);
  layer->close();
}

// A record whose string the command sets to text that is not its to give.
void releaseWith(char* text, int type = RTSTR) {
  resbuf* rb = acutNewRb(type);
  if (!rb) return;
  rb->resval.rstring = text;
  acutRelRb(rb);
}

void rbLiteralCommand() { releaseWith(const_cast<char*>("a literal")); }

char gStaticText[32] = "a static buffer";
void rbStaticCommand() { releaseWith(gStaticText); }

void rbStackCommand() {
  char text[32];
  std::strcpy(text, "on the stack");
  releaseWith(text);
}

void rbLentCommand() {
  AcDbLayerTableRecord* layer = openLayerZero();
  if (!layer) return;
  const char* name = nullptr;
  layer->getName(name);
  releaseWith(const_cast<char*>(name), 1);
  layer->close();
}

void rbNumberCommand() {
  resbuf* rb = acutNewRb(RTREAL);
  if (!rb) return;
  rb->resval.rreal = 1.5;
  rb->restype = RTSTR;
  acutRelRb(rb);
}

// The compiler sees this one: the pointer goes through a volatile to reach acutRelRb.
void rbFreedCommand() {
  char* volatile text = strdup("freed first");
  free(text);
  releaseWith(text);
}

// No mistake: more copies given back in one command than the host keeps past its
// end, so that the host frees the oldest, each the way it was made.
void freeManyCopiesCommand() {
  AcDbLayerTableRecord* layer = openLayerZero();
  if (!layer) return;
  for (int i = 0; i < 1500; ++i) {
    char* name = nullptr;
    layer->getName(name);
    free(name);
  }
  layer->close();
}

}  // namespace

void addTextCommands(AcEdCommandStack* stack) {
  add(stack, "MUFREEMANYCOPIES", freeManyCopiesCommand);
  add(stack, "MUFREENAMETWICE", freeNameTwiceCommand);
  add(stack, "MUFREEVARTWICE", freeVarTwiceCommand);
  add(stack, "MUDELETECOPY", deleteNameCommand);
  add(stack, "MUFREEDICTNAME", freeDictNameCommand);
  add(stack, "MUFREEKEY", freeKeyCommand);
  add(stack, "MUFREEREGKEY", freeRegistryKeyCommand);
  add(stack, "MUDELETELENT", deleteLentNameCommand);
  add(stack, "MURBLITERAL", rbLiteralCommand);
  add(stack, "MURBSTATIC", rbStaticCommand);
  add(stack, "MURBSTACK", rbStackCommand);
  add(stack, "MURBLENT", rbLentCommand);
  add(stack, "MURBNUMBER", rbNumberCommand);
  add(stack, "MURBFREED", rbFreedCommand);
}

}  // namespace handout
