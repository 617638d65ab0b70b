#include "cases/case_conversion.h"

#include <cstddef>
#include <optional>
#include <string>

#include "calc/check_inputs.h"
#include "calc/input_fields.h"
#include "calc/shell_checks.h"
#include "calc/units_table.h"
#include "text/numtext.h"

namespace kettle {
namespace {

bool ReadsAlike(const InputUnit& unit) {
  const TypedConversion engineering = ConversionOf(unit, false);
  const TypedConversion si = ConversionOf(unit, true);
  return engineering.step == si.step && engineering.factor == si.factor;
}

// The text of `typed` in the other system; a text without a number (empty,
// a dash text) or one the reading refuses stays as typed.
template <typename Conversion>
std::string Converted(const std::string& typed, Conversion convert) {
  const std::string narrowed = NarrowFullWidth(typed);
  if (narrowed.find_first_of("0123456789") == std::string::npos) return typed;
  const ReadResult read = ReadNumber(narrowed);
  if (read.overflow) return typed;
  // The reading keeps a float: the float's shortest text reads back to it.
  return RoundTripText(static_cast<float>(convert(static_cast<double>(read.value))));
}

}  // namespace

bool CaseTypedInSi(const FormTexts& texts) {
  return ReadNumber(NarrowFullWidth(texts.edit[kUnitSysEdit])).value == 2.0f;
}

FormTexts ConvertedCase(const FormTexts& texts, bool toSi) {
  FormTexts out = texts;
  const bool sensible = ReadNumber(NarrowFullWidth(texts.edit[kHeatModeEdit])).value == 2.0f;
  constexpr const InputField* kFlow = FindInputField("Win");
  for (const InputField& f : kInputFields) {
    // EDIT23 in the unit of the key the case's heating mode reads it by.
    if (f.edit == kFlow->edit && (f.key == kFlow->key) != sensible) continue;
    if (ReadsAlike(*f.unit)) continue;
    out.edit[static_cast<std::size_t>(f.edit)] =
        Converted(texts.edit[static_cast<std::size_t>(f.edit)],
                  [&f, toSi](double v) { return TypedInOtherSystem(*f.unit, v, toSi); });
  }
  // The codes of UnitSys: 1 engineering, 2 SI.
  out.edit[kUnitSysEdit].assign(1, toSi ? '2' : '1');
  // Pc is typed as Ps is: kg/cm2 or MPa; the other check keys read alike.
  const std::optional<std::size_t> pc = FindCheckKey("Pc");
  std::string& pcText = out.check[*pc];
  if (!pcText.empty()) {
    const double factor = toSi ? kPascalPerKgfPerCm2 / 1e6 : 1e6 / kPascalPerKgfPerCm2;
    pcText = Converted(pcText, [factor](double v) { return v * factor; });
  }
  return out;
}

}  // namespace kettle
