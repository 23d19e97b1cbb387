#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/kit/PublisherKit.h"
#include "platform/ui/UiGeometry.h"

namespace rubble::desktop {

/// Where the parts of the card that stands in for a full-screen ad lie, in pixels with y up.
struct AdCardLayout {
  /// The whole screen: a full-screen ad hides the game.
  UiRect backdrop;
  UiRect panel;
  UiRect close;
  /// One line each: "Advertisement", the ad's kind, its placement, and the countdown.
  UiRect title, kind, placement, countdown;
  /// Text line height.
  float line = 0;
};

/// The card laid out on a `width` x `height` screen: a panel in the middle with the close button
/// at its top right corner, sized by the screen's shorter side so it fits either way up.
AdCardLayout LayOutAdCard(int width, int height);
/// The thin strip at the bottom of the screen where a banner shows.
UiRect BannerStrip(int width, int height);

/// What the card says about an ad.
std::string AdKindLabel(PublisherKit::AdKind kind);
/// The card's countdown, N the whole seconds left rounded up: "Reward in N s" for a rewarded
/// video ("Reward ready" once none are), "Closes in N s" for an interstitial.
std::string AdCountdown(PublisherKit::AdKind kind, double secondsLeft);

/// Live touches while a card shows: the card takes every one, as a real full-screen ad would, and
/// a press that begins and ends on the close button closes it. Fingers the game was following
/// when the card came up are cancelled for the game, and fingers that came down on the card stay
/// the card's until they lift, even once it has gone.
class AdTouchGate {
 public:
  struct Routed {
    std::vector<TouchReport> forGame;
    bool closePressed = false;
  };

  /// Routes one frame's touches; `closeButton` is the card's close button while a card shows, and
  /// nothing otherwise.
  Routed Route(const std::vector<TouchReport>& touches, const std::optional<UiRect>& closeButton);

 private:
  std::map<int, Vector2> heldByGame_;
  std::set<int> heldByCard_;
  std::set<int> pressedOnClose_;
};

}  // namespace rubble::desktop
