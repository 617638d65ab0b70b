#include "display/result_form.h"

#include <iterator>

#include "display/display_copy.h"
#include "text/numtext.h"

namespace kettle {
namespace {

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

}  // namespace

std::vector<std::pair<std::string, std::string>> ResultFormTexts(const DesignCase& dc) {
  const DisplayCopy shown = MakeDisplayCopy(dc);
  const bool steam = dc.HeatMode == 1.0f;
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

}  // namespace kettle
