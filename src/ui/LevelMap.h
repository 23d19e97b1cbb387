#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/reflect/Describe.h"

namespace rubble {

class GameObject;
class Text;

/// One level's place on the level map: its number, its best stars, a lock until it is reached.
class LevelTile : public Component {
 public:
  static constexpr std::string_view TypeName = "LevelTile";

  Ref<Text> number;
  /// The three star images, in order.
  std::vector<Ref<GameObject>> stars;
  Ref<GameObject> lock;
  int level = 1;

  /// Shows the number, the best stars and the lock as the records have them now.
  void Refresh();
  /// Plays the level when it has been reached; a locked tile does nothing.
  void Play();

  static constexpr auto Fields() {
    return std::tuple{Field("number", &LevelTile::number), Field("stars", &LevelTile::stars),
                      Field("lock", &LevelTile::lock), Field("level", &LevelTile::level)};
  }
  static constexpr auto Methods() { return std::tuple{Method("Play", &LevelTile::Play)}; }
};

/// The worlds of the build list, `levelsPerWorld` levels each in rows of `columns`, laid out the
/// first time the map shows, so that the map grows with the level set. Every show refreshes the
/// tiles from the records.
class LevelMap : public Component {
 public:
  static constexpr std::string_view TypeName = "LevelMap";

  /// Where the world headings and tiles go; its rectangle's top is the map's top.
  Ref<GameObject> grid;
  Ref<GameObject> tile;
  Ref<GameObject> worldHeading;
  int levelsPerWorld = 10;
  int columns = 5;
  float tileSpacing = 175;
  float headingHeight = 110;
  float worldGap = 40;

  /// Whether the player may play `level`: the first level, the saved one and those before it,
  /// any level won, and the level after one won.
  static bool Reached(int level);
  /// The number of level scenes in the build list (scene 0 is the splash).
  int LevelCount();

  void OnEnabled();

  static constexpr auto Fields() {
    return std::tuple{Field("grid", &LevelMap::grid),
                      Field("tile", &LevelMap::tile),
                      Field("worldHeading", &LevelMap::worldHeading),
                      Field("levelsPerWorld", &LevelMap::levelsPerWorld),
                      Field("columns", &LevelMap::columns),
                      Field("tileSpacing", &LevelMap::tileSpacing),
                      Field("headingHeight", &LevelMap::headingHeight),
                      Field("worldGap", &LevelMap::worldGap)};
  }

 private:
  void Build(GameObject& into);

  std::vector<Ref<LevelTile>> tiles_;
  bool built_ = false;
};

}  // namespace rubble
