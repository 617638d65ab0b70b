// The JSON pieces: every control character escaped, numbers that read back.
#include "text/json_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace kettle {
namespace {

TEST(JsonString, EscapesQuotesBackslashesAndEveryControlCharacter) {
  struct Row {
    std::string text;
    const char* json;
  };
  const Row rows[] = {
      {"a\"b\\c", R"("a\"b\\c")"},
      {"tab\tx", R"("tab\u0009x")"},
      {"bell\a", R"("bell\u0007")"},
      {"\x7F", R"("\u007F")"},
      {std::string("nul\0end", 7), R"("nul\u0000end")"},
      {"line\nfeed\r", R"("line\u000Afeed\u000D")"},
      {"\x1F", R"("\u001F")"},
      {"ケース", "\"ケース\""},
      {"\"\"mid\\\t", R"("\"\"mid\\\u0009")"},
      {"", "\"\""},
  };
  for (const Row& row : rows) EXPECT_EQ(JsonString(row.text), row.json) << row.json;
  // Every byte below 0x20 is escaped: none stands raw in the output.
  for (int b = 0; b < 0x20; ++b) {
    const std::string json = JsonString(std::string(1, static_cast<char>(b)));
    EXPECT_EQ(json.size(), 8u) << b;
  }
}

TEST(JsonNumber, ShortestTextOrNull) {
  struct Row {
    double value;
    bool single;
    const char* json;
  };
  const Row rows[] = {
      {1.5, true, "1.5"},       {static_cast<double>(0.1f), true, "0.1"},
      {0.1, false, "0.1"},      {static_cast<double>(0.1f), false, "0.10000000149011612"},
      {1e5, false, "100000"},   {NAN, false, "null"},
      {INFINITY, true, "null"},
  };
  for (const Row& row : rows) {
    std::string out;
    AppendJsonNumber(out, row.value, row.single);
    EXPECT_EQ(out, row.json);
  }
}

}  // namespace
}  // namespace kettle
