#include "display/results.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "calc/fault.h"

namespace kettle {
namespace {

using Convert = double (*)(double);

bool IsSteam(const DesignCase& dc) { return dc.HeatMode == 1.0f; }
bool IsSensible(const DesignCase& dc) { return !IsSteam(dc); }

// The display conversion, field by field: engineering units, SI units.
struct Conversion {
  float DesignCase::*from;
  float DisplayCopy::*to;
  Convert engineering;
  Convert si;
  std::string_view tag;
};

// clang-format off
constexpr Conversion kConversions[] = {
    {&DesignCase::Tti, &DisplayCopy::Tti, units::Celsius, units::AsHeld, "display:Tti"},
    {&DesignCase::Tto, &DisplayCopy::Tto, units::Celsius, units::AsHeld, "display:Tto"},
    {&DesignCase::Tsi, &DisplayCopy::Tsi, units::Celsius, units::AsHeld, "display:Tsi"},
    {&DesignCase::Tso, &DisplayCopy::Tso, units::Celsius, units::AsHeld, "display:Tso"},
    {&DesignCase::Tw, &DisplayCopy::Tw, units::Celsius, units::AsHeld, "display:Tw"},
    {&DesignCase::Tav, &DisplayCopy::Tav, units::Celsius, units::AsHeld, "display:Tav"},
    {&DesignCase::TL, &DisplayCopy::TL, units::Millimetres, units::Millimetres, "display:TL"},
    {&DesignCase::TB, &DisplayCopy::TB, units::Millimetres, units::Millimetres, "display:TB"},
    {&DesignCase::Rh, &DisplayCopy::Rh, units::Millimetres, units::Millimetres, "display:Rh"},
    {&DesignCase::Win, &DisplayCopy::Win, units::KgPerHourOfTonnes, units::KgPerSecondOfTonnes, "display:Win"},
    {&DesignCase::Wt, &DisplayCopy::Wt, units::AsHeld, units::PerSecond, "display:Wt"},
    {&DesignCase::Ws, &DisplayCopy::Ws, units::AsHeld, units::PerSecond, "display:Ws"},
    {&DesignCase::Qk, &DisplayCopy::Qk, units::AsHeld, units::Kilowatts, "display:Qk"},
    {&DesignCase::Qt, &DisplayCopy::Qt, units::AsHeld, units::Kilowatts, "display:Qt"},
    {&DesignCase::Qs, &DisplayCopy::Qs, units::AsHeld, units::Kilowatts, "display:Qs"},
    {&DesignCase::Ht, &DisplayCopy::Ht, units::AsHeld, units::Watts, "display:Ht"},
    {&DesignCase::Hs, &DisplayCopy::Hs, units::AsHeld, units::Watts, "display:Hs"},
    {&DesignCase::KI, &DisplayCopy::KI, units::AsHeld, units::Watts, "display:KI"},
    {&DesignCase::KO, &DisplayCopy::KO, units::AsHeld, units::Watts, "display:KO"},
    {&DesignCase::DPt, &DisplayCopy::DPt, units::AsHeld, units::Pascals, "display:DPt"},
    {&DesignCase::At, &DisplayCopy::At, units::AsHeld, units::AsHeld, "display:At"},
    {&DesignCase::As, &DisplayCopy::As, units::AsHeld, units::AsHeld, "display:As"},
};
// clang-format on

// --- Result form -------------------------------------------------------------

constexpr std::string_view kNoPressureLoss = "   　 　 ―";

// One field of FORM2: the display copy it shows in each heating mode, or,
// where `steamText` is set, that text in steam heating.
struct ResultField {
  std::string_view control;
  float DisplayCopy::*steam;
  float DisplayCopy::*sensible;
  std::string_view steamText = {};
};

constexpr ResultField kResultFields[] = {
    {"EDIT39", &DisplayCopy::Tso, &DisplayCopy::Tso},
    {"EDIT40", &DisplayCopy::Ws, &DisplayCopy::Ws},
    {"EDIT43", &DisplayCopy::Tti, &DisplayCopy::Tti},
    {"EDIT48", &DisplayCopy::Wt, &DisplayCopy::Win},
    {"EDIT44", &DisplayCopy::Tti, &DisplayCopy::Tto},
    {"EDIT80", &DisplayCopy::Wt, &DisplayCopy::Wt},
    {"EDIT45", &DisplayCopy::TB, &DisplayCopy::TB},
    {"EDIT46", &DisplayCopy::TL, &DisplayCopy::TL},
    {"EDIT47", &DisplayCopy::Tsi, &DisplayCopy::Tsi},
    {"EDIT56", &DisplayCopy::Qk, &DisplayCopy::Qk},
    {"EDIT58", &DisplayCopy::Ht, &DisplayCopy::Ht},
    {"EDIT59", &DisplayCopy::Hs, &DisplayCopy::Hs},
    {"EDIT70", &DisplayCopy::KI, &DisplayCopy::KI},
    {"EDIT71", &DisplayCopy::KO, &DisplayCopy::KO},
    {"EDIT79", &DisplayCopy::At, &DisplayCopy::At},
    {"EDIT75", &DisplayCopy::As, &DisplayCopy::As},
    {"EDIT74", &DisplayCopy::Ws, &DisplayCopy::Ws},
    {"EDIT62", &DisplayCopy::Wt, &DisplayCopy::Wt},
    {"EDIT82", nullptr, &DisplayCopy::DPt, kNoPressureLoss},
    {"EDIT86", &DisplayCopy::Tti, &DisplayCopy::Tti},
    {"EDIT87", &DisplayCopy::Tsi, &DisplayCopy::Tsi},
    {"EDIT61", &DisplayCopy::Tti, &DisplayCopy::Tto},
    {"EDIT77", &DisplayCopy::Tso, &DisplayCopy::Tso},
};

// --- Screen table --------------------------------------------------------------

template <float DisplayCopy::*field>
Value Shown(const LineContext& c) {
  return SingleValue(c.shown.*field);
}

template <float DesignCase::*field>
Value Held(const LineContext& c) {
  return SingleValue(c.dc.*field);
}

// The ratios of the check section are formed from the two display copies.
template <float DisplayCopy::*a, float DisplayCopy::*b>
Value ShownRatio(const LineContext& c) {
  return DoubleValue(
      CheckRatio(static_cast<double>(c.shown.*a), static_cast<double>(c.shown.*b), "table"));
}

Value VelocityMps(const LineContext& c) {
  return DoubleValue(units::PerSecond(static_cast<double>(c.dc.Ut)));
}

// The shell inside diameter: the bundle-height row plus the vapour-space row.
Value ShellDiameterMm(const LineContext& c) {
  return DoubleValue(static_cast<double>(c.shown.TB) + static_cast<double>(c.shown.Rh));
}

std::string_view TubeName(const LineContext& c) { return c.tubeFluidName; }
std::string_view ShellName(const LineContext& c) { return c.shellFluidName; }

constexpr LineRow kFluidNameLines[] = {
    BlankLine(),
    BlankLine(),
    TextLine("               【管内側流体名】：", TubeName, ""),
    TextLine("　             【ｼｪﾙ側 流体名】：", ShellName, ""),
    BlankLine(),
};

constexpr std::string_view kTableTitle = "      ■[OUT PUT]■ ";
constexpr std::string_view kTableTop = "     ┌──────┬─────┬──────┬──────┐";
constexpr std::string_view kTableHead =
    "     │  項　目　  │　単位    │ 管内側流体 │シェル側流体│";
constexpr std::string_view kTableRule = "     ├──────┼─────┼──────┼──────┤";
constexpr std::string_view kTableBottom = "     └──────┴─────┴──────┴──────┘";
constexpr std::string_view kCheckHeading = "       < Check！> exchanged as heat";

// Rows that both unit systems print alike: the same picture and value.
constexpr LineRow kReynoldsRow =
    Only(IsSensible, PictureLine("     │ﾚｲﾉﾙｽﾞ数　　│　 ―     │Rei=######  │   　       │",
                                 Held<&DesignCase::Rei>));
constexpr LineRow kPrandtlRow =
    Only(IsSensible, PictureLine("     │ﾌﾟﾗﾝﾄﾙﾞ数   │　 ―     │Pri=#.###   │  　        │",
                                 Held<&DesignCase::Pri>));
constexpr LineRow kVelocityRow =
    Only(IsSensible, PictureLine("     │流体流速    │ 　m/s    │Ui=###.#    │  　 ―     │", VelocityMps));
constexpr LineRow kAreaRow =
    PictureLine("     │伝熱面積    │   m2     │At=####.##  │As=####.##　│", Shown<&DisplayCopy::At>,
                Shown<&DisplayCopy::As>);
constexpr LineRow kBundleRow =
    PictureLine("     │管群高さ　　│ 　mm 　  │　　    Ht=####.#　　　 　│", Shown<&DisplayCopy::TB>);
constexpr LineRow kVapourSpaceRow =
    PictureLine("     │蒸発室高さ　│　 mm 　  │ 　　   Rh=####.# 　 　 　│", Shown<&DisplayCopy::Rh>);

// clang-format off
constexpr LineRow kEngineeringTable[] = {
    TextLine(kTableTitle),
    TextLine(kTableTop),
    TextLine(kTableHead),
    TextLine(kTableRule),
    PictureLine("     │交換熱量　　│　kcal/h　│        Q=#######.#       │", Shown<&DisplayCopy::Qk>),
    PictureLine("     │管壁平均温度│   ℃　 　│　　　　Tw=####.# 　　    │", Shown<&DisplayCopy::Tw>),
    PictureLine("     │流体入側温度│ 　℃　　 │Tti=###.#   │Tsi=###.#   │", Shown<&DisplayCopy::Tti>,
                Shown<&DisplayCopy::Tsi>),
    Only(IsSensible, PictureLine("     │流体出側温度│ 　℃　　 │Tto=###.#   │Tso=###.#   │",
                                 Shown<&DisplayCopy::Tto>, Shown<&DisplayCopy::Tso>)),
    kReynoldsRow,
    kPrandtlRow,
    kVelocityRow,
    Only(IsSensible, PictureLine("     │物性平均温度│   ℃　 　│Tav=####.#  │ 　  ―     │",
                                 Shown<&DisplayCopy::Tav>)),
    Only(IsSensible, PictureLine("　   │圧力損失    │   mm     │DPt=####.## │　   ―     │",
                                 Shown<&DisplayCopy::DPt>)),
    Only(IsSteam, PictureLine("     │流体出側温度│　 ℃　 　│Tti=###.#   │Tso=###.# 　│",
                              Shown<&DisplayCopy::Tti>, Shown<&DisplayCopy::Tso>)),
    Only(IsSteam, PictureLine("     │管内側凝縮量│　kg/h　　│Wt=####.#   │　　 ―　　 │",
                              Shown<&DisplayCopy::Wt>)),
    PictureLine("     │ｼｪﾙ側蒸発量 │  kg/h　  │    ―    　│Ws=#####.#  │", Shown<&DisplayCopy::Ws>),
    PictureLine("     │熱伝達率　　│kcal/m2hC │Ht=#####.## │Hs=#####.## │", Shown<&DisplayCopy::Ht>,
                Shown<&DisplayCopy::Hs>),
    PictureLine("     │熱通過率    │kcal/m2hC │Kt=#####.## │Ks=#####.## │", Shown<&DisplayCopy::KI>,
                Shown<&DisplayCopy::KO>),
    kAreaRow,
    kBundleRow,
    kVapourSpaceRow,
    TextLine(kTableBottom),
    TextLine(kCheckHeading),
    PictureLine("      　  Qt=#######.##(inside)     Qt/Qs=#.######", Shown<&DisplayCopy::Qt>,
                ShownRatio<&DisplayCopy::Qt, &DisplayCopy::Qs>),
    PictureLine("       　 Qs=#######.##(outside)    Qs/Qk=#.######", Shown<&DisplayCopy::Qs>,
                ShownRatio<&DisplayCopy::Qs, &DisplayCopy::Qk>),
    PictureLine("       　 Qk=#######.##(overall)    Qk/Qt=#.######", Shown<&DisplayCopy::Qk>,
                ShownRatio<&DisplayCopy::Qk, &DisplayCopy::Qt>),
};
// clang-format on

// clang-format off
constexpr LineRow kSiTable[] = {
    TextLine(kTableTitle),
    TextLine(kTableTop),
    TextLine(kTableHead),
    TextLine(kTableRule),
    PictureLine("     │交換熱量　　│　  kW    │        Q=####.##         │", Shown<&DisplayCopy::Qk>),
    PictureLine("     │管壁平均温度│    K　 　│　　　　Tw=####.# 　　    │", Shown<&DisplayCopy::Tw>),
    PictureLine("     │流体入側温度│  　K　　 │Tti=####.#  │Tsi=####.#  │", Shown<&DisplayCopy::Tti>,
                Shown<&DisplayCopy::Tsi>),
    Only(IsSensible, PictureLine("     │流体出側温度│ 　 K　　 │Tto=####.#  │Tso=####.#  │",
                                 Shown<&DisplayCopy::Tto>, Shown<&DisplayCopy::Tso>)),
    kReynoldsRow,
    kPrandtlRow,
    kVelocityRow,
    Only(IsSensible, PictureLine("     │物性平均温度│    K　 　│Tav=####.#  │ 　  ―     │",
                                 Shown<&DisplayCopy::Tav>)),
    Only(IsSensible, PictureLine("　   │圧力損失    │    Pa    │DPt=#####.# │　   ―     │",
                                 Shown<&DisplayCopy::DPt>)),
    Only(IsSteam, PictureLine("     │流体出側温度│　  K　 　│Tti=####.#  │Tso=####.#　│",
                              Shown<&DisplayCopy::Tti>, Shown<&DisplayCopy::Tso>)),
    Only(IsSteam, PictureLine("     │管内側凝縮量│　kg/s　　│Wt=##.####  │　　 ―　　 │",
                              Shown<&DisplayCopy::Wt>)),
    PictureLine("     │ｼｪﾙ側蒸発量 │  kg/s　  │    ―    　│Ws=##.####  │", Shown<&DisplayCopy::Ws>),
    PictureLine("     │熱伝達率　　│  W/m2K   │Ht=#####.## │Hs=#####.## │", Shown<&DisplayCopy::Ht>,
                Shown<&DisplayCopy::Hs>),
    PictureLine("     │熱通過率    │  W/m2K   │Kt=#####.## │Ks=#####.## │", Shown<&DisplayCopy::KI>,
                Shown<&DisplayCopy::KO>),
    kAreaRow,
    PictureLine("     │ｼｪﾙ内径　 　│　 mm 　  │　　　  Sd=####.# 　　　  │", ShellDiameterMm),
    kBundleRow,
    kVapourSpaceRow,
    TextLine(kTableBottom),
    TextLine(kCheckHeading),
    PictureLine("         Qt=####.#####(inside)    Qt/Qs=#.######", Shown<&DisplayCopy::Qt>,
                ShownRatio<&DisplayCopy::Qt, &DisplayCopy::Qs>),
    PictureLine("         Qs=####.#####(outside)   Qs/Qk=#.######", Shown<&DisplayCopy::Qs>,
                ShownRatio<&DisplayCopy::Qs, &DisplayCopy::Qk>),
    PictureLine("       　Qk=####.#####(overall)   Qk/Qt=#.######", Shown<&DisplayCopy::Qk>,
                ShownRatio<&DisplayCopy::Qk, &DisplayCopy::Qt>),
};
// clang-format on

std::string BuildLine(const LineRow& line, const LineContext& context) {
  std::string out;
  switch (line.kind) {
    case LineKind::Blank:
      break;
    case LineKind::Text:
      out = line.pieces[0];
      for (std::size_t i = 0; i < line.texts.size(); ++i) {
        if (line.texts[i] != nullptr) out += line.texts[i](context);
        out += line.pieces[i + 1];
      }
      break;
    case LineKind::Free:
      out = line.pieces[0];
      for (std::size_t i = 0; i < line.numbers.size() && line.numbers[i] != nullptr; ++i) {
        const Value v = line.numbers[i](context);
        out += FreeFormat(v.number, v.kind);
        out += ' ';
        out += line.pieces[i + 1];
      }
      break;
    case LineKind::Picture: {
      Value values[2]{};
      std::size_t count = 0;
      for (NumberOf get : line.numbers) {
        if (get == nullptr) break;
        values[count++] = get(context);
      }
      out = FormatPictureLine(line.pieces[0], std::span<const Value>(values, count));
      break;
    }
  }
  return out;
}

}  // namespace

float StoreSingle(double v, std::string_view tag) {
  // Doubles from 2^128 - 2^103 up round to infinity in binary32.
  constexpr double kOverflowsAt = 0x1.ffffffp+127;
  if (!(std::fabs(v) < kOverflowsAt)) throw ArithmeticFault(kOverflow, std::string(tag));
  return static_cast<float>(v);
}

double CheckRatio(double a, double b, std::string_view tag) {
  if (b == 0.0) {
    throw ArithmeticFault(a == 0.0 ? kInvalidOperation : kDivisionByZero, std::string(tag));
  }
  return a / b;
}

DisplayCopy MakeDisplayCopy(const DesignCase& dc) {
  DisplayCopy copy{};
  const bool si = UsesSiUnits(dc);
  for (const Conversion& c : kConversions) {
    const Convert convert = si ? c.si : c.engineering;
    copy.*c.to = StoreSingle(convert(static_cast<double>(dc.*c.from)), c.tag);
  }
  return copy;
}

std::vector<std::pair<std::string, std::string>> ResultFormTexts(const DesignCase& dc) {
  const DisplayCopy shown = MakeDisplayCopy(dc);
  const bool steam = IsSteam(dc);
  std::vector<std::pair<std::string, std::string>> texts;
  texts.reserve(std::size(kResultFields));
  for (const ResultField& f : kResultFields) {
    std::string text;
    if (steam && f.steam == nullptr) {
      text = f.steamText;
    } else {
      const float v = shown.*(steam ? f.steam : f.sensible);
      text = FreeFormat(static_cast<double>(v), ValueKind::Single);
    }
    texts.emplace_back(std::string(f.control), std::move(text));
  }
  return texts;
}

std::vector<std::string> BuildLines(std::span<const LineRow> table, const LineContext& context,
                                    std::string_view tagPrefix) {
  std::vector<std::string> lines;
  lines.reserve(table.size());
  for (std::size_t i = 0; i < table.size(); ++i) {
    const LineRow& line = table[i];
    if (line.when != nullptr && !line.when(context.dc)) continue;
    try {
      lines.push_back(BuildLine(line, context));
    } catch (const ArithmeticFault& fault) {
      throw ArithmeticFault(fault.number(),
                            std::string(tagPrefix) + ":line" + std::to_string(i + 1));
    }
  }
  return lines;
}

std::vector<std::string> CalculationNotes(const std::optional<DampedRetry>& retry) {
  if (!retry || !retry->settled) return {};
  char share[32];
  std::snprintf(share, sizeof share, "%g", retry->outletShare);
  return {std::string("　　※ 出口温度の更新を減衰させて収束（ω=") + share + "、" +
          std::to_string(retry->passes) + " 回）"};
}

std::vector<std::string> ScreenTableLines(const DesignCase& dc, bool withNames,
                                          std::string_view tubeFluidName,
                                          std::string_view shellFluidName,
                                          const std::optional<DampedRetry>& retry) {
  const DisplayCopy shown = MakeDisplayCopy(dc);
  const LineContext context{dc, shown, {}, tubeFluidName, shellFluidName};
  std::vector<std::string> lines;
  if (withNames) lines = BuildLines(kFluidNameLines, context, "table");
  const std::span<const LineRow> table =
      UsesSiUnits(dc) ? std::span<const LineRow>(kSiTable) : std::span<const LineRow>(kEngineeringTable);
  for (std::string& line : BuildLines(table, context, "table")) lines.push_back(std::move(line));
  for (std::string& line : CalculationNotes(retry)) lines.push_back(std::move(line));
  return lines;
}

}  // namespace kettle
