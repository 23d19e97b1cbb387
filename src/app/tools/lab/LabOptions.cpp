#include "app/tools/lab/LabOptions.h"

#include <charconv>
#include <cstring>

namespace rubble::lab {

const char* const kLabUsage =
    "usage: rubble-lab [LEVEL ...] [--jobs N] [--check] [--pictures DIR] [--shots N] [--plays N] [--seed N]\n"
    "                  [--content DIR] [--scripts DIR]";

namespace {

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
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    auto number = [&](auto& into, auto least) -> std::optional<std::string> {
      const char* text = value();
      if (!text) return arg + " needs a value";
      if (!ReadNumber(text, into, static_cast<std::remove_reference_t<decltype(into)>>(least))) {
        return arg + " takes a whole number of at least " + std::to_string(least) + ", not \"" + text + "\"";
      }
      return std::nullopt;
    };
    std::optional<std::string> error;
    if (arg == "--check") {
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
      if (!ReadNumber(arg.c_str(), level, 1)) return "a level is a build index of 1 or more, not \"" + arg + "\"";
      options.levels.push_back(level);
    }
    if (error) return *error;
  }
  return options;
}

}  // namespace rubble::lab
