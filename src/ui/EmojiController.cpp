/*
 * ChangeState records the requested reaction, shows a picture for it and usually pops it, which
 * starts a countdown. OnFrame runs that countdown down and then brings back the start face, unless
 * the reaction is one that stays. The test uses the request held in index and not the picture
 * drawn, so an Ouch drawn as Sad still gives way.
 */
#include "ui/EmojiController.h"

#include "platform/core/GameObject.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/RunStatics.h"
#include "platform/ui/Image.h"

namespace rubble {
namespace {

constexpr float kParked = 1e8f;
constexpr float kShowSeconds = 2;
constexpr float kSlideDistance = 400;
constexpr float kSlideSeconds = 1;

}  // namespace

Ref<EmojiController> EmojiController::instance = run_statics::FirstValue(EmojiController::instance);

void EmojiController::OnCreate() {
  if (!instance) instance = this;
}

void EmojiController::OnStart() {
  // Taken once, so that a Start requested in mid-slide still ends at the resting place.
  endX = GetTransform().Position().x;
  initalScale = GetTransform().LocalScale();
}

void EmojiController::OnFrame() {
  returnCounter -= GetEngine().GetTime().DeltaTime();
  if (returnCounter >= 0) return;
  if (!Stays(index)) {
    ShowPicture(startIndex);
    BounceTo(0.85f, 0.25f, 0.125f);
  }
  // Keeps the branch above from running again until Pop sets a new countdown. A float this large
  // moves in steps of 8, so ordinary frame times do not even lower it.
  returnCounter = kParked;
}

void EmojiController::ChangeState(EmojiType newType) {
  index = static_cast<int>(newType);
  ShowPicture(PictureFor(newType));
  // After a pop sets 2 seconds, the same reaction within the first second may change its picture
  // but does not pop again. The upper bound rules out the parked counter, so a later repeat does
  // pop.
  bool repeat = newType == lastType && returnCounter >= 1 && returnCounter <= 100;
  if (!repeat) Pop();
  lastType = newType;
}

void EmojiController::ChangeRandomState() {
  ChangeState(static_cast<EmojiType>(GetEngine().GetRandom().Range(0, 15)));
}

void EmojiController::tapOnEmoji() {
  ChangeState(EmojiType::Success3);
}

void EmojiController::ChangeStateTo(int type) {
  if (type >= 0 && type < kEmojiTypeCount) ChangeState(static_cast<EmojiType>(type));
}

int EmojiController::PictureFor(EmojiType type) {
  Random& random = GetEngine().GetRandom();
  switch (type) {
    case EmojiType::Win:
      // Win keeps its own picture about 40% of the time; the other two share the rest at about 30%
      // each.
      if (random.Value() > 0.6f) return static_cast<int>(EmojiType::Win);
      return random.Value() > 0.5f ? static_cast<int>(EmojiType::Success2) : static_cast<int>(EmojiType::Success3);
    case EmojiType::Fail:
      return random.Value() > 0.5f ? static_cast<int>(EmojiType::Fail) : static_cast<int>(EmojiType::Fail2);
    case EmojiType::Ouch:
      return random.Value() > 0.5f ? static_cast<int>(EmojiType::Ouch) : static_cast<int>(EmojiType::Sad);
    case EmojiType::Start: {
      // Picks 12, 13 or 14 and keeps it, so that OnFrame later returns to the same start face.
      startIndex = random.Range(12, 15);
      // Slides in from the left to where it rests.
      Transform& transform = GetTransform();
      Vector3 position = transform.Position();
      transform.SetPosition({position.x - kSlideDistance, position.y, position.z});
      GetEngine().GetTweener().MoveX(transform, endX, kSlideSeconds);
      return startIndex;
    }
    default:
      return static_cast<int>(type);
  }
}

void EmojiController::ShowPicture(int picture) {
  Image* image = currentEmoji.Get();
  if (image && picture >= 0 && picture < static_cast<int>(emojis.size())) image->sprite = emojis[picture];
}

void EmojiController::Pop() {
  Transform& transform = GetTransform();
  if (index != 0) {
    // Starting a little small makes the pop stronger: from a scale of 1 it drops to about 0.91,
    // grows to 1.25 and settles at 1.
    transform.SetLocalScale(transform.LocalScale() / 1.1f);
    BounceTo(1.25f, 0.25f, 0.125f);
    returnCounter = kShowSeconds;
  } else {
    // Reaction 0 grows from nothing instead, and leaves the countdown as it was.
    transform.SetLocalScale(Vector3::Zero());
    GetEngine().GetTweener().ScaleTo(transform, initalScale, 0.75f);
  }
}

void EmojiController::BounceTo(float factor, float outSeconds, float backSeconds) {
  Tweener& tweener = GetEngine().GetTweener();
  Ref<GameObject> self(Owner());
  Vector3 rest = initalScale;
  tweener.ScaleTo(GetTransform(), initalScale * factor, outSeconds, [&tweener, self, rest, backSeconds] {
    if (GameObject* object = self.Get()) tweener.ScaleTo(object->GetTransform(), rest, backSeconds);
  });
}

bool EmojiController::Stays(int type) {
  switch (static_cast<EmojiType>(type)) {
    case EmojiType::Sad:
    case EmojiType::Win:
    case EmojiType::Fail:
    case EmojiType::Success2:
    case EmojiType::Success3:
    case EmojiType::Fail2:
    case EmojiType::Angry:
      return true;
    default:
      return false;
  }
}

}  // namespace rubble
