/*
 * Reads a touch script into a list, changes it and writes it back as text. `Gestures` groups the
 * touches by finger without copying them, keeping indices, so `ShiftPulls` can edit the list in
 * place and `Write` keeps the original order.
 */
#include "app/tools/lab/ScriptVariants.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

namespace rubble::lab {
namespace {

struct Touch {
  long frame = 0;
  int finger = 0;
  std::string phase;
  float x = 0, y = 0;
};

std::optional<std::vector<Touch>> ReadTouches(const std::string& script) {
  std::vector<Touch> touches;
  std::istringstream lines(script);
  for (std::string line; std::getline(lines, line);) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    // A line that fails to parse is no object, and a missing key reads as null, which fails its
    // type test. One bad line rejects the whole script.
    if (!j.is_object() || !j["frame"].is_number_integer() || !j["touch"].is_number_integer() ||
        !j["phase"].is_string() || !j["x"].is_number() || !j["y"].is_number()) {
      return std::nullopt;
    }
    touches.push_back({j["frame"].get<long>(), j["touch"].get<int>(), j["phase"].get<std::string>(),
                       j["x"].get<float>(), j["y"].get<float>()});
  }
  return touches;
}

/// The touches of one finger from `began` to `ended` or `cancelled`, by their index in the script.
struct Gesture {
  std::vector<size_t> touches;
  bool finished = false;
};

// Exactly two touches, less than half a pixel apart on each axis.
bool IsTap(const Gesture& g, const std::vector<Touch>& touches) {
  if (g.touches.size() != 2) return false;
  const Touch& down = touches[g.touches.front()];
  const Touch& up = touches[g.touches.back()];
  return std::abs(down.x - up.x) < 0.5f && std::abs(down.y - up.y) < 0.5f;
}

std::vector<Gesture> Gestures(const std::vector<Touch>& touches) {
  std::vector<Gesture> gestures;  // in the order their fingers went down
  std::map<int, size_t> open;     // finger to its gesture
  for (size_t i = 0; i < touches.size(); ++i) {
    const Touch& t = touches[i];
    auto it = open.find(t.finger);
    // A touch whose finger has no open gesture starts one even without `began`; a second `began`
    // replaces the finger's open gesture.
    if (t.phase == "began" || it == open.end()) {
      it = open.insert_or_assign(t.finger, gestures.size()).first;
      gestures.emplace_back();
    }
    gestures[it->second].touches.push_back(i);
    if (t.phase == "ended" || t.phase == "cancelled") {
      gestures[it->second].finished = true;
      open.erase(it);
    }
  }
  return gestures;
}

// Only these five fields survive, with positions to one decimal.
std::string Write(const std::vector<Touch>& touches) {
  std::string out;
  for (const Touch& t : touches) {
    char line[200];
    std::snprintf(line, sizeof line, "{\"frame\": %ld, \"touch\": %d, \"phase\": \"%s\", \"x\": %.1f, \"y\": %.1f}\n",
                  t.frame, t.finger, t.phase.c_str(), t.x, t.y);
    out += line;
  }
  return out;
}

}  // namespace

std::optional<std::string> ShiftPulls(const std::string& script, float dx, float dy) {
  std::optional<std::vector<Touch>> touches = ReadTouches(script);
  if (!touches) return std::nullopt;
  std::vector<Gesture> gestures = Gestures(*touches);
  for (size_t g = 1; g < gestures.size(); ++g) {
    // The pull must come directly after a tap, in the order the fingers went down: of a tap and
    // two drags, only the first drag moves.
    if (!IsTap(gestures[g - 1], *touches) || IsTap(gestures[g], *touches)) continue;
    for (size_t i : gestures[g].touches) {
      Touch& t = (*touches)[i];
      // The start stays put, so the shift changes the pull itself: from y 300 to 500 with `dy` 10
      // it becomes 210 pixels.
      if (t.phase == "began") continue;
      t.x += dx;
      t.y += dy;
    }
  }
  return Write(*touches);
}

long LastTouchFrame(const std::string& script) {
  std::optional<std::vector<Touch>> touches = ReadTouches(script);
  long last = 0;
  if (touches) {
    // Takes the highest frame, wherever it stands in the script.
    for (const Touch& t : *touches)
      last = std::max(last, t.frame);
  }
  return last;
}

}  // namespace rubble::lab
