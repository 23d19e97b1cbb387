#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector.h"
#include "platform/reflect/Describe.h"
#include "ui/EmojiType.h"

namespace rubble {

class Image;

/// The HUD's emoji: a requested reaction swaps its picture and pops it, and two seconds of game
/// time later most reactions give way to the start face again with a little bounce.
class EmojiController : public Component {
 public:
  static constexpr std::string_view TypeName = "EmojiController";

  /// The first emoji created while none was held; a destroyed one counts as none.
  static Ref<EmojiController> instance;

  Ref<Image> currentEmoji;
  /// One picture per reaction, in the order of EmojiType's values.
  std::vector<std::string> emojis;

  void OnCreate();
  void OnStart();
  void OnFrame();

  void ChangeState(EmojiType newType);
  /// Any reaction but Angry, each equally likely.
  void ChangeRandomState();
  void tapOnEmoji();
  /// For scene calls, which pass whole numbers; values outside the reactions are ignored.
  void ChangeStateTo(int type);

  static constexpr auto Fields() {
    return std::tuple{Field("currentEmoji", &EmojiController::currentEmoji),
                      Field("emojis", &EmojiController::emojis),
                      PrivateField("initalScale", &EmojiController::initalScale),
                      PrivateField("index", &EmojiController::index),
                      PrivateField("returnCounter", &EmojiController::returnCounter),
                      PrivateField("lastType", &EmojiController::lastType),
                      PrivateField("startIndex", &EmojiController::startIndex),
                      PrivateField("endX", &EmojiController::endX)};
  }
  static constexpr auto Methods() {
    return std::tuple{Method("ChangeState", &EmojiController::ChangeStateTo),
                      Method("ChangeRandomState", &EmojiController::ChangeRandomState),
                      Method("tapOnEmoji", &EmojiController::tapOnEmoji)};
  }

 private:
  /// The picture for a request; Win, Fail, Ouch and Start draw theirs at random.
  int PictureFor(EmojiType type);
  void ShowPicture(int picture);
  void Pop();
  /// Tweens to `initalScale` times `factor`, then back to `initalScale`.
  void BounceTo(float factor, float outSeconds, float backSeconds);
  /// Whether this reaction stays on screen until the next request.
  static bool Stays(int type);

  Vector3 initalScale = Vector3::One();
  int index = 0;
  /// Game seconds until the return to the start face; parked far in the future once done.
  float returnCounter = -1;
  EmojiType lastType = EmojiType::Start;
  int startIndex = 12;
  float endX = 0;
};

}  // namespace rubble
