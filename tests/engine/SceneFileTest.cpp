// Scene and template files: what a good file sets up, and how a bad one is refused.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/reflect/TypeBuilder.h"
#include "support/SceneFixture.h"

namespace rubble {
namespace {

// Has no fields; it exists to be the target of a reference that asks for a component type and not
// just an object.
class FieldPeer : public Component {
 public:
  static constexpr std::string_view TypeName = "FieldPeer";
};

// Carries a field of each kind the files below try to set: whole number, fraction, text, vector,
// truth value, object reference, component reference and a private one.
class FieldProbe : public Component {
 public:
  static constexpr std::string_view TypeName = "FieldProbe";

  // The default is not zero, so a field left at its default can be told from one that was merely
  // zeroed.
  int count = 1;
  float speed = 0;
  std::string label;
  Vector3 offset;
  bool flag = false;
  Ref<GameObject> target;
  Ref<FieldPeer> peer;
  int secret = 7;

  // The strings are the keys a file uses under "fields". A name that is not listed is refused as
  // unknown, while one listed through PrivateField is refused as private, so the two mistakes give
  // different messages.
  static constexpr auto Fields() {
    return std::tuple{Field("count", &FieldProbe::count), Field("speed", &FieldProbe::speed),
                      Field("label", &FieldProbe::label), Field("offset", &FieldProbe::offset),
                      Field("flag", &FieldProbe::flag),   Field("target", &FieldProbe::target),
                      Field("peer", &FieldProbe::peer),   PrivateField("secret", &FieldProbe::secret)};
  }
};

class SceneFileTest : public testing::SceneFixture {
 protected:
  // Runs for RefusedFileTest too, which derives from this class. Without it the refusal cases
  // would fail on the component type before reaching the mistake they are about.
  SceneFileTest() {
    AddType<FieldProbe>();
    AddType<FieldPeer>();
  }
};

TEST_F(SceneFileTest, SetsPosesFieldsReferencesAndTemplateOverrides) {
  // The target names Lid by a path inside the template. Two crates are placed in the scene, so
  // each instance has to resolve the name within itself and end up with its own lid.
  WriteContent("templates/crate.json", R"({"name": "Crate", "tag": "Crates",
      "components": [{"type": "FieldProbe", "fields": {"count": 2, "target": {"object": "Lid"}}}],
      "children": [{"name": "Lid", "position": [0, 1, 0]}]})");
  // Both instances share one template, but only Big has overrides. One override changes the
  // template's root, and the other reaches a child through "path". Arm's references point up to
  // its own parent, Player.
  WriteScenes({R"({"objects": [
      {"name": "Player", "tag": "Hero", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
       "components": [{"type": "FieldPeer"}],
       "children": [{"name": "Arm", "components": [
         {"type": "FieldProbe", "fields": {"count": 5, "speed": 2.5, "label": "left", "offset": [1, 0, -1],
           "flag": true, "target": {"object": "Player"}, "peer": {"object": "Player"}}},
         {"type": "FieldProbe", "enabled": false}]}]},
      {"name": "Stack", "children": [
        {"template": "templates/crate.json", "name": "Big", "position": [0, 0, 5],
         "overrides": [{"component": "FieldProbe", "fields": {"count": 9}}, {"path": "Lid", "tag": "Top"}]},
        {"template": "templates/crate.json"}]}]})"});
  Start();

  GameObject* player = world().Find("Player");
  GameObject* arm = world().Find("Player/Arm");
  GameObject* big = world().Find("Stack/Big");
  // The second instance gives no name, so it goes by the template's own, Crate.
  GameObject* plain = world().Find("Stack/Crate");
  ASSERT_TRUE(player && arm && big && plain);
  EXPECT_EQ(player->Tag(), "Hero");
  EXPECT_EQ(player->GetTransform().LocalPosition(), (Vector3{1, 2, 3}));
  EXPECT_NEAR(player->GetTransform().LocalEulerAngles().y, 90, 1e-3);
  EXPECT_EQ(player->GetTransform().LocalScale(), (Vector3{2, 2, 2}));

  // Comes in the order of the file and includes the disabled component, so index 1 is the one that
  // sets no fields.
  std::vector<FieldProbe*> probes = arm->GetComponents<FieldProbe>();
  ASSERT_EQ(probes.size(), 2u);
  const FieldProbe& p = *probes[0];
  EXPECT_EQ(p.count, 5);
  EXPECT_FLOAT_EQ(p.speed, 2.5f);
  EXPECT_EQ(p.label, "left");
  EXPECT_EQ(p.offset, (Vector3{1, 0, -1}));
  EXPECT_TRUE(p.flag);
  EXPECT_EQ(p.target.Get(), player) << "references land on the live objects, not the file's copies";
  // The file names only the object; the type of the field decides which of its components the
  // reference gets.
  EXPECT_EQ(p.peer.Get(), player->GetComponent<FieldPeer>());
  EXPECT_EQ(p.secret, 7);
  EXPECT_TRUE(p.Enabled());
  EXPECT_FALSE(probes[1]->Enabled());
  EXPECT_EQ(probes[1]->count, 1) << "fields a file leaves out keep their defaults";

