#pragma once

#include <string_view>

#include "platform/core/Component.h"
#include "platform/reflect/Describe.h"

namespace rubble {

/// Makes the music follow the saved music flag as soon as it changes (the settings panel's music
/// switch writes it), rather than at the next ad. Sits on the settings panel.
class MusicSettingFollower : public Component {
 public:
  static constexpr std::string_view TypeName = "MusicSettingFollower";

  void OnCreate();
  void OnFrame();
  /// The panel may close in the frame its switch wrote the flag.
  void OnDisabled();

  static constexpr auto Fields() {
    return std::tuple{PrivateField("lastMusicEnabled", &MusicSettingFollower::lastMusicEnabled)};
  }

 private:
  void Follow();

  bool lastMusicEnabled = true;
};

}  // namespace rubble
