/*
 * Reads touches from text, one JSON object a line, into lists keyed by frame, which the run then
 * asks for frame by frame. The first bad line ends the reading with a reason that gives the file's
 * name and the line's number, so a script is taken whole or not at all.
 */
#include "app/InputScript.h"

#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/io/Files.h"

namespace rubble {
namespace {

const std::map<std::string, TouchPhase> kPhases = {{"began", TouchPhase::Began},
                                                   {"moved", TouchPhase::Moved},
                                                   {"ended", TouchPhase::Ended},
                                                   {"cancelled", TouchPhase::Cancelled}};

}  // namespace

std::variant<InputScript, std::string> InputScript::Read(const std::filesystem::path& file) {
  std::string error;
  auto text = files::ReadAllText(file, error, MaxFileBytes);
  if (!text) return "input script: " + error;
  return Parse(*text, file.string());
}

std::variant<InputScript, std::string> InputScript::Parse(const std::string& text, const std::string& name) {
  InputScript script;
  std::istringstream lines(text);
  std::string line;
  int lineNumber = 0;
  while (std::getline(lines, line)) {
    ++lineNumber;
    // Blank lines are skipped but still counted, so reported numbers match an editor's.
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    std::string where = name + ":" + std::to_string(lineNumber) + ": ";
    // With exceptions off, broken JSON gives a discarded value, which is no object and so fails
    // the next check.
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_object()) return where + "expected one JSON object on the line";
    for (const char* key : {"frame", "touch", "phase", "x", "y"}) {
      if (!j.contains(key)) return where + "missing \"" + key + "\"";
    }
    if (!j["frame"].is_number_integer() || j["frame"].get<long>() < 1) return where + "\"frame\" counts from 1";
    if (!j["touch"].is_number_integer() || j["touch"].get<int>() < 0) return where + "\"touch\" is a finger number";
    if (!j["x"].is_number() || !j["y"].is_number()) return where + "\"x\" and \"y\" are pixels";
    // The type is checked first because get<std::string> throws on anything but a string.
    auto phase = j["phase"].is_string() ? kPhases.find(j["phase"].get<std::string>()) : kPhases.end();
    if (phase == kPhases.end()) return where + "\"phase\" is began, moved, ended or cancelled";
    // Lines may come in any frame order; touches of one frame keep the file's order.
    script.frames_[j["frame"].get<long>()].push_back(
        {j["touch"].get<int>(), phase->second, {j["x"].get<float>(), j["y"].get<float>()}});
  }
  return script;
}

const std::vector<TouchReport>& InputScript::ReportsFor(long frame) const {
  // Static, because the caller gets a reference that must outlive the call.
  static const std::vector<TouchReport> none;
  auto it = frames_.find(frame);
  return it == frames_.end() ? none : it->second;
}

}  // namespace rubble
