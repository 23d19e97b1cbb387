// The best stars and taken chests per level, in their own file beside the save.

#include "data/LevelRecords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/Log.h"
#include "support/SceneFixture.h"

namespace rubble::testing {
namespace {

// Googletest builds a new fixture for each test, so folder, log and records start afresh. The sink
// keeps Error messages only, which lets a test demand silence or an exact number of them.
class LevelRecordsTest : public ::testing::Test {
 protected:
  LevelRecordsTest() {
    log.AddSink([this](LogLevel level, std::string_view text) {
      if (level == LogLevel::Error) errors.emplace_back(text);
    });
  }
  std::string Path() const { return LevelRecords::FilePath(folder.Path().string()); }
  // Loads into the same records each time, so a second call in one test also checks that nothing
  // from the earlier load survives.
  void LoadFile(const std::string& text) {
    folder.Write("Stars.Data", text);
    records.Load(Path(), log);
  }

  TempFolder folder;
  Log log;
  std::vector<std::string> errors;
  LevelRecords records;
};

TEST_F(LevelRecordsTest, KeepsTheBestStarsAndWritesOnlyWhenTheyRise) {
  records.Load(Path(), log);
  EXPECT_FALSE(folder.Has("Stars.Data"));
  records.RecordStars(3, 2, log);
  EXPECT_EQ(folder.Read("Stars.Data"), R"({"stars":{"3":2},"chests":[]})");
  // The marker stands in for the file: a write by any of the next four calls would replace it. One
  // star is below the best of 2, two only equals it, and 0 and 4 are not accepted as results for
  // level 4.
  folder.Write("Stars.Data", "untouched");
  records.RecordStars(3, 1, log);
  records.RecordStars(3, 2, log);
  records.RecordStars(4, 0, log);
  records.RecordStars(4, 4, log);
  EXPECT_EQ(folder.Read("Stars.Data"), "untouched");
  records.RecordStars(3, 3, log);
  records.MarkChestTaken(5, log);
  EXPECT_EQ(folder.Read("Stars.Data"), R"({"stars":{"3":3},"chests":[5]})");

  LevelRecords again;
  again.Load(Path(), log);
  EXPECT_EQ(again.BestStars(3), 3);
  EXPECT_EQ(again.BestStars(4), 0);
  EXPECT_TRUE(again.ChestTaken(5));
  EXPECT_FALSE(again.ChestTaken(10));
  EXPECT_TRUE(errors.empty());
}

TEST_F(LevelRecordsTest, ReadsLenientlyAndSkipsWhatMakesNoSense) {
  // Each bad entry is dropped alone, without an error, and its neighbours still load: a string as
  // value, a key that is no number, level 0, 7 or -1 stars, a fraction, a chest given as text.
  LoadFile(R"({"stars":{"1":3,"2":"3","x":2,"0":1,"4":7,"5":-1,"6":1.5,"7":1},"chests":[5,"10",0,15],"extra":1})");
  EXPECT_EQ(records.BestStars(1), 3);
  for (int level : {0, 2, 4, 5, 6})
    EXPECT_EQ(records.BestStars(level), 0) << level;
  EXPECT_EQ(records.BestStars(7), 1);
  EXPECT_TRUE(records.ChestTaken(5));
  EXPECT_FALSE(records.ChestTaken(10));
  EXPECT_TRUE(records.ChestTaken(15));
  EXPECT_TRUE(errors.empty());

  // Still a JSON object, so no error is logged, but both members have the wrong shape. Level 1's
  // three stars and chest 5 from the first load must be gone.
  LoadFile(R"({"stars":[3,3],"chests":{"5":true}})");
  EXPECT_EQ(records.BestStars(1), 0);
  EXPECT_FALSE(records.ChestTaken(5));
  EXPECT_TRUE(errors.empty());
}

TEST_F(LevelRecordsTest, AnUnreadableFileIsKeptAsideAndTheRecordsStartEmpty) {
  for (const char* text : {"", "{\"stars\":", "[1,2]", "garbage"}) {
    SCOPED_TRACE(text);
    errors.clear();
    LoadFile(text);
    // From the second round on this also shows that the star recorded for level 2 at the end of
    // the round before was cleared by the failed load.
    EXPECT_EQ(records.BestStars(2), 0);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "Failed to read JSON at filePath: " + Path());
    EXPECT_EQ(folder.Read("Stars.Data.unreadable"), text);
    // Recording after a failed load starts a new file holding only the new star, while the
    // unreadable text stays in the copy set aside.
    records.RecordStars(2, 1, log);
    EXPECT_EQ(folder.Read("Stars.Data"), R"({"stars":{"2":1},"chests":[]})");
  }
}

}  // namespace
}  // namespace rubble::testing
