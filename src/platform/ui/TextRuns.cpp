#include "platform/ui/TextRuns.h"

#include <charconv>

namespace rubble {
namespace {

constexpr std::string_view kOpen = "<sprite=";

/// The sprite index of the tag that starts `text`, with the tag's length, or -1.
int ReadTag(std::string_view text, size_t& length) {
  if (!text.starts_with(kOpen)) return -1;
  const char* digits = text.data() + kOpen.size();
  const char* end = text.data() + text.size();
  int index = -1;
  auto [after, error] = std::from_chars(digits, end, index);
  // from_chars takes a leading minus sign, which no sprite index has.
  if (error != std::errc{} || *digits == '-' || after == end || *after != '>') return -1;
  length = static_cast<size_t>(after - text.data()) + 1;
  return index;
}

}  // namespace

std::vector<TextRun> SplitSpriteTags(std::string_view text) {
  std::vector<TextRun> runs;
  std::string plain;
  size_t i = 0;
  while (i < text.size()) {
    size_t length = 0;
    int sprite = text[i] == '<' ? ReadTag(text.substr(i), length) : -1;
    if (sprite < 0) {
      plain += text[i++];
      continue;
    }
    if (!plain.empty()) runs.push_back({std::move(plain), -1});
    plain.clear();
    runs.push_back({"", sprite});
    i += length;
  }
  if (!plain.empty()) runs.push_back({std::move(plain), -1});
  return runs;
}

}  // namespace rubble
