// The tape that keeps an entity's items: every kind read back as written, and a
// tape that does not hold what a read asks for refused, never read past its end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "acdb15/entity_tape.h"
#include "dbid.h"
#include "gepnt3d.h"

namespace {

// Sends items through a tape and back: a TapeFiler over a TextBuffer writes, and one over a
// pointer and a size reads. sampleTape sets the order of the items, and both tests read in that
// same order, so an item added here needs a matching read in each. The second test then breaks the
// agreement, first by asking for the wrong kind of item and then by cutting the tape short.
std::string sampleTape(AcDbStub* stub) {
  hostdb::TextBuffer tape;
  hostdb::TapeFiler out(&tape);
  out.writeBool(true);
  out.writeBool(false);
  out.writeInt16(-7);
  out.writeInt32(123456789);
  out.writeDouble(0.1);
  out.writeString("a text");
  out.writeString("");
  out.writePoint3d(AcGePoint3d(1, -2, 3.5));
  out.writeSoftPointerId(AcDbObjectId::kNull);
  out.writeHardOwnershipId(AcDbObjectId(stub));
  return std::string(tape.data(), tape.size());
}

TEST(TapeFiler, ReadsBackEveryKindOfItem) {
  AcDbStub* stub = reinterpret_cast<AcDbStub*>(0x1234);
  std::string tape = sampleTape(stub);
  hostdb::TapeFiler in(tape.data(), tape.size());
  // These start as the opposite of what was written, so a read that stores nothing shows up below.
  bool b1 = false, b2 = true;
  Adesk::Int16 i16 = 0;
  Adesk::Int32 i32 = 0;
  double d = 0;
  char *s1 = nullptr, *s2 = nullptr;
  AcGePoint3d p;
  // none starts with a real stub, so only a null id read from the tape can make it null.
  AcDbObjectId none(stub), some;
  EXPECT_EQ(in.readBool(&b1), Acad::eOk);
  EXPECT_EQ(in.readBool(&b2), Acad::eOk);
  EXPECT_EQ(in.readInt16(&i16), Acad::eOk);
  EXPECT_EQ(in.readInt32(&i32), Acad::eOk);
  EXPECT_EQ(in.readDouble(&d), Acad::eOk);
  EXPECT_EQ(in.readString(&s1), Acad::eOk);
  EXPECT_EQ(in.readString(&s2), Acad::eOk);
  EXPECT_EQ(in.readPoint3d(&p), Acad::eOk);
  EXPECT_EQ(in.readSoftPointerId(&none), Acad::eOk);
  EXPECT_EQ(in.readHardOwnershipId(&some), Acad::eOk);
  EXPECT_TRUE(b1);
  EXPECT_FALSE(b2);
  EXPECT_EQ(i16, -7);
  EXPECT_EQ(i32, 123456789);
  EXPECT_EQ(d, 0.1);
  EXPECT_STREQ(s1, "a text");
  EXPECT_STREQ(s2, "");
  EXPECT_EQ(p, AcGePoint3d(1, -2, 3.5));
  EXPECT_TRUE(none.isNull());
  EXPECT_EQ(some.stub(), stub);
  EXPECT_EQ(in.position(), tape.data() + tape.size());
  // readString hands over a buffer of its own for each string, which the caller releases with
  // free.
  std::free(s1);
  std::free(s2);
}

TEST(TapeFiler, RefusesAnItemOfAnotherKindOrPastTheEnd) {
  std::string tape = sampleTape(nullptr);
  {
    hostdb::TapeFiler in(tape.data(), tape.size());
    double d = 5;
    EXPECT_EQ(in.readDouble(&d), Acad::eFilerError);  // a bool comes first
    EXPECT_EQ(d, 5);
    bool b = false;
    EXPECT_EQ(in.readBool(&b), Acad::eFilerError);  // the first refusal sticks
    EXPECT_EQ(in.filerStatus(), Acad::eFilerError);
  }
  // Every cut of the tape: the reads stop with a refusal inside it.
  for (size_t cut = 0; cut < tape.size(); ++cut) {
    // cut runs from 0 to size - 1, so at least the last byte is missing each time.
    std::string part = tape.substr(0, cut);
    hostdb::TapeFiler in(part.data(), part.size());
    bool b;
    Adesk::Int16 i16;
    Adesk::Int32 i32;
    double d;
    char* s = nullptr;
    AcGePoint3d p;
    AcDbObjectId id;
    in.readBool(&b);
    in.readBool(&b);
    in.readInt16(&i16);
    in.readInt32(&i32);
    in.readDouble(&d);
    in.readString(&s);
    std::free(s);
    // A refused read may leave s alone; without this reset the second free could release the first
    // string again.
    s = nullptr;
    in.readString(&s);
    std::free(s);
    in.readPoint3d(&p);
    in.readSoftPointerId(&id);
    in.readHardOwnershipId(&id);
    EXPECT_EQ(in.filerStatus(), Acad::eFilerError) << cut;
    EXPECT_LE(in.position(), part.data() + part.size()) << cut;
  }
}

}  // namespace
