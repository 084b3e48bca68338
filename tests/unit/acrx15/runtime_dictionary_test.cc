// Runtime dictionaries from the kernel: numbering, case, ownership and iteration.
#include <memory>
#include <string>
#include <vector>

#include "rxkernel.h"
#include "rxregsvc.h"
#include "unit/acrx15/strict_fixture.h"

namespace {

// Goes from the system registry to its service dictionary and from there to the kernel, casting at
// each step because a dictionary hands out plain AcRxObject pointers.
AcRxKernel* kernel() {
  AcRxDictionary* services = AcRxDictionary::cast(acrxSysRegistry()->at("ServiceDictionary"));
  return AcRxKernel::cast(services->at("KernelServices"));
}

// Counts its own destruction, so that a dictionary deleting its values shows.
class Counted : public AcRxObject {
 public:
  // The counter is written to in the destructor, so it must outlive the object.
  explicit Counted(int* deaths) : mDeaths(deaths) {}
  ~Counted() override { ++*mDeaths; }

 private:
  int* mDeaths;
};

// Ids run from 1 to numEntries() without gaps, which is why the loop starts at 1 and includes the
// last value.
std::vector<std::string> keysById(const AcRxDictionary* d) {
  std::vector<std::string> keys;
  for (Adesk::UInt32 id = 1; id <= d->numEntries(); ++id) keys.push_back(d->keyAt(id));
  return keys;
}

// Besides collecting the keys, checks at each step that the iterator's id, key and object agree
// with the dictionary. That holds only while the dictionary does not change during the walk.
std::vector<std::string> keysByIterator(AcRxDictionary* d, AcRx::DictIterType type) {
  std::vector<std::string> keys;
  AcRxDictionaryIterator* it = d->newIterator(type);
  for (; !it->done(); it->next()) {
    keys.push_back(it->key());
    EXPECT_EQ(d->keyAt(it->id()), std::string(it->key()));
    EXPECT_EQ(d->at(it->key()), it->object());
  }
  // The iterator is a host allocation owned by the caller; left alive, it would fail the fixture's
  // check at the end of the test.
  delete it;
  return keys;
}

using RuntimeDictionary = StrictTest;

TEST_F(RuntimeDictionary, EntryIdsFollowKeyOrderOrOrderOfEntry) {
  struct Row {
    bool sorted, ignoreCase;
    std::vector<std::string> ids;  // keys by id 1..n after putting "b", "B", "a", "_x", "c"
  };
  // In the last row "_x" comes before "a", so keys are ordered as lower case when case is ignored:
  // '_' lies below 'a' but above 'A'.
  const Row rows[] = {
      {false, false, {"b", "B", "a", "_x", "c"}},
      {true, false, {"B", "_x", "a", "b", "c"}},  // byte order: 'B' < '_' < 'a'
      {false, true, {"b", "a", "_x", "c"}},       // "B" is "b" again
      {true, true, {"_x", "a", "b", "c"}},
  };
  int deaths = 0;
  // One value on the stack serves all keys. This works because the dictionary neither deletes its
  // values nor needs them to differ.
  Counted value(&deaths);
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string("sorted ") + (row.sorted ? "yes" : "no") + ", ignore case " +
                 (row.ignoreCase ? "yes" : "no"));
    std::unique_ptr<AcRxDictionary> d(kernel()->newAcRxDictionary(row.sorted, row.ignoreCase));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->isSorted(), row.sorted);
    EXPECT_EQ(d->isCaseSensitive(), !row.ignoreCase);
    EXPECT_FALSE(d->deletesObjects());
    for (const char* key : {"b", "B", "a", "_x", "c"}) d->atPut(key, &value);
    EXPECT_EQ(d->numEntries(), row.ids.size());
    EXPECT_EQ(keysById(d.get()), row.ids);
    for (size_t i = 0; i < row.ids.size(); ++i)
      EXPECT_EQ(d->idAt(row.ids[i].c_str()), i + 1) << row.ids[i];
    // The cast picks the overload that takes an id, since a bare 0 could also be a null key.
    EXPECT_EQ(d->at(Adesk::UInt32(0)), nullptr);
    EXPECT_EQ(d->at(Adesk::UInt32(row.ids.size() + 1)), nullptr);
    EXPECT_EQ(d->keyAt(0), nullptr);
    EXPECT_EQ(d->keyAt(static_cast<Adesk::UInt32>(row.ids.size() + 1)), nullptr);
    // 0 is never the id of an entry, so it can stand for "not found".
    EXPECT_EQ(d->idAt("missing"), 0u);
  }
}

