// The publisher kit's settings file (--kit), remote variables included. A refused file gives a
// one-line reason; an accepted one starts the ad service, whose remote configuration turns the
// variables into ad rules that are saved as a complete "AB.Data".

#include <nlohmann/json.hpp>

#include "FuzzGame.h"
#include "data/ABData.h"
#include "platform/io/Files.h"
#include "platform/kit/PublisherKit.h"
#include "platform/reflect/RecordJson.h"
#include "platform/runtime/Engine.h"

namespace rubble::fuzz {
namespace {

const std::filesystem::path& ServicesContent() {
  static const std::filesystem::path folder = [] {
    WriteScratch("content/build.json", R"({"scenes": ["scenes/services.json"]})");
    WriteScratch("content/scenes/services.json", R"({"objects": [{"name": "Services", "components": [
        {"type": "DataManager"}, {"type": "AnalyticManager"}, {"type": "AdvertisingManager"}]}]})");
    return ScratchFolder() / "content";
  }();
  return folder;
}

void CheckSavedRulesAreComplete() {
  std::string error;
  std::optional<std::string> text = files::ReadAllText(ScratchFolder() / "data" / "AB.Data", error);
  if (!text) Broken("AB.Data is gone after the ad service started", error);
  nlohmann::json saved = nlohmann::json::parse(*text, nullptr, false);
  if (!saved.is_object()) Broken("AB.Data does not hold a JSON object", *text);
  const auto complete = RecordToJsonValue(ABData{});
  for (const auto& [member, value] : complete.items()) {
    if (!saved.contains(member)) Broken("AB.Data lacks a member", member);
  }
}

}  // namespace
}  // namespace rubble::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace rubble;
  using namespace rubble::fuzz;
  std::string error;
  std::optional<KitSettings> settings = KitSettings::Parse(std::string(AsText(data, size)), error);
  if (!settings) {
    if (error.empty() || error.find_first_of("\r\n") != std::string::npos) Broken("a refusal is not one line", error);
    return 0;
  }
  // The mediation service reports in at the first frame, so a few frames reach the remote rules.
  settings->initDelay = 0;
  PlayBriefly(ServicesContent(), 3,
              [&](Engine& engine) { engine.SetKit(std::make_unique<PublisherKit>(*settings, 7)); });
  CheckSavedRulesAreComplete();
  return 0;
}
