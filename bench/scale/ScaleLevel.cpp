/*
 * Adds a grid of cube towers to one shipped level's scene JSON, and can write a full content
 * folder whose build list points at the result. The scene is built from the shipped folder even
 * when a copy is being written, so edits to the copy never feed back into it. Unreadable files and
 * missing JSON keys end in exceptions.
 */
#include "ScaleLevel.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace rubble {
namespace {

constexpr int kTowersPerRow = 20;
constexpr float kTowerSpacing = 1.5f;
// The level's structure stands at z 45; the first row of towers stands just behind it.
constexpr float kFirstRowZ = 48;

nlohmann::ordered_json ReadJson(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  return nlohmann::ordered_json::parse(in);
}

void WriteText(const std::filesystem::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace

std::string ScaleSceneJson(const std::filesystem::path& shippedContent, int blocks) {
  nlohmann::ordered_json build = ReadJson(shippedContent / "build.json");
  nlohmann::ordered_json scene = ReadJson(shippedContent / build.at("scenes").at(kScaleLevelIndex).get<std::string>());
  // Rounds up so a partly filled tower counts: 50 blocks give 5 towers, 51 give 6.
  int towers = (blocks + kScaleTowerHeight - 1) / kScaleTowerHeight;
  int perRow = std::min(towers, kTowersPerRow);
  nlohmann::ordered_json cubes = nlohmann::ordered_json::array();
  for (int n = 0; n < blocks; ++n) {
    int tower = n / kScaleTowerHeight;
    int storey = n % kScaleTowerHeight;
    int row = tower / kTowersPerRow;
    int column = tower % kTowersPerRow;
    // Centres the first row on x 0: 5 towers span -3 to 3, a full 20 span -14.25 to 14.25. A
    // shorter last row starts at the same left edge.
    float x = (static_cast<float>(column) - static_cast<float>(perRow - 1) / 2) * kTowerSpacing;
    float z = kFirstRowZ + static_cast<float>(row) * kTowerSpacing;
    cubes.push_back({{"template", "templates/blocks/wood-cube.json"},
                     {"name", "Cube " + std::to_string(n + 1)},
                     {"position", {x, 0.5f + static_cast<float>(storey), z}}});
  }
  scene.at("objects").push_back({{"name", "Towers"}, {"children", std::move(cubes)}});
  return scene.dump(1);
}

void WriteScaleContent(const std::filesystem::path& shippedContent, const std::filesystem::path& folder, int blocks) {
  // Deleted before the copy, so `folder` must not be or contain `shippedContent`.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder.parent_path());
  std::filesystem::copy(shippedContent, folder, std::filesystem::copy_options::recursive);
  nlohmann::ordered_json build = ReadJson(folder / "build.json");
  std::string sceneFile = "scenes/scale.json";
  build.at("scenes").at(kScaleLevelIndex) = sceneFile;
  WriteText(folder / "build.json", build.dump(1));
  // WriteText creates no folders: "scenes" must have come with the copy.
  WriteText(folder / sceneFile, ScaleSceneJson(shippedContent, blocks));
}

}  // namespace rubble
