#pragma once

// How the CSV reader finds lines and fields: 64 bytes at a time, each byte classed once.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rubble::csv {

inline constexpr size_t kBlock = 64;

/// Which of 64 bytes are quotes, commas and line breaks (CR or LF): bit i for byte i.
struct ByteMasks {
  uint64_t quotes = 0;
  uint64_t commas = 0;
  uint64_t breaks = 0;
};

#if defined(__SSE2__)
inline ByteMasks ClassifyBlock(const char* p) {
  ByteMasks m;
  const __m128i quote = _mm_set1_epi8('"'), comma = _mm_set1_epi8(','), lf = _mm_set1_epi8('\n'),
                cr = _mm_set1_epi8('\r');
#pragma GCC unroll 4
  for (int k = 0; k < 4; ++k) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
    auto bits = [&](__m128i match) { return static_cast<uint64_t>(_mm_movemask_epi8(match)) << (16 * k); };
    m.quotes |= bits(_mm_cmpeq_epi8(v, quote));
    m.commas |= bits(_mm_cmpeq_epi8(v, comma));
    m.breaks |= bits(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr)));
  }
  return m;
}
#else
inline ByteMasks ClassifyBlock(const char* p) {
  ByteMasks m;
  for (size_t i = 0; i < kBlock; ++i) {
    const char c = p[i];
    m.quotes |= static_cast<uint64_t>(c == '"') << i;
    m.commas |= static_cast<uint64_t>(c == ',') << i;
    m.breaks |= static_cast<uint64_t>(c == '\n' || c == '\r') << i;
  }
  return m;
}
#endif

/// The masks of text[at, at + 64), bytes past the end counting as none of the three.
inline ByteMasks Classify(std::string_view text, size_t at) {
  const size_t n = text.size() - at;
  if (n >= kBlock) return ClassifyBlock(text.data() + at);
  char block[kBlock] = {};
  std::memcpy(block, text.data() + at, n);
  return ClassifyBlock(block);
}

/// Bit i set when bits 0..i of `x` hold an odd number of ones.
inline uint64_t PrefixParity(uint64_t x) {
#pragma GCC unroll 6
  for (int shift = 1; shift < 64; shift *= 2)
    x ^= x << shift;
  return x;
}

/// Where the line starting at `from` ends: its first CR or LF, or the end of the text.
size_t LineEnd(std::string_view text, size_t from);

/// Where the next line starts after the break at `end`: a break of two characters is CR then LF
/// or LF then CR; the same character twice is two breaks.
size_t PastBreak(std::string_view text, size_t end);

/// Calls visit(line) for every piece between line breaks, in order, empty ones included.
template <typename Visit>
void ForEachLine(std::string_view text, Visit&& visit) {
  for (size_t from = 0;;) {
    const size_t end = LineEnd(text, from);
    visit(text.substr(from, end - from));
    if (end == text.size()) return;
    from = PastBreak(text, end);
  }
}

/// The fields of one line, split at the commas that separate.
void SplitLine(std::string_view line, std::vector<std::string_view>& fields);

/// How many line breaks (CR or LF), commas and backslashes a text holds.
struct ByteCounts {
  size_t breaks = 0;
  size_t commas = 0;
  size_t backslashes = 0;
};

ByteCounts CountBytes(std::string_view text);

/// A block of a line that has not ended yet: where it starts, its commas that may separate, and
/// bit i set when the quotes up to byte i since the scan began are odd.
struct OpenBlock {
  size_t at;
  uint64_t commas;
  uint64_t oddUpTo;
};

/// Reads text[from, end) once, block by block, calling field(begin, end) for every field of every
/// line in order and line() after each line's last field. Every CR and every LF ends a line, so
/// the second character of a two-character break yields an empty line: callers skip lines whose
/// first field is empty. The fields are those SplitLine gives.
template <typename Field, typename Line>
void ScanFields(std::string_view text, size_t from, Field&& field, Line&& line) {
  // A comma separates when an even number of quotes follows it on its line, that is when the
  // quotes up to it have the parity of the quotes up to the line's end: commas of a line still
  // open wait in `open` until its end is seen.
  std::vector<OpenBlock> open;
  size_t start = from;
  uint64_t oddBefore = 0;  // all ones when the quotes before the block are odd
  auto separate = [&](size_t at, uint64_t separators) {
    for (; separators != 0; separators &= separators - 1) {
      const size_t comma = at + static_cast<size_t>(std::countr_zero(separators));
      field(start, comma);
      start = comma + 1;
    }
  };
  auto endLine = [&](size_t at, uint64_t commas, uint64_t oddUpTo, uint64_t oddAtEnd) {
    for (const OpenBlock& block : open)
      separate(block.at, block.commas & ~(block.oddUpTo ^ oddAtEnd));
    open.clear();
    separate(at, commas & ~(oddUpTo ^ oddAtEnd));
  };
  for (size_t at = from; at < text.size(); at += kBlock) {
    const ByteMasks m = Classify(text, at);
    const uint64_t oddUpTo = PrefixParity(m.quotes) ^ oddBefore;
    oddBefore = 0 - (oddUpTo >> 63);
    uint64_t commas = m.commas;  // those of the lines not yet ended
    for (uint64_t breaks = m.breaks; breaks != 0; breaks &= breaks - 1) {
      const auto end = static_cast<unsigned>(std::countr_zero(breaks));
      // A break is no quote, so the parity at it is the parity at its line's end.
      const uint64_t oddAtEnd = 0 - ((oddUpTo >> end) & 1);
      const uint64_t lineCommas = commas & ((uint64_t{1} << end) - 1);
      commas ^= lineCommas;
      endLine(at, lineCommas, oddUpTo, oddAtEnd);
      field(start, at + end);
      line();
      start = at + end + 1;
    }
    if (commas != 0) open.push_back({at, commas, oddUpTo});
  }
  // The last line ends with the text; bytes past it hold no quotes, so the parity carried out
  // of the last block is the parity at the end.
  endLine(text.size(), 0, 0, oddBefore);
  field(start, text.size());
  line();
}

}  // namespace rubble::csv
