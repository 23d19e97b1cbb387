#pragma once

#include <string_view>

#include "level/PlayStages.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/reflect/Describe.h"
#include "platform/runtime/Sequence.h"

namespace rubble {

/// The level being played: the shared record of its state that other components write into,
/// and the referee that applies the time control, decides success or failure and hands out stars.
/// In the splash scene it runs the splash sequence that loads the saved level.
class LevelManager : public Component {
 public:
  static constexpr std::string_view TypeName = "LevelManager";

  /// The live level manager of the current scene.
  static Ref<LevelManager> instance;
  /// Set when the last level leads back to the first, so that the next scene can show the level
  /// map; whoever shows it clears it.
  static bool lastLevelFinished;

  bool levelComplete = false;
  bool levelSuccess = false;
  bool levelFailed = false;
  bool gameOver = false;
  bool winner = false;
  bool isMenu = false;
  bool isLastLevel = false;
  int levelScore = 0;
  int levelFullScore = 0;
  int starsEarned = 0;
  int badguys = 0;
  int objCount = 0;
  int objNum = 0;
  int viewNum = CameraStage::LevelStart;
  int timeControl = TimeControl::Normal;
  float resetAnim = 0;
  float gained = 0;
  bool fb_logged = false;
  bool fb_logged_success = false;
  bool fb_logged_fail = false;
  bool fb_logged_replay = false;
  int room = 0;
  /// Set while the pause menu is open: time stands still whatever the time-control mode.
  bool paused = false;

  void OnCreate();
  void OnStart();
  void OnFrame();

  void NextLevel();
  void ReplayLevel();
  void LoadScene(int scene);
  void Stars();
  void LevelFailCheck();
  Sequence EndSplash();

  static constexpr auto Fields() {
    return std::tuple{Field("levelComplete", &LevelManager::levelComplete),
                      Field("levelSuccess", &LevelManager::levelSuccess),
                      Field("levelFailed", &LevelManager::levelFailed),
                      Field("gameOver", &LevelManager::gameOver),
                      Field("winner", &LevelManager::winner),
                      Field("isMenu", &LevelManager::isMenu),
                      Field("isLastLevel", &LevelManager::isLastLevel),
                      Field("levelScore", &LevelManager::levelScore),
                      Field("levelFullScore", &LevelManager::levelFullScore),
                      Field("starsEarned", &LevelManager::starsEarned),
                      Field("badguys", &LevelManager::badguys),
                      Field("objCount", &LevelManager::objCount),
                      Field("objNum", &LevelManager::objNum),
                      Field("viewNum", &LevelManager::viewNum),
                      Field("timeControl", &LevelManager::timeControl),
                      Field("resetAnim", &LevelManager::resetAnim),
                      Field("gained", &LevelManager::gained),
                      Field("fb_logged", &LevelManager::fb_logged),
                      Field("fb_logged_success", &LevelManager::fb_logged_success),
                      Field("fb_logged_fail", &LevelManager::fb_logged_fail),
                      Field("fb_logged_replay", &LevelManager::fb_logged_replay),
                      Field("room", &LevelManager::room),
                      Field("paused", &LevelManager::paused),
                      PrivateField("scoreAdded", &LevelManager::scoreAdded),
                      PrivateField("winTimer", &LevelManager::winTimer),
                      PrivateField("timeToWait", &LevelManager::timeToWait),
                      PrivateField("successCountdown", &LevelManager::successCountdown)};
  }
  static constexpr auto Methods() {
    return std::tuple{Method("NextLevel", &LevelManager::NextLevel), Method("ReplayLevel", &LevelManager::ReplayLevel),
                      Method("LoadScene", &LevelManager::LoadScene)};
  }

 private:
  void ApplyResetCountdown();
  void ApplyTimeControl();
  void SendEndEvents();
  void LogLevelEvent(int level, int action, float stars = -1);

  bool scoreAdded = false;
  float winTimer = 0;
  float timeToWait = 0.1f;
  float successCountdown = 0;
};

}  // namespace rubble
