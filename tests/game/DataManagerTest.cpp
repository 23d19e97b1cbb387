/*
 * Checks how the save record and the ad rules travel between memory and the files Save.Data and
 * AB.Data, including failed reads, failed writes, deletion and the JSON conversion itself. Most
 * tests put file text in place, start a scene with a data manager, change the static records
 * directly, step frames and then compare files, log lines and records. File text must be there
 * before the start, because that is when it is loaded. Removing the files afterwards works as a
 * probe: a file that is back was written by a later frame. The RecordJson tests at the end need no
 * scene.
 */
#include "data/DataManager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "app/SaveTool.h"
#include "game/GameTypes.h"
#include "game/ServicesScene.h"
#include "platform/io/Files.h"
#include "platform/reflect/RecordJson.h"
#include "support/SceneFixture.h"

namespace rubble::testing {
namespace {

// With no analytics service in the scene nothing raises the launch count, so a default save
// written here holds a count of 0.
const std::string kDataOnlyScene = R"({"objects": [{"name": "Data", "components": [{"type": "DataManager"}]}]})";

class DataManagerTest : public SceneFixture {
 protected:
  void StartWithData() {
    WriteScenes({kDataOnlyScene});
    Start();
  }
  // std::filesystem::remove returns false for a missing file instead of throwing, so this may be
  // called whichever of the two files exist.
  void RemoveFiles() {
    std::filesystem::remove(data().Path() / "Save.Data");
    std::filesystem::remove(data().Path() / "AB.Data");
  }
  bool BothFilesExist() const { return data().Has("Save.Data") && data().Has("AB.Data"); }
};

TEST_F(DataManagerTest, FirstRunWritesBothFilesWithDefaultsThenCountsTheRun) {
  WriteScenes({kSplashScene, LevelScene(1)});
  CreateEngine();
  engine().Start();
  // Right after the creation hooks: the defaults, byte for byte.
  EXPECT_EQ(data().Read("Save.Data"), DefaultSaveText(0));
  EXPECT_EQ(data().Read("AB.Data"), kDefaultABText);
  // The first frame separates the two states: the count is 0 in the file before it and 1 after it,
  // while the ad rules keep their text.
  Step();
  // The analytics service's start hook counted the run; the next frame update saved it.
  EXPECT_EQ(data().Read("Save.Data"), DefaultSaveText(1));
  EXPECT_EQ(data().Read("AB.Data"), kDefaultABText);
  EXPECT_TRUE(errorLines().empty());
}

TEST_F(DataManagerTest, LoadsMembersInAnyOrderAndDropsOnesTheRecordLacks) {
  data().Write("Save.Data", R"({"level":4,"unknownMember":7,"currency":25,"musicEnabled":false})");
  data().Write("AB.Data", R"({"interDelay":30})");
  StartWithData();
  EXPECT_EQ(DataManager::saveData.level, 4);
  EXPECT_EQ(DataManager::saveData.currency, 25);
  EXPECT_FALSE(DataManager::saveData.musicEnabled);
  EXPECT_TRUE(DataManager::saveData.rumbleEnabled);  // no member: the default stays
  EXPECT_EQ(DataManager::abData.interDelay, 30);
  // No frame is stepped by this test, yet the file has already lost the unknown member and gained
  // currencyPremium. The start itself rewrites it from the record, in the record's order rather
  // than the order of the loaded text.
  EXPECT_EQ(data().Read("Save.Data").find("unknownMember"), std::string::npos);
  EXPECT_NE(data().Read("Save.Data").find(R"("currency":25,"currencyPremium":0,"level":4)"), std::string::npos);
}

// Covers text that does not parse as well as valid JSON that is no object, such as an array or a
// number. Both are handled alike: the old bytes move to a second file and defaults take their
// place.
TEST_F(DataManagerTest, UnreadableSaveIsKeptAsideAndReplacedByDefaults) {
  for (const std::string garbled : {"", "{", "not json", "[1, 2]", "42"}) {
    SCOPED_TRACE("Save.Data holds: " + garbled);
    ResetGameRun();
    data().Write("Save.Data", garbled);
    data().Write("AB.Data", R"({"interDelay":12,"interShouldShow":false})");
    StartWithData();
    std::string path = data().Path().string() + "/Save.Data";
    std::vector<std::string> errors = errorLines();
    // Looks at the last two lines only, the path and then the reason, so lines logged by earlier
    // passes of the loop do not matter.
    ASSERT_GE(errors.size(), 2u);
    EXPECT_EQ(errors[errors.size() - 2], "Failed to read JSON at filePath: " + path);
    EXPECT_FALSE(errors.back().empty());
    EXPECT_EQ(data().Read("Save.Data"), DefaultSaveText(0));
    // Each pass expects its own text here, so a copy kept by an earlier pass must give way to the
    // newer one.
    EXPECT_EQ(data().Read("Save.Data.unreadable"), garbled);
    // The valid file beside it still loads.
    EXPECT_EQ(DataManager::abData.interDelay, 12);
    EXPECT_FALSE(DataManager::abData.interShouldShow);
  }
}

// Differs from garbled text: here the content could not be read at all, so it may still be good
// progress. The file has to stay untouched for the whole run, even when fields change.
TEST_F(DataManagerTest, SaveThatCannotBeReadIsNeverWrittenOverAndLoadsAtTheNextStart) {
  const std::filesystem::path save = data().Path() / "Save.Data";
  struct Case {
    const char* name;
    std::function<bool()> makeUnreadable;  // false: this machine cannot show the case
  };
  const Case cases[] = {
      {"no read permission",
       [&] {
         std::filesystem::permissions(save, std::filesystem::perms::none);
         return ::geteuid() != 0;  // the superuser reads it anyway
       }},
      {"larger than any save the game reads",
       [&] {
         // Growing the file pads it with zero bytes to one byte above the limit and leaves the
         // JSON at its front. Cutting it back to the old length later therefore restores the
         // progress exactly.
         std::filesystem::resize_file(save, files::kDefaultReadLimit + 1);
         return true;
       }},
  };
  const std::string progress = R"({"currency":900,"level":7})";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetGameRun();
    RemoveFiles();
    data().Write("Save.Data", progress);
    // A skipped case leaves the file without permissions. The next pass can still remove it,
    // because on POSIX systems deleting depends on the folder's permissions and not on the file's.
    if (!c.makeUnreadable()) continue;
    const auto size = std::filesystem::file_size(save);
    size_t errorsBefore = errorLines().size();
    StartWithData();
    std::vector<std::string> errors = errorLines();
    ASSERT_EQ(errors.size(), errorsBefore + 2);
    EXPECT_EQ(errors[errorsBefore], "Failed to read JSON at filePath: " + save.string());
    EXPECT_EQ(DataManager::saveData.level, 1);  // playing on from the defaults, in memory
    EXPECT_TRUE(data().Has("AB.Data"));

    // A changed field would normally bring a write in the next frame, which makes this the step
    // that could destroy the save.
    DataManager::saveData.currency = 5;
    Step(3);
    EXPECT_EQ(std::filesystem::file_size(save), size) << "the unreadable save was written over";
    EXPECT_EQ(errorLines().size(), errorsBefore + 2) << "the error is logged once";

    // The next start, once the file can be read again, finds the player's progress.
    std::filesystem::permissions(save, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    std::filesystem::resize_file(save, progress.size());
    ResetGameRun();
    StartWithData();
    EXPECT_EQ(DataManager::saveData.level, 7);
    EXPECT_EQ(DataManager::saveData.currency, 900);
  }
}

// Saving goes by value, not by assignment: storing the present currency again writes nothing. The
// files are removed after each write so that an unwanted second write would show up.
TEST_F(DataManagerTest, WritesBothFilesOncePerChangedFrameAndNothingWithoutAChange) {
  StartWithData();
  RemoveFiles();
  DataManager::saveData.currency = DataManager::saveData.currency;  // its present value
  Step(3);
  EXPECT_FALSE(data().Has("Save.Data") || data().Has("AB.Data"));

  DataManager::saveData.currency = 50;
  DataManager::saveData.level = 2;
  Step();
  EXPECT_TRUE(BothFilesExist());  // one record changed, both files written
  EXPECT_NE(data().Read("Save.Data").find(R"("currency":50,"currencyPremium":0,"level":2)"), std::string::npos);
  RemoveFiles();
  Step(3);
  EXPECT_FALSE(data().Has("Save.Data") || data().Has("AB.Data"));

  DataManager::abData.interDelay = 9;
  Step();
  EXPECT_TRUE(BothFilesExist());
}

TEST_F(DataManagerTest, FailedWriteIsReportedOnceAndRetriedOnlyAfterAChange) {
  StartWithData();
  // A folder where the file should be makes every write of it fail.
  RemoveFiles();
  // The inner folder keeps Save.Data from being an empty directory, which a plain remove could
  // clear away.
  std::filesystem::create_directories(data().Path() / "Save.Data" / "blocker");
  DataManager::saveData.currency = 5;
  // Five frames but one error: a failed attempt is not repeated while the record stays the same,
  // which keeps the log from filling up every frame.
  Step(5);
  std::vector<std::string> errors = errorLines();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("Unable to save data!\nException: ", 0), 0u) << errors[0];
  EXPECT_FALSE(data().Has("AB.Data"));  // the failure stopped the save before the second file

