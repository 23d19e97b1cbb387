/*
 * Puts a game frame on the screen and sends the player's touches to the ad card or to the game.
 * DrawGame builds the picture in layers: the scene, smoothed if a smoother was made, then the UI,
 * then one overlay pass with the banner, the ad card and the haptic pulses. When the play area
 * does not fill the window, Draw takes these layers through column_, copies the result across and
 * paints the sides. Touches and drawing both use the play area's pixels, so they agree on where
 * the ad's close button is.
 */
#include "app/desktop/DesktopView.h"

#include "app/desktop/EdgeFilter.h"
#include "app/desktop/Gl.h"

#include <algorithm>

namespace rubble::desktop {
namespace {

constexpr Color kBackdrop{0.16f, 0.18f, 0.26f, 1};
constexpr Color kInk{0.2f, 0.22f, 0.32f, 1};
constexpr Color kSoftInk{0.42f, 0.45f, 0.56f, 1};
constexpr Color kWhite{1, 1, 1, 1};

}  // namespace

DesktopView::DesktopView(Engine& engine, bool gles, EdgeSmoothing edges, HapticsOutput haptics)
    : engine_(engine), scene_(gles), ui_(gles) {
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  // glGetString may return null, which a std::string must not be built from; the empty name then
  // matches no software renderer.
  const std::string rendererName = renderer ? renderer : "";
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // Smoothing::None leaves smoother_ null, and DrawGame then draws the scene straight into the
  // framebuffer bound at the time.
  const Smoothing smoothing = ChooseSmoothing(edges, IsSoftwareRenderer(rendererName), maxSamples);
  if (smoothing == Smoothing::Multisample) smoother_ = std::make_unique<MultisampleTarget>(gles);
  if (smoothing == Smoothing::Filter) smoother_ = std::make_unique<EdgeFilter>(gles);
  engine_.GetLog().Info(SmoothingDescription(edges, smoothing, rendererName));
  if (haptics == HapticsOutput::SidePulses) {
    // The listener holds only a weak pointer, so once the view and its pulses are gone, lock()
    // gives null and the haptic is dropped.
    std::weak_ptr<HapticPulses> pulses = pulses_;
    engine_.GetHaptics().AddListener([pulses, &engine](HapticKind kind) {
      if (std::shared_ptr<HapticPulses> shown = pulses.lock()) shown->Add(kind, engine.GetTime().UnscaledTimePrecise());
    });
  }
}

std::vector<TouchReport> DesktopView::RouteTouches(const std::vector<TouchReport>& live, int width, int height) {
  std::optional<UiRect> close;
  // The layout comes from the same function DrawAdCard uses, so the tap target is the button on
  // screen; with no ad showing, `close` stays empty.
  if (engine_.GetKit().AdOnScreen()) close = LayOutAdCard(width, height).close;
  AdTouchGate::Routed routed = gate_.Route(live, close);
  if (routed.closePressed) engine_.GetKit().CloseAd();
  // A member of a local is not moved on return by itself; the explicit move spares a copy of the
  // list.
  return std::move(routed.forGame);
}

void DesktopView::Prepare(int windowWidth, int windowHeight) {
  // Draw works out the same area from its own arguments, so both calls need the same window size
  // for the prepared work to fit.
  const PlayArea area = PlayArea::In(windowWidth, windowHeight);
  scene_.Prepare(engine_.GetWorld(), area.width, area.height);
}

void DesktopView::Draw(int windowWidth, int windowHeight) {
  PlayArea area = PlayArea::In(windowWidth, windowHeight);
  if (area.Fills(windowWidth, windowHeight)) {
    DrawGame(windowWidth, windowHeight);
    return;
  }
  // Bound before DrawGame because a smoother writes its result into whichever framebuffer is bound
  // when its Begin runs.
  column_.BindAs(area.width, area.height);
  DrawGame(area.width, area.height);
  column_.CopyToWindow(area.x, area.y);
  DrawBackdrop(area, windowWidth, windowHeight);
}

void DesktopView::DrawBackdrop(const PlayArea& area, int windowWidth, int windowHeight) {
  // The edge filter leaves the viewport at the game's size, so it is set back to the whole window
  // before the sides are painted.
  glViewport(0, 0, windowWidth, windowHeight);
  const float w = static_cast<float>(windowWidth), h = static_cast<float>(windowHeight);
  const float left = static_cast<float>(area.x), right = static_cast<float>(area.x + area.width);
  ui_.BeginOverlay(windowWidth, windowHeight);
  // An evening sky in bands, darker towards the ground, so the bright game stands out in the middle.
  constexpr int kBands = 24;
  constexpr Color kTop{0.23f, 0.33f, 0.5f, 1}, kBottom{0.1f, 0.14f, 0.22f, 1};
  for (int band = 0; band < kBands; ++band) {
    // Taken at the band's middle: band 0, at the bottom, gets 0.5 / 24, about 0.02, and band 23
    // about 0.98.
    const float t = (static_cast<float>(band) + 0.5f) / kBands;
    const Color c{kBottom.r + (kTop.r - kBottom.r) * t, kBottom.g + (kTop.g - kBottom.g) * t,
                  kBottom.b + (kTop.b - kBottom.b) * t, 1};
    const float y0 = h * static_cast<float>(band) / kBands, y1 = h * static_cast<float>(band + 1) / kBands;
    ui_.OverlaySprite("", {{0, y0}, {left, y1}}, c);
    ui_.OverlaySprite("", {{right, y0}, {w, y1}}, c);
  }
  // A soft shadow along each edge of the game, as if it were a card lying on the backdrop.
  const float shade = std::max(4.0f, h / 90);
  // Four strips lie side by side, fading outwards: at a height of 900 the shade is 10 pixels, each
  // strip 2.5 wide, with opacities 0.28, 0.21, 0.14 and 0.07.
  for (int step = 0; step < 4; ++step) {
    const float from = shade * static_cast<float>(step) / 4, to = shade * static_cast<float>(step + 1) / 4;
    const Color c{0, 0, 0, 0.28f * (1 - static_cast<float>(step) / 4)};
    ui_.OverlaySprite("", {{left - to, 0}, {left - from, h}}, c);
    ui_.OverlaySprite("", {{right + from, 0}, {right + to, h}}, c);
  }
  ui_.EndOverlay();
}

void DesktopView::DrawGame(int width, int height) {
  std::vector<PixelRect> hidden;
  for (const UiRect& r : ui_.OpaqueRects(engine_.GetWorld(), width, height)) {
    hidden.push_back(
        {static_cast<int>(r.min.x), static_cast<int>(r.min.y), static_cast<int>(r.max.x), static_cast<int>(r.max.y)});
  }
  // Finish binds the earlier framebuffer again, so the UI drawn after it goes on top unsmoothed.
  if (smoother_) smoother_->Begin(width, height);
  scene_.Draw(engine_.GetWorld(), width, height, hidden);
  if (smoother_) smoother_->Finish();
  ui_.Draw(engine_.GetWorld(), width, height);
  ui_.BeginOverlay(width, height);
  PublisherKit& kit = engine_.GetKit();
  if (kit.BannerVisible()) DrawBanner(width, height);
  // Drawn after the banner and before the pulses, so a haptic still shows over a full-screen ad.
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
  // A rewarded ad's countdown stands out in orange at the full line height; the other kinds get
  // 0.8 of it in the soft ink.
  const bool rewarded = kind == PublisherKit::AdKind::Rewarded;
  ui_.OverlayText(AdCountdown(kind, kit.AdSecondsLeft()), card.countdown, card.line * (rewarded ? 1 : 0.8f),
                  TextAlignment::MiddleCenter, rewarded ? Color{0.85f, 0.55f, 0.1f, 1} : kSoftInk);
  ui_.OverlaySprite("button-close", card.close, kWhite);
}

void DesktopView::DrawPulses(int width, int height) {
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const float unit = std::min(w, h) / 720.0f;
  // Read from the same clock the haptics listener stamps pulses with; another clock would give
  // them wrong ages.
  for (const HapticPulses::Shown& pulse : pulses_->ShownAt(engine_.GetTime().UnscaledTimePrecise())) {
    // A bar hugging each side, the way a phone's buzz is felt in both hands.
    const float thick = (6 + 12 * pulse.strength) * unit, tall = pulse.look.size * h * (0.6f + 0.4f * pulse.strength);
    const Color c{pulse.look.r, pulse.look.g, pulse.look.b, 0.85f * pulse.strength};
    // Centres the bar vertically: with h = 1280, a look size of 0.5 and strength 1, it is 640 tall
    // and starts at 320.
    const float bottom = (h - tall) / 2;
    // Each bar is centred on the screen's edge, so only its inner half shows: on a 720-pixel short
    // side at strength 1, 9 of its 18 pixels.
    ui_.OverlaySprite("bar_fill", {{-thick / 2, bottom}, {thick / 2, bottom + tall}}, c);
    ui_.OverlaySprite("bar_fill", {{w - thick / 2, bottom}, {w + thick / 2, bottom + tall}}, c);
  }
}

}  // namespace rubble::desktop
