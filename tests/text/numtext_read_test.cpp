#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/text/numtext_test_util.h"
#include "text/numtext.h"

namespace kettle {
namespace {

using testing::Blanks;

// Bytes as hex, for a message about a byte sequence that is no text.
std::string EscapedForTest(std::string_view text) {
  std::string out;
  for (const char c : text) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(c));
    out += hex;
  }
  return out;
}

struct ReadRow {
  const char* text;  // a middle dot is a blank
  float value;
  bool overflow;
};

void ExpectReads(const ReadRow& row) {
  const ReadResult r = ReadNumber(Blanks(row.text));
  EXPECT_EQ(r.overflow, row.overflow) << '"' << row.text << '"';
  if (!row.overflow) {
    EXPECT_EQ(std::bit_cast<std::uint32_t>(r.value), std::bit_cast<std::uint32_t>(row.value))
        << '"' << row.text << "\" read " << r.value;
  } else {
    EXPECT_EQ(r.value, 0.0f) << '"' << row.text << '"';
  }
}

TEST(NumTextRead, TextsWithoutANumberReadZero) {
  const ReadRow rows[] = {
      {"", 0, false},
      {"···", 0, false},
      {"abc", 0, false},
      {"１２", 0, false},
      {",5", 0, false},
      {"-", 0, false},
      {"+", 0, false},
      {".", 0, false},
      {".e5", 0, false},
      {"-x", 0, false},
      {"&", 0, false},
      {"&X1", 0, false},
      {"&12", 0, false},
      {"－5", 0, false},
      {"　5", 0, false},
      {"\t5", 0, false},
      {"E5", 0, false},
      // the dash texts of the input form
      {"·　·　－", 0, false},
      {"·　　·－", 0, false},
      {"·　　·－·", 0, false},
      {"···－", 0, false},
  };
  for (const ReadRow& row : rows) ExpectReads(row);
}

TEST(NumTextRead, LongestNumericPrefixUpToTheFirstBlank) {
  const ReadRow rows[] = {
      {"··3.5", 3.5f, false},   {"-.5", -0.5f, false},        {"1.5E3", 1500.0f, false},
      {"12·34", 12.0f, false},  {"12abc", 12.0f, false},      {"1,000", 1.0f, false},
      {"2.5d2", 250.0f, false}, {"2.5D-1", 0.25f, false},     {"1e", 1.0f, false},
      {"1e+", 1.0f, false},     {"1e-x", 1.0f, false},        {"5.e3", 5000.0f, false},
      {"5.", 5.0f, false},      {"+7", 7.0f, false},          {"+.25", 0.25f, false},
      {".5", 0.5f, false},      {"-0.125E+1", -1.25f, false}, {"1.5.5", 1.5f, false},
      {"1e2e3", 100.0f, false}, {"3.5·E2", 3.5f, false},      {"00012", 12.0f, false},
      {"······1", 1.0f, false}, {"······2", 2.0f, false},     {"·2000", 2000.0f, false},
      {"12３", 12.0f, false},   {"0.1", 0.1f, false},         {"-0", -0.0f, false},
  };
  for (const ReadRow& row : rows) ExpectReads(row);
}

TEST(NumTextRead, RoundsOnceToBinary32) {
  const ReadRow rows[] = {
      {"3.4028235E38", FLT_MAX, false},
      {"1e-50", 0, false},
      {"-1e-50", -0.0f, false},
      {"1e-45", 1.40129846e-45f, false},
      // just above half the smallest subnormal, then exactly half (ties to even: 0)
      {"7.1e-46", 1.40129846e-45f, false},
      {"7."
       "0064923216240853546186479164495806564013097093825788587853414194489554134293030074331909418"
       "1060791015625e-46",
       0, false},
      // 16777217 lies halfway between two binary32 values (ties to even);
      // the smallest excess over the halfway point goes up.
      {"16777217", 16777216.0f, false},
      {"16777217.000000001", 16777218.0f, false},
      {"16777219", 16777220.0f, false},
      {"0.000000000000000000000000000000000000000000000000001e51", 1.0f, false},
  };
  for (const ReadRow& row : rows) ExpectReads(row);
}

TEST(NumTextRead, SignWithoutDigitAndOutOfRangeAreOverflow) {
  const ReadRow rows[] = {
      {"-.", 0, true},
      {"+.", 0, true},
      {"+.e5", 0, true},
      {"··-.·5", 0, true},
      {"-.x", 0, true},
      {"1E39", 0, true},
      {"-3.5e38", 0, true},
      {"3.4028236e38", 0, true},
      {"340282356779733661637539395458142568448", 0, true},
      {"1D99999", 0, true},
      {"1e99999999999999999999-", 0, true},
  };
  for (const ReadRow& row : rows) ExpectReads(row);
}