  DataManager::saveData.currency = 6;
  Step(5);
  EXPECT_EQ(errorLines().size(), 2u);

  std::filesystem::remove_all(data().Path() / "Save.Data");
  // Clearing the obstacle triggers nothing by itself; this new value is what causes the retry.
  DataManager::saveData.currency = 7;
  Step();
  EXPECT_EQ(errorLines().size(), 2u);
  EXPECT_TRUE(BothFilesExist());
}

TEST_F(DataManagerTest, DeleteReportsEachFileAndKeepsTheRecordsInMemory) {
  StartWithData();
  DataManager::saveData.currency = 40;
  Step();
  // An entry that belongs to neither file shows that deleting the save clears the preferences as
  // well.
  engine().GetPreferences().SetString("GamerTag", "Ace");

  SaveTool::DeleteSave();
  EXPECT_FALSE(data().Has("Save.Data") || data().Has("AB.Data"));
  EXPECT_FALSE(engine().GetPreferences().HasKey("GamerTag"));
  EXPECT_EQ(DataManager::saveData.currency, 40);
  // The second call finds no files and so produces the two yellow lines expected below.
  SaveTool::DeleteSave();

  std::vector<std::string> info;
  for (const LoggedLine& line : logLines())
    info.push_back(line.text);
  std::vector<std::string> expected = {"<color=green>SAVE FILE DELETED</color>", "<color=green>AB FILE DELETED</color>",
                                       "<color=yellow>SAVE FILE NOT FOUND</color>",
                                       "<color=yellow>AB FILE NOT FOUND</color>"};
  // Guards the iterator arithmetic that follows, since end() - 4 is invalid on a shorter list.
  ASSERT_GE(info.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(info.end() - 4, info.end()), expected);
  // Deleted files stay deleted until a field changes.
  Step(2);
  EXPECT_FALSE(data().Has("Save.Data"));
  DataManager::saveData.currency = 41;
  Step();
  EXPECT_TRUE(BothFilesExist());
}

TEST_F(DataManagerTest, AdRulesAsAMapKeepTheirTextUntilTheRecordDiffers) {
  StartWithData();
  auto map = DataManager::getABDictionary();
  ASSERT_TRUE(map.has_value());
  std::vector<std::string> keys;
  for (const auto& [key, value] : map->items())
    keys.push_back(key);
  // The keys come in the record's own order; a plain nlohmann::json object would sort them by
  // name.
  EXPECT_EQ(keys, (std::vector<std::string>{"interMinLevelShow", "interDelay", "interShouldShow", "bannerShouldShow",
                                            "interPlace", "waterShouldShow"}));

  // Whole numbers into whole-number fields: the record's text matches, so nothing is written yet.
  (*map)["interDelay"] = 30;
  // The map's text and the record's text both hold "interDelay":30, so they match. A new value
  // alone, 30 in place of the default 5, is thus not enough to cause a write on this path.
  DataManager::setABData(*map);
  EXPECT_EQ(DataManager::abData.interDelay, 30);
  EXPECT_EQ(logLines().back().text, "ABData to set: " + map->dump());
  RemoveFiles();
  Step();
  EXPECT_FALSE(data().Has("AB.Data"));

  // A float in a whole-number field: the record's own text differs from the map's, so both files follow.
  (*map)["interDelay"] = 30.0;
  // The number is still 30, but the map prints it as 30.0 and the integer field as 30. That
  // difference in text makes the next frame save.
  DataManager::setABData(*map);
  EXPECT_NE(logLines().back().text.find("\"interDelay\":30.0"), std::string::npos);
  Step();
  EXPECT_TRUE(BothFilesExist());
  EXPECT_NE(data().Read("AB.Data").find("\"interDelay\":30,"), std::string::npos);
}

TEST(RecordJsonTest, MembersOfAnotherKindLandAsDocumented) {
  struct Case {
    const char* json;
    int interDelay;
    bool interShouldShow;
  };
  // Numbers are cut toward zero, so 7.9 gives 7 and -7.9 gives -7. A row that expects 5 shows that
  // interDelay kept its default.
  const Case cases[] = {
      {R"({"interDelay":7.9,"interShouldShow":1})", 7, true},
      {R"({"interDelay":-7.9,"interShouldShow":0})", -7, false},
      {R"({"interDelay":"30","interShouldShow":"false"})", 5, true},  // text: the field stays
      {R"({"interDelay":null,"interShouldShow":null})", 5, true},
      {R"({"interDelay":1e12,"interShouldShow":0.5})", 5, true},  // out of range: stays
      {R"({"interDelay":2147483647,"interShouldShow":false})", 2147483647, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    // A fresh record for each row, so that a value read from the row before cannot pass for a
    // default.
    ABData record;
    ReadRecordJson(nlohmann::json::parse(c.json), record);
    EXPECT_EQ(record.interDelay, c.interDelay);
    EXPECT_EQ(record.interShouldShow, c.interShouldShow);
  }
}

// The float 0.1f must be written with its own short text. Widened to double first, it would print
// as 0.10000000149011612.
TEST(RecordJsonTest, WritesCompactMembersInDeclarationOrder) {
  SessionData session;
  session.lastLevelStartTimeStamp = 0.1f;
  EXPECT_EQ(RecordToJson(session), R"({"currentGameState":0,"lastLevelStartTimeStamp":0.1})");
  SaveData save;
  save.currency = -12;
  EXPECT_NE(RecordToJson(save).find(R"("currency":-12,)"), std::string::npos);
}

}  // namespace
}  // namespace rubble::testing
