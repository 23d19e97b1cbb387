#pragma once

#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/math/Vector.h"
#include "platform/reflect/Describe.h"

namespace rubble {

/// A short-lived spray of small bits where something hit hard. Its object removes itself after
/// `lifetime` seconds of frame time; the renderer draws the bits flying out from where it was made.
/// `kind` says what they are: "splinters", "shards", "dust", "flash", "fireball", "smoke", "stars",
/// or small cubes for an empty or any other name.
class ParticleBurst : public Component {
 public:
  static constexpr std::string_view TypeName = "ParticleBurst";
  static constexpr bool kEngineComponent = true;

  int count = 12;
  float speed = 6;
  float size = 0.15f;
  float lifetime = 0.6f;
  Color color{1, 0.9f, 0.6f, 1};
  std::string kind;

  void OnCreate();
  /// Seconds of frame time since it was made.
  float Age() const;

  static constexpr auto Fields() {
    return std::tuple{Field("count", &ParticleBurst::count), Field("speed", &ParticleBurst::speed),
                      Field("size", &ParticleBurst::size),   Field("lifetime", &ParticleBurst::lifetime),
                      Field("color", &ParticleBurst::color), Field("kind", &ParticleBurst::kind)};
  }

 private:
  double bornAt_ = 0;
};

}  // namespace rubble
