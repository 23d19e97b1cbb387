/*
 * Draws a random flag and handle once when the component starts, then turns and fades the label
 * each frame. OnStart writes the label text and notes the main camera, and OnFrame needs that
 * camera: without one it leaves the label as it is. The random calls run in a fixed order, so
 * adding or moving one changes the tags that a given seed produces.
 */
#include "ui/GamerTagManager.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/Text.h"

namespace rubble {
namespace {

// "Player" fills three entries, so it comes up three times as often as any other handle.
const std::vector<std::string>& WordList() {
  // Built on the first call and shared from then on; the constructor copies it into the
  // component's own field.
  static const std::vector<std::string> words = {
      "doggo",      "str1ngbeen", "holler",        "420Bake",   "LLJCO",     "Player",    "Player",
      "Player",     "Mojo",       "ballZZzz",      "Heer",      "HuntBro",   "DigMan",    "Trycicle",
      "WetNoodle",  "DirtyBlue",  "Mouse",         "k1tty",     "noobFAL",   "lmao",      "ew",
      "nahnah",     "lowke1",     "f@nU",          "Noodle",    "JHIEOWF",   "ergfwe",    "lalala",
      "memeGodX",   "puppuBoi",   "XxpoopxX",      "lolly_pop", "camo",      "MONSOON",   "kengi#",
      "#@&R*#",     "420_69",     "urMum",         "XxNinjaxX", "Katana",    "Tree",      "Black",
      "R3d",        "wasd",       "DolphinSlayer", "Dilk",      "Silk",      "SunnyBun",  "PixelPal",
      "MangoMan",   "c0zyCat",    "BubbleTea",     "JellyJam",  "RocketRoo", "WaffleW1z", "TacoTuesday",
      "HappyHippo", "GigaGecko",  "SnackAttack",   "Zoomies",   "CloudNine", "PebblePop", "LuckyDuck",
      "BananaBoat"};
  return words;
}

// One past the highest flag, as Range leaves out its upper bound for whole numbers.
constexpr int kFlagCount = 10;
constexpr float kClearDistance = 3;

}  // namespace

GamerTagManager::GamerTagManager() : words(WordList()) {}

void GamerTagManager::OnStart() {
  Random& random = GetEngine().GetRandom();
  // Of the draws 0 to 99, the 39 above 60 give flag 0 outright; the rest pick evenly among the
  // ten, flag 0 included.
  flagIndex = random.Range(0, 100) > 60 ? 0 : random.Range(0, kFlagCount);
  cam = Camera::Main();
  // Drawn before the handle but used after it: 71 to 99 add a number from 1 to 99.
  int b = random.Range(1, 100);
  std::string tag = words[random.Range(0, static_cast<int>(words.size()))];
  if (b > 70) tag += std::to_string(random.Range(1, 100));
  plainGamerTag = tag;
  if (Text* label = gamerTag.Get()) label->text = "<sprite=" + std::to_string(flagIndex) + ">" + plainGamerTag;
}

void GamerTagManager::OnFrame() {
  Camera* camera = cam.Get();
  if (!camera) return;
  Transform& label = GetTransform();
  Quaternion view = camera->GetTransform().Rotation();
  // The target lies one unit along the camera's own view direction, not at the camera, so labels
  // near the screen's edge do not tilt.
  label.LookAt(label.Position() + view * Vector3::Forward(), view * Vector3::Up());
  float d = Vector3::Distance(camera->GetTransform().Position(), label.Position());
  // Past 3 units the alpha is 4 - (d - 3): 1 at 6 units, 0.5 at 6.5 and 0 at 7.
  if (Text* text = gamerTag.Get()) text->color.a = d < kClearDistance ? 1 : 4 - (d - kClearDistance);
}

}  // namespace rubble
