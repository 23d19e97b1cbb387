#pragma once

namespace rubble {

/// Implemented by a UI component that answers pointer clicks (a button, a switch). The event
/// system gives a click to the first active and enabled one on the pressed element or above it.
class ClickHandler {
 public:
  /// The pointer went down and came up again over this handler.
  virtual void OnPointerClick() = 0;

 protected:
  ClickHandler() = default;
  ~ClickHandler() = default;
  ClickHandler(const ClickHandler&) = default;
  ClickHandler& operator=(const ClickHandler&) = default;
};

}  // namespace rubble
