// The sample design case as the OPEN button writes it into the Input form
// (after a heating-mode button, the tube button and a unit-system choice):
// the texts of every control the calculation reads, for the command-line
// tool's sample, the tests and the benchmark.
#pragma once

#include <array>
#include <string>

#include "calc/inputs.h"

namespace kettle {

// The heating fluid: condensing saturated steam or a sensible-heat liquid.
enum class Heating { Steam, SensibleHeat };
// The tubes: plain or radial fin tubes.
enum class Tubes { Plain, Fin };
// The unit system of the texts: engineering units or SI units (with the SI
// equivalents of the sample values).
enum class Units { Engineering, Si };

// One variant of the sample case; {} is the sensible-heat liquid in plain
// tubes in engineering units.
struct SampleVariant {
  Heating heating = Heating::SensibleHeat;
  Tubes tubes = Tubes::Plain;
  Units units = Units::Engineering;
  bool operator==(const SampleVariant&) const = default;
};

// The eight variants: the engineering ones before the SI ones, and in each
// unit system sensible plain, steam plain, sensible fin, steam fin.
inline constexpr std::array<SampleVariant, 8> kSampleVariants = [] {
  std::array<SampleVariant, 8> all{};
  std::size_t i = 0;
  for (Units units : {Units::Engineering, Units::Si}) {
    for (Tubes tubes : {Tubes::Plain, Tubes::Fin}) {
      for (Heating heating : {Heating::SensibleHeat, Heating::Steam}) {
        all[i++] = {heating, tubes, units};
      }
    }
  }
  return all;
}();

// The variant's short name, in the words of kettle-calc's --sample and its
// flags:
//   {}                                           -> "sensible/plain/engineering"
//   {Heating::Steam, Tubes::Fin, Units::Si}      -> "steam/fin/si"
std::string SampleVariantName(const SampleVariant& variant);

// Sets EDIT1..EDIT38 as written by OPEN and the heating-mode button
// (EDIT8 "1", EDIT28 "1" or "2", EDIT24 dash text 4 for a sensible-heat
// fluid), EDIT89 and EDIT92 ("1" or "2").
FormTexts SampleFormTexts(const SampleVariant& variant);

}  // namespace kettle
