#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tests/text/numtext_test_util.h"
#include "text/numtext.h"

namespace kettle {
namespace {

using testing::Blanks;

Value S(float f) { return SingleValue(f); }
Value D(double d) { return DoubleValue(d); }

struct FieldRow {
  const char* picture;
  Value value;
  const char* expected;  // a middle dot is a blank
};

void ExpectFields(std::initializer_list<FieldRow> rows) {
  for (const FieldRow& row : rows) {
    EXPECT_EQ(FormatPictureLine(row.picture, {row.value}), Blanks(row.expected))
        << "picture \"" << row.picture << "\" value " << row.value.number;
  }
}

TEST(NumTextPicture, FixedFields) {
  ExpectFields({
      {"###.#", S(0.0f), "··0.0"},
      {"###.#", S(-0.0f), "··0.0"},
      {"###.#", S(-12.3f), "-12.3"},
      {"###.#", S(-2.3f), "·-2.3"},
      {"#.###", S(0.5f), "0.500"},
      {".####", S(0.5f), ".5000"},
      {"######", S(1234.5f), "··1235"},
      {"#######.##", S(1234567.89f), "1234567.88"},
      {"##.####", S(0.0004f), "·0.0004"},
      {"####.##", S(0.004f), "···0.00"},
      {"####.##", S(0.006f), "···0.01"},
      {"####.##", S(-0.001f), "··-0.00"},
      {"####.##", S(99.995f), "·100.00"},
      {"#######.###", S(1234.5678f), "···1234.568"},
      {"####.#####", S(12.3456789f), "··12.34568"},
      {"#.######", D(0.99999995), "1.000000"},
      {"##", S(0.5f), "·1"},
      {"##", S(0.49f), "·0"},
      {"##", S(-0.49f), "-0"},
      {"##.#.#", S(1.25f), "·1.250"},
  });
}

// printf, iostreams and to_chars round these to even; the exact
// expansions are ties and go away from zero.
TEST(NumTextPicture, TiesRoundAwayFromZeroOnTheStoredValue) {
  ExpectFields({
      {"#.#", D(2.25), "2.3"},
      {"#.#", S(2.25f), "2.3"},
      {"#.#", D(-2.25), "%-2.25"},
      {"##.#", D(-2.25), "-2.3"},
      {"#.##", D(0.125), "0.13"},
      {"#.##", D(0.375), "0.38"},
      {"######", S(2.5f), "·····3"},
      {"######", S(-2.5f), "····-3"},
      {"######", S(0.5f), "·····1"},
      {"#####", D(4.5), "····5"},
      {"#.#", S(2.35f), "2.3"},  // stored 2.34999990463...
      {"#.#", D(2.35), "2.4"},   // stored 2.35000000000000008882...
  });
}

TEST(NumTextPicture, OverflowShowsPercentAndFreeFormat) {
  ExpectFields({
      {"#.###", S(-4.567f), "%-4.567"},
      {"#.###", S(9.9996f), "%·9.9996"},
      {".####", S(1.2f), "%·1.2"},
      {".####", S(0.0f), "%·0"},
      {".####", S(0.00001f), "%·.00001"},
      {"####.#", S(123456.7f), "%·123457"},
      {"####.#", D(123456.7), "%·123456.7"},
      {"##", S(-10.0f), "%-10"},
      {"##", S(99.5f), "%·99.5"},
      {"##", S(-9.5f), "%-9.5"},
      {"#", S(-0.4f), "%-.4"},
      {".##", S(-0.5f), "%-.5"},
      {"#.##^^^^", D(1e-101), "%·.10D-100"},
  });
}

TEST(NumTextPicture, ExponentFields) {
  ExpectFields({
      {"#.####^^^^", D(2.941e-7), "·.2941D-06"},
      {"#.####^^^^", S(2.941e-7f), "·.2941E-06"},
      {"#.####^^^^", D(9.99996e-7), "·.1000D-05"},
      {"#.####^^^^", D(0.0), "·.0000D+00"},
      {"#.####^^^^", S(-2.941e-7f), "-.2941E-06"},
      {"##.##^^^^", S(-1234.5f), "-1.23E+03"},
      {"##.##^^^^^", D(1234.5), "·1.23D+003"},
      {"##.##^^^^", D(1e200), "%·1.00D+200"},
      {"##.##^^^^^", D(1e200), "·1.00D+200"},
      {"###.#^^^^", S(0.0f), "··0.0E+00"},
      {"###.#^^^^", S(-0.0f), "··0.0E+00"},
      {"###.#^^^^", S(1234.5f), "·12.3E+02"},
      {"+#.#^^^^", S(15.0f), "+1.5E+01"},
      {"+#.#^^^^", S(-15.0f), "-1.5E+01"},
      {"+#.#^^^^", S(0.0f), "+0.0E+00"},
      {"##.##^^^^", D(9.9951), "·1.00D+01"},
      {"##^^^^", S(12.0f), "·1E+01"},
      {"##^^^^", S(0.0f), "·0E+00"},
  });
}

TEST(NumTextPicture, SignModes) {
  ExpectFields({
      {"##.#-", S(-1.5f), "·1.5-"},
      {"##.#-", S(1.5f), "·1.5·"},
      {"##.#+", S(1.5f), "·1.5+"},
      {"##.#+", S(-1.5f), "·1.5-"},
      {"##.#+", S(-0.0f), "·0.0+"},
      {"+##.#", S(1.5f), "·+1.5"},
      {"+##.#", S(-1.5f), "·-1.5"},
      {"+##.#", S(-0.0f), "·+0.0"},
      {"+##.#", S(-12.3f), "-12.3"},
      {"+##.#", S(-123.4f), "%-123.4"},
      {"##-", S(-12.0f), "12-"},
  });
}

TEST(NumTextPicture, FillCurrencyAndCommas) {
  ExpectFields({
      {"**####", S(12.0f), "****12"},
      {"**####", S(-12.0f), "***-12"},
      {"\\\\###", S(-5.0f), "··-\\5"},
      {"\\\\###", S(1234.0f), "\\1234"},
      {"**\\###", S(5.0f), "****\\5"},
      {"#,###,###", S(1234567.0f), "1,234,567"},
      {"#,###,###", S(1234.0f), "····1,234"},
      {"#,###", S(12345.0f), "%·12345"},
      {"**#,###.#", S(-1234.56f), "*-1,234.6"},
      {"##,###.##", D(999.996), "·1,000.00"},
  });
}

TEST(NumTextFree, Table) {
  const struct {
    Value value;
    const char* expected;
  } rows[] = {
      {S(0.0f), "·0"},
      {S(-0.0f), "·0"},
      {S(1.5f), "·1.5"},
      {S(-0.25f), "-.25"},
      {S(1200.0f), "·1200"},
      {S(123456.0f), "·123456"},
      {S(1234567.0f), "·1.23457E+06"},
      {S(999999.4f), "·999999"},
      {S(999999.5f), "·1E+06"},
      {S(0.5f), "·.5"},
      {S(0.1f), "·.1"},
      {S(0.000123f), "·.000123"},
      {S(0.00001f), "·.00001"},
      {S(0.0000123f), "·1.23E-05"},
      {S(-1e-7f), "-1E-07"},
      {S(2.35f), "·2.35"},
      {S(1e-40f), "·9.99995E-41"},
      {S(1234565.0f), "·1.23457E+06"},
      {S(3.4028235e38f), "·3.40282E+38"},
      {S(1.4e-45f), "·1.4013E-45"},
      {D(1000000000000005.0), "·1.00000000000001D+015"},
      {D(static_cast<double>(12.3f) * 1.0), "·12.3000001907349"},
      {D(0.1), "·.1"},
      {D(1e100), "·1D+100"},
      {D(-2.5e-7), "-.00000025"},
      {D(1.5e-20), "·1.5D-020"},
      {D(123456789012345.0), "·123456789012345"},
      {D(1234567890123456.0), "·1.23456789012346D+015"},
      {D(4.9e-324), "·4.94065645841247D-324"},
      {D(1.7976931348623157e308), "·1.79769313486232D+308"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(FreeFormat(row.value.number, row.value.kind), Blanks(row.expected))
        << "value " << row.value.number;
  }
}

TEST(NumTextFree, ValuesThatAreNotFinite) {
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(FreeFormat(inf, ValueKind::Single), " INF");
  EXPECT_EQ(FreeFormat(-inf, ValueKind::Double), "-INF");
  EXPECT_EQ(FreeFormat(std::numeric_limits<double>::quiet_NaN(), ValueKind::Single), " NAN");
  EXPECT_EQ(FormatPictureLine("##.#", {D(inf)}), "% INF");
}

struct LineRow {
  const char* picture;
  std::vector<Value> values;
  const char* expected;
};

void ExpectLines(std::initializer_list<LineRow> rows) {
  for (const LineRow& row : rows) {
    EXPECT_EQ(FormatPictureLine(row.picture, std::span<const Value>(row.values)),
              Blanks(row.expected))
        << "picture \"" << row.picture << "\" with " << row.values.size() << " values";
  }
}

TEST(NumTextLine, FieldsLiteralsAndTheCursorRestart) {
  ExpectLines({
      {"a##b##c", {S(1), S(2)}, "a·1b·2c"},
      {"a##b##c", {S(1)}, "a·1b"},
      {"[##]", {S(1), S(2), S(3)}, "[·1][·2][·3]"},
      {"a##b##c", {S(1), S(2), S(3)}, "a·1b·2ca·3b"},
      {"a##b", {}, "a"},
      {"##", {S(1), S(2)}, "·1·2"},
      {"no field", {S(1), S(2)}, "no field"},
      {"a#.#b", {S(123), S(4)}, "a%·123ba4.0b"},
      {"     │熱通過率    │kcal/m2hC │Kt=#####.## │Ks=#####.## │",
       {S(1234.5678f), S(-0.005f)},
       "·····│熱通過率····│kcal/m2hC·│Kt=·1234.57·│Ks=···-0.00·│"},
      {"     │ﾚｲﾉﾙｽﾞ数　　│　 ―     │Rei=######  │   　       │",
       {S(23456.5f)},
       "·····│ﾚｲﾉﾙｽﾞ数　　│　·―·····│Rei=·23457··│···　·······│"},
      {"Q=#.####^^^^ kcal/h  ##.#%", {D(123456.0), D(99.95)}, "Q=·.1235D+06·kcal/h··%·99.95%"},
  });
}

TEST(NumTextLine, WhereFieldsStart) {
  ExpectLines({
      {"Kt=###", {S(5)}, "Kt=··5"},
      {"a_###", {S(5)}, "a#·5"},
      {"__##", {S(5)}, "_·5"},
      {"_\\\\##", {S(5)}, "\\\\·5"},
      {"a+b+##", {S(5)}, "a+b·+5"},
      {"x.y.#", {S(0.5f)}, "x.y.5"},
      {"x*y**#", {S(5)}, "x*y**5"},
      {"\\x\\\\#", {S(5)}, "\\x·\\5"},
      {"-=/()[]#", {S(5)}, "-=/()[]5"},
      {"&!@#", {S(5)}, "&!@5"},
      {"_熱#", {S(5)}, "熱5"},
      {"a_", {}, "a"},
      {"+.##", {S(0.5f)}, "+.50"},
  });
}

TEST(NumTextLine, TabsAdvanceToTheNextMultipleOfEightColumns) {
  ExpectLines({
      {"a\t#", {S(5)}, "a·······5"},
      {"\t#", {S(5)}, "········5"},
      {"1234567\t#", {S(5)}, "1234567·5"},
      {"12345678\t#", {S(5)}, "12345678········5"},
      {"│℃\t#", {S(5)}, "│℃····5"},
      {"ｶﾅ\t#", {S(5)}, "ｶﾅ······5"},
      // the field's own text moves the next tab stop; an overflow moves it further
      {"###\t#", {S(1), S(2)}, "··1·····2"},
      {"###\t#", {S(12345), S(2)}, "%·12345·2"},
      {"a_\t#", {S(5)}, "a·······5"},
  });
}

TEST(NumTextLine, AppendToCountsColumnsFromTheStartOfTheLine) {
  const Picture picture("\t##");
  std::string line = "表示";  // four columns
  const Value values[] = {S(7)};
  picture.AppendTo(line, values);
  EXPECT_EQ(line, "表示     7");
  EXPECT_EQ(picture.Format({S(7), S(8)}), Blanks("·········7·······8"));
}

TEST(NumTextPicture, ParsedDescriptors) {
  const struct {
    const char* picture;
    PictureField field;
    int width;
  } rows[] = {
      {"#####.##", {5, 2, true, SignMode::Default, 0, false, false, false}, 8},
      {".####", {0, 4, true, SignMode::Default, 0, false, false, false}, 5},
      {"+##.#", {3, 1, true, SignMode::LeadingPlus, 0, false, false, false}, 5},
      {"##.#-", {2, 1, true, SignMode::TrailingMinus, 0, false, false, false}, 5},
      {"##+", {2, 0, false, SignMode::TrailingPlus, 0, false, false, false}, 3},
      {"#.####^^^^", {1, 4, true, SignMode::ExponentDefault, 2, false, false, false}, 10},
      {"##.##^^^^^-", {2, 2, true, SignMode::ExponentDefault, 3, false, false, false}, 10},
      {"+#.#^^^^", {2, 1, true, SignMode::LeadingPlus, 2, false, false, false}, 8},
      {"**\\#,##.#", {7, 1, true, SignMode::Default, 0, true, true, true}, 9},
      {"##.#.#", {2, 3, true, SignMode::Default, 0, false, false, false}, 6},
      {"#^^^", {1, 0, false, SignMode::Default, 0, false, false, false}, 1},
  };
  for (const auto& row : rows) {
    const Picture picture(row.picture);
    ASSERT_FALSE(picture.Fields().empty()) << row.picture;
    const PictureField& f = picture.Fields().front();
    EXPECT_EQ(f.before, row.field.before) << row.picture;
    EXPECT_EQ(f.after, row.field.after) << row.picture;
    EXPECT_EQ(f.point, row.field.point) << row.picture;
    EXPECT_EQ(f.sign, row.field.sign) << row.picture;
    EXPECT_EQ(f.exponentDigits, row.field.exponentDigits) << row.picture;
    EXPECT_EQ(f.asteriskFill, row.field.asteriskFill) << row.picture;
    EXPECT_EQ(f.currency, row.field.currency) << row.picture;
    EXPECT_EQ(f.commas, row.field.commas) << row.picture;
    EXPECT_EQ(f.Width(), row.width) << row.picture;
  }
  EXPECT_EQ(Picture("a##b##c").Fields().size(), 2u);
  EXPECT_TRUE(Picture("abc-=").Fields().empty());
}

// The header's rows: the shortest text that reads back, whole numbers as digits.
TEST(NumTextRoundTrip, WholeNumbersAsDigitsEverythingElseShortest) {
  struct Row {
    double value;
    bool single;
    const char* text;
  };
  const Row rows[] = {
      {100000.0, false, "100000"},
      {300000.0, true, "300000"},
      {2934380.0, true, "2934380"},
      {150158.92f, true, "150158.92"},
      {0.1f, true, "0.1"},
      {0.0007f, true, "7e-04"},
      {1e21, false, "1e+21"},
      {1e20, false, "100000000000000000000"},
      {-0.0, false, "-0"},
      {2605.2166f, true, "2605.2166"},
      {0.30000000000000004, false, "0.30000000000000004"},
      {-5.0, true, "-5"},
      {0.0, true, "0"},
      {-0.0, true, "-0"},
      {16777215.0, true, "16777215"},
      {16777216.0, true, "16777216"},
      {123456788103168.0, true, "123456788103168"},
      {9007199254740991.0, false, "9007199254740991"},
      {std::numeric_limits<double>::quiet_NaN(), false, "nan"},
      {-std::numeric_limits<double>::infinity(), false, "-inf"},
  };
  for (const Row& row : rows) {
    const std::string text =
        row.single ? RoundTripText(static_cast<float>(row.value)) : RoundTripText(row.value);
    EXPECT_EQ(text, row.text) << row.value;
    if (!std::isfinite(row.value)) continue;
    // It reads back to the same value, by the library and by the fields' reading.
    double back = 0;
    std::from_chars(text.data(), text.data() + text.size(), back);
    if (row.single) {
      EXPECT_EQ(static_cast<float>(back), static_cast<float>(row.value)) << text;
      EXPECT_EQ(ReadNumber(text).value, static_cast<float>(row.value)) << text;
    } else {
      EXPECT_EQ(back, row.value) << text;
    }
    std::string appended = "x";
    if (row.single) {
      AppendRoundTrip(appended, static_cast<float>(row.value));
    } else {
      AppendRoundTrip(appended, row.value);
    }
    EXPECT_EQ(appended, "x" + text);
  }
}

// Whole numbers are written as their digits without the shortest search:
// the same text as the library's shortest fixed form, on either side of
// the binary32 and binary64 bounds of exact whole numbers.
TEST(NumTextRoundTrip, WholeNumbersAreTheShortestFixedForm) {
  const auto fixed = [](auto v) {
    char buffer[64];
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed);
    return std::string(buffer, end);
  };
  for (double start : {1.0, 1e3, 16777216.0, 9007199254740992.0, 1e18}) {
    for (double step = -300; step <= 300; ++step) {
      for (const double sign : {1.0, -1.0}) {
        const double d = sign * (start + step * (start > 1e15 ? 2 : 1));
        const auto f = static_cast<float>(d);
        EXPECT_EQ(RoundTripText(f), fixed(f)) << d;
        EXPECT_EQ(RoundTripText(d), fixed(d)) << d;
      }
    }
  }
}

}  // namespace
}  // namespace kettle
