// Reading and checking the inputs: every message, the order of the checks,
// the reading of overflowing fields and the unit conversions.
#include "calc/inputs.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "calc/fault.h"
#include "calc/sample_case.h"

namespace kettle {
namespace {

using Lines = std::vector<std::string>;

Lines Blank(int n, const std::string& message) {
  Lines lines(static_cast<std::size_t>(n));
  lines.push_back(message);
  return lines;
}

constexpr SampleVariant kSensiblePlain{};
constexpr SampleVariant kSensibleFin{Heating::SensibleHeat, Tubes::Fin};
constexpr SampleVariant kSteamPlain{Heating::Steam};

struct MessageCase {
  SampleVariant sample;
  std::vector<std::pair<int, std::string>> edits;  // EDITn and its new text
  Lines expected;
};

const std::string kHeatingAbove = "    !! 加熱側温度を蒸発側より高くセットしてください !!";

// One row per message: the sample case with the one field emptied (or the
// temperatures reordered) that the message names.
const MessageCase kMessages[] = {
    // Always required, in their order.
    {kSensiblePlain, {{1, ""}}, Blank(2, "　　 　 ★ 管長さをセットしてください")},
    {kSensiblePlain, {{2, ""}}, Blank(2, "　　  　★ 伝熱管内径をセットしてください")},
    {kSensiblePlain, {{3, ""}}, Blank(2, " 　　　 ★ 伝熱管外径をセットしてください")},
    {kSensiblePlain, {{4, ""}}, Blank(2, "  　　  ★ 管本数をセットしてください")},
    {kSensiblePlain, {{5, ""}}, Blank(2, "　　  　★ 管ピッチ(管最外径比)をセットしてください")},
    {kSensiblePlain, {{6, ""}}, Blank(2, "　　 　 ★ 伝熱管熱伝導率をセットしてください")},
    {kSensiblePlain, {{11, ""}}, Blank(2, "  　 　 ★ 蒸発蒸気圧力をセットしてください")},
    {kSensiblePlain, {{9, ""}}, Blank(2, "  　 　 ★ 蒸発蒸気温度をセットしてください")},
    {kSensiblePlain,
     {{9, " 0"}, {10, " 0"}},
     Blank(2, "  　 　 ★ 蒸発蒸気温度をセットしてください")},
    {kSensiblePlain, {{10, ""}}, Blank(2, "  　 　 ★ 蒸発側液温度をセットしてください")},
    {kSensiblePlain,
     {{12, ""}},
     Blank(2, "  　 　 ★ 管材質係数（Cu＝１、クロム鋼=0.7）をセットしてください")},
    {kSensiblePlain, {{13, ""}}, Blank(2, "  　 　 ★ 沸騰液比熱をセットしてください")},
    {kSensiblePlain, {{14, ""}}, Blank(2, "  　 　 ★ 沸騰液熱伝導率をセットしてください")},
    {kSensiblePlain, {{15, ""}}, Blank(2, "  　 　 ★ 沸騰液表面張力をセットしてください")},
    {kSensiblePlain, {{16, ""}}, Blank(2, "  　 　 ★ 沸騰液密度をセットしてください")},
    {kSensiblePlain, {{17, ""}}, Blank(2, "  　 　 ★ 沸騰蒸気密度をセットしてください")},
    {kSensiblePlain, {{18, ""}}, Blank(2, "  　 　 ★ 沸騰側蒸発潜熱をセットしてください")},
    {kSensiblePlain, {{32, ""}}, Blank(2, "   　 　 ★ 伝熱管パス数をセットしてください")},
    {kSensiblePlain, {{34, ""}}, Blank(2, "  　 　 ★ 沸騰側液体積膨張率をセットしてください")},
    {kSensiblePlain, {{33, ""}}, Blank(2, "  　 　 ★ 沸騰側液動粘性係数をセットしてください")},
    // Fin tubes.
    {kSensibleFin, {{35, ""}}, Blank(2, "  　 　 ★ フィン高さをセットしてください")},
    {kSensibleFin, {{36, ""}}, Blank(2, "  　 　 ★ フィン厚みをセットしてください")},
    {kSensibleFin, {{37, ""}}, Blank(2, "  　 　 ★ フィン枚数をセットしてください")},
    // Tube layout.
    {kSensiblePlain,
     {{89, ""}},
     Blank(2, "  　 　 ★ 伝熱管配列（1：三角 or 2：四角）をセットしてください")},
    // Steam heating.
    {kSteamPlain, {{19, ""}}, Blank(2, "  　 　 ★ 加熱側入側温度をセットしてください")},
    {kSteamPlain, {{20, ""}}, Blank(2, "  　 　 ★ 加熱側液比熱をセットしてください")},
    {kSteamPlain, {{21, ""}}, Blank(2, "  　 　 ★ 加熱側熱伝導率をセットしてください")},
    {kSteamPlain, {{22, ""}}, Blank(2, "  　 　 ★ 加熱側液密度をセットしてください")},
    {kSteamPlain, {{23, ""}}, Blank(2, "  　 　 ★ 加熱側蒸気密度をセットしてください")},
    {kSteamPlain, {{24, ""}}, Blank(2, "  　 　 ★ 加熱側凝縮潜熱をセットしてください")},
    {kSteamPlain, {{25, ""}}, Blank(2, "  　 　 ★ 加熱側動粘性係数をセットしてください")},
    // Sensible-heat fluid.
    {kSensiblePlain, {{19, ""}}, Blank(2, "  　 　 ★ 加熱側入側温度をセットしてください")},
    {kSensiblePlain, {{20, ""}}, Blank(2, "  　 　 ★ 加熱側液比熱をセットしてください")},
    {kSensiblePlain, {{21, ""}}, Blank(2, "  　 　 ★ 加熱側熱伝導率をセットしてください")},
    {kSensiblePlain, {{22, ""}}, Blank(2, "  　 　 ★ 加熱側液密度をセットしてください")},
    {kSensiblePlain, {{23, ""}}, Blank(2, "  　 　 ★ 加熱側流量をセットしてください")},
    {kSensiblePlain, {{25, ""}}, Blank(2, "  　 　 ★ 加熱側動粘性係数をセットしてください")},
    // Temperature order.
    {kSensiblePlain,
     {{10, " 70"}},
     Blank(4, "    !! 蒸発側出側温度は入側と同じか、高くセットしてください !!")},
    {kSensiblePlain, {{9, " 110"}, {10, " 50"}}, Blank(4, kHeatingAbove)},
    {kSensiblePlain, {{9, " 110"}, {10, " 110"}}, Blank(4, kHeatingAbove)},
    {kSteamPlain, {{19, " 59"}}, Blank(4, kHeatingAbove)},
};

InputOutcome Check(SampleVariant s, const std::vector<std::pair<int, std::string>>& edits,
                   bool si = false) {
  if (si) s.units = Units::Si;
  FormTexts texts = SampleFormTexts(s);
  for (const auto& [edit, text] : edits) texts.edit[static_cast<std::size_t>(edit)] = text;
  return ReadAndCheckInputs(texts);
}

std::string Describe(const MessageCase& c) {
  std::string d = SampleVariantName(c.sample);
  for (const auto& [edit, text] : c.edits) d += " EDIT" + std::to_string(edit) + "='" + text + "'";
  return d;
}

TEST(InputChecks, EveryMessageExactly) {
  for (const MessageCase& c : kMessages) {
    SCOPED_TRACE(Describe(c));
    const InputOutcome out = Check(c.sample, c.edits);
    const auto* failure = std::get_if<CheckFailure>(&out);
    ASSERT_NE(failure, nullptr);
    EXPECT_EQ(failure->lines, c.expected);
    EXPECT_EQ(failure->tag, "input:check");
  }
}

TEST(InputChecks, AllEmptyFormGivesOnlyTheTubeLengthMessage) {
  const InputOutcome out = ReadAndCheckInputs(FormTexts{});
  const auto* failure = std::get_if<CheckFailure>(&out);
  ASSERT_NE(failure, nullptr);
  EXPECT_EQ(failure->lines, Blank(2, "　　 　 ★ 管長さをセットしてください"));
}

TEST(InputChecks, FirstFailedCheckIsTheOnlyOneReported) {
  // Tube length and fin height both missing, temperatures out of order.
  const InputOutcome out = Check(kSensibleFin, {{1, ""}, {35, ""}, {10, " 70"}});
  ASSERT_TRUE(std::holds_alternative<CheckFailure>(out));
  EXPECT_EQ(std::get<CheckFailure>(out).lines, Blank(2, "　　 　 ★ 管長さをセットしてください"));
}

struct AcceptCase {
  const char* name;
  SampleVariant sample;
  std::vector<std::pair<int, std::string>> edits;
  bool accepted;
};

const AcceptCase kAcceptance[] = {
    {"plain tubes with empty fin fields", kSensiblePlain, {{35, ""}, {36, ""}, {37, ""}}, true},
    {"tube type 3 demands the fins", kSensiblePlain, {{38, "      3"}}, false},
    {"empty tube type demands the fins", kSensiblePlain, {{38, ""}}, false},
    {"layout 0 rejected", kSensiblePlain, {{89, " 0"}}, false},
    {"layout 3 passes", kSensiblePlain, {{89, " 3"}}, true},
    {"layout 2 passes", kSensiblePlain, {{89, "      2"}}, true},
    {"sensible heat with empty latent heat", kSensiblePlain, {{24, ""}}, true},
    {"steam with empty latent heat", kSteamPlain, {{24, ""}}, false},
    {"steam with dash text in the latent heat", kSteamPlain, {{24, "   －"}}, false},
    {"heating mode 3 checks as steam", kSensiblePlain, {{28, "3"}}, false},
    {"equal shell temperatures", kSensiblePlain, {{9, " 80"}, {10, " 80"}}, true},
    {"all three temperatures equal", kSensiblePlain, {{9, " 100"}, {10, " 100"}}, true},
    {"shell vapour temperature equal to the heating inlet", kSteamPlain, {{9, " 100"}}, true},
    {"a negative value is not missing", kSensiblePlain, {{6, " -340"}}, true},
    {"fin dash texts read as 0", kSensibleFin, {{35, " 　 　－"}}, false},
};

TEST(InputChecks, AcceptedAndRejected) {
  for (const AcceptCase& c : kAcceptance) {
    SCOPED_TRACE(c.name);
    const InputOutcome out = Check(c.sample, c.edits);
    EXPECT_EQ(std::holds_alternative<DesignCase>(out), c.accepted);
  }
}

TEST(InputChecks, MessagesNameTheMissingItemInTheirMode) {
  // Heating mode 3 checks the steam table, so EDIT24 empty names the latent heat.
  const InputOutcome out = Check(kSensiblePlain, {{28, "3"}});
  ASSERT_TRUE(std::holds_alternative<CheckFailure>(out));
  EXPECT_EQ(std::get<CheckFailure>(out).lines,
            Blank(2, "  　 　 ★ 加熱側凝縮潜熱をセットしてください"));
}

struct OverflowCase {
  const char* name;
  std::vector<std::pair<int, std::string>> edits;
  std::string tag;
  bool si = false;
};

const OverflowCase kOverflows[] = {
    {"beyond binary32", {{5, " 1E39"}}, "input:EDIT5"},
    {"a sign without a digit", {{9, " -."}}, "input:EDIT9"},
    {"read before any check: an empty tube length does not hide it",
     {{1, ""}, {27, " 1E39"}},
     "input:EDIT27"},
    {"the first field in reading order", {{37, " 1E39"}, {19, " 1E39"}}, "input:EDIT19"},
    {"the dialog's unit field", {{92, " 1E39"}}, "input:EDIT92"},
    {"a control read by the shared field's first key", {{23, " 1E39"}}, "input:EDIT23"},
    {"HeatMode before the fields of the tube passes",
     {{32, " 1E39"}, {28, " 1E39"}},
     "input:EDIT28"},
    // SI values that a conversion factor takes beyond binary32.
    {"SI: a viscosity times 3600", {{33, " 1E35"}}, "input:EDIT33", true},
    {"SI: a pressure divided by 0.1", {{11, " 3.4E38"}}, "input:EDIT11", true},
    {"SI: a fouling resistance times 1.163", {{27, " 3.4E38"}}, "input:EDIT27", true},
    {"SI: the first such field of the form",
     {{33, " 1E35"}, {27, " 3.4E38"}, {25, " 1E35"}},
     "input:EDIT25",
     true},
};

TEST(InputChecks, NumericOverflowWhileReading) {
  for (const OverflowCase& c : kOverflows) {
    SCOPED_TRACE(c.name);
    try {
      Check(kSensiblePlain, c.edits, c.si);
      ADD_FAILURE() << "no fault";
    } catch (const ArithmeticFault& f) {
      EXPECT_EQ(f.number(), 6);
      EXPECT_EQ(f.tag(), c.tag);
      EXPECT_EQ(f.line(), c.tag + " エラー [6]");
    }
  }
}

TEST(InputChecks, ValuesBeyondBinary32OnlyInSiPassInEngineeringUnits) {
  const InputOutcome out = Check(kSensiblePlain, {{33, " 1E35"}, {11, " 3.4E38"}, {27, " 3.4E38"}});
  ASSERT_TRUE(std::holds_alternative<DesignCase>(out));
  EXPECT_EQ(std::get<DesignCase>(out).Vs, 1e35f);
}

struct ConversionCase {
  const char* name;
  int edit;
  std::string text;
  bool si;
  float DesignCase::*field;
  float expected;
};

// SI values that are the conversion factors themselves come out exact.
const ConversionCase kConversions[] = {
    {"length mm to m", 1, " 2000", false, &DesignCase::TL, 2.0f},
    {"a 19 mm length is held as 0.019 m", 3, " 19", false, &DesignCase::Do, 0.019f},
    {"a 15 mm length is held as 0.015 m", 2, " 15", false, &DesignCase::Di, 0.015f},
    {"SI: lengths in mm as in engineering units", 1, " 1500", true, &DesignCase::TL, 1.5f},
    {"20 degC is 293 K", 10, " 20", false, &DesignCase::Tsi, 293.0f},
    {"vapour temperature +273", 9, " 60", false, &DesignCase::Tso, 333.0f},
    {"unit code 3 reads as engineering", 92, "3", false, &DesignCase::Tti, 373.0f},
    {"SI: kelvin as typed", 9, " 333", true, &DesignCase::Tso, 333.0f},
    {"SI: inlet kelvin as typed", 19, " 373", true, &DesignCase::Tti, 373.0f},
    {"SI: W/mK to kcal/mhC", 6, " 1.163", true, &DesignCase::Km, 1.0f},
    {"SI: liquid conductivity", 14, " 1.163", true, &DesignCase::Ks, 1.0f},
    {"SI: heating conductivity", 21, " 1.163", true, &DesignCase::Kt, 1.0f},
    {"SI: kJ/kgK to kcal/kgC", 13, " 4.1863", true, &DesignCase::Cs, 1.0f},
    {"SI: heating specific heat", 20, " 4.1863", true, &DesignCase::Ct, 1.0f},
    {"SI: kJ/kg to kcal/kg", 18, " 4.1863", true, &DesignCase::Hfs, 1.0f},
    {"SI: MPa to kg/cm2", 11, " 0.1", true, &DesignCase::Ps, 1.0f},
    {"SI: m2/s to m2/h", 33, " 1", true, &DesignCase::Vs, 3600.0f},
    {"SI: heating viscosity", 25, " 0.5", true, &DesignCase::Vt, 1800.0f},
    {"SI: m2K/W to m2hC/kcal", 27, " 1", true, &DesignCase::Rs, 1.163f},
    {"SI: tube-side fouling", 26, " 1", true, &DesignCase::Rt, 1.163f},
    {"SI: surface tension as typed", 15, " 0.0067", true, &DesignCase::Be, 0.0067f},
    {"SI: flow in t/h as typed", 23, " 50", true, &DesignCase::Win, 50.0f},
    {"SI: density as typed", 16, " 983", true, &DesignCase::Ds, 983.0f},
    {"SI: expansion coefficient as typed", 34, " 0.54", true, &DesignCase::Bv, 0.54f},
    {"engineering: conductivity as typed", 6, " 1.163", false, &DesignCase::Km, 1.163f},
};

TEST(InputConversions, Table) {
  for (const ConversionCase& c : kConversions) {
    SCOPED_TRACE(c.name);
    const InputOutcome out = Check(kSensiblePlain, {{c.edit, c.text}}, c.si);
    ASSERT_TRUE(std::holds_alternative<DesignCase>(out));
    EXPECT_EQ(std::get<DesignCase>(out).*c.field, c.expected);
  }
}

TEST(InputConversions, SiHeatingLatentHeatInSteam) {
  const InputOutcome out = Check(kSteamPlain, {{24, " 4.1863"}}, /*si=*/true);
  ASSERT_TRUE(std::holds_alternative<DesignCase>(out));
  EXPECT_EQ(std::get<DesignCase>(out).Hft, 1.0f);
}

TEST(InputConversions, ChecksUseTheTypedValues) {
  // In SI units the temperature order compares kelvin as typed.
  const InputOutcome out = Check(kSensiblePlain, {{19, " 332"}}, /*si=*/true);
  ASSERT_TRUE(std::holds_alternative<CheckFailure>(out));
  EXPECT_EQ(std::get<CheckFailure>(out).lines, Blank(4, kHeatingAbove));
}

std::array<float, sizeof(DesignCase) / sizeof(float)> Fields(const DesignCase& dc) {
  static_assert(sizeof(DesignCase) % sizeof(float) == 0);
  std::array<float, sizeof(DesignCase) / sizeof(float)> fields;
  std::memcpy(fields.data(), &dc, sizeof dc);
  return fields;
}

// The SI sample texts hold the same physical case as the engineering ones,
// to the six significant digits of the SI texts.
TEST(InputConversions, SiSampleIsTheEngineeringSample) {
  for (Heating heating : {Heating::SensibleHeat, Heating::Steam}) {
    for (Tubes tubes : {Tubes::Plain, Tubes::Fin}) {
      SCOPED_TRACE(SampleVariantName({heating, tubes}));
      const DesignCase eng =
          std::get<DesignCase>(ReadAndCheckInputs(SampleFormTexts({heating, tubes})));
      DesignCase si =
          std::get<DesignCase>(ReadAndCheckInputs(SampleFormTexts({heating, tubes, Units::Si})));
      EXPECT_EQ(si.UnitSys, 2.0f);
      si.UnitSys = eng.UnitSys;
      const auto a = Fields(eng);
      const auto b = Fields(si);
      for (std::size_t i = 0; i < a.size(); ++i) {
        const double x = static_cast<double>(a[i]), y = static_cast<double>(b[i]);
        EXPECT_LE(std::fabs(x - y), 5e-6 * std::fabs(x)) << "field " << i << ": " << x << " " << y;
      }
    }
  }
}

// --- Typed texts that would be misread -------------------------------------

struct NarrowCase {
  const char* typed;
  const char* narrowed;
};

// Full-width digits, signs, point, exponent letters and the ideographic
// space become ASCII; every other character stays.
const NarrowCase kNarrowCases[] = {
    {"２０００", "2000"},
    {"　１．５Ｅ－３", " 1.5E-3"},
    {"＋２ｅ５", "+2e5"},
    {"３Ｄ２", "3D2"},
    {"４ｄ１", "4d1"},
    {" 　－　", "  - "},
    {" ―", " ―"},
    {"２ｍ", "2ｍ"},
    {"１，０００", "1，000"},
    {"ａｂ", "ａｂ"},
    {"2000", "2000"},
};

TEST(TypedText, FullWidthFormsAreNarrowed) {
  for (const NarrowCase& c : kNarrowCases) {
    EXPECT_EQ(NarrowFullWidth(c.typed), c.narrowed) << c.typed;
  }
}

struct TypedCase {
  const char* typed;    // EDIT1 (tube length) of the sensible-heat sample
  float tubeLength;     // TL in m when accepted
  const char* message;  // the message when refused, else nullptr
};

const char* const kTubeLength = "　　 　 ★ 管長さをセットしてください";

// A number followed by further characters stops the run with the field's
// caption; a whole number, full-width or not, is read; a text with no
// number keeps reading 0 (here: the missing tube length).
const TypedCase kTypedCases[] = {
    {"２０００", 2.0f, nullptr},
    {" ２０００　", 2.0f, nullptr},
    {"　２．５Ｅ３", 2.5f, nullptr},
    {" 2000 ", 2.0f, nullptr},
    {"1.5e3", 1.5f, nullptr},
    {"2,000", 0, "★ 伝熱管長さ（mm）の「2,000」を数値として読めません"},
    {" 2000mm", 0, "★ 伝熱管長さ（mm）の「2000mm」を数値として読めません"},
    {"２０００ｍｍ", 0, "★ 伝熱管長さ（mm）の「２０００ｍｍ」を数値として読めません"},
    {"20 00", 0, "★ 伝熱管長さ（mm）の「20 00」を数値として読めません"},
    {"1e3x", 0, "★ 伝熱管長さ（mm）の「1e3x」を数値として読めません"},
    {"&H7D0", 2.0f, nullptr},
    {"", 0, kTubeLength},
    {" ―", 0, kTubeLength},
    {"　　－", 0, kTubeLength},
    {"abc", 0, kTubeLength},
};

TEST(TypedText, NumbersAreReadWholeOrTheRunStops) {
  for (const TypedCase& c : kTypedCases) {
    SCOPED_TRACE(c.typed);
    FormTexts texts = SampleFormTexts({});
    texts.edit[1] = c.typed;
    texts.caption[1] = "伝熱管長さ（mm）";
    const InputOutcome out = ReadAndCheckInputs(texts);
    if (c.message == nullptr) {
      ASSERT_TRUE(std::holds_alternative<DesignCase>(out));
      EXPECT_FLOAT_EQ(std::get<DesignCase>(out).TL, c.tubeLength);
      continue;
    }
    const auto* failure = std::get_if<CheckFailure>(&out);
    ASSERT_NE(failure, nullptr);
    EXPECT_EQ(failure->lines, Blank(2, c.message));
    EXPECT_EQ(failure->tag, "input:check");
    EXPECT_EQ(failure->programMessage, c.message != kTubeLength);
  }
}

TEST(TypedText, TheCaptionLosesItsBlanksAndAFieldWithoutOneIsNamedByItsControl) {
  FormTexts texts = SampleFormTexts({});
  texts.edit[9] = "60度";
  texts.caption[9] = "蒸発側蒸気温度（℃）　";
  auto out = ReadAndCheckInputs(texts);
  ASSERT_TRUE(std::holds_alternative<CheckFailure>(out));
  EXPECT_EQ(std::get<CheckFailure>(out).lines.back(),
            "★ 蒸発側蒸気温度（℃）の「60度」を数値として読めません");
  texts.edit[9] = " 60";
  texts.edit[89] = " 1x";
  out = ReadAndCheckInputs(texts);
  ASSERT_TRUE(std::holds_alternative<CheckFailure>(out));
  EXPECT_EQ(std::get<CheckFailure>(out).lines.back(), "★ EDIT89の「1x」を数値として読めません");
}

TEST(TypedText, EverySampleAndDashTextReadsAsBefore) {
  for (const SampleVariant& variant : kSampleVariants) {
    SCOPED_TRACE(SampleVariantName(variant));
    const FormTexts texts = SampleFormTexts(variant);
    for (const std::string& text : texts.edit) {
      EXPECT_FALSE(HasTextAfterNumber(NarrowFullWidth(text))) << text;
    }
    EXPECT_TRUE(std::holds_alternative<DesignCase>(ReadAndCheckInputs(texts)));
  }
}

}  // namespace
}  // namespace kettle