  // The instance gives no tag and no override touches the root's, so the template's tag comes
  // through.
  EXPECT_EQ(big->Tag(), "Crates");
  EXPECT_EQ(big->GetComponent<FieldProbe>()->count, 9) << "the override wins";
  EXPECT_EQ(big->GetTransform().Find("Lid")->Owner().Tag(), "Top");
  // Overriding count must leave the template's other fields alone, and the reference must land on
  // this instance's lid.
  EXPECT_EQ(big->GetComponent<FieldProbe>()->target.Get(), &big->GetTransform().Find("Lid")->Owner());
  EXPECT_EQ(plain->GetComponent<FieldProbe>()->count, 2) << "an override touches its own instance only";
  // Neither the template nor this instance tags the lid, so it reads the default; the "Top" given
  // to Big's lid must not leak here.
  EXPECT_EQ(plain->GetTransform().Find("Lid")->Owner().Tag(), "Untagged");
  EXPECT_EQ(plain->GetComponent<FieldProbe>()->target.Get(), &plain->GetTransform().Find("Lid")->Owner());
}

struct RefusedCase {
  // Also becomes the last part of the test's name, so it must be unique and made of letters,
  // digits and underscores.
  const char* name;
  std::vector<std::pair<std::string, std::string>> files;  // scenes/scene0.json and whatever else
  // All of them must occur, in whatever order. They give the place (file, object path, field) and
  // a word or two of the reason, leaving the rest of the wording free to change.
  std::vector<std::string> expected;                       // pieces the error message must hold
};

class RefusedFileTest : public SceneFileTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedFileTest, StartThrowsContentErrorSayingWhere) {
  const RefusedCase& c = GetParam();
  // Written before the case's own files, so that a case can replace it: SceneFileMissing lists its
  // own build.json pointing at a scene nobody wrote.
  WriteContent("build.json", R"({"scenes": ["scenes/scene0.json"]})");
  for (const auto& [path, text] : c.files)
    WriteContent(path, text);
  // Only ContentError counts as a refusal. Another kind of exception passes this handler and fails
  // the test.
  try {
    Start();
    FAIL() << "the content was accepted";
  } catch (const ContentError& e) {
    std::string message = e.what();
    for (const std::string& piece : c.expected)
      EXPECT_NE(message.find(piece), std::string::npos) << "\"" << piece << "\" missing from: " << message;
  }
}

// Must stay the same path as the one in the build.json above, or the cases would write a scene
// that Start never opens.
const char* kScene = "scenes/scene0.json";

/// A scene with Player/Arm whose component list is `components`.
std::string ArmScene(const std::string& components, const std::string& moreRoots = "") {
  // The text is pasted in right behind Player's closing brace, so moreRoots has to begin with a
  // comma, as in the two Twin objects of the ambiguous case.
  return R"({"objects": [{"name": "Player", "children": [{"name": "Arm", "components": [)" + components + "]}]}" +
         moreRoots + "]}";
}

// Puts the given fields on a single FieldProbe, so errors are expected to name Player/Arm and
// FieldProbe with the offending key.
std::string ArmFields(const std::string& fields) {
  return ArmScene(R"({"type": "FieldProbe", "fields": )" + fields + "}");
}

// The child goes straight under Player and there is no Arm unless the child calls itself that.
// This suits template instances and mistakes in an object's own members.
std::string ArmChild(const std::string& child) {
  return R"({"objects": [{"name": "Player", "children": [)" + child + "]}]}";
}

