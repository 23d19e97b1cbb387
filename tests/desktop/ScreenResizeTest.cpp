// A window that is resized or goes fullscreen hands the engine its new size: the camera's
// projection, screen-space layouts, UI hits and the mouse's pixels must all follow it.

#include <gtest/gtest.h>

#include "app/desktop/PointerInput.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/render/Camera.h"
#include "ui/UiFixture.h"

namespace rubble::testing {
namespace {

class ClickCounter : public rubble::Component {
 public:
  static constexpr std::string_view TypeName = "ClickCounter";

  int clicks = 0;
  void Count() { ++clicks; }

  static constexpr auto Methods() { return std::tuple{Method("Count", &ClickCounter::Count)}; }
};

// A camera looking along z, and a HUD laid out for a 1080-wide screen with a 100 by 100 button
// in its top-right corner.
class ScreenResizeTest : public UiFixture {
 protected:
  ScreenResizeTest() { AddType<ClickCounter>(); }

  void SetUp() override {
    nlohmann::json corner = {
        {"type", "RectTransform"},
        {"fields", {{"anchorMin", {1, 1}}, {"anchorMax", {1, 1}}, {"pivot", {1, 1}}, {"sizeDelta", {100, 100}}}}};
    nlohmann::json click = {{"object", "Counter"}, {"component", "ClickCounter"}, {"method", "Count"}};
    nlohmann::json camera = Object("Main Camera", {Comp("Camera", {{"fieldOfView", 60}})});
    camera["tag"] = "MainCamera";
    WriteScenes(
        {Scene({camera, Object("Counter", {Comp("ClickCounter")}),
                Object("HUD", {Comp("Canvas")},
                       {Object("Settings", {corner, Comp("Image"), Comp("Button", {{"onClick", {click}}})})})})});
    Start();
  }

  const RectTransform& Settings() {
    return *world().Find("HUD")->GetTransform().Find("Settings")->Owner().GetComponent<RectTransform>();
  }
  int Clicks() { return world().Find("Counter")->GetComponent<ClickCounter>()->clicks; }
};

TEST_F(ScreenResizeTest, CameraLayoutAndHitsFollowTheNewSize) {
  struct Case {
    int width, height;
  };
  // Portrait as built, a smaller portrait window, a landscape one (fullscreen on a monitor).
  const Case cases[] = {{1080, 1920}, {540, 960}, {1920, 1080}};
  Camera& camera = *Camera::Main();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    engine().SetScreenSize(c.width, c.height);
    Vector2 screen{static_cast<float>(c.width), static_cast<float>(c.height)};
    EXPECT_FLOAT_EQ(camera.Aspect(), screen.x / screen.y);

    // A point straight ahead stays in the middle; the picking ray through a corner pixel finds
    // the point that projects there.
    Vector3 ahead = camera.WorldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(ahead.x, screen.x / 2, 1e-2);
    EXPECT_NEAR(ahead.y, screen.y / 2, 1e-2);
    Vector2 corner{screen.x - 5, screen.y - 5};
    Ray ray = camera.ScreenPointToRay(corner);
    Vector3 back = camera.WorldToScreenPoint(ray.origin + ray.direction * 20);
    EXPECT_NEAR(back.x, corner.x, 1e-2);
    EXPECT_NEAR(back.y, corner.y, 1e-2);

    // The layout scales with the width and keeps the button in the corner.
    float side = 100 * screen.x / 1080;
    UiRect rect = Settings().ScreenRect();
    EXPECT_NEAR(rect.max.x, screen.x, 1e-2);
    EXPECT_NEAR(rect.max.y, screen.y, 1e-2);
    EXPECT_NEAR(rect.Size().x, side, 1e-2);
    EXPECT_NEAR(rect.Size().y, side, 1e-2);

    int before = Clicks();
    Vector2 inside{screen.x - side / 2, screen.y - side / 2};
    Tap(inside, inside);
    EXPECT_EQ(Clicks(), before + 1) << "a tap on the button where it is drawn";
  }
}

TEST_F(ScreenResizeTest, AWindowWithNoAreaMapsAsOnePixel) {
  engine().SetScreenSize(0, 0);
  EXPECT_EQ(engine().ScreenSize(), (Vector2{1, 1}));
  Ray ray = Camera::Main()->ScreenPointToRay({0.5f, 0.5f});
  EXPECT_NEAR(ray.direction.z, 1, 1e-5);
}

// The mouse's window pixels turn into engine pixels (y upward) at the window's size now; a drag
// that began before the resize goes on.
TEST(ScreenResizePointerTest, MousePixelsFollowTheNewSize) {
  desktop::PointerInput pointer(540, 960);
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  down.button.x = 100;
  down.button.y = 900;
  pointer.Handle(down);
  ASSERT_EQ(pointer.TakeFrameReports().size(), 1u);

  pointer.SetSize(1280, 720);
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 100;
  move.motion.y = 700;
  pointer.Handle(move);
  std::vector<TouchReport> reports = pointer.TakeFrameReports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].phase, TouchPhase::Moved);
  EXPECT_FLOAT_EQ(reports[0].position.y, 720 - 700 - 0.5f);

  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.touchId = 7;
  finger.tfinger.x = 0.5f;
  finger.tfinger.y = 0.25f;
  pointer.Handle(finger);
  reports = pointer.TakeFrameReports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_FLOAT_EQ(reports[0].position.x, 640);
  EXPECT_FLOAT_EQ(reports[0].position.y, 540);
}

}  // namespace
}  // namespace rubble::testing
