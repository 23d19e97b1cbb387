// Raycasts against the UI and clicks delivered from the primary pointer.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/reflect/TypeBuilder.h"
#include "ui/UiFixture.h"

namespace rubble::testing {
namespace {

/// Notes the name each scene call passes it.
class ClickRecorder : public rubble::Component {
 public:
  static constexpr std::string_view TypeName = "ClickRecorder";

  // Calls append in the order they arrive and repeats are kept, so a click delivered twice shows
  // up as two entries.
  std::vector<std::string> clicks;
  void Note(std::string name) { clicks.push_back(std::move(name)); }

  // The scene's calls name this method by its string, so "Note" here and in NoteCall() have to
  // change together.
  static constexpr auto Methods() { return std::tuple{Method("Note", &ClickRecorder::Note)}; }
};

// On the 1080 by 1920 screen: Play covers (340, 860)-(740, 1060) with its Icon in the middle
// (490, 910)-(590, 1010); Cover, a later sibling, overlaps Play's right end from x 590 to 790;
// Bar and, on a canvas of higher sorting order written first, Dialog share (100, 1500)-(300, 1700).
class PointerTest : public UiFixture {
 protected:
  PointerTest() { AddType<ClickRecorder>(); }

  static nlohmann::json NoteCall(const std::string& name) {
    return {{"object", "Recorder"}, {"component", "ClickRecorder"}, {"method", "Note"}, {"argument", name}};
  }
  static nlohmann::json ButtonCalling(const std::string& name) {
    return Comp("Button", {{"onClick", {NoteCall(name)}}});
  }

  void SetUp() override {
    // Hidden and Off lie over the whole of Play and come after its Icon, so either one, if it took
    // raycasts, would turn up in the hits expected at (400, 960).
    nlohmann::json hidden = Object("Hidden", {Stretch(), Comp("Image")});
    hidden["active"] = false;
    nlohmann::json off = Object("Off", {Stretch(), Comp("Image")});
    off["components"][1]["enabled"] = false;
    // Sorting order 9 beats Popup's 5, so Blocker would head the hit lists if its disabled canvas
    // still took raycasts.
    nlohmann::json offCanvas =
        Object("Off Canvas", {Comp("Canvas", {{"sortingOrder", 9}})}, {Object("Blocker", {Stretch(), Comp("Image")})});
    offCanvas["components"][0]["enabled"] = false;
    WriteScenes({Scene({
        Object("Recorder", {Comp("ClickRecorder")}),
        Object("Popup", {Comp("Canvas", {{"sortingOrder", 5}})},
               {Object("Dialog", {Rect({200, 200}, {-340, 640}), Comp("Image")})}),
        Object("HUD", {Comp("Canvas")},
               {Object("Back", {Stretch(), Comp("Image", {{"raycastTarget", false}})}),
                Object("Bar", {Rect({200, 200}, {-340, 640}), Comp("Image")}),
                Object("Play", {Rect({400, 200}, {0, 0}), Comp("Image"), ButtonCalling("Play")},
                       {Object("Icon", {Rect({100, 100}, {0, 0}), Comp("Image")}),
                        Object("Label", {Stretch(), Comp("Text", {{"text", "Play"}})}), hidden, off}),
                Object("Cover", {Rect({200, 200}, {150, 0}), Comp("Image"), ButtonCalling("Cover")})}),
        offCanvas,
    })});
    Start();
  }

  // Keeps the order of the raycast, so comparing the names also checks which graphic is on top.
  std::vector<std::string> HitsAt(Vector2 point) {
    std::vector<std::string> names;
    for (Graphic* hit : ui().RaycastAll(point))
      names.push_back(hit->Owner().Name());
    return names;
  }
  // Looked up at each call because the click test runs SetUp() again for each case and expects a
  // recorder with an empty list.
  ClickRecorder& recorder() { return *world().Find("Recorder")->GetComponent<ClickRecorder>(); }
  Button& button(const char* path) { return *world().Find(path)->GetComponent<Button>(); }
};

TEST_F(PointerTest, RaycastsListTheActiveTargetsTopmostFirst) {
  struct Case {
    Vector2 point;
    std::vector<std::string> hits;
  };
  const Case cases[] = {
      {{400, 960}, {"Play"}},  // the back image and the label let raycasts through
      {{540, 960}, {"Icon", "Play"}}, {{650, 960}, {"Cover", "Play"}}, {{200, 1600}, {"Dialog", "Bar"}}, {{10, 10}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.point.x << ", " << c.point.y);
    EXPECT_EQ(HitsAt(c.point), c.hits);
  }

  // Popup loses only its Canvas component, Play its whole object. Play's Icon goes with it, and
  // Cover starts at x 590, so nothing is left to hit at (540, 960).
  world().Find("Popup")->GetComponent<Canvas>()->SetEnabled(false);
  world().Find("HUD/Play")->SetActive(false);
  EXPECT_EQ(HitsAt({200, 1600}), std::vector<std::string>{"Bar"});
  EXPECT_EQ(HitsAt({540, 960}), std::vector<std::string>{});
}

TEST_F(PointerTest, PointerOverUiFollowsThePointer) {
  Pointer(TouchPhase::Began, {400, 960});
  EXPECT_TRUE(ui().IsPointerOverUIElement());
  // The finger is still down here, so the answer has to change on a move alone, without a release.
  Pointer(TouchPhase::Moved, {10, 10});
  EXPECT_FALSE(ui().IsPointerOverUIElement());
}

TEST_F(PointerTest, ClickGoesOnceToTheButtonUnderBothPressAndRelease) {
  struct Case {
    const char* name;
    Vector2 down;
    Vector2 up;
    std::vector<std::string> clicks;
  };
  const Case cases[] = {
      {"on the button", {400, 960}, {410, 950}, {"Play"}},
      {"on an image inside the button", {540, 960}, {540, 960}, {"Play"}},
      {"on the button covering another", {650, 960}, {650, 960}, {"Cover"}},
      {"released off the button", {400, 960}, {10, 10}, {}},
      {"pressed off the button", {10, 10}, {400, 960}, {}},
      {"released on another button", {400, 960}, {650, 960}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // GoogleTest has already called this once before the test body. Calling it again gives each
    // case a new scene, and the listener below has to be added afterwards to reach that scene's
    // button.
    SetUp();
    int heard = 0;
    button("HUD/Play").AddListener([&] { ++heard; });
    Tap(c.down, c.up);
    // Three more frames after the release give a repeated click the chance to show.
    Step(3);
    EXPECT_EQ(recorder().clicks, c.clicks);
    EXPECT_EQ(heard, c.clicks == std::vector<std::string>{"Play"} ? 1 : 0);
  }
}

TEST_F(PointerTest, ButtonsThatCannotBeClickedGetNothing) {
  button("HUD/Play").interactable = false;
  Tap({400, 960}, {400, 960});
  // Play is made clickable again first, so the silence after the next tap can only come from the
  // hit stopping at Cover.
  button("HUD/Play").interactable = true;
  world().Find("HUD/Cover")->GetComponent<Button>()->SetEnabled(false);
  Tap({650, 960}, {650, 960});  // the cover's image still takes the hit, so Play does not get it
  EXPECT_EQ(recorder().clicks, std::vector<std::string>{});

  // A click from code, with no pointer, still reaches the recorder, so the empty list above was
  // not due to a broken call.
  button("HUD/Play").Click();
  EXPECT_EQ(recorder().clicks, std::vector<std::string>{"Play"});
}

}  // namespace
}  // namespace rubble::testing
