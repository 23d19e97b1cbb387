/*
 * Checks the table reader both against slower references and against fixed results. On random
 * text, the splitters are compared with a regex split, the quick field typing with the full parse,
 * and a whole table with its lines read singly. Fixed tables then settle typing, row width, error
 * positions, name lookup and how rows behave as maps. Those tables are written as resource files
 * and read back by name, so the tests cover the path from file to row. The random engines have
 * fixed seeds, so a failing input comes up again on the next run.
 */
#include "data/CSVReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <random>
#include <regex>

#include "data/CsvFields.h"
#include "platform/io/TextResources.h"
#include "support/SceneFixture.h"

namespace rubble::testing {
namespace {

using Row = CSVReader::Row;
using NumberRow = CSVReader::NumberRow;

/// The rows of a read, each taken out of the list, so that they can be held against expected rows.
std::vector<Row> Listed(const CSVReader::Rows& rows) {
  return {rows.begin(), rows.end()};
}

/// The pieces between the pattern's matches, as a pattern engine splits.
std::vector<std::string> PatternPieces(const std::string& text, const std::regex& pattern) {
  std::vector<std::string> pieces;
  auto pieceStart = text.cbegin();
  for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it) {
    pieces.emplace_back(pieceStart, (*it)[0].first);
    pieceStart = (*it)[0].second;
  }
  // The rest after the last match is added even when it is empty. Text without a match therefore
  // gives one piece, and text that ends in a separator gives an empty last one: \",a,,\" split at
  // its commas gives an empty piece, \"a\" and two more empty pieces.
  pieces.emplace_back(pieceStart, text.cend());
  return pieces;
}

// The scanner hands out views into the line; they are copied into strings here so that they
// compare directly with PatternPieces.
std::vector<std::string> ScannedFields(const std::string& line) {
  std::vector<std::string_view> fields;
  CSVReader::SplitFields(line, fields);
  return {fields.begin(), fields.end()};
}

std::vector<std::string> ScannedLines(const std::string& text) {
  std::vector<std::string_view> lines = CSVReader::SplitLines(text);
  return {lines.begin(), lines.end()};
}

/// A line as a table would hold it: plain, empty and quoted fields (with commas and doubled
/// quotes inside), so its quotes are balanced.
std::string TableLikeLine(std::mt19937& random) {
  // The entry \"\\\\n\" is a backslash followed by the letter n, not a line break, so a generated
  // line stays one line when it is placed in a table.
  static const std::vector<std::string> kFields = {
      "", "7", "a b", R"("")", R"("x,y")", "\\n", R"("say ""hi""")", " ", R"("a""b,c")", R"("1,000")"};
  std::uniform_int_distribution<size_t> count(1, 6), pick(0, kFields.size() - 1);
  std::string line;
  for (size_t i = count(random); i > 0; --i) {
    line += kFields[pick(random)];
    if (i > 1) line += ',';
  }
  return line;
}

/// Any mix of commas, quotes (lone, doubled, escaped), backslashes and text: balanced or not.
std::string AnyLine(std::mt19937& random) {
  // The comma and the lone quote are listed twice to be drawn twice as often. A count of 0 gives
  // the empty line, which must still split into one empty field.
  static const std::vector<std::string> kTokens = {"a", "bc", ",", ",", ",,", "\"", "\"", "\"\"", "\\\"", "\\", " "};
  std::uniform_int_distribution<size_t> count(0, 14), pick(0, kTokens.size() - 1);
  std::string line;
  for (size_t i = count(random); i > 0; --i)
    line += kTokens[pick(random)];
  return line;
}

/// Several lines end to end: long enough to cross the scanner's 64-byte blocks, with quoted
/// text and unbalanced quotes spanning the block edges.
std::string LongLine(std::mt19937& random) {
  std::uniform_int_distribution<int> count(4, 20);
  std::string line;
  // Balanced and unbalanced pieces alternate, with nothing put between them, so the last field of
  // one runs into the first of the next. The count goes down to 1, so the final piece comes from
  // AnyLine and may leave a quote open at the very end.
  for (int i = count(random); i > 0; --i)
    line += i % 2 ? AnyLine(random) : TableLikeLine(random);
  return line;
}

TEST(CsvSplitTest, FieldSplitGivesThePatternsPiecesOnRandomLines) {
  // The reference is built from the reader's own pattern constant, so the hand-written scanner and
  // the published pattern cannot drift apart unnoticed.
  const std::regex pattern{std::string(CSVReader::SPLIT_RE)};
  std::mt19937 random(20240611);
  for (int i = 0; i < 30000; ++i) {
    // Lines take turns by the remainder of i: 0 gives a table-like line, 1 any mix, 2 a long one.
    const std::string line = i % 3 == 2 ? LongLine(random) : i % 3 ? AnyLine(random) : TableLikeLine(random);
    ASSERT_EQ(ScannedFields(line), PatternPieces(line, pattern)) << "line: [" << line << "]";
  }
}

TEST(CsvSplitTest, LineSplitGivesThePatternsPiecesOnRandomTexts) {
  const std::regex pattern{std::string(CSVReader::LINE_SPLIT_RE)};
  // Tokens are joined without a gap, so breaks also form across them: \"\\r\" followed by \"\\n\"
  // must count as one break, just as the ready-made \"\\r\\n\" does.
  static const std::vector<std::string> kTokens = {"a", "1,2", "\r", "\n", "\r\n", "\n\r", "\r\r", "\n\n"};
  std::mt19937 random(7);
  std::uniform_int_distribution<size_t> count(0, 10), pick(0, kTokens.size() - 1);
  for (int i = 0; i < 5000; ++i) {
    std::string text;
    for (size_t n = count(random); n > 0; --n)
      text += kTokens[pick(random)];
    ASSERT_EQ(ScannedLines(text), PatternPieces(text, pattern)) << "text: [" << text << "]";
  }
}

TEST(CsvSplitTest, OnlyCommasFollowedByAnEvenNumberOfQuotesSeparate) {
  using Pieces = std::vector<std::string>;
  // The first comma has two quotes after it and separates, the one inside the quotes has one after
  // it and does not, and the last has none and separates.
  EXPECT_EQ(ScannedFields(R"(7,"red, large",1.5)"), (Pieces{"7", R"("red, large")", "1.5"}));
  EXPECT_EQ(ScannedFields(",a,,"), (Pieces{"", "a", "", ""}));
  EXPECT_EQ(ScannedFields(""), (Pieces{""}));
  // A lone quote shelters every comma before it, not after it.
  EXPECT_EQ(ScannedFields(R"(a,b"c,d)"), (Pieces{R"(a,b"c)", "d"}));
  // The breaks are taken as \\r\\n, \\r\\n, \\n\\r and \\r: four of them, hence five pieces, two
  // of which are empty.
  EXPECT_EQ(ScannedLines("a\r\n\r\nb\n\r\rc"), (Pieces{"a", "", "b", "", "c"}));
}

/// A short field of the bytes that decide how a field is typed, in any order.
std::string AnyField(std::mt19937& random) {
  // The point and the quote are listed twice, which makes them twice as likely as the other bytes;
  // a length of 0 gives the empty field.
  static const std::string kBytes = "0123456789..\"\"-+ ae\\";
  std::uniform_int_distribution<size_t> length(0, 10), pick(0, kBytes.size() - 1);
  std::string field;
  for (size_t n = length(random); n > 0; --n)
    field += kBytes[pick(random)];
  return field;
}

TEST(CsvFieldTest, QuickTypingAgreesWithTheFullParse) {
  // The quick paths take a field as text or as a short number from a few bytes read at once;
  // whatever the field, and whether or not more text follows it, they must type it as the full
  // cleaning and parse does.
  std::mt19937 random(5);
  for (int i = 0; i < 40000; ++i) {
    const std::string field = AnyField(random);
    const bool hasBackslash = field.find('\\') != std::string::npos;
    // With the commas there is more text behind the field; with the empty string the buffer ends
    // where the field does, the edge that a read of several bytes at once has to respect.
    for (const std::string after : {",,,,,,,,", ""}) {
      for (const bool mayHoldBackslashes : {true, false}) {
        // False promises that the field has no backslash, so a field with one may only be tried
        // with true.
        if (hasBackslash && !mayHoldBackslashes) continue;
        // Each call gets its own copy of the text, so that a change one of them makes to its
        // buffer cannot influence the other.
        std::string quick = field + after, full = quick;
        const CsvCell a = csv::TypeField(quick, 0, field.size(), mayHoldBackslashes);
        const CsvCell b = csv::TypeAnyField(full, 0, field.size(), true);
        ASSERT_EQ(a.tag, b.tag) << "field: [" << field << "]";
        if (a.tag == CsvCell::kWhole || a.tag == CsvCell::kFloat) {
          ASSERT_EQ(a.bits, b.bits) << "field: [" << field << "]";
        } else {
          // For a text cell, bits is where the text starts in the buffer and tag is its length.
          // The two starts may differ, so the characters are compared; the lengths were already
          // compared as tags.
          ASSERT_EQ(quick.substr(a.bits, a.tag), full.substr(b.bits, b.tag)) << "field: [" << field << "]";
        }
      }
    }
  }
}

/// Tables written into a test's content folder and read back by name.
class CsvReaderTest : public SceneFixture {
 protected:
  void SetUp() override { CreateEngine(); }
  void Resource(const std::string& name, const std::string& text) { WriteContent("resources/" + name, text); }
  // Each call overwrites the same file, so the cases also depend on a read giving the file's
  // present text rather than that of an earlier read.
  std::vector<Row> Headed(const std::string& text) {
    Resource("table.csv", text);
    return Listed(CSVReader::ReadOriginalFunc("table"));
  }
  std::optional<std::vector<NumberRow>> Numbers(const std::string& text) {
    Resource("numbers.csv", text);
    return CSVReader::Read("numbers");
  }
};

struct HeadedCase {
  const char* what;
  std::string text;
  std::vector<Row> rows;
};

// The order of cleaning shows in the field \\\"q\\\": it starts with a backslash, so just the
// quote at its end is an end quote. Removing that and then the backslashes leaves \"q, whereas
// dropping the backslashes first would leave q. Numbers are typed by value as well as by form:
// 2147483647 stays whole, while 3000000000 does not fit in 32 bits and becomes a float.
TEST_F(CsvReaderTest, HeadedTablesGiveTypedRows) {
  const HeadedCase cases[] = {
      {"empty text", "", {}},
      {"only the header", "name,value", {}},
      {"only the header and a break", "name,value\n", {}},
      {"quoted text keeps its comma",
       "id,name,score\n7,\"red, large\",1.5",
       {{{"id", 7}, {"name", "red, large"}, {"score", 1.5f}}}},
      {"final break and blank lines add no row", "a\n1\n\n\n2\n", {{{"a", 1}}, {{"a", 2}}}},
      {"a line starting with a comma is skipped", "a,b\n,5\n6,7", {{{"a", 6}, {"b", 7}}}},
      {"short rows lack columns, long rows lose fields",
       "a,b,c\n1\n1,2,3,4",
       {{{"a", 1}}, {{"a", 1}, {"b", 2}, {"c", 3}}}},
      {"an empty field is empty text", "a,b\n1,", {{{"a", 1}, {"b", ""}}}},
      {"header names keep their quotes", "\"id\",name\n5,x", {{{"\"id\"", 5}, {"name", "x"}}}},
      {"a later column of the same name wins", "a,a\n1,2", {{{"a", 2}}}},
      {"a column is replaced only in rows that reach its namesake",
       "a,b,a\n1,2\n1,2,3",
       {{{"a", 1}, {"b", 2}}, {{"a", 3}, {"b", 2}}}},
      {"whole numbers: leading zeros, signs, spaces, quotes",
       "a,b,c,d,e\n007,-12,+3, 42 ,\"9\"",
       {{{"a", 7}, {"b", -12}, {"c", 3}, {"d", 42}, {"e", 9}}}},
      {"whole numbers of every length up to the range's ends",
       "a,b,c,d,e\n12345678,123456789,2147483647,-2147483648,00000001\n",
       {{{"a", 12345678}, {"b", 123456789}, {"c", 2147483647}, {"d", std::numeric_limits<int32_t>::min()}, {"e", 1}}}},
      {"floats of seven digits and of more",
       "a,b,c,d\n1234.567,-0.5,0.1,12345.678\n",
       {{{"a", 1234.567f}, {"b", -0.5f}, {"c", 0.1f}, {"d", 12345.678f}}}},
      {"floats: fraction, exponent, beyond 32 bits",
       "a,b,c,d\n-0.25,1e3,3000000000,.5",
       {{{"a", -0.25f}, {"b", 1000.0f}, {"c", 3e9f}, {"d", 0.5f}}}},
      {"not numbers",
       "a,b,c,d,e\n\"1,000\",12abc,+-5,inf,1e",
       {{{"a", "1,000"}, {"b", "12abc"}, {"c", "+-5"}, {"d", "inf"}, {"e", "1e"}}}},
      {"backslashes are dropped, not read, after the end quotes went",
       "a,b,c\n\\n,C:\\games\\x,\\\"q\\\"",
       {{{"a", "n"}, {"b", "C:gamesx"}, {"c", "\"q"}}}},
      {"end quotes go whatever the text starts with",
       "a,b,c\nx\"\",\"\"y,v\np\",q",
       {{{"a", "x"}, {"b", "y"}, {"c", "v"}}, {{"a", "p"}, {"b", "q"}}}},
      {"short numbers with a point are floats, other short mixes are text",
       "a,b,c,d,e,f\n5.,.5,1.2.3,.,- 1,1.5 ",
       {{{"a", 5.0f}, {"b", 0.5f}, {"c", "1.2.3"}, {"d", "."}, {"e", "- 1"}, {"f", 1.5f}}}},
      {"every end quote goes, inner doubled quotes stay",
       "a,b,c\n\"\"\"x\"\"\",\"say \"\"hi\"\"\", \"s\" ",
       {{{"a", "x"}, {"b", "say \"\"hi"}, {"c", " \"s\" "}}}},
  };
  for (const HeadedCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Headed(c.text), c.rows);
  }
}

TEST_F(CsvReaderTest, EveryLineBreakSplitsTheSameWay) {
  const std::vector<Row> expected = {{{"a", 1}, {"b", "x"}}, {{"a", 2}, {"b", "y"}}};
  for (const std::string lineBreak : {"\n", "\r\n", "\r", "\n\r"}) {
    // Break characters cannot be read in a message, so the trace gives their count and the first
    // one's code: \"\\r\\n\" shows as 2 characters, first 13.
    SCOPED_TRACE("break of " + std::to_string(lineBreak.size()) + " characters, first " +
                 std::to_string(static_cast<int>(lineBreak[0])));
    const std::string text = "a,b" + lineBreak + "1,x" + lineBreak + "2,y" + lineBreak;
    EXPECT_EQ(Headed(text), expected);
    EXPECT_EQ(Numbers("1,2" + lineBreak + "3,4" + lineBreak),
              (std::vector<NumberRow>{{{0, 1}, {1, 2}}, {{0, 3}, {1, 4}}}));
  }
}

// The expected rows are nullopt for a table with no line break at all, which differs from an empty
// list: \"\\n\\n\" has lines, but none of them gives a row.
struct NumberCase {
  const char* what;
  std::string text;
  std::optional<std::vector<NumberRow>> rows;
};

// The width comes from the first line even when that line gives no row: \",5,6\" has three fields
// and is skipped for its empty first one, yet \"1,2,3,4\" after it is still cut to three. A
// shorter row simply lacks the later columns. The keys are column positions counted from 0.
TEST_F(CsvReaderTest, NumberTablesAreAsWideAsTheirFirstLine) {
  const NumberCase cases[] = {
      {"empty text", "", std::nullopt},
      {"a single line", "1,2,3", std::nullopt},
      {"rows of three", "1,2,3\n4,5,6,7", std::vector<NumberRow>{{{0, 1}, {1, 2}, {2, 3}}, {{0, 4}, {1, 5}, {2, 6}}}},
      {"a short row", "1,2\n3\n", std::vector<NumberRow>{{{0, 1}, {1, 2}}, {{0, 3}}}},
      {"a skipped first line still sets the width", ",5,6\n1,2,3,4", std::vector<NumberRow>{{{0, 1}, {1, 2}, {2, 3}}}},
      {"quotes, spaces and signs", "\"7\", 8 ,-9\r\n+1,007,\\3",
       std::vector<NumberRow>{{{0, 7}, {1, 8}, {2, -9}}, {{0, 1}, {1, 7}, {2, 3}}}},
      {"only blank lines", "\n\n", std::vector<NumberRow>{}},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Numbers(c.text), c.rows);
  }
}

// Line and column are counted from 1, unlike the column keys of a number row; field is the text as
// the error reports it.
struct FailureCase {
  const char* what;
  std::string text;
  size_t line;
  size_t column;
  std::string field;
};

TEST_F(CsvReaderTest, ANumberTableFailsOnItsFirstFieldThatIsNotAWholeNumber) {
  const FailureCase cases[] = {
      {"a header read as data", "name,value\n", 1, 1, "name"},
      {"a word in a later line", "1,2\n3,x\n4,y", 2, 2, "x"},
      {"a decimal", "1,2.5\n3,4", 1, 2, "2.5"},
      {"beyond 32 bits", "1\n2147483648", 2, 1, "2147483648"},
      {"an empty field", "1,\n2,3", 1, 2, ""},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.what);
    Resource("numbers.csv", c.text);
    try {
      CSVReader::Read("numbers");
      // Reached only when the read did not throw. The failure is not fatal, so the remaining cases
      // still run.
      ADD_FAILURE() << "read without an error";
    } catch (const CsvFormatError& e) {
      EXPECT_EQ(e.line, c.line);
      EXPECT_EQ(e.column, c.column);
      EXPECT_EQ(e.field, c.field);
    }
  }
  // The same name reads normally after the failures, down to the lowest 32-bit number, and the
  // failed reads have left nothing in the log.
  EXPECT_EQ(Numbers("-2147483648\n1"), (std::vector<NumberRow>{{{0, -2147483648}}, {{0, 1}}}));
  EXPECT_TRUE(logLines().empty());
}

TEST_F(CsvReaderTest, ResourcesAreFoundByNameWithOrWithoutExtension) {
  Resource("exact", "a\n1");
  Resource("exact.csv", "a\n2");
  Resource("rewards.csv", "a\n3");
  Resource("notes.txt", "a\n4");
  Resource("sub/deep.csv", "a\n5");
  // Each file holds a different number, so the value read tells which file was chosen: \"exact\"
  // gives 1 from the file of just that name, although exact.csv with 2 lies beside it.
  const std::pair<const char*, int> found[] = {{"exact", 1},       {"exact.csv", 2}, {"rewards", 3},
                                               {"rewards.csv", 3}, {"notes", 4},     {"sub/deep", 5}};
  for (const auto& [name, value] : found) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Listed(CSVReader::ReadOriginalFunc(name)), (std::vector<Row>{{{"a", value}}}));
  }
  // A name that finds nothing reads as empty text.
  EXPECT_TRUE(CSVReader::ReadOriginalFunc("missing").empty());
  EXPECT_EQ(CSVReader::Read("missing"), std::nullopt);
  // A folder's name counts as finding nothing, even though the folder exists.
  EXPECT_EQ(CSVReader::Read("sub"), std::nullopt);
}

TEST_F(CsvReaderTest, NamesThatLeadOutOfTheResourcesFolderFindNothing) {
  const std::filesystem::path content = engine().GetContent().Root();
  WriteContent("secret.csv", "a\n1");
  WriteContent("outside/hidden.csv", "a\n1");
  Resource("sub/inside.csv", "a\n1");
  // These links have names inside the resources folder but lead out of it, one as a file and one
  // as a folder, so a check of the name alone would accept them. The alias also is a link, but its
  // target lies inside and it must be found.
  std::filesystem::create_symlink(content / "secret.csv", content / "resources/escape.csv");
  std::filesystem::create_directory_symlink(content / "outside", content / "resources/door");
  std::filesystem::create_symlink(content / "resources/sub/inside.csv", content / "resources/alias.csv");
  const std::filesystem::path resources = content / "resources";
  // The last name needs its explicit length of 24, ten characters, a zero byte and thirteen more.
  // Without it the string would end at the zero and become \"sub/inside\", which does exist.
  for (const std::string& name :
       std::vector<std::string>{"", "../secret", "../secret.csv", "sub/../../secret", "sub/../inside", "escape",
                                "door/hidden", (content / "resources/sub/inside.csv").string(), "/etc/hostname",
                                std::string("sub/inside\0/../../secret", 24)}) {
    SCOPED_TRACE("name: " + name);
    EXPECT_EQ(text_resources::Find(resources, name), std::nullopt);
  }
  EXPECT_TRUE(text_resources::Find(resources, "alias").has_value());
  EXPECT_TRUE(text_resources::Find(resources, "sub/inside").has_value());
  EXPECT_TRUE(CSVReader::ReadOriginalFunc("../secret").empty());
}

/// A line of numbers that fit in 32 bits and that do not, floats and words.
std::string NumberLine(std::mt19937& random) {
  static const std::vector<std::string> kFields = {"7",    "12345678", "123456789", "2147483648", "-5",
                                                   "0.25", "1234.567", "x1",        "\\9",        "\"42\""};
  std::uniform_int_distribution<size_t> count(1, 8), pick(0, kFields.size() - 1);
  std::string line;
  for (size_t i = count(random); i > 0; --i)
    line += kFields[pick(random)] + (i > 1 ? "," : "");
  return line;
}

TEST_F(CsvReaderTest, AWholeTableReadsAsItsLinesReadOneByOne) {
  // The whole table is scanned once in 64-byte blocks; each line read alone under the same
  // header must give the same row, wherever the blocks cut it and whatever break ends it.
  static const std::vector<std::string> kBreaks = {"\n", "\r\n", "\r", "\n\r", "\n\n"};
  // The name a appears twice, so lines with four or more fields also exercise the replacement of
  // an earlier column.
  const std::string header = "a,b,c,a,d,e,f";
  std::mt19937 random(31);
  std::uniform_int_distribution<size_t> pickBreak(0, kBreaks.size() - 1);
  std::string table = header + "\n";
  std::vector<Row> expected;
  for (int i = 0; i < 400; ++i) {
    const std::string line = i % 4 == 0   ? NumberLine(random)
                             : i % 4 == 1 ? TableLikeLine(random)
                             : i % 4 == 2 ? AnyLine(random)
                                          : LongLine(random);
    table += line + kBreaks[pickBreak(random)];
    const std::vector<Row> alone = Headed(header + "\n" + line);
    // A line may give no row, for instance when it is empty or starts with a comma, so whatever
    // came back is appended instead of exactly one row. The collected rows must also outlive the
    // rewriting of table.csv by the later calls to Headed.
    expected.insert(expected.end(), alone.begin(), alone.end());
  }
  EXPECT_EQ(Headed(table), expected);
}

// With 100,000 quoted fields the first comma has 199,998 quotes after it, so a splitter that
// counted ahead anew for each comma would do work growing with the square of the length. Looking
// up the last column shows that nothing was cut off on the way.
TEST_F(CsvReaderTest, LinesOverAMegabyteSplitInFull) {
  std::string header, line;
  for (int i = 0; i < 100000; ++i) {
    header += (i ? ",c" : "c") + std::to_string(i);
    line += (i ? ",\"" : "\"") + std::to_string(i) + "\"";
  }
  std::vector<Row> rows = Headed(header + "\n" + line);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].size(), 100000u);
  EXPECT_EQ(rows[0].at("c99999"), CSVReader::Value(99999));
}

TEST_F(CsvReaderTest, RowsAreMapsByColumnName) {
  Resource("table.csv", "b,a,b,c\n1,x,2.5,\\q\n3,y");
  // Held in an optional so that the whole list can be destroyed while the copied row is still in
  // use.
  auto rows = std::make_optional(CSVReader::ReadOriginalFunc("table"));
  ASSERT_EQ(rows->size(), 2u);
  const Row row = (*rows)[0];
  rows.reset();
  // The row keeps the table's text alive; columns come in the order they first appear.
  std::vector<std::pair<std::string, CSVReader::Value>> walked;
  for (const auto& [name, value] : row)
    walked.emplace_back(name, value);
  // The second b replaces the value 1 with 2.5 but keeps the place of the first, so b still comes
  // before a.
  EXPECT_EQ(walked, (decltype(walked){{"b", 2.5f}, {"a", "x"}, {"c", "q"}}));
  EXPECT_EQ(row.Find("a"), CSVReader::Value("x"));
  EXPECT_EQ(row.Find("d"), std::nullopt);
  EXPECT_TRUE(row.contains("c"));
  // A missing column makes at throw, while Find answers it with nullopt.
  EXPECT_THROW(row.at("d"), std::out_of_range);
  // Equal maps whatever the order of their columns; a whole number is not a float.
  EXPECT_EQ(row, (Row{{"c", "q"}, {"a", "x"}, {"b", 2.5f}}));
  EXPECT_NE(row, (Row{{"c", "q"}, {"a", "x"}, {"b", 2}}));
  // Same size and same values, but e stands in place of b: names count as well as values.
  EXPECT_NE(row, (Row{{"c", "q"}, {"a", "x"}, {"e", 2.5f}}));
  EXPECT_NE(row, (Row{{"a", "x"}, {"b", 2.5f}}));
  // A row written out as a list follows the rule of the tables too: the later value of a repeated
  // name wins.
  EXPECT_EQ((Row{{"a", 1}, {"a", 2}}), (Row{{"a", 2}}));
  EXPECT_TRUE(Row{}.empty());
  EXPECT_EQ(Row{}.Find("a"), std::nullopt);
}

// Reads the shipped content instead of tables written by the test; it is selected before the
// engine is created.
class CsvGameTablesTest : public SceneFixture {
 protected:
  void SetUp() override {
    UseGameContent();
    CreateEngine();
  }
};

// These values are tied to the shipped tables, so an edit there has to be matched here. Rows count
// from 0, which makes rewards[1] the row of level 2.
TEST_F(CsvGameTablesTest, TheGamesOwnTablesRead) {
  const CSVReader::Rows rewards = CSVReader::ReadOriginalFunc("level_rewards");
  ASSERT_EQ(rewards.size(), 5u);
  EXPECT_EQ(rewards[1], (Row{{"level", 2}, {"coins", 15}, {"starBonus", 0.75f}, {"title", "Tower, Small"}}));
  EXPECT_EQ(rewards[2].at("title"), CSVReader::Value("The \"Big\" Wall"));
  // The type matters along with the value: a plain 1 in the table would read as a whole number and
  // not equal 1.0f.
  EXPECT_EQ(rewards[2].at("starBonus"), CSVReader::Value(1.0f));
  auto thresholds = CSVReader::Read("star_thresholds");
  ASSERT_TRUE(thresholds.has_value());
  ASSERT_EQ(thresholds->size(), 5u);
  EXPECT_EQ(thresholds->back(), (NumberRow{{0, 4000}, {1, 8000}, {2, 12000}}));
}

}  // namespace
}  // namespace rubble::testing
