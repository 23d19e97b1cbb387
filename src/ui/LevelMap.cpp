/*
 * Lays out a scrolling-style column of worlds from templates and keeps the tiles in step with the
 * saved progress. Enabling the map builds the tiles once and then has them refresh; a tile's click
 * saves its level and loads its scene. Reached is the one rule for both the lock shown and the
 * click accepted, so the two cannot disagree on the same records.
 */
#include "ui/LevelMap.h"

#include <algorithm>
#include <string>

#include "data/DataManager.h"
#include "level/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace rubble {

void LevelTile::Refresh() {
  if (Text* text = number.Get()) text->text = std::to_string(level);
  bool reached = LevelMap::Reached(level);
  if (GameObject* locked = lock.Get()) locked->SetActive(!reached);
  if (Text* text = number.Get()) text->Owner().SetActive(reached);
  int best = DataManager::levelRecords.BestStars(level);
  // With a best of 2, stars 0 and 1 show and star 2 stays hidden.
  for (size_t i = 0; i < stars.size(); ++i)
    if (GameObject* star = stars[i].Get()) star->SetActive(static_cast<int>(i) < best);
}

void LevelTile::Play() {
  if (!LevelMap::Reached(level)) return;
  // The saved level follows the choice, so that Next and the next start go on from here.
  DataManager::saveData.level = level;
  // Scene 0 is the splash, so a level's number is also its scene index.
  GetEngine().LoadScene(level);
}

// With level 4 saved and stars only on level 6, levels 1 to 4, 6 and 7 are open and 5 is locked.
// Level 1 is settled before the records could be asked about level 0.
bool LevelMap::Reached(int level) {
  if (level < 1) return false;
  const LevelRecords& records = DataManager::levelRecords;
  return level == 1 || level <= DataManager::saveData.level || records.BestStars(level) > 0 ||
         records.BestStars(level - 1) > 0;
}

int LevelMap::LevelCount() {
  // An empty build list would give -1; it counts as no levels.
  return std::max(GetEngine().GetContent().SceneCount() - 1, 0);
}

void LevelMap::OnEnabled() {
  GameObject* into = grid.Get();
  // Without a grid `built_` stays false, so a later showing tries again.
  if (!built_ && into) Build(*into);
  for (Ref<LevelTile>& shown : tiles_)
    if (LevelTile* t = shown.Get()) t->Refresh();
}

void LevelMap::Build(GameObject& into) {
  // Set before the checks below, so a missing template or a bad count is not tried again.
  built_ = true;
  GameObject* tileTemplate = tile.Get();
  if (!tileTemplate || levelsPerWorld < 1 || columns < 1) return;
  Engine& engine = GetEngine();
  int levels = LevelCount();
  // Rounds up, so a part row gets its full height: 10 levels in 5 columns take 2 rows, 11 take 3.
  int rowsPerWorld = (levelsPerWorld + columns - 1) / columns;
  // With the default sizes this is 110 + 2 * 175 + 40 = 500, so world 2 starts 500 below world 1.
  float worldHeight = headingHeight + static_cast<float>(rowsPerWorld) * tileSpacing + worldGap;
  // Offsets from the grid's top middle, y up.
  auto place = [&](GameObject& object, float x, float y) {
    // A copy of a switched-off template has to be switched on to show.
    object.SetActive(true);
    if (RectTransform* rect = object.GetComponent<RectTransform>()) {
      rect->anchorMin = rect->anchorMax = {0.5f, 1};
      rect->anchoredPosition = {x, y};
    }
  };
  for (int first = 1, world = 1; first <= levels; first += levelsPerWorld, ++world) {
    float top = -static_cast<float>(world - 1) * worldHeight;
    if (GameObject* headingTemplate = worldHeading.Get()) {
      GameObject& heading = engine.Instantiate(*headingTemplate, &into.GetTransform());
      heading.SetName("World " + std::to_string(world));
      place(heading, 0, top - headingHeight / 2);
      // The map is still coming into view while it is laid out: its children do not count as active yet.
      if (Text* text = heading.GetComponentInChildren<Text>(true)) text->text = "World " + std::to_string(world);
    }
    // The last world may be short: of 23 levels, world 3 holds only 21 to 23.
    for (int level = first; level <= std::min(levels, first + levelsPerWorld - 1); ++level) {
      int index = level - first;
      // Centres the row on the grid's middle: five columns at 175 give -350, -175, 0, 175 and 350.
      float x = (static_cast<float>(index % columns) - static_cast<float>(columns - 1) / 2) * tileSpacing;
      // The half puts the tile's centre in mid row: -197.5 for level 1 and -372.5 for level 6.
      float y = top - headingHeight - (static_cast<float>(index / columns) + 0.5f) * tileSpacing;
      GameObject& made = engine.Instantiate(*tileTemplate, &into.GetTransform());
      made.SetName("Level " + std::to_string(level));
      place(made, x, y);
      if (LevelTile* t = made.GetComponent<LevelTile>()) {
        t->level = level;
        tiles_.emplace_back(*t);
      }
    }
  }
}

}  // namespace rubble
