// The texts of the controls a design case is read from, as plain strings:
// what the start button reads from the forms, what a case file holds, and
// what the sample case writes. No calculation here, so that a library that
// only moves texts (the case files) needs nothing else of calc/.
#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace kettle {

// The controls of the unit dialog FORM3 that a case names: the two fluid
// names and the unit system. Every other control number is an EDIT field of
// the Input form MAINFORM.
inline constexpr int kTubeFluidNameEdit = 90;
inline constexpr int kShellFluidNameEdit = 91;
inline constexpr int kUnitSysEdit = 92;

//   1 -> false   89 -> false   90 -> true   92 -> true
constexpr bool OnUnitDialog(int edit) { return edit >= kTubeFluidNameEdit; }

// Texts of the controls by control number: edit[n] is the text of EDITn
// (EDIT1..EDIT38 and EDIT89 of MAINFORM, EDIT90..EDIT92 of FORM3). Other
// slots are ignored. caption[n] is the caption shown beside EDITn, for a
// message that names the field; where it is empty the message names the
// control ("EDITn").
//
// check[n] is the text of the n-th key of calc/check_inputs.h: figures of
// the checks beside the results (a shell diameter, the boiling liquid's
// constants) that a case file may give and no form field holds.
inline constexpr std::size_t kCheckKeyCount = 7;
using CheckTexts = std::array<std::string, kCheckKeyCount>;

inline constexpr std::size_t kControlSlots = 93;  // control numbers 0..92
struct FormTexts {
  std::array<std::string, kControlSlots> edit{};
  std::array<std::string, kControlSlots> caption{};
  CheckTexts check{};
};

}  // namespace kettle
