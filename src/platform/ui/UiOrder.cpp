#include "platform/ui/UiOrder.h"

#include <algorithm>
#include <tuple>

#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace rubble {
namespace {

/// Adds the graphics of `object` and below it, parents before children, down to nested canvases,
/// which draw as canvases of their own.
void CollectBelow(const GameObject& object, const GameObject& canvasRoot, std::vector<Graphic*>& out) {
  if (!object.ActiveInHierarchy()) return;
  if (&object != &canvasRoot && object.GetComponent<Canvas>()) return;
  for (Graphic* graphic : object.GetComponents<Graphic>()) {
    if (graphic->Enabled()) out.push_back(graphic);
  }
  for (const Transform* child : object.GetTransform().Children())
    CollectBelow(child->Owner(), canvasRoot, out);
}

}  // namespace

std::vector<Graphic*> GraphicsInDrawOrder(const World& world) {
  struct Entry {
    Canvas* canvas;
    std::tuple<bool, int, float> key;
  };
  std::vector<Entry> canvases;
  for (Canvas* canvas : world.FindAllOfType<Canvas>()) {
    if (!canvas->RootPlacement()) continue;
    bool screen = canvas->renderMode == CanvasMode::ScreenSpace;
    // World space first, then by sorting order, then the farther first.
    canvases.push_back({canvas, {screen, canvas->sortingOrder, -canvas->ViewDepth()}});
  }
  std::stable_sort(canvases.begin(), canvases.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
  std::vector<Graphic*> graphics;
  for (const Entry& entry : canvases)
    CollectBelow(entry.canvas->Owner(), entry.canvas->Owner(), graphics);
  return graphics;
}

}  // namespace rubble
