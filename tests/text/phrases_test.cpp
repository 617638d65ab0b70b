// The two-language phrases: the header's examples, and the slots of a
// phrase filled in either language's order.
#include "text/phrases.h"

#include <gtest/gtest.h>

#include <string>

namespace kettle {
namespace {

TEST(Phrased, TheHeadersExamples) {
  constexpr Phrase kFlux{"熱流束 {1} {2}", "heat flux {1} {2}"};
  EXPECT_EQ(Phrased(kFlux, Language::Ja, {"16.4", "kW/m2"}), "熱流束 16.4 kW/m2");
  EXPECT_EQ(Phrased(kFlux, Language::En, {"16.4", "kW/m2"}), "heat flux 16.4 kW/m2");
  EXPECT_EQ(LanguageNamed("ja"), Language::Ja);
  EXPECT_EQ(LanguageNamed("en"), Language::En);
  EXPECT_EQ(LanguageNamed("de"), std::nullopt);
  EXPECT_EQ(LanguageNamed("JA"), std::nullopt);
}

TEST(Phrased, FillsEachSlotWhereItsLanguagePutsIt) {
  constexpr Phrase kWall{"KO {1}（管壁なし {2} の {3} %）", "KO {1} ({3} % of {2})"};
  struct Row {
    Language lang;
    std::string expected;
  };
  const Row rows[] = {
      {Language::Ja, "KO 364.5（管壁なし 364.965 の 99.9 %）"},
      {Language::En, "KO 364.5 (99.9 % of 364.965)"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(Phrased(kWall, r.lang, {"364.5", "364.965", "99.9"}), r.expected);
  }
  // A figure holding a slot's spelling is not filled again; a slot without
  // its figure, braces without a digit and a lone brace stay as written.
  EXPECT_EQ(Phrased({"{1}{2}", "{1}{2}"}, Language::En, {"{2}", "x"}), "{2}x");
  EXPECT_EQ(Phrased({"a {3} b", "a {3} b"}, Language::Ja, {"x"}), "a {3} b");
  EXPECT_EQ(Phrased({"{} {x} {", "{} {x} {"}, Language::Ja, {"x"}), "{} {x} {");
  EXPECT_EQ(Phrased({"", ""}, Language::En), "");
}

}  // namespace
}  // namespace kettle
