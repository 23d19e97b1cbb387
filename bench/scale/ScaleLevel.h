#pragma once

#include <filesystem>
#include <string>

namespace rubble {

/// The build index the scaled level replaces: level 5, whose structure it surrounds with towers.
constexpr int kScaleLevelIndex = 5;
/// Wood cubes stacked in each tower.
constexpr int kScaleTowerHeight = 10;

/// Level 5 of the shipped content with `blocks` wood cubes added, stacked in towers of
/// kScaleTowerHeight in rows behind its structure. Each cube instantiates the shipped
/// "templates/blocks/wood-cube.json", so the level costs what a designer's level of that size would.
std::string ScaleSceneJson(const std::filesystem::path& shippedContent, int blocks);

/// A copy of the shipped content under `folder` whose level 5 is ScaleSceneJson(blocks).
void WriteScaleContent(const std::filesystem::path& shippedContent, const std::filesystem::path& folder, int blocks);

}  // namespace rubble
