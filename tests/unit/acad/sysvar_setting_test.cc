// --set: what a system variable takes.
#include <gtest/gtest.h>

#include <memory>

#include "acdb15/sysvars.h"
#include "cadhost/sysvar_setting.h"
#include "dbdatabase.h"

namespace {

// Gives name and value texts to applySetting and reads the outcome back through getSysVar or from
// the database itself. The first test runs its cases in order on one database, so a refused value
// must leave what the last accepted case stored. The others cover an unknown name and a variable
// that is also a property of the database.
TEST(SysvarSetting, IntegersOfSixteenBitsByAnyCaseOfName) {
  std::unique_ptr<AcDbDatabase> db(new AcDbDatabase());
  struct Case {
    const char* name;
    const char* value;
    bool ok;
    int result;  // CMDDIA afterwards
  } cases[] = {
      {"CMDDIA", "0", true, 0},   {"cmddia", "-32768", true, -32768},
      {"CmdDia", "+7", true, 7},  {"CMDDIA", "32767", true, 32767},
      {"CMDDIA", "32768", false, 32767}, {"CMDDIA", "1.5", false, 32767},
      {"CMDDIA", "", false, 32767},      {"CMDDIA", "abc", false, 32767},
      {"CMDDIA", "-", false, 32767},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + "=" + c.value);
    std::string error;
    EXPECT_EQ(cadhost::applySetting(db.get(), c.name, c.value, &error), c.ok);
    if (!c.ok) {
      EXPECT_EQ(error, std::string("--set ") + c.name + "=" + c.value + ": " + c.name +
                           " takes an integer from -32768 to 32767");
    }
    hostdb::SysVar var;
    ASSERT_TRUE(hostdb::getSysVar(db.get(), "CMDDIA", &var));
    // Once 32767 is stored, 32768 is one past the range and is refused, so CMDDIA still reads
    // 32767.
    EXPECT_EQ(var.value, c.result);
  }
}

TEST(SysvarSetting, UnknownVariableIsRefused) {
  std::unique_ptr<AcDbDatabase> db(new AcDbDatabase());
  std::string error;
  EXPECT_FALSE(cadhost::applySetting(db.get(), "NOSUCHVAR", "1", &error));
  EXPECT_EQ(error, "--set NOSUCHVAR=1: the drawing has no system variable NOSUCHVAR");
  hostdb::SysVar var;
  // The refusal must not create the variable either.
  EXPECT_FALSE(hostdb::getSysVar(db.get(), "NOSUCHVAR", &var));
}

TEST(SysvarSetting, TileModeIsTheDrawingsTileMode) {
  std::unique_ptr<AcDbDatabase> db(new AcDbDatabase());
  std::string error;
  // A new database starts with tile mode on, so setting 0 is a real change.
  ASSERT_TRUE(db->tilemode());
  ASSERT_TRUE(cadhost::applySetting(db.get(), "tilemode", "0", &error)) << error;
  EXPECT_FALSE(db->tilemode());
}

}  // namespace
