/*
 * Handle turns each SDL event into a report and passes it to Add, which queues it in frames_, one
 * entry per coming frame. TakeFrameReports removes the front entry, so reports pushed to later
 * frames come out on later calls. Within an entry a finger has at most one report.
 */
#include "app/desktop/PointerInput.h"

#include <algorithm>

namespace rubble::desktop {
namespace {

bool Lifts(TouchPhase phase) {
  return phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;
}

/// Whether `next` can be folded into `earlier` in one frame without losing a press or a release.
bool Folds(TouchPhase earlier, TouchPhase next) {
  // A press takes in later moves but not its release; a move takes in a release, and after a
  // release nothing folds.
  if (earlier == TouchPhase::Began) return next == TouchPhase::Moved;
  return !Lifts(earlier) && next != TouchPhase::Began;
}

}  // namespace

void PointerInput::Handle(const SDL_Event& event) {
  auto mousePixel = [&](int x, int y) {
    // Centre of the pixel with y flipped: at height 720, row 0 becomes 719.5 and row 719 becomes
    // 0.5.
    return Vector2{static_cast<float>(x) + 0.5f, static_cast<float>(height_ - y) - 0.5f};
  };
  auto fingerPixel = [&](const SDL_TouchFingerEvent& f) {
    // SDL gives finger positions as fractions of the window, from the top.
    return Vector2{f.x * static_cast<float>(width_), (1 - f.y) * static_cast<float>(height_)};
  };
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || mouseHeld_) break;
      mouseHeld_ = true;
      Add({0, TouchPhase::Began, mousePixel(event.button.x, event.button.y)});
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseHeld_) break;
      Add({0, TouchPhase::Moved, mousePixel(event.motion.x, event.motion.y)});
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !mouseHeld_) break;
      mouseHeld_ = false;
      Add({0, TouchPhase::Ended, mousePixel(event.button.x, event.button.y)});
      break;
    case SDL_FINGERDOWN:
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
      Add({FingerIdFor(event.tfinger.fingerId, true), TouchPhase::Began, fingerPixel(event.tfinger)});
      break;
    case SDL_FINGERMOTION:
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID || !fingers_.contains(event.tfinger.fingerId)) break;
      Add({FingerIdFor(event.tfinger.fingerId, false), TouchPhase::Moved, fingerPixel(event.tfinger)});
      break;
    case SDL_FINGERUP:
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID || !fingers_.contains(event.tfinger.fingerId)) break;
      Add({FingerIdFor(event.tfinger.fingerId, false), TouchPhase::Ended, fingerPixel(event.tfinger)});
      // Forgotten only after the report is built, which still needs the id.
      fingers_.erase(event.tfinger.fingerId);
      break;
    default:
      break;
  }
}

// Gives the finger's id, or -1 for an unknown one unless `claim` is set. With 1 and 3 taken, a new
// finger gets 2.
int PointerInput::FingerIdFor(SDL_FingerID finger, bool claim) {
  if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
  if (!claim) return -1;
  int id = 1;
  while (std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& entry) { return entry.second == id; }))
    ++id;
  fingers_[finger] = id;
  return id;
}

void PointerInput::Add(TouchReport report) {
  // The latest frame that already holds this finger decides: fold into it, or go one frame later.
  for (size_t i = frames_.size(); i-- > 0;) {
    auto& frame = frames_[i];
    auto it =
        std::find_if(frame.begin(), frame.end(), [&](const TouchReport& r) { return r.fingerId == report.fingerId; });
    if (it == frame.end()) continue;
    if (Folds(it->phase, report.phase)) {
      it->position = report.position;
      // The position is always the newest, but a move leaves the phase alone: press then move
      // stays Began, move then release becomes Ended.
      if (report.phase != TouchPhase::Moved) it->phase = report.phase;
    } else {
      // Frame `i` is the last with this finger, so the next cannot hold it yet. Press, release,
      // press before one frame fill three entries.
      if (i + 1 == frames_.size()) frames_.emplace_back();
      frames_[i + 1].push_back(report);
    }
    return;
  }
  // A finger with nothing queued joins the very next frame, even if other fingers reach further
  // ahead.
  if (frames_.empty()) frames_.emplace_back();
  frames_.front().push_back(report);
}

std::vector<TouchReport> PointerInput::TakeFrameReports() {
  if (frames_.empty()) return {};
  std::vector<TouchReport> reports = std::move(frames_.front());
  frames_.pop_front();
  return reports;
}

}  // namespace rubble::desktop
