// A study reads each case file's fields once and re-reads only the fields a
// case changes: every case must come out exactly as rating its full texts
// does, whatever the variation changes (the unit system, the heating mode,
// a text that stops the reading, a fault, a warning).
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "calc/input_fields.h"
#include "calc/inputs.h"
#include "calc/sample_case.h"
#include "forms/unit_captions.h"
#include "studies/study.h"
#include "text/numtext.h"

namespace kettle {
namespace {

// Each reading is that of the field's own text, as the input reading and
// the plausibility warnings have always read it: narrowed, then ReadNumber.
TEST(ReadField, IsTheReadingOfTheNarrowedText) {
  struct Row {
    const char* text;
    FieldReading read;
  };
  const Row rows[] = {
      {" 2000", {2000.0f, false, false, true}}, {"２，０００", {2.0f, false, true, true}},
      {"1E39", {0.0f, true, false, true}},      {"-.", {0.0f, true, false, false}},
      {"　 　－", {0.0f, false, false, false}}, {"", {0.0f, false, false, false}},
      {"2000mm", {2000.0f, false, true, true}}, {"　１．５Ｅ－３", {1.5e-3f, false, false, true}},
      {"&H1F", {31.0f, false, false, true}},    {"abc1", {0.0f, false, false, true}},
  };
  for (const Row& row : rows) {
    const FieldReading got = ReadField(row.text);
    EXPECT_EQ(got, row.read) << row.text;
    const std::string narrow = NarrowFullWidth(row.text);
    const ReadResult read = ReadNumber(narrow);
    EXPECT_EQ(got.value, read.value) << row.text;
    EXPECT_EQ(got.overflow, read.overflow) << row.text;
    EXPECT_EQ(got.textAfter, HasTextAfterNumber(narrow)) << row.text;
  }
}

// The captions as the form shows them for the texts' unit system and
// heating mode.
CaptionTexts ShownCaptions(const FormTexts& texts) {
  const bool si = TextsInSi(texts);
  const bool sensible = ReadNumber(texts.edit[kHeatModeEdit]).value == 2.0f;
  CaptionTexts captions{};
  for (const InputField& f : kInputFields) {
    captions[static_cast<std::size_t>(f.edit)] =
        std::string(FieldCaptionShown(f.edit, si, sensible));
  }
  return captions;
}

struct Change {
  const char* key;
  const char* text;
};

// Changes of one key each; a case takes one or two of them.
// clang-format off
constexpr Change kChanges[] = {
    {"TL", "2500"}, {"TL", "２０００"}, {"TL", ""}, {"TL", "2,000"}, {"TL", "1E39"},
    {"Nt", "-5"}, {"Di", "17"}, {"Deg", "30"}, {"Layout", "2"}, {"Pz", "1"},
    {"UnitSys", "2"}, {"UnitSys", "1"}, {"UnitSys", "２"}, {"HeatMode", "2"}, {"HeatMode", "1"},
    {"TubeType", "2"}, {"Fh", ""}, {"Tso", "130"}, {"Tti", "55"}, {"Win", " 0.001"},
    {"Pz", " 1"}, {"Be", "0.06"}, {"Vs", "1e-50"}, {"Ps", "-."}, {"Km", "340abc"},
    {"Hfs", "&H233"}, {"Dvt", "0"}, {"Pn", "　２"},
};
// clang-format on

// Each change alone, and with each change of the unit system, the heating
// mode, the tubes and the layout, and with a text that stops the reading.
std::vector<std::vector<Change>> Cases() {
  constexpr Change kWith[] = {{"UnitSys", "2"}, {"HeatMode", "2"}, {"TubeType", "2"},
                              {"Layout", "2"},  {"TL", "2,000"},   {"Nt", "-5"}};
  std::vector<std::vector<Change>> cases = {{}};
  for (const Change& a : kChanges) {
    cases.push_back({a});
    for (const Change& b : kWith) {
      if (std::string_view(a.key) != b.key) cases.push_back({a, b});
    }
  }
  return cases;
}

// Rates every case of the changes over each sample variant twice: with the
// variant's readings made once and the captions beside the texts, and
// with its full texts, captions in them; and compares everything a study
// writes of it: every column in csv and json (the outcome with its
// message, tag, passes and fallbacks, the inputs as read, the results, the
// warnings) in both unit systems.
TEST(ReadOnce, EveryCaseRatesAsItsFullTexts) {
  const std::vector<StudyColumn> columns = StudyColumns(std::vector<std::string>{"a", "b"});
  std::array<int, 4> ends{};
  std::size_t rated = 0;
  for (const SampleVariant& variant : kSampleVariants) {
    const FormTexts base = SampleFormTexts(variant);
    const KnownReadings known = ReadOnce(base);
    for (const std::vector<Change>& changes : Cases()) {
      FormTexts texts = base;
      std::vector<std::pair<std::string, std::string>> varied;
      for (const Change& c : changes) {
        texts.edit[static_cast<std::size_t>(FindInputField(c.key)->edit)] = c.text;
        varied.emplace_back(c.key, c.text);
      }
      const CaptionTexts captions = ShownCaptions(texts);
      RatedCase fast = RateTexts("case", texts, {&known, &captions});
      texts.caption = captions;
      RatedCase full = RateTexts("case", texts);
      fast.varied = varied;
      full.varied = varied;
      const std::string what =
          SampleVariantName(variant) + " " +
          (varied.empty() ? "" : varied[0].first + "=" + varied[0].second) +
          (varied.size() > 1 ? " " + varied[1].first + "=" + varied[1].second : "");
      ASSERT_EQ(fast.read, full.read) << what;
      ++ends[static_cast<std::size_t>(full.outcome.end)];
      ++rated;
      for (const bool si : {false, true}) {
        const StudyRow fastRow = MakeStudyRow(fast, si);
        const StudyRow fullRow = MakeStudyRow(full, si);
        ASSERT_EQ(CsvRow(columns, fastRow), CsvRow(columns, fullRow)) << what;
        ASSERT_EQ(JsonCase(columns, fastRow), JsonCase(columns, fullRow)) << what;
      }
    }
  }
  // The changes reach every ending.
  for (const int n : ends) EXPECT_GT(n, 0);
  EXPECT_GT(rated, 1000u);
}

// A case that changes nothing reads nothing again, and one that changes a
// field reads that field's own text, not the file's.
TEST(ReadOnce, AChangedFieldIsReadFromItsOwnText) {
  const FormTexts base = SampleFormTexts({Heating::Steam});
  const KnownReadings known = ReadOnce(base);
  EXPECT_EQ(ReadFields(base, &known), known.read);
  FormTexts texts = base;
  texts.edit[1] = "2500";
  const FieldReadings read = ReadFields(texts, &known);
  EXPECT_EQ(read[1].value, 2500.0f);
  EXPECT_EQ(known.read[1].value, 2000.0f);
  EXPECT_EQ(read, ReadFields(texts));
}

}  // namespace
}  // namespace kettle
