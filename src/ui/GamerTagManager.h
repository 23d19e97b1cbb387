#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/reflect/Describe.h"

namespace rubble {

class Camera;
class Text;

/// A made-up gamer tag on a label in the scene: a flag, a handle from a word list and sometimes a
/// number. The label stays parallel to the screen and fades out between 6 and 7 units from the
/// camera.
class GamerTagManager : public Component {
 public:
  static constexpr std::string_view TypeName = "GamerTagManager";

  Ref<Text> gamerTag;
  /// The handle without its flag.
  std::string plainGamerTag;

  GamerTagManager();

  void OnStart();
  void OnFrame();

  static constexpr auto Fields() {
    return std::tuple{PrivateField("cam", &GamerTagManager::cam), Field("gamerTag", &GamerTagManager::gamerTag),
                      Field("plainGamerTag", &GamerTagManager::plainGamerTag),
                      PrivateField("flagIndex", &GamerTagManager::flagIndex),
                      PrivateField("words", &GamerTagManager::words)};
  }

 private:
  Ref<Camera> cam;
  /// The flag's picture in the label's sprite sheet, 0 to 9.
  int flagIndex = 0;
  std::vector<std::string> words;
};

}  // namespace rubble
