// The sample design case as the OPEN button writes it into the Input form
// (after a heating-mode button, the tube button and a unit-system choice):
// the texts of every control the calculation reads, for the command-line
// tool's sample, the tests and the benchmark.
#pragma once

#include "calc/inputs.h"

namespace kettle {

// steam: saturated-steam heating (otherwise a sensible-heat fluid);
// fin: radial fin tubes (otherwise plain); si: SI units, with the SI
// equivalents of the sample values (otherwise engineering units).
// Sets EDIT1..EDIT38 as written by OPEN and the heating-mode button
// (EDIT8 "1", EDIT28 "1" or "2", EDIT24 dash text 4 for a sensible-heat
// fluid), EDIT89 and EDIT92 ("1" or "2").
FormTexts SampleFormTexts(bool steam, bool fin, bool si);

}  // namespace kettle
