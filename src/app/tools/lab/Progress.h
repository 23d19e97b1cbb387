#pragma once

#include <chrono>
#include <cstdio>
#include <map>
#include <string>

namespace rubble::lab {

/// Tells on stderr how far the lab has come. On a terminal it is one bar redrawn in place; in a log
/// (CI) it is one line as each level is done, so the log stays readable.
class Progress {
 public:
  /// `playsPerLevel`: how many plays each level needs.
  Progress(std::map<int, int> playsPerLevel, std::FILE* out = stderr);
  /// One play of `level` is done.
  void Done(int level);
  /// Clears the bar, if there is one.
  void Finish();

 private:
  void DrawBar(int level);

  std::map<int, int> left_;
  std::FILE* out_;
  bool terminal_;
  int total_ = 0;
  int done_ = 0;
  std::chrono::steady_clock::time_point start_, lastDrawn_;
};

}  // namespace rubble::lab
