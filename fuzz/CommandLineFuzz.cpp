// The command line: the input's NUL-separated pieces as arguments. It parses, or is refused with a
// one-line reason.

#include <string>
#include <variant>
#include <vector>

#include "FuzzGame.h"
#include "app/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace rubble;
  std::vector<std::string> pieces{"rubble"};
  std::string piece;
  for (char c : fuzz::AsText(data, size)) {
    if (c == '\0') {
      pieces.push_back(piece);
      piece.clear();
    } else {
      piece += c;
    }
  }
  // Only an empty last piece is dropped; empty ones between NULs stay, so "a", NUL, NUL, "b" gives
  // "a", "", "b".
  if (!piece.empty()) pieces.push_back(piece);
  std::vector<const char*> argv;
  // The pointers borrow from `pieces`, which must not change from here on.
  for (const std::string& p : pieces)
    argv.push_back(p.c_str());
  // Ends the array as main's argv does; the count passed below leaves it out.
  argv.push_back(nullptr);
  auto parsed = ParseCommandLine(static_cast<int>(pieces.size()), argv.data());
  if (const auto* reason = std::get_if<std::string>(&parsed)) {
    if (reason->empty() || reason->find_first_of("\r\n") != std::string::npos)
      fuzz::Broken("a refusal is not one line", *reason);
  }
  return 0;
}
