// kettle-calc --properties with a component or a mixture of the library:
// the set as the library gives it, refusals with their ranges, a mixture's
// bubble and dew points as Raoult's law with the library's vapour pressures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/check_inputs.h"
#include "calc/fluid_key.h"
#include "calc/form_texts.h"
#include "calc/input_fields.h"
#include "calc/sample_case.h"
#include "calc/water_fill.h"
#include "cases/case_file.h"
#include "cli/kettle_calc.h"
#include "props/components.h"
#include "props/pure_component.h"
#include "tool_run.h"

namespace kettle {
namespace {

// The number after `"key": "<key>"` and `field` in a json set, or after a
// heading field ("kelvin") where key is empty.
double JsonField(const std::string& json, std::string_view key, std::string_view field) {
  std::size_t at = 0;
  if (!key.empty()) at = json.find("\"key\": \"" + std::string(key) + "\"");
  EXPECT_NE(at, std::string::npos) << key;
  at = json.find("\"" + std::string(field) + "\": ", at);
  EXPECT_NE(at, std::string::npos) << field;
  return std::strtod(json.c_str() + at + field.size() + 4, nullptr);
}

double Mpa(const char* name, double kelvin) {
  return props::SaturatedComponent(*props::FindComponent(name), kelvin)->mpa.value;
}

TEST(FluidProperties, PureComponentIsTheLibrarysSet) {
  const ToolRun text = RunTool({"--properties", "toluene", "--at", "110"});
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_TRUE(text.out.starts_with("Saturated toluene (トルエン) at 110 ℃ (383.15 K)\n"))
      << text.out;
  // The header's worked example of props/pure_component.h.
  EXPECT_NE(text.out.find("Ps    saturation pressure (absolute)       1.0134172 kg/cm2        "
                          "0.09938229 MPa\n"),
            std::string::npos)
      << text.out;
  EXPECT_NE(text.out.find("Hfs   latent heat                          86.26348 kcal/kg        "
                          "361.16794 kJ/kg\n"),
            std::string::npos);
  // Names as typed: case, hyphens, Japanese.
  for (const char* typed : {"Toluene", "TOLUENE", "トルエン"}) {
    EXPECT_EQ(RunTool({"--properties", typed, "--at", "110"}).out, text.out) << typed;
  }
  EXPECT_EQ(RunTool({"--properties", "toluene", "--at", "383.15", "--si"}).out, text.out);
  // At a pressure: the temperature where the library's vapour pressure is it.
  const ToolRun json =
      RunTool({"--properties", "toluene", "--at-pressure", "0.1", "--si", "--format", "json"});
  ASSERT_EQ(json.status, 0) << json.err;
  const double kelvin = JsonField(json.out, "", "kelvin");
  EXPECT_NEAR(Mpa("toluene", kelvin), 0.1, 1e-8);
  EXPECT_NEAR(JsonField(json.out, "Ps", "si"), 0.1, 1e-6);
}

// The source line names the vapour density's route: Clapeyron's equation
// for the rows that take it (methanol, acetone), Peng-Robinson's otherwise.
TEST(FluidProperties, SourceLineNamesTheVapourDensitysRoute) {
  const struct {
    const char* name;
    const char* route;
  } cases[] = {{"methanol", "; vapour density by Clapeyron's equation\n"},
               {"acetone", "; vapour density by Clapeyron's equation\n"},
               {"toluene", "; vapour density Peng-Robinson\n"}};
  for (const auto& c : cases) {
    const ToolRun run = RunTool({"--properties", c.name, "--at", "60"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find(c.route), std::string::npos) << c.name << "\n" << run.out;
  }
}

TEST(FluidProperties, ValueOutsideItsCorrelationIsRefusedWithItsRange) {
  // Toluene's viscosity holds to 383.78 K (Perry's Table 2-313).
  const ToolRun text = RunTool({"--properties", "toluene", "--at", "130"});
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_NE(text.out.find("mu'   liquid viscosity                     refused                 "
                          "outside its correlation's range (178.18 to 383.78 K)\n"),
            std::string::npos)
      << text.out;
  EXPECT_NE(text.out.find("Vs    liquid kinematic viscosity           refused"), std::string::npos);
  const ToolRun csv = RunTool({"--properties", "toluene", "--at", "130", "--format", "csv"});
  EXPECT_NE(csv.out.find("mu',liquid viscosity,refused: outside its correlation's range (178.18 to "
                         "383.78 K),kg/mh,refused: outside its correlation's range (178.18 to "
                         "383.78 K),Pa s\n"),
            std::string::npos)
      << csv.out;
  const ToolRun json = RunTool({"--properties", "toluene", "--at", "130", "--format", "json"});
  EXPECT_NE(json.out.find("{\"key\": \"mu'\", \"quantity\": \"liquid viscosity\", \"engineering\": "
                          "null, \"engineering_unit\": \"kg/mh\", \"si\": null, \"si_unit\": "
                          "\"Pa s\", \"refused\": \"outside its correlation's range (178.18 to "
                          "383.78 K)\"}"),
            std::string::npos)
      << json.out;
  // A mixture names the component whose correlation refuses.
  const ToolRun mixture = RunTool({"--properties", "toluene 0.5, benzene 0.5", "--at", "130"});
  EXPECT_NE(mixture.out.find("refused                 outside toluene's correlation's range "
                             "(178.18 to 383.78 K)"),
            std::string::npos)
      << mixture.out;
}

// --lang ja: the text's headings, quantities and refusals in Japanese, the
// numbers as in English; csv and json keep their English data.
TEST(FluidProperties, InJapaneseTheHeadingsAndQuantities) {
  struct Row {
    std::vector<std::string_view> args;
    std::vector<std::string> lines;  // found in the Japanese text
  };
  const Row rows[] = {
      {{"--properties", "water", "--at", "60"},
       {"60 ℃（333.15 K）の飽和水・飽和蒸気\n",
        "\n1 kgf/cm2 = 0.0980665 MPa、1 kcal = 4.1868 kJ、表面張力は両単位系とも kgf/m\n\n",
        "\nPs    飽和圧力（絶対圧）                   0.20339058 kg/cm2       0.019945802 MPa\n",
        "\nHfs   蒸発潜熱 h'' - h'                    563.1248 kcal/kg        2357.691 kJ/kg\n"}},
      {{"--properties", "toluene", "--at", "130"},
       {"130 ℃（403.15 K）の飽和状態：トルエン（toluene）\n",
        "\nmu'   液の粘度                             範囲外                  "
        "相関式の範囲外（178.18 ～ "
        "383.78 K）\n"}},
      {{"--properties", "toluene 0.5, benzene 0.5", "--at", "130"},
       {"130 ℃（403.15 K）の飽和状態：toluene 0.5, benzene 0.5（モル分率）\n",
        "範囲外                  tolueneの相関式の範囲外（178.18 ～ 383.78 K）\n"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.args[1]));
    std::vector<std::string_view> ja = {"--lang", "ja"};
    ja.insert(ja.end(), row.args.begin(), row.args.end());
    const ToolRun text = RunTool(ja);
    ASSERT_EQ(text.status, 0) << text.err;
    for (const std::string& line : row.lines) {
      EXPECT_NE(text.out.find(line), std::string::npos) << line << "\n" << text.out;
    }
    EXPECT_FALSE(text.out.starts_with("Saturated"));
    for (const char* format : {"csv", "json"}) {
      std::vector<std::string_view> en = row.args;
      en.insert(en.end(), {"--format", format});
      std::vector<std::string_view> jaData = ja;
      jaData.insert(jaData.end(), {"--format", format});
      EXPECT_EQ(RunTool(jaData).out, RunTool(en).out) << format;
    }
  }
}

TEST(FluidProperties, MixtureBubbleAndDewAreRaoultsLawWithTheLibrarysPressures) {
  struct Row {
    std::vector<std::string_view> args;
  };
  const Row rows[] = {
      {{"--properties", "propane 0.3, n-butane 0.7", "--at-pressure", "1"}},
      {{"--properties", "propane 0.3, n-butane 0.7", "--at-pressure", "0.5", "--si"}},
      {{"--properties", "propane 0.3, n-butane 0.7", "--at", "20"}},
      {{"--properties", "mole: propane 0.3, n-butane 0.7", "--at", "293.15", "--si"}},
  };
  for (const Row& row : rows) {
    std::vector<std::string_view> args = row.args;
    args.insert(args.end(), {"--format", "json"});
    const ToolRun run = RunTool(args);
    SCOPED_TRACE(std::string(row.args[1]) + " " + std::string(row.args[3]));
    ASSERT_EQ(run.status, 0) << run.err;
    const double mpa = JsonField(run.out, "Ps", "si");
    const double bubble = JsonField(run.out, "Tbub", "si");
    const double dew = JsonField(run.out, "Tdew", "si");
    EXPECT_NEAR(JsonField(run.out, "", "kelvin"), bubble, 1e-4);
    EXPECT_NEAR(0.3 * Mpa("propane", bubble) + 0.7 * Mpa("n-butane", bubble), mpa, 1e-6 * mpa);
    EXPECT_NEAR(0.3 / Mpa("propane", dew) + 0.7 / Mpa("n-butane", dew), 1 / mpa, 1e-6 / mpa);
    EXPECT_GT(dew - bubble, 5);
  }
  // Mass fractions: 0.3/0.7 by mole are 0.245369/0.754631 by mass.
  const ToolRun mole = RunTool(
      {"--properties", "propane 0.3, n-butane 0.7", "--at-pressure", "1", "--format", "json"});
  const ToolRun mass = RunTool({"--properties", "mass: propane 0.245369, n-butane 0.754631",
                                "--at-pressure", "1", "--format", "json"});
  ASSERT_EQ(mass.status, 0) << mass.err;
  EXPECT_NEAR(JsonField(mass.out, "Tbub", "si"), JsonField(mole.out, "Tbub", "si"), 1e-3);
  EXPECT_NEAR(JsonField(mass.out, "Ds", "si"), JsonField(mole.out, "Ds", "si"), 1e-3);
  const ToolRun text = RunTool({"--properties", "propane 0.3, n-butane 0.7", "--at-pressure", "1"});
  EXPECT_TRUE(
      text.out.starts_with("Saturated propane 0.3, n-butane 0.7 (mole fractions) at 1 "
                           "kg/cm2: -21.7616519 ℃ (251.388348 K)\n"))
      << text.out;
  EXPECT_NE(text.out.find("\nTdew  dew temperature                      -8.305547 ℃             "
                          "264.84445 K\n"),
            std::string::npos)
      << text.out;
}

// A polar component with a non-polar one: each shape of the set says once
// that Raoult's law (the ideal-solution limit) can be far off; hydrocarbons
// alone say nothing of it.
TEST(FluidProperties, PolarWithNonPolarMixtureIsWarned) {
  const std::string warning =
      "warning: polar with non-polar components: the bubble and dew temperatures of Raoult's law "
      "(the ideal-solution limit) can be far off for this mixture";
  struct Row {
    const char* format;
    std::string shown;
  };
  for (const Row& r :
       {Row{"text", "\n" + warning + "\n"}, Row{"csv", "\nwarning," + warning + ",,,,\n"},
        Row{"json", "], \"warning\": \"" + warning + "\"}\n"}}) {
    const ToolRun polar = RunTool(
        {"--properties", "methanol 0.5, n-hexane 0.5", "--at-pressure", "1", "--format", r.format});
    ASSERT_EQ(polar.status, 0) << polar.err;
    EXPECT_NE(polar.out.find(r.shown), std::string::npos) << polar.out;
    const ToolRun alike = RunTool(
        {"--properties", "propane 0.3, n-butane 0.7", "--at-pressure", "1", "--format", r.format});
    ASSERT_EQ(alike.status, 0) << alike.err;
    EXPECT_EQ(alike.out.find("warning"), std::string::npos) << alike.out;
  }
}

// A mixture's csv names the source of its figures (Raoult's law, the
// ideal-solution limit, and the mixing rules) in a row of its own, as the
// text's source line begins, in one cell without a comma; a pure
// component's and water's csv keep their rows alone.
TEST(FluidProperties, AMixturesCsvNamesRaoultsLawAsItsSource) {
  for (const char* mixture : {"propane 0.3, n-butane 0.7", "methanol 0.5, n-hexane 0.5"}) {
    SCOPED_TRACE(mixture);
    const ToolRun text = RunTool({"--properties", mixture, "--at-pressure", "1"});
    const ToolRun csv = RunTool({"--properties", mixture, "--at-pressure", "1", "--format", "csv"});
    ASSERT_EQ(csv.status, 0) << csv.err;
    const std::string note =
        "Raoult's law (the ideal-solution limit: far off for a polar component with a non-polar "
        "one); density Amagat; cp and latent heat mass averages; viscosity Grunberg-Nissan; "
        "conductivity Li; surface tension mole average";
    EXPECT_NE(csv.out.find("\nsource," + note + ",,,,\n"), std::string::npos) << csv.out;
    // The text's source line says the same, its commas for the semicolons.
    std::string said = note;
    for (const char* rule : {"; cp", "; viscosity", "; conductivity", "; surface"}) {
      said.replace(said.find(rule), 1, ",");
    }
    EXPECT_NE(text.out.find("\n" + said + "; "), std::string::npos) << text.out;
  }
  for (const char* fluid : {"toluene", "water"}) {
    const ToolRun csv = RunTool({"--properties", fluid, "--at", "60", "--format", "csv"});
    ASSERT_EQ(csv.status, 0) << csv.err;
    EXPECT_EQ(csv.out.find("\nsource,"), std::string::npos) << csv.out;
  }
}

// Under --checks a polar with a non-polar ShellMixture is warned about in
// the check lines (text) and among the case's warnings (csv, json).
TEST(FluidProperties, ChecksWarnForAPolarWithANonPolarMixture) {
  struct Language {
    const char* lang;
    const char* range;  // the text's boiling-range line
    const char* warning;
  };
  const Language languages[] = {
      {"ja", "混合物の沸騰範囲",
       "注意: 極性成分と非極性成分の混合物です。"
       "ラウールの法則（理想溶液）による沸点範囲は大きく外れることがあります"},
      {"en", "mixture's boiling range",
       "warning: a mixture of polar and non-polar components: the boiling range of Raoult's law "
       "(an ideal solution) can be far off"},
  };
  for (const auto& [mixture, warned] : {std::pair{"methanol 0.5, n-hexane 0.5", true},
                                        std::pair{"propane 0.3, n-butane 0.7", false}}) {
    FormTexts sample = SampleFormTexts({Heating::SensibleHeat, Tubes::Plain, Units::Engineering});
    sample.check[*FindCheckKey("ShellMixture")] = mixture;
    const CaseFile file("mixture.case", WriteCaseFile(sample, "mixture test"));
    for (const Language& l : languages) {
      for (const char* format : {"text", "csv", "json"}) {
        const ToolRun run =
            RunTool({"--lang", l.lang, "--checks", "--format", format, file.path()});
        ASSERT_EQ(run.status, 0) << run.err << run.out;
        const std::string range = format == std::string_view("text") ? l.range : "boiling_range";
        EXPECT_NE(run.out.find(range), std::string::npos) << format << run.out;
        EXPECT_EQ(run.out.find(l.warning) != std::string::npos, warned)
            << l.lang << " " << format << run.out;
      }
    }
  }
}

TEST(FluidProperties, ListNamesEveryComponent) {
  const ToolRun text = RunTool({"--properties", "--list"});
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_NE(text.out.find("toluene                 108-88-3    トルエン\n"), std::string::npos)
      << text.out;
  std::size_t lines = 0;
  for (const char c : text.out) lines += c == '\n' ? 1 : 0;
  EXPECT_EQ(lines, props::ComponentLibrary().size());
  const ToolRun csv = RunTool({"--properties", "--list", "--format", "csv"});
  EXPECT_TRUE(csv.out.starts_with("english,japanese,cas\nethane,エタン,74-84-0\n")) << csv.out;
  const ToolRun json = RunTool({"--properties", "--list", "--format", "json"});
  EXPECT_NE(json.out.find("{\"english\": \"toluene\", \"japanese\": \"トルエン\", \"cas\": "
                          "\"108-88-3\"}"),
            std::string::npos);
}

TEST(FluidProperties, UsageErrors) {
  struct Row {
    std::vector<std::string_view> args;
    const char* err;
  };
  const Row rows[] = {
      {{"--properties", "kerosene", "--at", "60"},
       "kettle-calc: --properties kerosene: \"kerosene\" is not a component of the library "
       "(kettle-calc --properties --list names them)\n"},
      {{"--properties", "propane 0.3, n-butane 0.6", "--at", "0"},
       "kettle-calc: --properties propane 0.3, n-butane 0.6: the fractions sum to 0.9, not 1 "
       "(within 1e-6): correct them or have them normalised\n"},
      {{"--properties", "propane, n-butane 0.7", "--at", "0"},
       "kettle-calc: --properties propane, n-butane 0.7: \"propane\" is no component with its "
       "fraction (\"propane 0.3, n-butane 0.7\")\n"},
      {{"--properties", "toluene", "--at", "320"},
       "kettle-calc: --at 320: no saturated liquid of toluene (the temperature lies outside 0 K to "
       "its critical 318.6 ℃)\n"},
      {{"--properties", "toluene", "--at", "warm"},
       "kettle-calc: --at warm: not a number (the temperature in ℃, without its unit)\n"},
      {{"--properties", "--list", "--at", "60"},
       "kettle-calc: --properties --list takes only --format\n"},
  };
  for (const Row& row : rows) {
    const ToolRun run = RunTool(row.args);
    EXPECT_EQ(run.err.substr(0, run.err.find("\nTry"))
                  .append(run.err.find("\nTry") == std::string::npos ? "" : "\n"),
              row.err)
        << row.args[1];
    EXPECT_NE(run.status, 0);
  }
}

// --fluid fills a side from the fluid its name field names, after --vary:
// the rated texts are FillNamedFluid's of the case as varied.
TEST(FluidProperties, FluidFillsTheNamedSideAfterVary) {
  FormTexts sample = SampleFormTexts({Heating::SensibleHeat, Tubes::Plain, Units::Engineering});
  sample.edit[kShellFluidNameEdit] = "toluene";
  const CaseFile file("toluene.case", WriteCaseFile(sample, "fluid test"));
  const ToolRun run =
      RunTool({"--fluid", "shell", "--vary", "Tso=60", "--format", "json", file.path()});
  ASSERT_EQ(run.status, 0) << run.err;
  FormTexts expected = sample;
  expected.edit[9] = "60";
  const std::optional<NamedFluidFill> named = FillNamedFluid(expected, WaterSide::Boiling);
  ASSERT_TRUE(named && named->fill.texts.size() == 9) << named->fill.line;
  for (const FilledText& t : named->fill.texts) {
    const auto field = std::find_if(std::begin(kInputFields), std::end(kInputFields),
                                    [&](const InputField& f) { return f.edit == t.edit; });
    const std::string typed = "\"" + std::string(field->key) + "\": \"" + t.text + "\"";
    EXPECT_NE(run.out.find(typed), std::string::npos) << typed << " in " << run.out;
  }
  // A name of no fluid, and a temperature above the component's critical one.
  const ToolRun tube = RunTool({"--fluid", "tube", file.path()});
  EXPECT_EQ(tube.status, 2);
  EXPECT_NE(
      (tube.out + tube.err).find("--fluid: TubeFluidName names no fluid of the library (\"\")"),
      std::string::npos)
      << tube.out << tube.err;
  const ToolRun hot = RunTool({"--fluid", "shell", "--vary", "Tso=400", file.path()});
  EXPECT_EQ(hot.status, 2);
  EXPECT_NE(hot.out.find("tolueneの物性値を入れられません（臨界温度 318.6 ℃ 未満）"),
            std::string::npos)
      << hot.out;
}

// --- The fluid keys of a case file, end to end -----------------------------------

std::vector<std::vector<std::string>> CsvCells(const std::string& csv) {
  std::vector<std::vector<std::string>> rows;
  std::size_t at = 0;
  while (at < csv.size()) {
    const std::size_t end = csv.find('\n', at);
    const std::string line = csv.substr(at, end - at);
    at = end == std::string::npos ? csv.size() : end + 1;
    std::vector<std::string> cells(1);
    for (const char c : line) {
      if (c == ',') {
        cells.emplace_back();
      } else {
        cells.back() += c;
      }
    }
    rows.push_back(std::move(cells));
  }
  return rows;
}

// The cells of a csv study, its header first; none where the run fails.
std::vector<std::vector<std::string>> CsvStudy(std::vector<std::string_view> args) {
  const ToolRun run = RunTool(args);
  EXPECT_EQ(run.status, 0) << run.err;
  return run.status == 0 ? CsvCells(run.out) : std::vector<std::vector<std::string>>{};
}

// The sample (sensible heating, engineering units) with the check keys given.
FormTexts FluidCase(const char* shellFluid, const char* ps = nullptr) {
  FormTexts texts = SampleFormTexts({Heating::SensibleHeat, Tubes::Plain, Units::Engineering});
  texts.check[kShellFluidKeyIndex] = shellFluid;
  if (ps != nullptr) texts.edit[static_cast<std::size_t>(FindInputField("Ps")->edit)] = ps;
  return texts;
}

// A user boils toluene from a case file: --fluid fills the boiling side from
// ShellFluid at Tso (no name field needed), the second opinion has toluene's
// Pc and M, and the filled values warn of nothing.
TEST(FluidKeys, TolueneFromACaseFileIsFilledRatedAndChecked) {
  const CaseFile file("toluene.case", WriteCaseFile(FluidCase("toluene"), "toluene"));
  const ToolRun typed = RunTool({"--lang", "ja", "--checks", "--table", file.path()});
  ASSERT_EQ(typed.status, 0) << typed.err;
  // The sample's water values against toluene's.
  EXPECT_NE(typed.out.find("注意: Ds 983 はtolueneの値"), std::string::npos) << typed.out;
  const ToolRun run =
      RunTool({"--lang", "ja", "--fluid", "shell", "--checks", "--table", file.path()});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.find("注意:"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Mostinski"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Cooper"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("混合物の沸騰範囲"), std::string::npos);  // a pure liquid
  // What was rated is the fill of the case at its Tso.
  const ToolRun json = RunTool({"--fluid", "shell", "--format", "json", file.path()});
  const std::optional<NamedFluidFill> named =
      FillNamedFluid(FluidCase("toluene"), WaterSide::Boiling);
  ASSERT_TRUE(named && named->fill.texts.size() == 9) << named->fill.line;
  for (const FilledText& t : named->fill.texts) {
    const auto field = std::find_if(std::begin(kInputFields), std::end(kInputFields),
                                    [&](const InputField& f) { return f.edit == t.edit; });
    const std::string text = "\"" + std::string(field->key) + "\": \"" + t.text + "\"";
    EXPECT_NE(json.out.find(text), std::string::npos) << text;
  }
}

// A user boils propane/n-butane from a case file: filled at Tso (Ps the
// bubble pressure there), rated, and the boiling range and Palen and
// Small's factor in --checks, csv and json, fm = exp(-0.0083 range).
TEST(FluidKeys, APropaneButaneMixtureShowsItsBoilingRangeAndFactor) {
  const char* mixture = "propane 0.3, n-butane 0.7";
  const CaseFile file("c3c4.case", WriteCaseFile(FluidCase(mixture), "c3c4"));
  const ToolRun text =
      RunTool({"--lang", "ja", "--fluid", "shell", "--checks", "--table", file.path()});
  ASSERT_EQ(text.status, 0) << text.err;
  // Ps is the bubble pressure at Tso: the bubble point at Ps is Tso.
  EXPECT_NE(text.out.find("（Ps で泡点 60.0 ℃、露点"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("Palen–Small の混合係数 fm"), std::string::npos);
  EXPECT_EQ(text.out.find("注意:"), std::string::npos) << text.out;

  const auto cells =
      CsvStudy({"--fluid", "shell", "--format", "csv", "--columns",
                "Ps,bubble_point,dew_point,boiling_range,fm,Hs_mixture,Hs_opinion", file.path()});
  ASSERT_GE(cells.size(), 2u);
  EXPECT_EQ(cells[0][1], "bubble_point [K]");
  const std::vector<std::string>& row = cells[1];
  ASSERT_EQ(row.size(), 7u);
  const double ps = std::stod(row[0]), bubble = std::stod(row[1]), dew = std::stod(row[2]);
  const double range = std::stod(row[3]), fm = std::stod(row[4]);
  EXPECT_NEAR(bubble, 333.15, 1e-3);
  EXPECT_NEAR(range, dew - bubble, 1e-9);
  EXPECT_NEAR(fm, std::exp(-0.0083 * range), 1e-12);
  EXPECT_NEAR(std::stod(row[5]), fm * std::stod(row[6]), 1e-6 * std::stod(row[6]));
  // The points are Raoult's law with the library's vapour pressures at Ps.
  const double pa = ps * 98066.5;
  const double x3 = 0.3, x4 = 0.7;
  EXPECT_NEAR(x3 * Mpa("propane", bubble) + x4 * Mpa("n-butane", bubble), pa / 1e6,
              1e-5 * pa / 1e6);
  EXPECT_NEAR(x3 / Mpa("propane", dew) + x4 / Mpa("n-butane", dew), 1e6 / pa, 1e-5 * 1e6 / pa);

  const ToolRun json = RunTool({"--fluid", "shell", "--format", "json", file.path()});
  ASSERT_EQ(json.status, 0) << json.err;
  const std::size_t opinion = json.out.find("\"boiling_opinion\"");
  ASSERT_NE(opinion, std::string::npos) << json.out;
  for (const char* key : {"\"boiling_range\"", "\"bubble_point\"", "\"dew_point\"", "\"fm\""}) {
    EXPECT_NE(json.out.find(key, opinion), std::string::npos) << key;
  }
}

// A fraction studied: at a fixed Ps the bubble point rises with the heavier
// n-butane, each row Raoult's law of its own composition, and fm falls as
// the boiling range widens (the range is widest mid-way, nil at the ends).
// With --fluid the typed Ps follows the bubble pressure at Tso instead.
TEST(FluidKeys, AStudyOfAFractionMovesTheBubblePointAndTheFactor) {
  const CaseFile file("c3c4.case",
                      WriteCaseFile(FluidCase("propane 0.5, n-butane 0.5", "10"), "c3c4"));
  const auto cells =
      CsvStudy({"--vary", "x:n-butane=0:1:0.1", "--format", "csv", "--columns",
                "vary x:n-butane,ShellFluid,bubble_point,boiling_range,fm", file.path()});
  ASSERT_EQ(cells.size(), 12u);
  EXPECT_EQ(cells[0][0], "vary x:n-butane");
  std::vector<double> bubbles, ranges, fms;
  for (std::size_t i = 1; i < cells.size(); ++i) {
    const std::vector<std::string>& row = cells[i];
    ASSERT_EQ(row.size(), 6u);  // the mixture's text holds a comma, quoted
    const double x4 = std::stod(row[0]);
    EXPECT_NEAR(x4, 0.1 * static_cast<double>(i - 1), 1e-12);
    bubbles.push_back(std::stod(row[3]));
    ranges.push_back(std::stod(row[4]));
    fms.push_back(std::stod(row[5]));
    const double p = 10 * 98066.5 / 1e6;
    EXPECT_NEAR((1 - x4) * Mpa("propane", bubbles.back()) + x4 * Mpa("n-butane", bubbles.back()), p,
                1e-6 * p);
    EXPECT_NEAR(fms.back(), std::exp(-0.0083 * ranges.back()), 1e-12);
  }
  EXPECT_EQ(cells[4][1], "\"propane 0.7");
  EXPECT_EQ(cells[4][2], " n-butane 0.3\"");
  for (std::size_t i = 1; i < bubbles.size(); ++i) EXPECT_GT(bubbles[i], bubbles[i - 1]) << i;
  EXPECT_NEAR(ranges.front(), 0, 1e-6);
  EXPECT_NEAR(ranges.back(), 0, 1e-6);
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    for (std::size_t j = 0; j < ranges.size(); ++j) {
      if (ranges[i] > ranges[j] + 1e-9) {
        EXPECT_LT(fms[i], fms[j]) << i << " " << j;
      }
    }
  }
  EXPECT_GT(*std::max_element(ranges.begin(), ranges.end()), 5.0);

  const auto rows = CsvStudy({"--fluid", "shell", "--vary", "x:n-butane=0.2:0.8:0.3", "--format",
                              "csv", "--columns", "Ps,bubble_point", file.path()});
  ASSERT_EQ(rows.size(), 4u);
  for (std::size_t i = 1; i < rows.size(); ++i) {
    EXPECT_NEAR(std::stod(rows[i][1]), 333.15, 1e-3);
    if (i > 1) {
      EXPECT_LT(std::stod(rows[i][0]), std::stod(rows[i - 1][0]));
    }
  }
  // A fraction and the key it writes cannot both be varied; a case without
  // a mixture is its own message.
  const ToolRun both =
      RunTool({"--vary", "x:propane=0.5", "--vary", "ShellFluid=toluene", file.path()});
  EXPECT_EQ(both.status, kCliUsageError);
  EXPECT_NE(both.err.find("--vary x:propane and ShellFluid name the same field"), std::string::npos)
      << both.err;
  const CaseFile toluene("toluene.case", WriteCaseFile(FluidCase("toluene"), "toluene"));
  const ToolRun none = RunTool({"--vary", "x:propane=0.5", toluene.path()});
  EXPECT_EQ(none.status, 2);
  EXPECT_NE(
      none.out.find("--vary x:propane: the case's ShellFluid or ShellMixture names no mixture"),
      std::string::npos)
      << none.out;
}

}  // namespace
}  // namespace kettle
