/*
 * Finds where CSV lines end, splits a line into fields and counts the bytes that bound their
 * number. LineEnd gives the position PastBreak steps over, and SplitLine takes a line already cut
 * out between breaks. LineEnd and SplitLine work on the 64-byte masks of Classify, while
 * CountBytes tallies bytes directly. Fields are views into the line's text and last only as long
 * as it does.
 */
#include "data/CsvScan.h"

namespace rubble::csv {

size_t LineEnd(std::string_view text, size_t from) {
  for (size_t at = from; at < text.size(); at += kBlock) {
    if (const uint64_t breaks = Classify(text, at).breaks) return at + static_cast<size_t>(std::countr_zero(breaks));
  }
  return text.size();
}

// Reads text[end] unchecked, so `end` must be the position of a break, not the end of the text.
size_t PastBreak(std::string_view text, size_t end) {
  const char partner = text[end] == '\r' ? '\n' : '\r';
  return end + ((end + 1 < text.size() && text[end + 1] == partner) ? 2 : 1);
}

void SplitLine(std::string_view line, std::vector<std::string_view>& fields) {
  // A comma separates when an even number of quotes follows it on the line, that is when the
  // quotes before it have the parity of all the line's quotes: count them all, then pick.
  fields.clear();
  const ByteMasks first = Classify(line, 0);
  const uint64_t firstParity = PrefixParity(first.quotes);
  // Bit 63 of a block's prefix parity is the parity of all its quotes.
  uint64_t oddLine = firstParity >> 63;
  for (size_t at = kBlock; at < line.size(); at += kBlock)
    oddLine ^= PrefixParity(Classify(line, at).quotes) >> 63;
  size_t start = 0;
  uint64_t oddBefore = 0;  // all ones when the quotes before the block are odd
  for (size_t at = 0; at < line.size(); at += kBlock) {
    const ByteMasks m = at == 0 ? first : Classify(line, at);
    const uint64_t oddUpTo = (at == 0 ? firstParity : PrefixParity(m.quotes)) ^ oddBefore;
    // In `"a,b",c` the quotes at 0 and 4 make the line even; parity is odd at comma 2 and even at
    // comma 5, so only 5 separates.
    for (uint64_t seps = m.commas & (oddLine ? oddUpTo : ~oddUpTo); seps != 0; seps &= seps - 1) {
      const size_t comma = at + static_cast<size_t>(std::countr_zero(seps));
      fields.push_back(line.substr(start, comma - start));
      start = comma + 1;
    }
    oddBefore = 0 - (oddUpTo >> 63);
  }
  // An empty line gives one empty field, and a trailing comma gives an empty last one.
  fields.push_back(line.substr(start));
}

ByteCounts CountBytes(std::string_view text) {
  ByteCounts counts;
  size_t at = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128(), comma = _mm_set1_epi8(','), lf = _mm_set1_epi8('\n'),
                cr = _mm_set1_epi8('\r'), backslash = _mm_set1_epi8('\\');
  auto sum = [&](__m128i counts) {
    const __m128i sums = _mm_sad_epu8(counts, zero);
    return static_cast<size_t>(_mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
  };
  while (text.size() - at >= 16) {
    // Byte counters, summed before any of them can pass 255.
    __m128i breakCounts = zero, commaCounts = zero, backslashCounts = zero;
    for (int k = 0; k < 255 && text.size() - at >= 16; ++k, at += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
      // A matching byte compares as 0xFF, which is -1, so subtracting it adds one.
      breakCounts = _mm_sub_epi8(breakCounts, _mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr)));
      commaCounts = _mm_sub_epi8(commaCounts, _mm_cmpeq_epi8(v, comma));
      backslashCounts = _mm_sub_epi8(backslashCounts, _mm_cmpeq_epi8(v, backslash));
    }
    counts.breaks += sum(breakCounts);
    counts.commas += sum(commaCounts);
    counts.backslashes += sum(backslashCounts);
  }
#endif
  // Counts the last bytes, fewer than 16, or the whole text without SSE2.
  for (; at < text.size(); ++at) {
    counts.breaks += text[at] == '\n' || text[at] == '\r';
    counts.commas += text[at] == ',';
    counts.backslashes += text[at] == '\\';
  }
  return counts;
}

}  // namespace rubble::csv
