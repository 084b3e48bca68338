// Mistakes with what the host hands out to be deleted: a block, table or
// dictionary iterator or a runtime dictionary deleted twice, an iterator used
// after its delete.
#include "acutads.h"
#include "handout_common.h"

namespace handout {
namespace {

// Gets iterators and runtime dictionaries that the caller has to delete, and runs one sequence of
// deletes and calls on them per command. Drawing iterators are made from an object opened for
// read, which is closed before the iterator is used; runtime dictionaries come from
// newRuntimeDictionary and need no drawing. Where a step can give no object, the command returns
// early or deletes a null pointer, which does nothing.
AcDbBlockTableRecordIterator* modelSpaceIterator() {
  AcDbBlockTable* table = nullptr;
  if (drawing()->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return nullptr;
  AcDbBlockTableRecord* space = nullptr;
  Acad::ErrorStatus es = table->getAt("*Model_Space", space, AcDb::kForRead);
  table->close();
  if (es != Acad::eOk) return nullptr;
  AcDbBlockTableRecordIterator* it = nullptr;
  space->newIterator(it);
  space->close();
  return it;
}

void blockIteratorTwiceCommand() {
  // A null result needs no test here, because delete accepts null; iteratorAfterDeleteCommand
  // calls methods on its iterator and so has to test.
  AcDbBlockTableRecordIterator* it = modelSpaceIterator();
  delete it;
  delete it;
}

void tableIteratorTwiceCommand() {
  AcDbBlockTable* table = nullptr;
  if (drawing()->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return;
  AcDbBlockTableIterator* it = nullptr;
  table->newIterator(it);
  table->close();
  delete it;
  delete it;
}

void iteratorAfterDeleteCommand() {
  AcDbBlockTableRecordIterator* it = modelSpaceIterator();
  if (!it) return;
  delete it;
  int steps = 0;
  // The limit of 3 ends the loop even if done() keeps answering false; if it answers true at once,
  // the line below prints 0 steps.
  for (; !it->done() && steps < 3; it->step()) ++steps;
  AcDbObjectId id;
  acutPrintf("\nafter delete: %d steps, getEntityId %d", steps,
             static_cast<int>(it->getEntityId(id)));
}

void dictionaryIteratorTwiceCommand() {
  AcDbDictionary* dict = nullptr;
  if (drawing()->getNamedObjectsDictionary(dict, AcDb::kForRead) != Acad::eOk) return;
  AcDbDictionaryIterator* it = dict->newIterator();
  dict->close();
  delete it;
  acutPrintf("\nentry after delete: %s", it->done() ? "none" : it->name());
  delete it;
}

void dictionaryTwiceCommand() {
  AcRxDictionary* dict = newRuntimeDictionary();
  if (!dict) return;
  // One key is enough to make the dictionary non-empty; its value is null, so there is no object
  // behind it to look after.
  dict->atPut("BEAM", nullptr);
  delete dict;
  delete dict;
}

void dictionaryAfterDeleteCommand() {
  AcRxDictionary* dict = newRuntimeDictionary();
  if (!dict) return;
  dict->atPut("BEAM", nullptr);
  AcRxDictionaryIterator* it = dict->newIterator();
  delete it;
  acutPrintf("\niterator after delete: done %d", it->done() ? 1 : 0);
  delete it;
  delete dict;
  acutPrintf("\ndictionary after delete: %u entries", dict->numEntries());
}

}  // namespace

void addDeleteCommands(AcEdCommandStack* stack) {
  add(stack, "MUBLOCKITERTWICE", blockIteratorTwiceCommand);
  add(stack, "MUTABLEITERTWICE", tableIteratorTwiceCommand);
  add(stack, "MUITERAFTERDELETE", iteratorAfterDeleteCommand);
  add(stack, "MUDICTITERTWICE", dictionaryIteratorTwiceCommand);
  add(stack, "MURXDICTTWICE", dictionaryTwiceCommand);
  add(stack, "MURXDICTAFTERDELETE", dictionaryAfterDeleteCommand);
}

}  // namespace handout
