#pragma once

#include <vector>

#include "app/desktop/Mat4.h"
#include "platform/render/MeshRenderer.h"

namespace rubble::desktop {

/// The heights a shape reaches, world units.
struct HeightSpan {
  float bottom = 0, top = 0;
};

/// How far the unit shape of `shape` reaches up and down once `model` has placed it (the bounds of
/// its box, so a turned shape counts its corners).
HeightSpan HeightSpanOf(PrimitiveShape shape, const Mat4& model);

/// For each lit shape, whether it can shade another under a sun that shines from above. One whose
/// top is at or below the bottom of every other shape (a ground) cannot: the light that reaches
/// anything above it never passes through it. Shapes sunk into another by less than a few
/// hundredths of a unit, as resting bodies are, still count as standing on it.
std::vector<bool> CastsOnOthers(const std::vector<HeightSpan>& spans);

}  // namespace rubble::desktop
