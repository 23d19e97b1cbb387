/*
 * Checks which screen pixels a laid-out element covers, on a screen canvas and on a canvas placed
 * in the world. The first test builds a parent and a child from each table row, with a plain
 * object between them, and compares the child's rectangle with corners worked out by hand. The
 * second projects a canvas and its child through the main camera, then moves the canvas behind it.
 * Both create the engine first, since the objects live in its world.
 */
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/Camera.h"
#include "ui/UiFixture.h"

namespace rubble::testing {
namespace {

// Left at its defaults this is an element of no size in the middle of its parent, so a case names
// only what it changes. Designated initializers must follow the order of declaration, so
// reordering these fields breaks the tables.
struct Layout {
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 sizeDelta{};
  Vector2 anchoredPosition{};
  Vector3 localPosition{};
  Vector3 localScale = Vector3::One();
};

constexpr Layout kFullScreen{.anchorMin = {0, 0}, .anchorMax = {1, 1}};

void ExpectRect(const UiRect& actual, const UiRect& expected) {
  EXPECT_NEAR(actual.min.x, expected.min.x, 1e-3);
  EXPECT_NEAR(actual.min.y, expected.min.y, 1e-3);
  EXPECT_NEAR(actual.max.x, expected.max.x, 1e-3);
  EXPECT_NEAR(actual.max.y, expected.max.y, 1e-3);
}

class RectTransformTest : public UiFixture {
 protected:
  RectTransform& Element(const std::string& name, Transform* parent, const Layout& layout) {
    GameObject& object = world().CreateObject(name, parent);
    object.GetTransform().SetLocalPosition(layout.localPosition);
    object.GetTransform().SetLocalScale(layout.localScale);
    auto& rect = object.AddComponent<RectTransform>();
    rect.anchorMin = layout.anchorMin;
    rect.anchorMax = layout.anchorMax;
    rect.pivot = layout.pivot;
    rect.sizeDelta = layout.sizeDelta;
    rect.anchoredPosition = layout.anchoredPosition;
    return rect;
  }
};

// The screen is 1080 by 1920 pixels.
TEST_F(RectTransformTest, ResolvesAnchorsPivotsAndParentsIntoScreenPixels) {
  struct Case {
    const char* name;
    Layout parent;
    Layout child;
    UiRect expected;
  };
  // Take the strip: its parent's lower left corner is the screen's middle moved by 100, (640,
  // 960), and it is 400 wide. The child spans that width, starts 10 above the bottom edge and is
  // 50 high, which gives (640, 970)-(1040, 1020). In the scaled case the child is 400 - 40 = 360
  // units wide, halved to 180 pixels around x 540.
  const Case cases[] = {
      {"stretched with margins",
       kFullScreen,
       {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {-100, -200}},
       {{50, 100}, {1030, 1820}}},
      {"corner anchor, corner pivot",
       kFullScreen,
       {.anchorMin = {1, 1},
        .anchorMax = {1, 1},
        .pivot = {1, 1},
        .sizeDelta = {200, 100},
        .anchoredPosition = {-10, -20}},
       {{870, 1800}, {1070, 1900}}},
      {"stretched over the right half, pivot low left",
       kFullScreen,
       {.anchorMin = {0.5f, 0}, .anchorMax = {1, 1}, .pivot = {0, 0}},
       {{540, 0}, {1080, 1920}}},
      {"strip along the bottom of a moved parent",
       {.pivot = {0, 0}, .sizeDelta = {400, 400}, .anchoredPosition = {100, 0}},
       {.anchorMin = {0, 0},
        .anchorMax = {1, 0},
        .pivot = {0.5f, 0},
        .sizeDelta = {0, 50},
        .anchoredPosition = {0, 10}},
       {{640, 970}, {1040, 1020}}},
      {"inside a parent scaled about its pivot",
       {.sizeDelta = {400, 400}, .localScale = {0.5f, 0.5f, 1}},
       {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {-40, -40}},
       {{450, 870}, {630, 1050}}},
      {"moved by its transform's position, in pixels",
       kFullScreen,
       {.sizeDelta = {100, 100}, .localPosition = {-400, 0, 0}},
       {{90, 910}, {190, 1010}}},
      {"scaled to nothing",
       kFullScreen,
       {.sizeDelta = {100, 100}, .localScale = Vector3::Zero()},
       {{540, 960}, {540, 960}}},
  };
  CreateEngine();
  GameObject& canvas = world().CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RectTransform& parent = Element("Parent", &canvas.GetTransform(), c.parent);
    // An object without a RectTransform between them takes no part in the layout.
    GameObject& between = world().CreateObject("Between", &parent.GetTransform());
    RectTransform& child = Element("Child", &between.GetTransform(), c.child);
    ExpectRect(child.ScreenRect(), c.expected);
    Vector2 middle = c.expected.Center();
    // An element scaled to nothing does not contain even its own middle.
    EXPECT_EQ(child.Contains(middle), c.expected.Size().x > 0);
    // The upper corner is exclusive: a point exactly on it is outside.
    EXPECT_FALSE(child.Contains(c.expected.max));
  }
}

TEST_F(RectTransformTest, WorldSpaceCanvasFollowsItsObjectThroughTheMainCamera) {
  CreateEngine();
  GameObject& eye = world().CreateObject("Main Camera");
  eye.SetTag("MainCamera");
  eye.AddComponent<Camera>();
  GameObject& label = world().CreateObject("Label");
  label.GetTransform().SetPosition({0, 0, 10});
  // At this scale the 200 by 100 canvas measures 2 by 1 world units, hence one perUnit to either
  // side of the middle and half of one above and below.
  label.GetTransform().SetLocalScale({0.01f, 0.01f, 0.01f});
  label.AddComponent<Canvas>().renderMode = CanvasMode::WorldSpace;
  RectTransform& root = label.AddComponent<RectTransform>();
  root.sizeDelta = {200, 100};
  // Anchored to the canvas's left edge over its full height, 100 units wide, so it ends exactly at
  // the middle, x 540.
  RectTransform& flag = Element("Flag", &label.GetTransform(),
                                {.anchorMin = {0, 0}, .anchorMax = {0, 1}, .pivot = {0, 0.5f}, .sizeDelta = {100, 0}});

  // At depth 10 with a 60 degree view, one world unit is 960 / (10 tan 30°) pixels high.
  const float perUnit = 960 / (10 * std::tan(30 * 3.14159265f / 180));
  ExpectRect(root.ScreenRect(), {{540 - perUnit, 960 - perUnit / 2}, {540 + perUnit, 960 + perUnit / 2}});
  ExpectRect(flag.ScreenRect(), {{540 - perUnit, 960 - perUnit / 2}, {540, 960 + perUnit / 2}});

  // Behind the camera the canvas has no place on the screen, and a child's hit test has to answer
  // false instead of using a projection.
  label.GetTransform().SetPosition({0, 0, -5});
  EXPECT_FALSE(root.Placement().has_value());
  EXPECT_FALSE(flag.Contains({540, 960}));
}

}  // namespace
}  // namespace rubble::testing
