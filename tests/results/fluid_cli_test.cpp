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
#include "calc/form_texts.h"
#include "calc/input_fields.h"
#include "calc/sample_case.h"
#include "calc/water_fill.h"
#include "cases/case_file.h"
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

// Under --checks a polar with a non-polar ShellMixture is warned about in
// the check lines (text) and among the case's warnings (csv, json).
TEST(FluidProperties, ChecksWarnForAPolarWithANonPolarMixture) {
  const std::string warning =
      "注意: 極性成分と非極性成分の混合物です。"
      "ラウールの法則（理想溶液）による沸点範囲は大きく外れることがあります";
  for (const auto& [mixture, warned] : {std::pair{"methanol 0.5, n-hexane 0.5", true},
                                        std::pair{"propane 0.3, n-butane 0.7", false}}) {
    FormTexts sample = SampleFormTexts({Heating::SensibleHeat, Tubes::Plain, Units::Engineering});
    sample.check[*FindCheckKey("ShellMixture")] = mixture;
    const CaseFile file("mixture.case", WriteCaseFile(sample, "mixture test"));
    for (const char* format : {"text", "csv", "json"}) {
      const ToolRun run = RunTool({"--checks", "--format", format, file.path()});
      ASSERT_EQ(run.status, 0) << run.err << run.out;
      const std::string range =
          format == std::string_view("text") ? "混合物の沸騰範囲" : "boiling_range";
      EXPECT_NE(run.out.find(range), std::string::npos) << format << run.out;
      EXPECT_EQ(run.out.find(warning) != std::string::npos, warned) << format << run.out;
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

}  // namespace
}  // namespace kettle
