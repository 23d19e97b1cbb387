/*
 * Lays out and words the card that stands in for a full-screen ad, and splits each frame's touches
 * between that card and the game. The layout comes from the screen size alone. The touch gate
 * remembers between frames who holds each finger, so Route must see every frame's touches in
 * order, also while no card shows.
 */
#include "app/desktop/AdCard.h"

#include <algorithm>
#include <cmath>

namespace rubble::desktop {
namespace {

bool Lifts(TouchPhase phase) {
  return phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;
}

}  // namespace

AdCardLayout LayOutAdCard(int width, int height) {
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const float side = std::min(w, h);
  AdCardLayout card;
  card.backdrop = {{0, 0}, {w, h}};
  const Vector2 centre{w / 2, h / 2};
  // On a 1080 x 1920 screen side is 1080, so the panel runs from (108, 636) to (972, 1284).
  const Vector2 half{side * 0.4f, side * 0.3f};
  card.panel = {centre - half, centre + half};
  const float button = side * 0.12f;
  // Over the corner, as ads put it, so that it is easy to find.
  const Vector2 corner{card.panel.max.x - button * 0.3f, card.panel.max.y - button * 0.3f};
  card.close = {{corner.x - button / 2, corner.y - button / 2}, {corner.x + button / 2, corner.y + button / 2}};
  card.line = side * 0.06f;
  const float left = card.panel.min.x + side * 0.05f, right = card.panel.max.x - side * 0.05f;
  // Measures down from the panel's top, with y up. The last row ends 0.52 of the side below it,
  // inside the panel's height of 0.6.
  auto row = [&](float fromTop, float lines) {
    float top = card.panel.max.y - fromTop;
    return UiRect{{left, top - card.line * lines}, {right, top}};
  };
  card.title = row(side * 0.1f, 1.3f);
  card.kind = row(side * 0.24f, 1);
  card.placement = row(side * 0.33f, 1);
  card.countdown = row(side * 0.46f, 1);
  return card;
}

UiRect BannerStrip(int width, int height) {
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  // A phone banner is 50 points tall on a screen about 700 points high.
  const float strip = std::max(24.0f, h * 0.07f);
  // A height of 1920 gives a strip of 134.4 pixels and 200 gives the least, 24; a screen lower
  // than that is filled whole.
  return {{0, 0}, {w, std::min(strip, h)}};
}

std::string AdKindLabel(PublisherKit::AdKind kind) {
  return kind == PublisherKit::AdKind::Interstitial ? "Interstitial" : "Rewarded video";
}

std::string AdCountdown(PublisherKit::AdKind kind, double secondsLeft) {
  const bool rewarded = kind == PublisherKit::AdKind::Rewarded;
  if (secondsLeft <= 0) return rewarded ? "Reward ready" : "Closing";
  // Rounded up, so 4.2 seconds reads 5 s and the text never shows 0 s.
  return (rewarded ? "Reward in " : "Closes in ") + std::to_string(static_cast<long>(std::ceil(secondsLeft))) + " s";
}

AdTouchGate::Routed AdTouchGate::Route(const std::vector<TouchReport>& touches,
                                       const std::optional<UiRect>& closeButton) {
  Routed routed;
  if (closeButton) {
    // The card hides the game: what the game was following ends where it was.
    for (const auto& [finger, at] : heldByGame_) {
      routed.forGame.push_back({finger, TouchPhase::Cancelled, at});
      // The card takes the finger over, so its later moves and lift do not reach a game that was
      // already told it was cancelled.
      heldByCard_.insert(finger);
    }
    heldByGame_.clear();
  }
  for (const TouchReport& touch : touches) {
    const int finger = touch.fingerId;
    if (touch.phase == TouchPhase::Began && closeButton) heldByCard_.insert(finger);
    if (heldByCard_.count(finger)) {
      // Both ends of the press count: a finger that slides onto the button, leaves it before
      // lifting or is cancelled closes nothing.
      if (closeButton && touch.phase == TouchPhase::Began && closeButton->Contains(touch.position))
        pressedOnClose_.insert(finger);
      if (Lifts(touch.phase)) {
        if (closeButton && touch.phase == TouchPhase::Ended && pressedOnClose_.count(finger) &&
            closeButton->Contains(touch.position))
          routed.closePressed = true;
        // Forgotten on lifting, so the next press with this id goes to whichever is in front then.
        heldByCard_.erase(finger);
        pressedOnClose_.erase(finger);
      }
      continue;
    }
    // While a card shows, a finger that neither side holds, such as one whose press was not seen,
    // is dropped.
    if (closeButton) continue;
    if (Lifts(touch.phase))
      heldByGame_.erase(finger);
    else
      heldByGame_[finger] = touch.position;
    routed.forGame.push_back(touch);
  }
  return routed;
}

}  // namespace rubble::desktop
