/*
 * Passes each log line to the attached sinks and gives log levels printable names.
 */
#include "platform/runtime/Log.h"

namespace rubble {

void Log::Write(LogLevel level, std::string_view text) {
  for (const Sink& sink : sinks_)
    sink(level, text);
}

std::string_view LogLevelName(LogLevel level) {
  return level == LogLevel::Error ? "error" : "info";
}

}  // namespace rubble