TEST_F(RuntimeDictionary, IgnoringCaseFindsEveryCaseAndKeepsTheFirstSpelling) {
  std::unique_ptr<AcRxDictionary> d(kernel()->newAcRxDictionary(false, true));
  int deaths = 0;
  Counted one(&deaths), two(&deaths);
  EXPECT_EQ(d->atPut("MyApp", &one), nullptr);
  EXPECT_EQ(d->atPut("MYAPP", &two), &one);  // the same entry: the old value comes back
  EXPECT_EQ(d->numEntries(), 1u);
  EXPECT_STREQ(d->keyAt(1), "MyApp");
  // The lookup finds the new value under a third spelling, though the stored key is still "MyApp".
  EXPECT_EQ(d->at("myapp"), &two);
  EXPECT_TRUE(d->has("mYaPp"));

  std::unique_ptr<AcRxDictionary> exact(kernel()->newAcRxDictionary(false, false));
  exact->atPut("MyApp", &one);
  EXPECT_EQ(exact->at("myapp"), nullptr);
  EXPECT_FALSE(exact->has("MYAPP"));
}

TEST_F(RuntimeDictionary, NeverDeletesItsValues) {
  int deaths = 0;
  Counted* a = new Counted(&deaths);
  Counted* b = new Counted(&deaths);
  AcRxDictionary* d = kernel()->newAcRxDictionary(true, false);
  d->atPut("a", a);
  d->atPut("b", b);
  EXPECT_EQ(d->atPut("a", b), a);  // replaced, not deleted
  EXPECT_EQ(d->remove("b"), b);    // taken out, handed back
  // At this point "a" still maps to b, so deleting the dictionary with an entry in it is tested
  // too.
  delete d;
  EXPECT_EQ(deaths, 0);
  delete a;
  delete b;
  EXPECT_EQ(deaths, 2);
}

// Runs the same steps in both orders, because an id is a position and not a lasting number: a put
// or a removal can change the ids of other entries.
TEST_F(RuntimeDictionary, PutAndRemoveRenumber) {
  for (bool sorted : {false, true}) {
    SCOPED_TRACE(sorted ? "sorted" : "in order of entry");
    std::unique_ptr<AcRxDictionary> d(kernel()->newAcRxDictionary(sorted, false));
    int deaths = 0;
    Counted v(&deaths);
    Adesk::UInt32 id = 0;
    d->atPut("m", &v, id);
    EXPECT_EQ(id, 1u);
    d->atPut("z", &v, id);
    EXPECT_EQ(id, 2u);
    d->atPut("a", &v, id);
    // Sorted, "a" goes in front and moves "m" and "z" to 2 and 3. In order of entry it is simply
    // the third.
    EXPECT_EQ(id, sorted ? 1u : 3u);
    EXPECT_EQ(d->remove("missing"), nullptr);
    EXPECT_EQ(d->remove("m"), &v);
    EXPECT_EQ(keysById(d.get()), sorted ? (std::vector<std::string>{"a", "z"})
                                         : (std::vector<std::string>{"z", "a"}));
    // Put again after removal: a new key, last in order of entry.
    d->atPut("m", &v, id);
    // Sorted, "m" falls between "a" and "z" and gets 2. In order of entry it does not get its old
    // first place back but follows "z" and "a" as 3.
    EXPECT_EQ(id, sorted ? 2u : 3u);
    EXPECT_EQ(d->numEntries(), 3u);
  }
}

