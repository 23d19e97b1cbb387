#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rubble {

enum class LogLevel { Info, Error };

/// The engine's info and error log. Every line goes to each attached sink, in order.
class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  void Info(std::string_view text) { Write(LogLevel::Info, text); }
  void Error(std::string_view text) { Write(LogLevel::Error, text); }
  void Write(LogLevel level, std::string_view text);
  void AddSink(Sink sink) { sinks_.push_back(std::move(sink)); }

 private:
  std::vector<Sink> sinks_;
};

std::string_view LogLevelName(LogLevel level);

}  // namespace rubble