// The point's position and the exponent together decide between a value
// beyond the range and one below it.
TEST(NumTextRead, LongMantissasAgainstTheExponent) {
  const std::string zeros(300, '0');
  const struct {
    std::string text;
    float value;
    bool overflow;
  } rows[] = {
      {"0." + zeros + "1e305", 1e4f, false},
      {"0." + zeros + "1e340", 0, true},
      {"-0." + zeros + "1e340", 0, true},
      {"1" + zeros + "e-350", 0, false},
      {"1" + zeros + "e-337", 1e-37f, false},
      {"1" + zeros, 0, true},
      {"0." + zeros + "1e99999999999999999999", 0, true},
      {"1" + zeros + "e-99999999999999999999", 0, false},
      // A double's exponent letter, in a number longer than the stack copy.
      {"0." + zeros + "1d305", 1e4f, false},
      {"1" + zeros + "D-337", 1e-37f, false},
      {"0." + zeros + "1D340", 0, true},
  };
  for (const auto& row : rows) {
    const ReadResult r = ReadNumber(row.text);
    EXPECT_EQ(r.overflow, row.overflow) << row.text;
    EXPECT_EQ(r.value, row.value) << row.text;
  }
}

TEST(NumTextRead, HexadecimalAndOctal) {
  const ReadRow rows[] = {
      {"&H1F", 31, false},
      {"&hff", 255, false},
      {"&O17", 15, false},
      {"&o777", 511, false},
      {"&H", 0, false},
      {"&O", 0, false},
      {"&H·12", 0, false},
      {"&H1G", 1, false},
      {"&O78", 7, false},
      {"··&H10", 16, false},
      {"&HFFFFFFFF", 4294967296.0f, false},
      {"&H00000000000A", 10, false},
      {"&O37777777777", 4294967296.0f, false},
      {"&H100000000", 0, true},
      {"&O40000000000", 0, true},
  };
  for (const ReadRow& row : rows) ExpectReads(row);
}

// Where the number ends, for what follows it; the overflow error's texts
// and texts without a number have none.
TEST(NumTextRead, NumberLengthIsWhereTheReadingStops) {
  const struct {
    const char* text;
    std::size_t length;
  } rows[] = {
      {"2,000", 1}, {"1.5E3x", 5}, {"5.e3", 4},  {"1e+", 3}, {"&H1FZ", 4}, {"&H", 2},
      {"&O78", 3},  {"-.", 0},     {"abc", 0},   {"", 0},    {".e5", 0},   {"+.5d-2·", 6},
      {"-5", 2},    {"&Q1", 0},    {"12·34", 2}, {"+x", 0},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(NumberLength(Blanks(row.text)), row.length) << '"' << row.text << '"';
  }
}

TEST(NumTextCharacters, KeepsSequencesWholeAndIsolatesStrayBytes) {
  EXPECT_EQ(SplitCharacters("a管ｱ"), (std::vector<std::string_view>{"a", "管", "ｱ"}));
  EXPECT_EQ(SplitCharacters("\xe7\xae"
                            "a\xff"),
            (std::vector<std::string_view>{"\xe7", "\xae", "a", "\xff"}));
}

// The one reading of UTF-8: what is not well-formed is a byte of its own,
// for the columns as for the case files.
TEST(NumTextCharacters, OnlyWellFormedSequencesAreCharacters) {
  const struct {
    std::string_view text;
    std::size_t length;  // of the character at 0
    bool utf8;
  } rows[] = {
      {"a\xe7\xae\xa1", 1, true},     {"\xe7\xae\xa1", 3, true},      {"\xe7\xae", 1, false},
      {"\xc0\xaf", 1, false},         {"\xc2\x80", 2, true},          {"\xe0\x9f\xbf", 1, false},
      {"\xe0\xa0\x80", 3, true},      {"\xed\xa0\x80", 1, false},     {"\xed\x9f\xbf", 3, true},
      {"\xf0\x8f\xbf\xbf", 1, false}, {"\xf0\x9d\x84\x9e", 4, true},  {"\xf4\x8f\xbf\xbf", 4, true},
      {"\xf4\x90\x80\x80", 1, false}, {"\xf5\x80\x80\x80", 1, false},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(CharacterLength(row.text, 0), row.length) << EscapedForTest(row.text);
    EXPECT_EQ(IsUtf8(row.text), row.utf8) << EscapedForTest(row.text);
  }
}

TEST(NumTextColumns, AsciiAndHalfWidthKatakanaTakeOneColumn) {
  const struct {
    const char* text;
    int columns;
  } rows[] = {
      {"", 0},   {"Kt=", 3}, {"│熱通過率", 10}, {"ｶﾅ", 2},   {"　", 2},       {"℃", 2},
      {"｡ﾟ", 2}, {"～", 2},  {"ﾚｲﾉﾙｽﾞ数", 8},   {"\xff", 1}, {"\xe3\x80", 2}, {"𝄞", 2},
  };
  for (const auto& row : rows) EXPECT_EQ(TextColumns(row.text), row.columns) << row.text;
}

