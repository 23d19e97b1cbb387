#include "app/desktop/DesktopView.h"

#include <algorithm>

namespace rubble::desktop {
namespace {

constexpr Color kBackdrop{0.16f, 0.18f, 0.26f, 1};
constexpr Color kInk{0.2f, 0.22f, 0.32f, 1};
constexpr Color kSoftInk{0.42f, 0.45f, 0.56f, 1};
constexpr Color kWhite{1, 1, 1, 1};

}  // namespace

DesktopView::DesktopView(Engine& engine, bool gles) : engine_(engine), scene_(gles), ui_(gles) {
  std::weak_ptr<HapticPulses> pulses = pulses_;
  engine_.GetHaptics().AddListener([pulses, &engine](HapticKind kind) {
    if (std::shared_ptr<HapticPulses> shown = pulses.lock()) shown->Add(kind, engine.GetTime().UnscaledTimePrecise());
  });
}

std::vector<TouchReport> DesktopView::RouteTouches(const std::vector<TouchReport>& live, int width, int height) {
  std::optional<UiRect> close;
  if (engine_.GetKit().AdOnScreen()) close = LayOutAdCard(width, height).close;
  AdTouchGate::Routed routed = gate_.Route(live, close);
  if (routed.closePressed) engine_.GetKit().CloseAd();
  return std::move(routed.forGame);
}

void DesktopView::Draw(int width, int height) {
  std::vector<PixelRect> hidden;
  for (const UiRect& r : ui_.OpaqueRects(engine_.GetWorld(), width, height)) {
    hidden.push_back(
        {static_cast<int>(r.min.x), static_cast<int>(r.min.y), static_cast<int>(r.max.x), static_cast<int>(r.max.y)});
  }
  scene_.Draw(engine_.GetWorld(), width, height, hidden);
  ui_.Draw(engine_.GetWorld(), width, height);
  ui_.BeginOverlay(width, height);
  PublisherKit& kit = engine_.GetKit();
  if (kit.BannerVisible()) DrawBanner(width, height);
  if (std::optional<PublisherKit::AdKind> ad = kit.AdOnScreen()) DrawAdCard(*ad, width, height);
  DrawPulses(width, height);
  ui_.EndOverlay();
}

void DesktopView::DrawBanner(int width, int height) {
  UiRect strip = BannerStrip(width, height);
  ui_.OverlaySprite("", strip, {0.1f, 0.11f, 0.16f, 0.92f});
  ui_.OverlayText("Ad banner", strip, strip.Size().y * 0.45f, TextAlignment::MiddleCenter, {0.85f, 0.87f, 0.95f, 1});
}

void DesktopView::DrawAdCard(PublisherKit::AdKind kind, int width, int height) {
  const PublisherKit& kit = engine_.GetKit();
  AdCardLayout card = LayOutAdCard(width, height);
  ui_.OverlaySprite("", card.backdrop, kBackdrop);
  ui_.OverlaySprite("panel", card.panel, kWhite);
  ui_.OverlayText("Advertisement", card.title, card.line * 1.3f, TextAlignment::MiddleCenter, kInk);
  ui_.OverlayText(AdKindLabel(kind), card.kind, card.line, TextAlignment::MiddleCenter, kInk);
  std::string placement = kit.AdPlacement();
  ui_.OverlayText("Placement: " + (placement.empty() ? std::string("none") : placement), card.placement,
                  card.line * 0.8f, TextAlignment::MiddleCenter, kSoftInk);
  const bool rewarded = kind == PublisherKit::AdKind::Rewarded;
  ui_.OverlayText(AdCountdown(kind, kit.AdSecondsLeft()), card.countdown, card.line * (rewarded ? 1 : 0.8f),
                  TextAlignment::MiddleCenter, rewarded ? Color{0.85f, 0.55f, 0.1f, 1} : kSoftInk);
  ui_.OverlaySprite("button-close", card.close, kWhite);
}

void DesktopView::DrawPulses(int width, int height) {
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const float unit = std::min(w, h) / 720.0f;
  for (const HapticPulses::Shown& pulse : pulses_->ShownAt(engine_.GetTime().UnscaledTimePrecise())) {
    // A bar hugging each side, the way a phone's buzz is felt in both hands.
    const float thick = (6 + 12 * pulse.strength) * unit, tall = pulse.look.size * h * (0.6f + 0.4f * pulse.strength);
    const Color c{pulse.look.r, pulse.look.g, pulse.look.b, 0.85f * pulse.strength};
    const float bottom = (h - tall) / 2;
    ui_.OverlaySprite("bar_fill", {{-thick / 2, bottom}, {thick / 2, bottom + tall}}, c);
    ui_.OverlaySprite("bar_fill", {{w - thick / 2, bottom}, {w + thick / 2, bottom + tall}}, c);
  }
}

}  // namespace rubble::desktop
