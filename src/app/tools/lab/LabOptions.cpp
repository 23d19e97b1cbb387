/*
 * Reads the lab's arguments from left to right into a LabOptions, or stops at the first bad one
 * with a one-line reason. Options that take a value pull it from the next argument through two
 * small lambdas, and a bare argument is a level to play.
 */
#include "app/tools/lab/LabOptions.h"

#include <charconv>
#include <cstring>

namespace rubble::lab {

const char* const kLabUsage =
    "usage: rubble-lab [LEVEL ...] [--jobs N] [--check] [--pictures DIR] [--shots N] [--plays N] [--seed N]\n"
    "                  [--content DIR] [--scripts DIR]\n"
    "Plays each level (default: every level of the build list) headless and prints a row per level:\n"
    "  aimed shots   a grid of about --shots (121) pulls of 60-400 px down, up to 200 px aside: the share\n"
    "                that score and that win\n"
    "  random plays  --plays (48) plays of up to three random shots, drawn from --seed (1): the share won\n"
    "  best star     the most stars any play won\n"
    "  tap, turn     WINS when a tap without a pull, or turning the view alone, wins the level\n"
    "  kept, varied  the kept winning script's stars, and how many of seven varied replays (pulls moved\n"
    "                6 px each way, seeds 3, 11, 19) win and win with three stars\n"
    "--check prints the rules each level breaks and exits 1 (0 when none does); --pictures DIR writes\n"
    "DIR/levelN.png of where one aimed shot misses, hits and wins; --jobs N worker processes (one per core).\n";

namespace {

// Accepts the text only when all of it is a number that fits T: "12x" stops short of the end, and
// an empty or overflowing text gives an error. A number below `least` has already been stored in
// `value` when false comes back, so callers must drop it.
template <class T>
bool ReadNumber(const char* text, T& value, T least) {
  const char* end = text + std::strlen(text);
  auto [at, error] = std::from_chars(text, end, value);
  return error == std::errc() && at == end && value >= least;
}

}  // namespace

std::variant<LabOptions, std::string> ParseLabOptions(int argc, const char* const argv[]) {
  LabOptions options;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Moves `i` on as well, so the loop does not read the value again as an option: for "--jobs 4"
    // at index 1 it returns index 2, and the loop goes on at 3.
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    auto number = [&](auto& into, auto least) -> std::optional<std::string> {
      const char* text = value();
      if (!text) return arg + " needs a value";
      // The cast gives both arguments the field's own type, as ReadNumber's single T demands;
      // `seed` is 64-bit while `least` comes in as an int.
      if (!ReadNumber(text, into, static_cast<std::remove_reference_t<decltype(into)>>(least))) {
        return arg + " takes a whole number of at least " + std::to_string(least) + ", not \"" + text + "\"";
      }
      return std::nullopt;
    };
    std::optional<std::string> error;
    if (arg == "--help" || arg == "-h") {
      // Parsing goes on after this, so a bad argument later still wins over the help.
      options.help = true;
    } else if (arg == "--check") {
      options.check = true;
    } else if (arg == "--jobs") {
      error = number(options.jobs, 1);
    } else if (arg == "--shots") {
      error = number(options.shots, 1);
    } else if (arg == "--plays") {
      error = number(options.plays, 0);
    } else if (arg == "--seed") {
      error = number(options.seed, 0);
    } else if (arg == "--pictures" || arg == "--content" || arg == "--scripts") {
      const char* text = value();
      if (!text) return arg + " needs a folder";
      (arg == "--pictures" ? options.pictures : arg == "--content" ? options.content : options.scripts) = text;
    } else if (!arg.empty() && arg[0] == '-') {
      return "unknown option " + arg;
    } else {
      int level = 0;
      // Only the lower bound can be checked here; the upper one depends on the build list.
      if (!ReadNumber(arg.c_str(), level, 1)) return "a level is a build index of 1 or more, not \"" + arg + "\"";
      options.levels.push_back(level);
    }
    if (error) return *error;
  }
  return options;
}

}  // namespace rubble::lab
