// The CSV reader's splits. On short inputs the field split must give exactly the pieces between
// the matches of its documented pattern, run by std::regex; on any input the line split must give
// back every byte that is not a line break.

#include <regex>
#include <string>
#include <vector>

#include "FuzzGame.h"
#include "data/CSVReader.h"

namespace rubble::fuzz {
namespace {

/// The pieces of `text` between the matches of `pattern`, empty ones included.
std::vector<std::string> PiecesBetween(const std::string& text, const std::regex& pattern) {
  std::vector<std::string> pieces;
  auto start = text.cbegin();
  for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it) {
    pieces.emplace_back(start, text.cbegin() + it->position(0));
    start = text.cbegin() + it->position(0) + it->length(0);
  }
  pieces.emplace_back(start, text.cend());
  return pieces;
}

std::string Joined(const std::vector<std::string>& pieces) {
  std::string out;
  for (const std::string& p : pieces)
    out += "[" + p + "]";
  return out;
}

// The pattern's lookahead scans to the end of the line from every comma: keep lines short.
constexpr size_t kRegexLimit = 64;

}  // namespace
}  // namespace rubble::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace rubble;
  using namespace rubble::fuzz;
  static const std::regex split{std::string(CSVReader::SPLIT_RE)};
  const std::string_view text = AsText(data, size);

  std::vector<std::string_view> lines = CSVReader::SplitLines(text);
  size_t kept = 0;
  for (std::string_view line : lines) {
    if (line.find_first_of("\r\n") != std::string_view::npos) Broken("a line holds a line break", line);
    kept += line.size();
  }
  size_t breaks = 0;
  for (char c : text)
    breaks += c == '\r' || c == '\n';
  if (kept + breaks != text.size()) Broken("the line split lost bytes", text);

  std::vector<std::string_view> fields;
  for (std::string_view line : lines) {
    CSVReader::SplitFields(line, fields);
    if (line.size() > kRegexLimit) continue;
    std::vector<std::string> expected = PiecesBetween(std::string(line), split);
    std::vector<std::string> actual(fields.begin(), fields.end());
    if (actual != expected)
      Broken("the field split differs from its pattern", Joined(actual) + " vs " + Joined(expected));
  }
  return 0;
}
