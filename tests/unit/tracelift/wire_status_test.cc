// The failure test and code field of the status word, and how a status prints.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "wire_status.h"

namespace {

struct StatusCase {
  AmiStatus status;
  bool failed;
  Adesk::UInt32 code;
  const char* printed;  // through "%d"
};

const StatusCase kCases[] = {
    {0x00000000u, false, 0x000, "0"},
    {0x80000000u, false, 0x000, "-2147483648"},  // bit 31 alone
    {0x80000001u, false, 0x000, "-2147483647"},  // low bits are no code
    {0x8001FFFFu, false, 0x000, "-2147352577"},  // bits 0 to 16 all set, still no code
    {0xC0000000u, false, 0x000, "-1073741824"},  // bit 30 is not in the code field
    {kWireFailed, true, 0x830, "-1872756736"},
    {0x7FFE0000u, false, 0x1FFF, "2147352576"},  // a full code without bit 31
    {0xFFFE0000u, true, 0x1FFF, "-131072"},
    {0x80020000u, true, 0x001, "-2147352576"},   // bit 17 alone is a code
    {0xA0000000u, true, 0x1000, "-1610612736"},  // bit 29 alone is a code
    {0x80000000u | (kNoChildrenCode << 17), true, kNoChildrenCode, "-1882193920"},
};

TEST(WireStatus, FailureTestCodeFieldAndPrintedForm) {
  for (const StatusCase& c : kCases) {
    SCOPED_TRACE(testing::Message() << std::hex << "0x" << c.status);
    EXPECT_EQ(statusFailed(c.status), c.failed);
    EXPECT_EQ(statusCode(c.status), c.code);
    char text[32];
    std::snprintf(text, sizeof text, "%d", statusNumber(c.status));
    EXPECT_EQ(std::string(text), c.printed);
  }
}

// The assembly module's own failures are failures by the module's test, and the
// one code the walk tells apart is the module's "no children" code.
TEST(WireStatus, AgreesWithTheAssemblyModulesFailures) {
  EXPECT_EQ(kNoChildrenCode, static_cast<Adesk::UInt32>(kAmiNoChildrenCode));
  for (Adesk::UInt32 code : {kAmiBadKeyCode, kAmiNoMasterCode, kAmiNotLeafCode, kAmiNoBrepCode,
                             kAmiBadPositionCode, kAmiNoNameCode, kAmiNoDatabaseCode,
                             kAmiNoChildrenCode}) {
    EXPECT_TRUE(statusFailed(amiFailure(code))) << code;
    EXPECT_EQ(statusCode(amiFailure(code)), code);
  }
}

}  // namespace