// Each case holds one mistake, so the message can be tied to it. A mistake inside a template must
// name the template file and the path within it, as with Core in bad.json. A mistake in an
// override belongs to the scene, so that case expects the scene file and Player/Box, where Box is
// the name the instance takes from its template.
INSTANTIATE_TEST_SUITE_P(
    Refusals, RefusedFileTest,
    ::testing::Values(
        RefusedCase{"MalformedJson", {{kScene, R"({"objects": [{"name": "Player",)"}}, {kScene, "malformed JSON"}},
        // Well formed, but past the largest number the reader holds.
        RefusedCase{"NumberBeyondAnyDouble",
                    {{kScene, R"({"objects": [{"name": "Player", "position": [8.8e929, 0, 0]}]})"}},
                    {kScene, "malformed JSON", "number overflow"}},
        RefusedCase{
            "UnknownComponentType", {{kScene, ArmScene(R"({"type": "Jetpack"})")}}, {kScene, "Player/Arm", "Jetpack"}},
        RefusedCase{"UnknownField",
                    {{kScene, ArmFields(R"({"colour": 1})")}},
                    {kScene, "Player/Arm", "FieldProbe.colour", "unknown field"}},
        RefusedCase{"TextInAWholeNumberField",
                    {{kScene, ArmFields(R"({"count": "three"})")}},
                    {kScene, "Player/Arm", "FieldProbe.count", "whole number"}},
        RefusedCase{"FractionInAWholeNumberField",
                    {{kScene, ArmFields(R"({"count": 2.5})")}},
                    {kScene, "Player/Arm", "FieldProbe.count"}},
        RefusedCase{"ShortVector",
                    {{kScene, ArmFields(R"({"offset": [1, 2]})")}},
                    {kScene, "Player/Arm", "FieldProbe.offset", "3 numbers"}},
        RefusedCase{
            "NumberInATruthField", {{kScene, ArmFields(R"({"flag": 1})")}}, {kScene, "Player/Arm", "FieldProbe.flag"}},
        RefusedCase{"PrivateField",
                    {{kScene, ArmFields(R"({"secret": 3})")}},
                    {kScene, "Player/Arm", "FieldProbe.secret", "private"}},
        RefusedCase{"DanglingReference",
                    {{kScene, ArmFields(R"({"target": {"object": "Player/Leg"}})")}},
                    {kScene, "Player/Arm", "FieldProbe.target", "Player/Leg"}},
        RefusedCase{"ReferenceToAnObjectWithoutTheComponent",
                    {{kScene, ArmFields(R"({"peer": {"object": "Player"}})")}},
                    {kScene, "Player/Arm", "FieldProbe.peer", "FieldPeer"}},
        RefusedCase{"AmbiguousReference",
                    {{kScene, ArmScene(R"({"type": "FieldProbe", "fields": {"target": {"object": "Twin"}}})",
                                       R"(, {"name": "Twin"}, {"name": "Twin"})")}},
                    {kScene, "Player/Arm", "FieldProbe.target", "ambiguous"}},
        RefusedCase{"TemplateOutsideTheContentFolder",
                    {{kScene, ArmChild(R"({"template": "../x.json"})")}},
                    {"../x.json", "outside the content folder"}},
        RefusedCase{"TemplateThatContainsItself",
                    {{"templates/loop.json", R"({"name": "Loop", "children": [{"template": "templates/loop.json"}]})"},
                     {kScene, ArmChild(R"({"template": "templates/loop.json"})")}},
                    {"templates/loop.json", "contains itself"}},
        RefusedCase{"BadFieldInATemplate",
                    {{"templates/bad.json",
                      R"({"name": "Bad", "children": [{"name": "Core", "components": [
                          {"type": "FieldProbe", "fields": {"speed": "fast"}}]}]})"},
                     {kScene, ArmChild(R"({"template": "templates/bad.json"})")}},
                    {"templates/bad.json", "Core", "FieldProbe.speed"}},
        RefusedCase{
            "OverrideOfAMissingChild",
            {{"templates/box.json", R"({"name": "Box"})"},
             {kScene, ArmChild(R"({"template": "templates/box.json", "overrides": [{"path": "Lid", "tag": "x"}]})")}},
            {kScene, "Player/Box", "Lid"}},
        RefusedCase{"UnknownMemberInAnObject",
                    {{kScene, ArmChild(R"({"name": "Arm", "colour": "red"})")}},
                    {kScene, "Player", "\"colour\""}},
        RefusedCase{"UnknownMemberInAComponent",
                    {{kScene, ArmScene(R"({"type": "FieldProbe", "feilds": {}})")}},
                    {kScene, "Player/Arm", "\"feilds\""}},
        RefusedCase{"UnknownMemberInAScene", {{kScene, R"({"objects": [], "lights": []})"}}, {kScene, "\"lights\""}},
        RefusedCase{"SceneFileMissing", {{"build.json", R"({"scenes": ["scenes/none.json"]})"}}, {"scenes/none.json"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneFileTest, LoadingASceneOutsideTheBuildListLogsAndStays) {
  WriteScenes({R"({"objects": [{"name": "Here"}]})", R"({"objects": [{"name": "There"}]})"});
  Start();
  Step();
  Ref<GameObject> here = world().Find("Here");

  // Two scenes make 0 and 1 the valid indexes, so these lie just past each end.
  for (int index : {2, -1}) {
    engine().LoadScene(index);
    // A load waits for the end of the frame, so without this the checks would pass before the
    // request had been handled.
    Step();
    EXPECT_EQ(engine().ActiveSceneIndex(), 0) << index;
    // The index alone would also be 0 after a reload of the same scene; a live reference shows
    // that its objects were never replaced.
    EXPECT_TRUE(here) << index;
  }
  std::vector<std::string> errors = errorLines();
  // Exactly one line for each bad index, in the order of the requests, and no other error besides.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("build index 2"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("build index -1"), std::string::npos) << errors[1];
}

TEST_F(SceneFileTest, StartingAtASceneOutsideTheBuildListThrows) {
  WriteScenes({R"({"objects": []})"});
  // The list holds one scene, so 1 is the first index outside it. At the start there is no running
  // scene to stay in, so the bad index throws here instead of being logged.
  EXPECT_THROW(Start(1), ContentError);
}

}  // namespace
}  // namespace rubble
