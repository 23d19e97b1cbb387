/*
 * Puts a complete small content folder on disk: the templates are copied in, then a splash scene,
 * two levels and the build list that orders them are written beside them. Both levels come from
 * one scene text and differ only in the x of their structure, 0 or 90.
 */
#include "support/TwoSmallLevels.h"

namespace rubble::testing {
namespace {

std::string LevelScene(const std::string& structureX) {
  std::string scene = R"({"objects": [
    {"name": "Level", "components": [{"type": "LevelManager"}]},
    {"template": "templates/level-kit.json",
     "overrides": [{"path": "Launcher", "component": "LaunchControls", "fields": {"force": 150}}]},
    {"template": "templates/ui/hud.json"},
    {"name": "Projectiles", "children": [
      {"template": "templates/projectile.json", "name": "Projectile 1", "position": [-2.5, 0.5, -3]},
      {"template": "templates/projectile.json", "name": "Projectile 2", "position": [2.5, 0.5, -3]}]},
    {"name": "Structure", "position": [X, 0, 45], "children": [
      {"template": "templates/blocks/wood-pillar.json", "name": "Pillar L", "position": [-1.5, 1, 0]},
      {"template": "templates/blocks/wood-pillar.json", "name": "Pillar R", "position": [1.5, 1, 0]},
      {"template": "templates/blocks/wood-plank.json", "name": "Plank", "position": [0, 2.25, 0]},
      {"template": "templates/enemies/enemy.json", "name": "Enemy 1", "position": [0, 3.6, 0]}]}]})";
  // The text is not valid JSON until the X is filled in. Searching for "[X," finds the structure's
  // position and no other x; "90" turns it into [90, 0, 45].
  scene.replace(scene.find("[X,"), 3, "[" + structureX + ",");
  return scene;
}

}  // namespace

void WriteTwoSmallLevels(const TempFolder& content) {
  // The scenes name templates by path, subfolders included, hence the recursive copy. It throws if
  // a template file is already there, so a folder can be filled only once.
  std::filesystem::copy(std::filesystem::path(RUBBLE_CONTENT_DIR) / "templates", content.Path() / "templates",
                        std::filesystem::copy_options::recursive);
  content.Write("scenes/splash.json", R"({"objects": [
    {"name": "Services", "components": [{"type": "DontDestroy"}, {"type": "DataManager"},
                                        {"type": "AnalyticManager"}, {"type": "AdvertisingManager"}]},
    {"name": "Level", "components": [{"type": "LevelManager"}]}]})");
  content.Write("scenes/level1.json", LevelScene("0"));
  content.Write("scenes/level2.json", LevelScene("90"));
  content.Write("build.json", R"({"scenes": ["scenes/splash.json", "scenes/level1.json", "scenes/level2.json"]})");
}

}  // namespace rubble::testing
