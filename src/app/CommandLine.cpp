/*
 * Turns the program's arguments into a CommandLine in one pass from left to right, and stops at
 * the first bad one with a one-line reason. A flag given twice keeps its last value. Rules that
 * join two flags wait until the pass is over, so they hold in whatever order the flags came. No
 * file is opened here and no path is checked for existence.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cstring>

#include "platform/io/NumberText.h"
#include "platform/io/QuotedText.h"

namespace rubble {

const char* const kUsage =
    "usage: rubble [--headless] [--data-dir DIR] [--content DIR] [--frames N] [--dt SECONDS]\n"
    "              [--seed N] [--input FILE] [--screen WxH] [--state-out FILE] [--log FILE]\n"
    "              [--screenshot FILE] [--kit FILE] [--aa auto|msaa|filter|off] [--trace FILE]\n"
    "       rubble --delete-save [--data-dir DIR]\n";

namespace {

// Whole numbers; seconds (a double) are read by the game's own ParseNumber, the better match.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
  // from_chars takes no leading space or plus sign and reports a number too big for T through ec.
  // It stops quietly at the first character that doesn't fit, so "12a" is refused only because end
  // falls short of the text's end.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::variant<CommandLine, std::string> ParseCommandLine(int argc, const char* const argv[]) {
  CommandLine cl;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    // Steps i onto the value, so the loop doesn't read it again as a flag; call it once per flag.
    // arg still views the flag itself, which is the name missing() reports.
    auto value = [&]() -> std::optional<std::string_view> {
      if (i + 1 >= argc) return std::nullopt;
      return std::string_view(argv[++i]);
    };
    auto missing = [&] { return std::string(arg) + " needs a value"; };

    if (arg == "--headless") {
      cl.headless = true;
    } else if (arg == "--delete-save") {
      cl.deleteSave = true;
    } else if (arg == "--help" || arg == "-h") {
      cl.help = true;
    } else if (arg == "--data-dir" || arg == "--content" || arg == "--input" || arg == "--state-out" ||
               arg == "--log" || arg == "--screenshot" || arg == "--kit" || arg == "--trace") {
      auto v = value();
      // An empty path counts as missing, so a path that is set is never empty.
      if (!v || v->empty()) return missing();
      std::filesystem::path p(*v);
      if (arg == "--data-dir") cl.dataFolder = p;
      if (arg == "--content") cl.contentFolder = p;
      if (arg == "--input") cl.inputScript = p;
      if (arg == "--state-out") cl.stateOut = p;
      if (arg == "--log") cl.logFile = p;
      if (arg == "--screenshot") cl.screenshot = p;
      if (arg == "--kit") cl.kitFile = p;
      if (arg == "--trace") cl.traceFile = p;
    } else if (arg == "--frames") {
      auto v = value();
      long frames = 0;
      if (!v) return missing();
      if (!ParseNumber(*v, frames) || frames < 0) return "--frames takes a whole number of frames, 0 or more";
      cl.frames = frames;
    } else if (arg == "--dt") {
      auto v = value();
      double dt = 0;
      if (!v) return missing();
      // Written as !(dt > 0) so that NaN, which fails every comparison, is refused too.
      if (!ParseNumber(*v, dt) || !(dt > 0) || dt > 10) return "--dt takes seconds per frame, above 0 and at most 10";
      cl.frameSeconds = dt;
    } else if (arg == "--seed") {
      auto v = value();
      uint64_t seed = 0;
      if (!v) return missing();
      // Unsigned, so a minus sign fails to parse rather than wrapping round to a huge seed.
      if (!ParseNumber(*v, seed)) return "--seed takes a whole number";
      cl.seed = seed;
    } else if (arg == "--aa") {
      auto v = value();
      if (!v) return missing();
      if (*v == "auto") {
        cl.edges = EdgeSmoothing::Auto;
      } else if (*v == "msaa") {
        cl.edges = EdgeSmoothing::Multisample;
      } else if (*v == "filter") {
        cl.edges = EdgeSmoothing::Filter;
      } else if (*v == "off") {
        cl.edges = EdgeSmoothing::Off;
      } else {
        return "--aa takes auto, msaa, filter or off";
      }
    } else if (arg == "--screen") {
      auto v = value();
      if (!v) return missing();
      size_t x = v->find('x');
      int w = 0, h = 0;
      // For "1080x1920" x is 4, leaving "1080" and "1920". A second x, as in "10x20x30", stays in
      // the height's text and fails there, as does an empty side.
      if (x == std::string_view::npos || !ParseNumber(v->substr(0, x), w) || !ParseNumber(v->substr(x + 1), h) ||
          w <= 0 || h <= 0) {
        return "--screen takes WIDTHxHEIGHT in pixels, such as 1080x1920";
      }
      cl.screenWidth = w;
      cl.screenHeight = h;
      cl.screenGiven = true;
    } else {
      return "unknown argument: " + OneLine(arg);
    }
  }
  if (cl.screenshot && cl.headless) return "--screenshot needs a window: leave out --headless";
  if (cl.traceFile && !cl.headless) return "--trace needs --headless";
  return cl;
}

}  // namespace rubble
