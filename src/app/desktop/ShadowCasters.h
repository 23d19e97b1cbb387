#pragma once

#include <array>
#include <optional>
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

/// The part of `span` that can show over a solid ground whose top is at `groundTop`: what sinks into
/// the ground or falls through it is hidden there, so it can neither shade the ground nor be shaded
/// by it. Nothing shows of a shape wholly below: its span comes back empty, at `groundTop`.
HeightSpan AboveGround(HeightSpan span, float groundTop);

/// The corners of the box around the unit shape of `shape` once `model` has placed it.
std::array<Vector3, 8> BoxCorners(PrimitiveShape shape, const Mat4& model);

/// A box in the sun's own space (x and y across the shadow map, z along the light).
struct LightBox {
  Vector3 min, max;

  /// Whether the two overlap across the map, whatever their depths.
  bool OverlapsAcross(const LightBox& o) const;
};

/// The box in `lightView` space around `corners`.
LightBox LightBoxOf(const std::array<Vector3, 8>& corners, const Mat4& lightView);

/// Whether the box with `corners` (as BoxCorners gives them), seen down the light of `lightView`,
/// overlaps `area` across the map. Tighter than its LightBox for a long box turned across the
/// sun's axes, whose LightBox reaches far past it at the sides.
bool OverlapsAcross(const std::array<Vector3, 8>& corners, const Mat4& lightView, const LightBox& area);

/// The box the shadow map covers: around the casters that overlap `reach` across the map, with
/// its sides grown to whole multiples of `step` (so that it keeps still while what it holds moves
/// a little, and the shadows' texels do not crawl) and then cut to `reach`. Its depth holds the
/// whole of those casters. Nothing when no caster overlaps.
std::optional<LightBox> FitShadowMap(const std::vector<LightBox>& casters, const LightBox& reach, float step);

/// For each caster's box, whether a shadow in the map can fall on it: its own when it is in the map
/// (its faces away from the sun lie behind its front), or another's in the map that overlaps it
/// across, grown by `margin` (the lookup's lift off the surface and its filter's reach), and starts
/// nearer the sun than its far side. `inMap` says which are in the map.
std::vector<bool> ReachedByShadows(const std::vector<LightBox>& casters, const std::vector<bool>& inMap, float margin);

/// Pixels on screen, y up, from min to max exclusive.
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

/// `rects` with every two whose bounds hold no more pixels than the pair (one inside the other, or
/// overlapping much) replaced by those bounds, until no such pair is left: each one left is a draw,
/// every pixel of `rects` stays covered, and the areas together never grow.
std::vector<PixelRect> MergeOverlapping(std::vector<PixelRect> rects);

/// Where on a `width` by `height` screen the ground between heights `bottom` and `top` passes
/// through `box`, a box in the sun's space that `lightToWorld` places in the world: the part of the
/// ground a caster's shadow can darken, when `box` spans the caster across the map and reaches from
/// its front to the back of the shadow map. Nothing when that is off screen; the whole screen when
/// part of it is behind the camera.
std::optional<PixelRect> GroundOnScreen(const LightBox& box, const Mat4& lightToWorld, float bottom, float top,
                                        const Mat4& viewProjection, int width, int height);

}  // namespace rubble::desktop
