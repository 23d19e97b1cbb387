/*
 * Funnels level events, the first-launch report and frame-rate samples into logEvent, which adds
 * the common parameters and passes the result to the engine's event logger and log. OnStart raises
 * the launch count and then checks for a first launch; OnFrame feeds two independent frame-rate
 * windows. Those windows' counters are static, so they belong to the class and not to one
 * component.
 */
#include "services/AnalyticManager.h"

#include <cstdint>
#include <limits>

#include "data/DataManager.h"
#include "platform/kit/EventLogger.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/RunStatics.h"

namespace rubble {

Ref<AnalyticManager> AnalyticManager::instance = run_statics::FirstValue(AnalyticManager::instance);
float AnalyticManager::timeStampSinceLastFrameCheck3 =
    run_statics::FirstValue(AnalyticManager::timeStampSinceLastFrameCheck3, 0);
float AnalyticManager::timeStampSinceLastFrameCheck30 =
    run_statics::FirstValue(AnalyticManager::timeStampSinceLastFrameCheck30, 0);
int AnalyticManager::frameCount3 = run_statics::FirstValue(AnalyticManager::frameCount3, 0);
int AnalyticManager::frameCount30 = run_statics::FirstValue(AnalyticManager::frameCount30, 0);

namespace {

const char* LevelEventName(LevelAction action) {
  switch (action) {
    case LevelAction::Start:
      return "level_start";
    case LevelAction::Replay:
      return "level_replay";
    case LevelAction::Fail:
      return "level_fail";
    case LevelAction::Complete:
      return "level_complete";
  }
  return "";
}

}  // namespace

void AnalyticManager::OnCreate() {
  if (!instance) instance = this;
}

void AnalyticManager::logEvent(const std::string& eventName, const EventValue& value,
                               const CustomParams* customParams) {
  Engine& engine = GetEngine();
  EventParams params;
  std::string valueText = EventValueText(value);
  // The value goes in under the event's own name, and an event without a value gets no such entry.
  // Custom parameters follow, so one with the same name as the event replaces it.
  if (!std::holds_alternative<std::monostate>(value)) params.Set(eventName, valueText);
  if (customParams) {
    for (const auto& [key, v] : *customParams)
      params.Set(key, EventValueText(v));
  }
  // The common parameters come last, so they win over custom ones of the same name.
  params.Set("level", std::to_string(DataManager::saveData.level));
  params.Set("current_game_state", std::to_string(static_cast<int32_t>(DataManager::sessionData.currentGameState)));
  const DeviceInfo& device = engine.GetDevice();
  params.Set("device_name", device.name);
  params.Set("device_model", device.model);
  params.Set("device_os", device.operatingSystem);
  engine.GetEventLogger().LogEvent("fbc_" + eventName, params);
  engine.GetLog().Info("logged " + eventName + " for value:" + valueText);
}

void AnalyticManager::logLevel(int level, LevelAction action, float stars, int levelTime) {
  CustomParams custom;
  if (stars >= 0) custom.emplace_back("stars", stars);
  if (levelTime >= 0) custom.emplace_back("level_time", levelTime);
  logEvent(LevelEventName(action), level, &custom);
}

void AnalyticManager::OnStart() {
  // A counter saved at its largest value stays there rather than wrapping round.
  if (DataManager::saveData.launchCount < std::numeric_limits<int32_t>::max()) DataManager::saveData.launchCount += 1;
  // Must follow the increment, since a count of exactly 1 is what marks the first launch.
  firstTimeOpenSetup();
}

void AnalyticManager::firstTimeOpenSetup() {
  if (DataManager::saveData.launchCount != 1) return;
  int keptLevel = DataManager::saveData.level;
  // logEvent reads the common "level" parameter from the save, so the saved level is set to 0 for
  // this one event and then put back. The template_version event below already carries the real
  // level.
  DataManager::saveData.level = 0;
  logLevel(0, LevelAction::Complete);
  DataManager::saveData.level = keptLevel;
  logEvent("template_version", 3);
}

// Counts one frame per call and reports once more than `window` seconds of unscaled time have
// passed, so slowing or pausing game time does not skew the rate. The frame count and time stamp
// are passed by reference so that each window keeps its own.
void AnalyticManager::SampleFrameRate(int& frameCount, float& timeStamp, float window, const char* logName,
                                      const char* eventName) {
  frameCount += 1;
  float now = GetEngine().GetTime().UnscaledTime();
  if (!(now > timeStamp + window)) return;
  // Divides by the nominal window and drops the fraction: 181 frames in the 3-second window give
  // 60.
  int rate = static_cast<int>(static_cast<float>(frameCount) / window);
  GetEngine().GetLog().Info(std::string(logName) + std::to_string(rate));
  logEvent(eventName, rate);
  frameCount = 0;
  // The next window starts from this frame's time, not from the old stamp plus the window, so a
  // long stall yields one report and not a burst of them.
  timeStamp = now;
}

void AnalyticManager::OnFrame() {
  SampleFrameRate(frameCount3, timeStampSinceLastFrameCheck3, 3.0f, "frameRate3: ", "frame_rate_3_sec");
  SampleFrameRate(frameCount30, timeStampSinceLastFrameCheck30, 30.0f, "frameRate30: ", "frame_rate_30_sec");
}

}  // namespace rubble
