#include "studies/columns.h"

#include <algorithm>

#include "calc/check_inputs.h"
#include "calc/fault.h"
#include "calc/fluid_key.h"
#include "calc/input_fields.h"
#include "calc/inputs.h"
#include "calc/units.h"
#include "calc/units_table.h"
#include "cases/case_file.h"
#include "display/heat_flux_text.h"
#include "text/json_text.h"
#include "text/numtext.h"

namespace kettle {
namespace {

// --- Results -------------------------------------------------------------------

// Which heating mode a result belongs to.
enum class Applies { Always, SensibleHeat, Steam };

// The study's result columns, in their order, with the heating mode each
// belongs to; their units and values come from the display's table of
// results.
struct StudiedResult {
  const ShownResult* shown;  // found once, when the program is compiled
  Applies applies = Applies::Always;
  const ShownResult& result() const { return *shown; }
};

// A name the display's table lacks does not compile.
constexpr StudiedResult Studied(std::string_view name, Applies applies = Applies::Always) {
  return {&ShownResultNamed(name), applies};
}

// clang-format off
constexpr StudiedResult kResults[] = {
    Studied("Qk"), Studied("Qt"), Studied("Qs"), Studied("KI"), Studied("KO"), Studied("Ht"),
    Studied("Hs"), Studied("At"), Studied("As"), Studied("Tw"), Studied("Tto"), Studied("Tav"),
    Studied("Rei", Applies::SensibleHeat), Studied("Pri", Applies::SensibleHeat),
    Studied("Ut", Applies::SensibleHeat), Studied("DPt"), Studied("Wt", Applies::Steam),
    Studied("Ws"), Studied("TB"), Studied("Rh"),
};
// clang-format on

// A unit as a header names it: none for a number without one.
std::string_view HeaderUnit(const char* unit) {
  return std::string_view(unit) == "-" ? std::string_view() : std::string_view(unit);
}

bool Sensible(const DesignCase& dc) { return dc.HeatMode == 2.0f; }

bool ResultApplies(const StudiedResult& c, const DesignCase& dc) {
  switch (c.applies) {
    case Applies::Always:
      return true;
    case Applies::SensibleHeat:
      return Sensible(dc);
    case Applies::Steam:
      return !Sensible(dc);
  }
  return true;
}

// --- Cells ------------------------------------------------------------------------

StudyCell NumberCell(double v, bool single = true) {
  return {StudyCell::Kind::Number, v, single, {}, {}};
}
StudyCell TextCell(std::string text) {
  return {StudyCell::Kind::Text, 0, true, std::move(text), {}};
}
StudyCell None() { return {}; }

}  // namespace

// The typed number of an input in the other unit system than it was typed
// in: the units layer's own conversion between the two.
double InOtherSystem(const InputUnit& u, double typed, bool toSi) {
  return TypedInOtherSystem(u, typed, toSi);
}

// The unit an input's column names: none for a dimensionless input.
std::string_view ColumnUnit(const InputUnit& u, bool si) {
  const std::string_view unit = si ? u.si : u.engineering;
  return unit == "-" ? std::string_view() : unit;
}

namespace {

StudyCell InputCell(const StudyRow& row, const InputField& f) {
  if (f.edit == 23) {
    // EDIT23 is the steam density in steam heating and the flow in sensible
    // heating: the column of the key the case file writes for the mode.
    const bool sensible = row.read[kHeatModeEdit].value == 2.0f;
    if (sensible != (f.field == &DesignCase::Win)) return None();
  }
  const FieldReading& read = row.read[static_cast<std::size_t>(f.edit)];
  if (!read.digit) return None();  // empty or a dash text: not given
  if (read.overflow) return None();
  if (row.typedSi == row.si || f.unit == &typed::kOptionCode) {
    StudyCell cell = NumberCell(read.value);
    const auto edit = static_cast<std::size_t>(f.edit);
    const KnownReadings* known = row.r.known;
    if (known != nullptr && known->edit[edit] == row.r.texts.edit[edit]) {
      cell.digits = known->shortest[edit];
    }
    return cell;
  }
  return NumberCell(static_cast<float>(InOtherSystem(*f.unit, read.value, row.si)));
}

std::string_view TrimmedText(std::string_view s) {
  const std::size_t first = s.find_first_not_of(" \t");
  const std::size_t last = s.find_last_not_of(" \t");
  return first == std::string_view::npos ? std::string_view() : s.substr(first, last - first + 1);
}

// A check key's figure as given, in the study's unit; empty where not given.
StudyCell CheckKeyCell(const StudyRow& row, std::size_t n) {
  const CheckTexts& check = row.r.texts.check;
  if (check[n].find_first_not_of(" \t") == std::string::npos) return None();
  if (CheckKeyIsText(n)) return TextCell(check[n]);
  const bool typedSi = TextsInSi(row.r.texts);
  if (typedSi == row.si) {
    // The number as given, not a round trip through the SI unit.
    return NumberCell(PlainNumber(TrimmedText(check[n])).value_or(0), false);
  }
  CheckTexts one{};
  one[n] = check[n];
  const CheckInputs in = ReadCheckInputs(one, typedSi);
  const double perPc = row.si ? 1e6 : kPascalPerKgfPerCm2;
  // In the order of kCheckKeys: mm, (the name), the study's pressure unit, g/mol, µm.
  const std::optional<double> figures[kCheckKeyCount] = {
      in.shell ? std::optional(*in.shell * 1000) : std::nullopt, std::nullopt,
      in.fluid.Pc ? std::optional(*in.fluid.Pc / perPc) : std::nullopt, in.fluid.M, in.fluid.Rp};
  return figures[n] ? NumberCell(*figures[n], false) : None();
}

StudyCell ResultCell(const StudyRow& row, const StudiedResult& c) {
  if (!Rated(row) || !ResultApplies(c, row.r.dc)) return None();
  const ShownResult& r = c.result();
  if (r.copy != nullptr) return NumberCell(row.shown.*r.copy);
  // Shown from the field: converted at output time in the study's system.
  const double v =
      (row.si ? r.unit.toSi : r.unit.toEngineering)(static_cast<double>(row.r.dc.*r.field));
  return NumberCell(v, !r.inDouble);
}

// The stored value of a result, in the internal unit (json's "results").
StudyCell StoredResultCell(const StudyRow& row, const StudiedResult& c) {
  if (!ResultApplies(c, row.r.dc)) return None();
  return NumberCell(static_cast<double>(row.r.dc.*c.result().field));
}

// The heat-flux figures: the flux and the bundle's maximum in the study's
// unit (`flux`), the bundle factor, the ratio.
struct HeatFluxFigure {
  const char* key;
  bool flux;
  double HeatFluxMargin::*value;
};
// clang-format off
constexpr HeatFluxFigure kHeatFluxFigures[] = {
    {"q",              true,  &HeatFluxMargin::q},
    {"q_max_flat",     true,  &HeatFluxMargin::qMaxFlat},
    {"q_max_bundle",   true,  &HeatFluxMargin::qMaxBundle},
    {"bundle_factor",  false, &HeatFluxMargin::bundleFactor},
    {"q/q_max_bundle", false, &HeatFluxMargin::ratio},
};
// clang-format on

const char* GovernsName(VapourSpaceCriterion c) {
  switch (c) {
    case VapourSpaceCriterion::Freeboard:
      return "freeboard";
    case VapourSpaceCriterion::Entrainment:
      return "entrainment";
    default:
      return "liquid_level";
  }
}

const char* StateName(CheckState s) {
  return s == CheckState::Pass ? "pass" : s == CheckState::Near ? "near" : "fail";
}

// The vapour space: the kind of shell, lengths in mm, velocities in m/s;
// a shell at or below the liquid level has no surface velocity. The state
// is that of a checked shell (the smallest one is at a limit by design).
// The same units in both systems.
struct VapourSpaceFigure {
  const char* key;
  const char* unit;
  StudyCell (*cell)(const VapourSpace& v, bool checked);
  bool text = false;
};
constexpr double kMm = units::kMillimetresPerMetre;
bool Surface(const VapourSpace& v) { return v.governs != VapourSpaceCriterion::LiquidLevel; }
// clang-format off
constexpr VapourSpaceFigure kVapourSpaceFigures[] = {
    {"vapour_space",           "",    [](const VapourSpace&, bool checked) { return TextCell(checked ? "checked" : "smallest"); }, true},
    {"shell",                  "mm",  [](const VapourSpace& v, bool) { return NumberCell(v.shell * kMm, false); }},
    {"liquid_level",           "mm",  [](const VapourSpace& v, bool) { return NumberCell(v.level * kMm, false); }},
    {"freeboard",              "mm",  [](const VapourSpace& v, bool) { return NumberCell(v.freeboard * kMm, false); }},
    {"surface_velocity",       "m/s", [](const VapourSpace& v, bool) { return Surface(v) ? NumberCell(v.velocity, false) : None(); }},
    {"surface_velocity_limit", "m/s", [](const VapourSpace& v, bool) { return NumberCell(v.limit, false); }},
    {"surface_velocity/limit", "",    [](const VapourSpace& v, bool) { return Surface(v) ? NumberCell(v.ratio, false) : None(); }},
    {"vapour_space_governs",   "",    [](const VapourSpace& v, bool) { return TextCell(GovernsName(v.governs)); }, true},
    {"vapour_space_meets",     "",    [](const VapourSpace& v, bool) { return TextCell(v.meets ? "yes" : "no"); }, true},
    {"vapour_space_state",     "",    [](const VapourSpace& v, bool checked) { return checked ? TextCell(StateName(v.state)) : None(); }, true},
};
// clang-format on

// The second opinion: coefficients W/(m2 K) and resistances m2 K/W in the
// study's unit system, the ratios to the model's Hs, and temperature
// differences in K (the same in both systems).
enum class OpinionUnit { Coefficient, Resistance, Ratio, Kelvin };
std::optional<double> ToHs(const BoilingOpinion& o, std::optional<double> h) {
  return h ? std::optional<double>(*h / o.hsModel) : std::nullopt;
}

// A figure of the second opinion in the study's unit system, from SI.
double OpinionInUnits(OpinionUnit unit, double si, bool inSi) {
  if (inSi) return si;
  switch (unit) {
    case OpinionUnit::Coefficient:
      return si / units::kWattsPerKcalPerHour;
    case OpinionUnit::Resistance:
      return si * units::kWattsPerKcalPerHour;
    case OpinionUnit::Ratio:
    case OpinionUnit::Kelvin:
      return si;
  }
  return si;
}

std::string_view OpinionUnitName(OpinionUnit unit, bool si) {
  switch (unit) {
    case OpinionUnit::Coefficient:
      return si ? "W/m2K" : "kcal/m2hC";
    case OpinionUnit::Resistance:
      return si ? "m2K/W" : "m2hC/kcal";
    case OpinionUnit::Ratio:
      return "";
    case OpinionUnit::Kelvin:
      return "K";
  }
  return "";
}

// The outcome of a case.
struct OutcomeFigure {
  const char* key;
  StudyCell (*cell)(const CaseOutcome& o);
};
// clang-format off
constexpr OutcomeFigure kOutcomeFigures[] = {
    {"outcome",     [](const CaseOutcome& o) { return TextCell(EndName(o.end)); }},
    {"message",     [](const CaseOutcome& o) { return TextCell(JoinedMessage(o)); }},
    {"passes",      [](const CaseOutcome& o) { return NumberCell(static_cast<double>(o.passes), false); }},
    // The damped retry: "settled", "not settled", or empty when it did not run.
    {"retry",       [](const CaseOutcome& o) { return !o.retry ? TextCell("") : TextCell(o.retry->settled ? "settled" : "not settled"); }},
    {"reached",     [](const CaseOutcome& o) { return TextCell(RouteName(o.route)); }},
    // The outlet search likewise, with its evaluations.
    {"search",      [](const CaseOutcome& o) { return !o.search ? TextCell("") : TextCell(o.search->settled ? "settled" : "not settled"); }},
    {"evaluations", [](const CaseOutcome& o) { return o.search ? NumberCell(static_cast<double>(o.search->evaluations), false) : None(); }},
};
// clang-format on

// A duty of the design, given in the case's unit, in the study's.
double DutyInStudy(const StudyRow& row, double duty) {
  const bool caseSi = row.typedSi;
  if (caseSi == row.si) return duty;
  return caseSi ? duty * units::kWattsPerKilowatt /
                      static_cast<double>(units::Single(units::kWattsPerKcalPerHour))
                : units::Kilowatts(duty);
}

// The duty as compared, and the shown duty of a rating: single values
// unless they are converted.
StudyCell DutyCell(const StudyRow& row, double duty) {
  return NumberCell(DutyInStudy(row, duty), row.typedSi == row.si);
}

struct DesignFigure {
  const char* key;
  const char* engineering;
  const char* si;
  StudyCell (*cell)(const StudyRow& row, const DesignFigures& d);
  bool text = false;
};
// clang-format off
constexpr DesignFigure kDesignFigures[] = {
    {"design_adjust",           "",       "",   [](const StudyRow&, const DesignFigures& d) { return TextCell(d.key); }, true},
    {"design_answer",           "",       "",   [](const StudyRow&, const DesignFigures& d) { return TextCell(d.text.substr(std::min(d.text.size(), d.text.find_first_not_of(' ')))); }, true},
    {"design_duty",             "kcal/h", "kW", [](const StudyRow& row, const DesignFigures& d) { return DutyCell(row, d.duty); }},
    {"design_below",            "kcal/h", "kW", [](const StudyRow& row, const DesignFigures& d) { return d.below ? DutyCell(row, *d.below) : None(); }},
    {"design_margin",           "%",      "%",  [](const StudyRow&, const DesignFigures& d) { return NumberCell(d.margin, false); }},
    {"design_ratings",          "",       "",   [](const StudyRow&, const DesignFigures& d) { return NumberCell(d.ratings, false); }},
    {"design_stops_in_bracket", "",       "",   [](const StudyRow&, const DesignFigures& d) { return NumberCell(d.stopsInBracket, false); }},
};
// clang-format on

std::string RatioText(const StudyCell& cell) {
  return cell.kind == StudyCell::Kind::Number ? FixedText(cell.number * 100, 1) + " %" : "-";
}

// The objects of a json case, in their order, each where the case gives
// its figures (the case's own group is the case's members).

}  // namespace

bool Rated(const StudyRow& row) { return row.r.outcome.end == CaseEnd::Result; }

std::vector<StudyColumn> StudyColumns(std::span<const std::string> variedKeys) {
  using G = ColumnGroup;
  std::vector<StudyColumn> c;
  c.push_back({"case", G::Case, "", "", [](const StudyRow& row) { return TextCell(row.r.name); }});
  for (std::size_t i = 0; i < variedKeys.size(); ++i) {
    c.push_back({"vary " + variedKeys[i], G::Case, "", "", [i](const StudyRow& row) {
                   const auto& varied = row.r.varied;
                   return i < varied.size() ? TextCell(varied[i].second) : None();
                 }});
  }
  for (const CaseFileKey& k : CaseFileKeys()) {
    const InputField* f = FindInputField(k.key);
    if (f == nullptr) {
      // A name: the text as typed.
      const auto control = static_cast<std::size_t>(k.control);
      c.push_back({std::string(k.key), G::Input, "", "",
                   [control](const StudyRow& row) { return TextCell(row.r.texts.edit[control]); }});
      c.back().control = k.control;
      continue;
    }
    c.push_back({std::string(k.key), G::Input, ColumnUnit(*f->unit, false),
                 ColumnUnit(*f->unit, true),
                 [f](const StudyRow& row) { return InputCell(row, *f); }});
    c.back().control = f->edit;
  }
  for (std::size_t n = 0; n < kCheckKeys.size(); ++n) {
    const CheckKey& k = kCheckKeys[n];
    c.push_back({std::string(k.key), G::Input, k.engineering, k.si,
                 [n](const StudyRow& row) { return CheckKeyCell(row, n); }});
    c.back().control = kFirstCheckControl + static_cast<int>(n);
    c.back().text = CheckKeyIsText(n);
    c.back().named = true;
  }
  for (const OutcomeFigure& o : kOutcomeFigures) {
    c.push_back({o.key, G::Case, "", "",
                 [cell = o.cell](const StudyRow& row) { return cell(row.r.outcome); }});
  }
  for (const StudiedResult& r : kResults) {
    const ResultUnit& u = r.result().unit;
    c.push_back({r.result().name, G::Result, HeaderUnit(u.engineering), HeaderUnit(u.si),
                 [&r](const StudyRow& row) { return ResultCell(row, r); }});
    c.back().stored = [&r](const StudyRow& row) { return StoredResultCell(row, r); };
    c.back().storedUnit = HeaderUnit(u.held);
  }
  for (const HeatFluxFigure& h : kHeatFluxFigures) {
    c.push_back({h.key, G::HeatFlux, h.flux ? HeatFluxUnit(false) : "",
                 h.flux ? HeatFluxUnit(true) : "", [&h](const StudyRow& row) {
                   if (!row.margin) return None();
                   const double v = (*row.margin).*h.value;
                   return NumberCell(h.flux ? HeatFluxShown(row.si, v) : v, false);
                 }});
  }
  c.back().textHeader = "q/qmax";
  c.back().textCell = &RatioText;
  for (const VapourSpaceFigure& v : kVapourSpaceFigures) {
    c.push_back({v.key, G::VapourSpace, v.unit, v.unit, [&v](const StudyRow& row) {
                   const ShellCheckFigures& checks = row.shellChecks;
                   return checks.vapour ? v.cell(*checks.vapour, checks.checked) : None();
                 }});
    c.back().text = v.text;
  }
  // The second opinion: Hs, each correlation, each beside Hs, the wall, and
  // a boiling mixture's range at Ps (and its bubble and dew points, K),
  // Palen and Small's fm and fm Hs (none for a pure liquid).
  const auto opinion = [&c](std::string key, OpinionUnit unit,
                            std::function<std::optional<double>(const BoilingOpinion&)> value) {
    c.push_back({std::move(key), G::BoilingOpinion, OpinionUnitName(unit, false),
                 OpinionUnitName(unit, true),
                 [unit, value = std::move(value)](const StudyRow& row) {
                   const std::optional<BoilingOpinion>& o = row.shellChecks.opinion;
                   const std::optional<double> v = o ? value(*o) : std::nullopt;
                   return v ? NumberCell(OpinionInUnits(unit, *v, row.si), false) : None();
                 }});
  };
  using U = OpinionUnit;
  opinion("Hs_opinion", U::Coefficient, [](const BoilingOpinion& o) { return o.hsModel; });
  for (std::size_t i = 0; i < kBoilingCorrelationCount; ++i) {
    opinion(std::string(kBoilingCorrelations[i].name), U::Coefficient,
            [i](const BoilingOpinion& o) { return o.correlations[i]; });
  }
  for (std::size_t i = 0; i < kBoilingCorrelationCount; ++i) {
    opinion(std::string(kBoilingCorrelations[i].name) + "/Hs", U::Ratio,
            [i](const BoilingOpinion& o) { return ToHs(o, o.correlations[i]); });
  }
  opinion("wall_resistance", U::Resistance,
          [](const BoilingOpinion& o) { return o.wallResistance; });
  opinion("KO_with_wall", U::Coefficient, [](const BoilingOpinion& o) { return o.koWithWall; });
  opinion("boiling_range", U::Kelvin, [](const BoilingOpinion& o) {
    return o.boiling ? std::optional<double>(o.boiling->range) : std::nullopt;
  });
  opinion("bubble_point", U::Kelvin, [](const BoilingOpinion& o) {
    return o.boiling ? std::optional<double>(o.boiling->bubble) : std::nullopt;
  });
  opinion("dew_point", U::Kelvin, [](const BoilingOpinion& o) {
    return o.boiling ? std::optional<double>(o.boiling->dew) : std::nullopt;
  });
  opinion("fm", U::Ratio, [](const BoilingOpinion& o) { return o.mixtureFactor; });
  opinion("Hs_mixture", U::Coefficient, [](const BoilingOpinion& o) { return o.hsMixture; });
  c.push_back({"warnings", G::Check, "", "", [](const StudyRow& row) {
                 return row.warnings.empty() ? None()
                                             : TextCell(JoinedWarnings(row.warnings, row.lang));
               }});
  c.back().text = true;
  for (const DesignFigure& d : kDesignFigures) {
    c.push_back({d.key, G::Design, d.engineering, d.si, [&d](const StudyRow& row) {
                   return row.r.design ? d.cell(row, *row.r.design) : None();
                 }});
    c.back().text = d.text;
  }
  for (StudyColumn& column : c) {
    column.jsonKey = JsonString(column.key) + ": ";
    column.jsonOpen = column.jsonKey + "{\"value\": ";
    column.jsonClose = {", \"unit\": " + JsonString(column.engineering) + "}",
                        ", \"unit\": " + JsonString(column.si) + "}"};
    column.jsonStoredClose = ", \"unit\": " + JsonString(column.storedUnit) + "}";
  }
  return c;
}

std::variant<std::vector<StudyColumn>, std::string> ChooseColumns(std::span<const StudyColumn> all,
                                                                  std::string_view keys) {
  std::vector<StudyColumn> chosen;
  for (std::size_t at = 0; at <= keys.size();) {
    const std::size_t comma = std::min(keys.find(',', at), keys.size());
    const std::string_view key = keys.substr(at, comma - at);
    at = comma + 1;
    const auto found =
        std::find_if(all.begin(), all.end(), [&](const StudyColumn& c) { return c.key == key; });
    if (found == all.end()) return "--columns: unknown key \"" + EscapedText(key) + "\"";
    chosen.push_back(*found);
  }
  return chosen;
}

std::vector<StudyColumn> DefaultColumns(std::span<const StudyColumn> all, bool designed) {
  std::vector<StudyColumn> chosen;
  for (const StudyColumn& c : all) {
    if ((designed || c.group != ColumnGroup::Design) && !c.named) chosen.push_back(c);
  }
  return chosen;
}

std::vector<StudyColumn> TextStudyColumns(std::span<const StudyColumn> all, bool checks) {
  std::vector<StudyColumn> chosen;
  for (const StudyColumn& c : all) {
    const bool shown = c.key == "case" || c.key.starts_with("vary ") || c.key == "Qk" ||
                       c.key == "KO" || c.key == "Tw" || (checks && c.key == "q/q_max_bundle");
    if (shown) chosen.push_back(c);
  }
  // Qk, KO, Tw in that order.
  std::stable_sort(chosen.begin(), chosen.end(), [](const StudyColumn& a, const StudyColumn& b) {
    const auto rank = [](const StudyColumn& c) {
      return c.key == "Qk"               ? 1
             : c.key == "KO"             ? 2
             : c.key == "Tw"             ? 3
             : c.key == "q/q_max_bundle" ? 4
                                         : 0;
    };
    return rank(a) < rank(b);
  });
  return chosen;
}

StudyRow MakeStudyRow(const RatedCase& r, bool si, Language lang) {
  StudyRow row{r,
               si,
               r.shown,
               std::nullopt,
               {},
               {},
               lang,
               TextsInSi(r.texts),
               r.read ? *r.read : ReadFields(r.texts)};
  row.warnings = CaseWarnings(r, row.read);
  if (r.outcome.end == CaseEnd::Result) {
    if (UsesSiUnits(r.dc) != si) {
      try {
        row.shown = MakeDisplayCopy(r.dc, si);
      } catch (const ArithmeticFault&) {
        row.shown = DisplayCopy{};
      }
    }
    row.margin = BundleHeatFluxMargin(r.dc);
    const CheckInputs in = ReadCheckInputs(r.texts.check, UsesSiUnits(r.dc));
    row.shellChecks.checked = in.shell.has_value();
    row.shellChecks.vapour = VapourSpaceOf(r.dc, in.shell);
    row.shellChecks.opinion = BoilingOpinionOf(r.dc, in.fluid, in.mixture);
    const std::optional<BoilingOpinion>& o = row.shellChecks.opinion;
    if (o && o->boiling && o->boiling->polarWithNonPolar) {
      row.warnings.push_back({"mixture-ideal", std::string(kPolarMixtureWarning.ja),
                              std::string(kPolarMixtureWarning.en)});
    }
  }
  return row;
}

}  // namespace kettle
