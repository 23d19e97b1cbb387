/*
 * Swings one model part at a time away from its rest rotation and back. Triggers queue up until
 * OnFrame finds nothing playing, whereas Play cuts in at once. Begin saves the part's rotation and
 * Finish restores it, so a playing motion must be finished before another begins. The playing
 * motion is held as an index into motions, with -1 for none.
 */
#include "platform/render/Animator.h"

#include <algorithm>
#include <numbers>

#include "platform/math/PortableMath.h"
#include "platform/runtime/Engine.h"

namespace rubble {

// Each call is logged, but a trigger already waiting isn't queued twice.
void Animator::SetTrigger(const std::string& name) {
  requests_.push_back("trigger " + name);
  if (std::find(pendingTriggers_.begin(), pendingTriggers_.end(), name) == pendingTriggers_.end()) {
    pendingTriggers_.push_back(name);
  }
}

void Animator::ResetTrigger(const std::string& name) {
  requests_.push_back("reset " + name);
  std::erase(pendingTriggers_, name);
}

void Animator::SetBool(const std::string& name, bool value) {
  requests_.push_back("bool " + name + (value ? " true" : " false"));
  bools_[name] = value;
}

bool Animator::GetBool(const std::string& name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

// An unknown state is logged and leaves the current motion running. Finish comes before Begin so
// that a part caught mid-swing isn't saved as its own rest rotation.
void Animator::Play(const std::string& state) {
  requests_.push_back("play " + state);
  auto it = std::find_if(motions.begin(), motions.end(), [&](const AnimationMotion& m) { return m.state == state; });
  if (it == motions.end()) return;
  Finish();
  Begin(static_cast<size_t>(it - motions.begin()));
}

std::string Animator::PlayingState() const {
  return playing_ < 0 ? "" : motions[static_cast<size_t>(playing_)].state;
}

void Animator::Begin(size_t motion) {
  playing_ = static_cast<int>(motion);
  elapsed_ = 0;
  if (GameObject* part = motions[motion].part.Get()) rest_ = part->GetTransform().LocalRotation();
}

void Animator::Finish() {
  if (playing_ < 0) return;
  if (GameObject* part = motions[static_cast<size_t>(playing_)].part.Get())
    part->GetTransform().SetLocalRotation(rest_);
  playing_ = -1;
}

void Animator::OnFrame() {
  // A trigger waits until nothing plays, then starts the first motion it names.
  if (playing_ < 0 && !pendingTriggers_.empty()) {
    // Copied because the erase below destroys the queued string. A trigger that matches no motion
    // is used up all the same.
    std::string trigger = pendingTriggers_.front();
    pendingTriggers_.erase(pendingTriggers_.begin());
    auto it =
        std::find_if(motions.begin(), motions.end(), [&](const AnimationMotion& m) { return m.trigger == trigger; });
    if (it != motions.end()) Begin(static_cast<size_t>(it - motions.begin()));
  }
  if (playing_ < 0) return;
  const AnimationMotion& motion = motions[static_cast<size_t>(playing_)];
  elapsed_ += GetEngine().GetTime().DeltaTime();
  GameObject* part = motion.part.Get();
  // Ending here when seconds is zero or less also keeps the division below from seeing zero.
  if (!part || motion.seconds <= 0 || elapsed_ >= motion.seconds) {
    Finish();
    return;
  }
  // Half a sine wave: with 20 degrees over 1 second, the swing is about 14.1 at 0.25 s, 20 at 0.5
  // s and back near 0 at the end. It is applied to the saved rest rotation, not the current one,
  // so frames don't accumulate.
  float swing = math::Sin(std::numbers::pi_v<float> * elapsed_ / motion.seconds) * motion.degrees;
  part->GetTransform().SetLocalRotation(rest_ * Quaternion::AngleAxis(swing, motion.axis));
}

void Animator::OnDisabled() {
  Finish();
}

}  // namespace rubble