// Removing two keys out of three leaves k0, k3 and so on up to k297, which are 100 entries. Id 34
// must then be k99, as (34 - 1) * 3 is 99. Key, value and id are looked up separately, so an index
// left stale by a removal shows.
TEST_F(RuntimeDictionary, ManyRemovalsKeepIndexAndIdsConsistent) {
  int deaths = 0;  // outlives the values, which count into it as they go
  std::unique_ptr<AcRxDictionary> d(kernel()->newAcRxDictionary(false, false));
  std::vector<std::unique_ptr<Counted>> values;
  for (int i = 0; i < 300; ++i) {
    values.emplace_back(new Counted(&deaths));
    d->atPut(("k" + std::to_string(i)).c_str(), values.back().get());
  }
  for (int i = 0; i < 300; ++i) {
    if (i % 3 != 0) {
      EXPECT_EQ(d->remove(("k" + std::to_string(i)).c_str()), values[i].get());
    }
  }
  ASSERT_EQ(d->numEntries(), 100u);
  for (Adesk::UInt32 id = 1; id <= 100; ++id) {
    std::string key = "k" + std::to_string((id - 1) * 3);
    EXPECT_EQ(d->keyAt(id), key);
    EXPECT_EQ(d->at(id), values[(id - 1) * 3].get());
    EXPECT_EQ(d->idAt(key.c_str()), id);
  }
  EXPECT_FALSE(d->has("k1"));
}

TEST_F(RuntimeDictionary, IteratorWalksByKeyOrByEntryAndIsAHostAllocation) {
  std::unique_ptr<AcRxDictionary> d(kernel()->newAcRxDictionary(false, false));
  int deaths = 0;
  Counted v(&deaths);
  for (const char* key : {"pear", "apple", "fig"}) d->atPut(key, &v);
  // The iterator's type sets the order, not the dictionary's own: this one is unsorted, yet a
  // sorted walk gives its keys in order.
  EXPECT_EQ(keysByIterator(d.get(), AcRx::kDictSorted),
            (std::vector<std::string>{"apple", "fig", "pear"}));
  EXPECT_EQ(keysByIterator(d.get(), AcRx::kDictCollated),
            (std::vector<std::string>{"pear", "apple", "fig"}));

  // A change during the walk does not upset it: it walks what was there.
  AcRxDictionaryIterator* it = d->newIterator(AcRx::kDictCollated);
  d->remove("pear");
  d->atPut("kiwi", &v);
  std::vector<std::string> walked;
  for (; !it->done(); it->next()) walked.push_back(it->key());
  EXPECT_EQ(walked, (std::vector<std::string>{"pear", "apple", "fig"}));
  // Past the end the iterator stays usable: next() returns false, and key and object are null.
  EXPECT_FALSE(it->next());
  EXPECT_EQ(it->key(), nullptr);
  EXPECT_EQ(it->object(), nullptr);
  EXPECT_EQ(hoststrict::outstandingAllocations(), 2u);  // the dictionary and the iterator
  delete it;
}

TEST_F(RuntimeDictionary, NotDeletedByTheCommandIsReportedOnce) {
  AcRxDictionary* leaked = kernel()->newAcRxDictionary(false, false);
  // The first call reports the dictionary and stops tracking it, so the second call has nothing to
  // add and the list below holds one entry.
  hoststrict::commandEnded("CLEAN");
  hoststrict::commandEnded("CLEAN");
  EXPECT_EQ(takeViolations(),
            std::vector<std::string>{"contract violation: CLEAN: runtime dictionary (in order of "
                                     "entry): not given back when the command returned"});
  // Deleted later, by the next command: no second report.
  delete leaked;
  hoststrict::commandEnded("CLEAN");
}

TEST_F(RuntimeDictionary, RegistryDictionariesAreTheHostsOwn) {
  // Compared with the count before, so the test shows that looking up a registry dictionary adds
  // no allocation that the caller would have to give back.
  size_t before = hoststrict::outstandingAllocations();
  AcRxDictionary* classes = AcRxDictionary::cast(acrxSysRegistry()->at("ClassDictionary"));
  ASSERT_NE(classes, nullptr);
  EXPECT_FALSE(hoststrict::isTracked(classes));
  EXPECT_FALSE(hoststrict::isTracked(acrxSysRegistry()));
  EXPECT_EQ(hoststrict::outstandingAllocations(), before);
}

TEST_F(RuntimeDictionary, KernelFaultMakesNoDictionary) {
  std::string error;
  ASSERT_TRUE(hostfault::add("newAcRxDictionary#2=null", &error)) << error;
  // The fault counts calls: the first and third make a dictionary, and the second returns null.
  // Both real ones must be deleted below, or the fixture reports them as left over.
  AcRxDictionary* first = kernel()->newAcRxDictionary();
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(kernel()->newAcRxDictionary(), nullptr);
  AcRxDictionary* third = kernel()->newAcRxDictionary();
  EXPECT_NE(third, nullptr);
  delete first;
  delete third;
}

}  // namespace
