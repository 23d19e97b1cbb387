#pragma once

#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "services/EventValue.h"
#include "services/LevelAction.h"

namespace rubble {

/// The game's one way to report events: adds the common parameters (saved level, run state,
/// device) and hands each event to the publisher kit's event logger as "fbc_" + its name. Also
/// counts the run, sends the first-run report and samples the frame rate.
class AnalyticManager : public Component {
 public:
  static constexpr std::string_view TypeName = "AnalyticManager";

  static Ref<AnalyticManager> instance;
  static float timeStampSinceLastFrameCheck3;
  static float timeStampSinceLastFrameCheck30;
  static int frameCount3;
  static int frameCount30;

  void logEvent(const std::string& eventName, const EventValue& value = {}, const CustomParams* customParams = nullptr);
  /// Sends the level event of `action`; a negative `stars` or `levelTime` is left out.
  void logLevel(int level, LevelAction action, float stars = -1, int levelTime = -1);

  void OnCreate();
  void OnStart();
  void OnFrame();

 private:
  void firstTimeOpenSetup();
  void SampleFrameRate(int& frameCount, float& timeStamp, float window, const char* logName, const char* eventName);
};

}  // namespace rubble
