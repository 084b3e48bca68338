// A test under the strict host: it fails on any contract violation or host
// allocation left over, unless the test takes the violations it expects.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "acrx15/fault.h"
#include "acrx15/strict.h"

class StrictTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hoststrict::resetViolations();
    hoststrict::setQuiet(true);
  }
  void TearDown() override {
    hostfault::clear();
    EXPECT_EQ(hoststrict::takeViolations(), std::vector<std::string>());
    EXPECT_EQ(hoststrict::outstandingAllocations(), 0u);
    hoststrict::setQuiet(false);
  }
  // The violations reported so far, which the test then owns.
  std::vector<std::string> takeViolations() {
    std::vector<std::string> v = hoststrict::takeViolations();
    hoststrict::resetViolations();
    return v;
  }
};
