#pragma once

#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector.h"
#include "platform/reflect/Describe.h"
#include "platform/ui/ClickHandler.h"

namespace rubble {

class Image;
class RectTransform;

/// An on/off switch that slides its knob, shrinks or grows its "off" element and fades its track
/// between two colours. The slide runs on real time, so it takes `duration` seconds whatever the
/// time scale; clicks and Set calls during a slide are ignored.
class UISwitch : public Component, public ClickHandler {
 public:
  static constexpr std::string_view TypeName = "UISwitch";

  bool isOn = false;
  Ref<Image> background;
  Ref<RectTransform> off;
  Ref<RectTransform> handle;
  /// Real seconds a slide takes.
  float duration = 0.2f;
  Color onColor{0, 1, 0, 1};
  Color offColor{0.5f, 0.5f, 0.5f, 1};

  bool Get() const { return isOn; }
  /// Changes the state unless it is sliding or already `flag`: at once with `immediately`, else
  /// by a slide.
  void Set(bool flag, bool immediately = false);
  /// A slide is running.
  bool IsAnimating() const { return startTime > 0; }

  /// Content loads the switch as its fields describe it: show that state at once.
  void OnCreate();
  void OnFrame();
  void OnPointerClick() override;

  static constexpr auto Fields() {
    return std::tuple{Field("isOn", &UISwitch::isOn),         Field("background", &UISwitch::background),
                      Field("off", &UISwitch::off),           Field("handle", &UISwitch::handle),
                      Field("duration", &UISwitch::duration), Field("onColor", &UISwitch::onColor),
                      Field("offColor", &UISwitch::offColor), PrivateField("startTime", &UISwitch::startTime)};
  }

 private:
  /// Knob point when off and when on: the middle of the track's left and right edges.
  static constexpr Vector2 Min{0, 0.5f};
  static constexpr Vector2 Max{1, 0.5f};

  /// Draws the switch at progress `t` of its change into the present state.
  void Change(float t);
  float RealTimeNow() const;

  /// Real time at which the running slide began; 0 while idle.
  float startTime = 0;
};

}  // namespace rubble
