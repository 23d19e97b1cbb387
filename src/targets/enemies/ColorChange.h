#pragma once

#include <string_view>
#include <tuple>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector.h"
#include "platform/reflect/Describe.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "targets/enemies/BadGuyControl.h"

namespace rubble {

/// Fades one renderer of a dead enemy to its dead colours: half a second after the death is
/// counted, over 1 / changeSpeed seconds.
class ColorChange : public Component {
 public:
  static constexpr std::string_view TypeName = "ColorChange";

  Ref<MeshRenderer> model;
  Color mainColor;
  Color highlightColor;
  /// Fade progress per second of frame time.
  float changeSpeed = 0.25f;

  void OnStart();
  void OnFrame();

  static constexpr auto Fields() {
    return std::tuple{Field("model", &ColorChange::model),
                      PrivateField("mat", &ColorChange::mat),
                      PrivateField("bgc", &ColorChange::bgc),
                      PrivateField("mColor", &ColorChange::mColor),
                      Field("mainColor", &ColorChange::mainColor),
                      PrivateField("hColor", &ColorChange::hColor),
                      Field("highlightColor", &ColorChange::highlightColor),
                      Field("changeSpeed", &ColorChange::changeSpeed),
                      PrivateField("startTimer", &ColorChange::startTimer),
                      PrivateField("lerp", &ColorChange::lerp)};
  }

 private:
  Material mat;
  Ref<BadGuyControl> bgc;
  Color mColor;
  Color hColor;
  float startTimer = 0;
  float lerp = 0;
};

}  // namespace rubble
