// The lock of a run's log: held while its owner lives, refused to a second taker
// with the owner named, free again once the owner lets it go.
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "cadbatch/run_lock.h"
#include "scratch_dir.h"

namespace {

using cadbatch::RunLock;

TEST(RunLock, ASecondTakerIsRefusedWhileTheFirstHoldsIt) {
  cadbatch_test::ScratchDir dir;
  const std::string path = dir / "cadbatch.lock";
  std::string message;
  auto first = std::make_unique<RunLock>();
  ASSERT_EQ(first->take(path, &message), RunLock::Taken::kYes) << message;
  {
    RunLock second;
    EXPECT_EQ(second.take(path, &message), RunLock::Taken::kHeld);
    EXPECT_NE(message.find("another run uses this log: process " + std::to_string(getpid()) +
                           " on "),
              std::string::npos)
        << message;
    EXPECT_NE(message.find(" holds " + path), std::string::npos) << message;
  }
  first.reset();
  RunLock third;
  EXPECT_EQ(third.take(path, &message), RunLock::Taken::kYes) << message;

  RunLock nowhere;
  EXPECT_EQ(nowhere.take(dir / "no/such/folder.lock", &message), RunLock::Taken::kFailed);
  EXPECT_NE(message.find("cannot make the lock"), std::string::npos) << message;
}

TEST(RunLock, TheLockLiesBesideTheLog) {
  EXPECT_EQ(cadbatch::lockPathOf("out/cadbatch.jsonl"), "out/cadbatch.lock");
  EXPECT_EQ(cadbatch::lockPathOf("out/cadbatch.shard-1-of-3.jsonl"),
            "out/cadbatch.shard-1-of-3.lock");
  EXPECT_EQ(cadbatch::lockPathOf("all.csv"), "all.csv.lock");
}

}  // namespace
