#include "app/FrameTrace.h"

#include <cinttypes>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/core/BitCast.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Engine.h"

namespace rubble {
namespace {

// Exact bits rather than decimals: two machines that print the same decimals may still hold
// numbers a rounding apart, and that rounding is what grows into a different game.
void AppendBits(std::string& out, std::initializer_list<float> values) {
  out += '"';
  bool first = true;
  for (float value : values) {
    char word[9];
    std::snprintf(word, sizeof word, "%08" PRIx32, BitCast<uint32_t>(value));
    if (!first) out += ' ';
    out += word;
    first = false;
  }
  out += '"';
}

void AppendFingerprint(std::string& out, const Random& random) {
  char text[17];
  std::snprintf(text, sizeof text, "%016" PRIx64, random.Fingerprint());
  out += '"';
  out += text;
  out += '"';
}

}  // namespace

std::string FrameTraceLine(Engine& engine) {
  std::string line = "{\"frame\":" + std::to_string(engine.GetTime().FrameCount()) + ",\"random\":";
  AppendFingerprint(line, engine.GetRandom());
  line += ",\"cosmetic\":";
  AppendFingerprint(line, engine.GetCosmeticRandom());
  line += ",\"bodies\":[";
  bool first = true;
  // In the order the bodies joined the world, which is the same wherever the same game is played.
  for (const Rigidbody* body : engine.GetWorld().FindAllOfType<Rigidbody>()) {
    const Transform& transform = body->GetTransform();
    Vector3 p = transform.Position();
    Quaternion q = transform.Rotation();
    Vector3 v = body->Velocity();
    Vector3 w = body->AngularVelocity();
    if (!first) line += ',';
    first = false;
    line += '[' + nlohmann::json(body->Owner().Path()).dump() + ',';
    AppendBits(line, {p.x, p.y, p.z});
    line += ',';
    AppendBits(line, {q.x, q.y, q.z, q.w});
    line += ',';
    AppendBits(line, {v.x, v.y, v.z});
    line += ',';
    AppendBits(line, {w.x, w.y, w.z});
    line += ']';
  }
  // Taps reach the level through the main camera, so a camera a rounding apart moves the next shot.
  line += "],\"camera\":";
  if (const Camera* camera = Camera::Main()) {
    Vector3 p = camera->GetTransform().Position();
    Quaternion q = camera->GetTransform().Rotation();
    line += '[';
    AppendBits(line, {p.x, p.y, p.z});
    line += ',';
    AppendBits(line, {q.x, q.y, q.z, q.w});
    line += ',';
    AppendBits(line, {camera->fieldOfView});
    line += ']';
  } else {
    line += "null";
  }
  line += '}';
  return line;
}

std::variant<FrameTrace, std::string> FrameTrace::Open(const std::filesystem::path& file) {
  auto out = std::make_unique<std::ofstream>(file, std::ios::trunc);
  if (!*out) return "could not open the trace file " + file.string();
  return FrameTrace(std::move(out));
}

void FrameTrace::Write(Engine& engine) {
  *out_ << FrameTraceLine(engine) << '\n';
}

}  // namespace rubble