// --- WholeNumber ------------------------------------------------------------

struct WholeRow {
  const char* text;  // a middle dot is a blank
  std::optional<double> value;
};

// The header's rows.
TEST(WholeNumber, ReadsATextThatIsOneNumberAndNothingElse) {
  const WholeRow rows[] = {
      {"60", 60},
      {"·0.01·", 0.01},
      {"　６０　", 60},
      {"＋１．５Ｅ－３", 0.0015},
      {"2.5d2", 250},
      {"1D-3", 0.001},
      {"1e", 1},
      {"1e+", 1},
      {"5.", 5},
      {".5", 0.5},
      {"-.5", -0.5},
      {"+5", 5},
      {"-0", -0.0},
      {"", std::nullopt},
      {"··", std::nullopt},
      {"-", std::nullopt},
      {"-.", std::nullopt},
      {"60C", std::nullopt},
      {"12·34", std::nullopt},
      {"1,000", std::nullopt},
      {"&H1F", std::nullopt},
      {"inf", std::nullopt},
      {"nan", std::nullopt},
      {"1e5x", std::nullopt},
      {"２ｍ", std::nullopt},
      {"0.1", 0.1},
      {"1e400", std::nullopt},
      {"1e-400", 0},
      {"1E39", 1e39},
  };
  for (const WholeRow& row : rows) {
    const std::optional<double> read = WholeNumber(Blanks(row.text));
    ASSERT_EQ(read.has_value(), row.value.has_value()) << '"' << row.text << '"';
    if (read) {
      EXPECT_EQ(std::bit_cast<std::uint64_t>(*read), std::bit_cast<std::uint64_t>(*row.value))
          << '"' << row.text << "\" read " << *read;
    }
  }
}

// --- PlainNumber ------------------------------------------------------------

// The header's rows, and std::from_chars's own reading of each text (the
// whole text, a finite double), which the option values and the check keys
// were read with.
TEST(PlainNumber, ReadsOneNumberInCsGrammarAsFromCharsDoes) {
  const WholeRow rows[] = {
      {"600", 600},
      {"-0.25", -0.25},
      {"1.5e3", 1500},
      {".5", 0.5},
      {"5.", 5},
      {"1E-3", 0.001},
      {"-0", -0.0},
      {"5.e3", 5000},
      {"-.5", -0.5},
      {"007", 7},
      {"1e+5", 1e5},
      {"0.1", 0.1},
      {"", std::nullopt},
      {"·600", std::nullopt},
      {"600·", std::nullopt},
      {"+5", std::nullopt},
      {"1D3", std::nullopt},
      {"1d3", std::nullopt},
      {"1e", std::nullopt},
      {"1e+", std::nullopt},
      {"６００", std::nullopt},
      {"inf", std::nullopt},
      {"nan", std::nullopt},
      {"1e400", std::nullopt},
      {"1e-400", std::nullopt},
      {"600mm", std::nullopt},
      {"-", std::nullopt},
      {".", std::nullopt},
      {"-.", std::nullopt},
      {"&H1F", std::nullopt},
      {"0x10", std::nullopt},
      {"1,5", std::nullopt},
  };
  for (const WholeRow& row : rows) {
    const std::string text = Blanks(row.text);
    const std::optional<double> read = PlainNumber(text);
    ASSERT_EQ(read.has_value(), row.value.has_value()) << '"' << row.text << '"';
    if (read) {
      EXPECT_EQ(std::bit_cast<std::uint64_t>(*read), std::bit_cast<std::uint64_t>(*row.value))
          << '"' << row.text << "\" read " << *read;
    }
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    const bool library = ec == std::errc() && end == text.data() + text.size() && std::isfinite(v);
    EXPECT_EQ(read.has_value(), library) << '"' << row.text << '"';
    if (read && library) {
      EXPECT_EQ(*read, v) << '"' << row.text << '"';
    }
  }
}

// Whatever a field reads as a decimal number with nothing after it is
// wholly a number, of the value the field holds once rounded to binary32:
// the two readers share one grammar.
TEST(WholeNumber, TakesEveryDecimalTextAFieldReadsWhole) {
  const char* const texts[] = {"0",      "-0",        "12",    "+12",          "-12.5",
                               ".25",    "7.",        "1.5E3", "1.5e-3",       "2.5d2",
                               "2.5D-2", "1e",        "1E+",   "3.e2",         "-.5d1",
                               "0.0001", "123456789", "1e-50", "3.4028235E38", "··9.75··"};
  for (const char* t : texts) {
    const std::string text = Blanks(t);
    const std::optional<double> whole = WholeNumber(text);
    ASSERT_TRUE(whole) << '"' << t << '"';
    const ReadResult field = ReadNumber(text);
    ASSERT_FALSE(field.overflow) << '"' << t << '"';
    EXPECT_EQ(static_cast<float>(*whole), field.value) << '"' << t << '"';
  }
}

}  // namespace

}  // namespace kettle
