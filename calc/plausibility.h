// Plausibility warnings on the typed inputs of a case: values the checks of
// the input reading accept but that an engineer most likely did not mean.
// A warning is shown beside the results (kettle-calc --checks, csv, json,
// one line in the Report window); nothing of the calculation reads it, and
// the case is rated as typed.
//
// The warnings, in this order:
// - "deg-layout": the layout angle does not belong to the layout. The model
//   takes Deg as the inner angle of the pitch figure: 30 or 60 for the
//   triangular layout (Layout 1), 45 or 90 for the square one (Layout 2).
//   An engineer used to TEMA's layout angles types 30 for a square pitch
//   by 30 degrees and gets a bundle a quarter smaller, so the duty drops.
// - "diameters": the inside diameter Di is not below the outside diameter Do.
// - "negative": a negative length (TL, Di, Do, Fh, Ft), count (Nt, Pn, Fp)
//   or flow (Win in sensible heating).
// - "pitch": the pitch ratio Pz is 1 or less (the tubes touch or overlap).
// - "tension-unit": the surface tension Be is above 0.008 kg/m (kgf/m),
//   more than water's at 0 °C (0.0772 N/m = 0.00787 kgf/m): most likely
//   typed in N/m, which is 9.8 times the number the caption asks for.
// - "fluid-property", one per field: a fluid-name field names water or a
//   component of the library (calc/water_fill.h, FillNamedFluid), and a
//   typed property of that side differs from the fluid's value at the
//   side's temperature by more than 5 % (pressure, densities, heat
//   capacity, latent heat) or 25 % (conductivity, viscosity, surface
//   tension, expansion). The sample with ShellFluidName 水:
//   "注意: Ps 1 は水の値 0.203391 と 392 % 違います" (Tso 60: a design made on
//   it rates 10 % off once the fill corrects it).
//
// One warning is on the results of a settled calculation, after those of
// the texts:
// - "balance": the given iteration settled (its wall and divisor tests met)
//   with the duties apart, |Qk/Qt - 1| or |Qs/Qk - 1| not below 1e-3, the
//   tolerance a fallback's solution must meet. Where the heating fluid
//   cools by only a few binary32 steps of its temperature (a large flow
//   close to the boiling temperature), Qs and Qt move by the duty of one
//   such step, and the wall and divisor tests can be met with Qk a tenth
//   off; the results stand as the iteration left them, but the engineer
//   should know how far the balance is open.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "calc/design_case.h"
#include "calc/form_texts.h"
#include "calc/inputs.h"
#include "calc/model.h"
#include "text/phrases.h"

namespace kettle {

struct PlausibilityWarning {
  std::string code;     // "deg-layout", "diameters", "negative", "pitch", "tension-unit",
                        // "fluid-property", "balance", "mixture-ideal" (a study row's)
  std::string text;     // the Japanese line the window (and kettle-calc --lang ja) shows
  std::string english;  // the same in English, kettle-calc's default
  const std::string& In(Language lang) const { return lang == Language::Ja ? text : english; }
};

// The warnings of the typed texts (read as the input reading reads them).
//   Layout 1, Deg 60 -> none
//   Layout 2, Deg 30 -> {"deg-layout", "注意: 配列角度 30° は正方配列（45° か 90°）に合いません"}
//   Di 17, Do 17     -> {"diameters", "注意: 管内径 17 mm が管外径 17 mm 以上です",
//                        "warning: tube inside diameter 17 mm is not below the outside diameter
//                        17 mm"}
std::vector<PlausibilityWarning> PlausibilityWarnings(const FormTexts& texts);
// The same with the readings of these texts (calc/inputs.h ReadFields).
std::vector<PlausibilityWarning> PlausibilityWarnings(const FormTexts& texts,
                                                      const FieldReadings& read);

// The open balance of a settled calculation reached by `route`: none for
// the fallbacks, whose acceptance closes it. N is the larger deviation in
// per cent, two significant digits; the ratios with four.
//   Qk/Qt 0.885, Qs/Qk 1.13, given -> {"balance",
//       "注意: 熱収支が 13 % 合っていません（Qk/Qt=0.885、Qs/Qk=1.13）"}
//   Qk/Qt 0.9995, Qs/Qk 1.0005     -> none
std::optional<PlausibilityWarning> OpenBalanceWarning(const DesignCase& dc, CalcRoute route);

// The warnings in one line in `lang`, "; " between them; empty when there
// is none.
std::string JoinedWarnings(const std::vector<PlausibilityWarning>& warnings,
                           Language lang = Language::Ja);

}  // namespace kettle
