// A save record file ("Save.Data") as the game finds it in its data folder. Whatever the file
// holds, the game starts, and afterwards the file holds a complete record that reads back as the
// same record.

#include <nlohmann/json.hpp>

#include "FuzzGame.h"
#include "data/ABData.h"
#include "data/SaveData.h"
#include "platform/io/Files.h"
#include "platform/reflect/RecordJson.h"

namespace rubble::fuzz {
namespace {

// The input itself need not survive, since reading may drop or default parts of it. What must hold
// is that the text written from the first record, once read back, is written again byte for byte.
template <class Record>
void CheckRoundTrip(const nlohmann::json& j) {
  Record first;
  ReadRecordJson(j, first);
  const std::string text = RecordToJson(first);
  nlohmann::json again = nlohmann::json::parse(text, nullptr, false);
  if (!again.is_object()) Broken("a record wrote text that is not a JSON object", text);
  Record second;
  ReadRecordJson(again, second);
  if (RecordToJson(second) != text) Broken("a record read back from its own text differs", text);
}

// Must follow a PlayBriefly call, whose data folder is the one read here.
void CheckSavedFileIsComplete() {
  std::string error;
  std::optional<std::string> text = files::ReadAllText(ScratchFolder() / "data" / "Save.Data", error);
  if (!text) Broken("Save.Data is gone after a start", error);
  nlohmann::json saved = nlohmann::json::parse(*text, nullptr, false);
  if (!saved.is_object()) Broken("Save.Data does not hold a JSON object after a start", *text);
  // A default record supplies the list of required member names; the saved values are not
  // compared.
  const auto complete = RecordToJsonValue(SaveData{});
  for (const auto& [member, value] : complete.items()) {
    if (!saved.contains(member)) Broken("Save.Data lacks a member after a start", member);
  }
}

// Written once per process and reused, since the content does not depend on the input.
const std::filesystem::path& DataOnlyContent() {
  static const std::filesystem::path folder = [] {
    WriteScratch("content/build.json", R"({"scenes": ["scenes/data.json"]})");
    WriteScratch(
        "content/scenes/data.json",
        R"({"objects": [{"name": "Data", "components": [{"type": "DataManager"}, {"type": "AnalyticManager"}]}]})");
    return ScratchFolder() / "content";
  }();
  return folder;
}

}  // namespace
}  // namespace rubble::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace rubble;
  using namespace rubble::fuzz;
  const std::string_view text = AsText(data, size);
  // With exceptions off, malformed text yields a discarded value, which is_object() rejects.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_object()) {
    // The same object is read as both record types, whichever its members resemble.
    CheckRoundTrip<SaveData>(j);
    CheckRoundTrip<ABData>(j);
  }
  // The raw bytes go in even when they are not JSON, so the game's start also meets broken files.
  // This replaces the previous input's save and must come before the game is played.
  WriteScratch("data/Save.Data", text);
  PlayBriefly(DataOnlyContent(), 2);
  CheckSavedFileIsComplete();
  return 0;
}
