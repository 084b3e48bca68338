// free and delete[] as a module's link routes them (this program is linked the
// same way): a host name or array is untracked, given back as the wrong kind it
// is a violation yet freed the way it was made; anything else passes through.
#include <cstdlib>
#include <cstring>

#include "assembly_fixture.h"
#include "sdk/deallocation_kinds.h"

namespace {

using ModuleDeallocation = AssemblyTest;
using Strings = std::vector<std::string>;

TEST_F(ModuleDeallocation, NamesWithFreeAndArraysWithDeleteAreGivenBack) {
  openDrawing(assemblyDrawing());
  Children top = topComponents();
  char* name = nullptr;
  ASSERT_EQ(amiGetCompName(top.keys[0], name), 0u);
  EXPECT_TRUE(hoststrict::isTracked(name));
  EXPECT_TRUE(hoststrict::isTracked(top.keys));
  free(name);
  EXPECT_FALSE(hoststrict::isTracked(name));
  AmiCompKey** array = top.keys;
  giveBack(top);  // releases the keys, then delete[]
  EXPECT_FALSE(hoststrict::isTracked(array));
}

TEST_F(ModuleDeallocation, WrongKindIsAViolationAndStillFreedProperly) {
  openDrawing(assemblyDrawing());
  Children top = topComponents();
  char* name = nullptr;
  ASSERT_EQ(amiGetCompName(top.keys[0], name), 0u);
  delete[] name;
  for (long i = 0; i < top.count; ++i) top.keys[i]->release();
  free(top.keys);
  EXPECT_EQ(takeViolations(),
            (Strings{"contract violation: delete[]: mcadapi name Frame: given back with delete[]; "
                     "a mcadapi name goes back with free",
                     "contract violation: free: mcadapi array of 5 components of "
                     "Designer_Assemblies: given back with free; a mcadapi array goes back with "
                     "delete[]"}));
  EXPECT_EQ(hoststrict::outstandingAllocations(), 0u);
}

TEST_F(ModuleDeallocation, OtherMemoryPassesThrough) {
  char* own = static_cast<char*>(malloc(8));
  std::strcpy(own, "module");
  free(own);
  int* ints = new int[4];
  delete[] ints;
  free(nullptr);
  delete[] static_cast<int*>(nullptr);
  // An array of a type with a destructor goes through the sized form.
  std::string* texts = new std::string[3];
  delete[] texts;
  EXPECT_TRUE(takeViolations().empty());
}

}  // namespace
