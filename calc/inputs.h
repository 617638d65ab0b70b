// Reading and checking the inputs of one press of the start button: a pure
// function from the texts of the input controls to either an accepted design
// case (lengths converted to m, temperatures to K, SI values to internal
// units) or the first failed check with its message lines.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "calc/design_case.h"
#include "calc/form_texts.h"
#include "text/numtext.h"

namespace kettle {

// A failed check: the lines to append to the Report window (the blank lines
// before the message included, as empty strings) and the position tag of the
// interruption notice.
struct CheckFailure {
  std::vector<std::string> lines;
  std::string tag;
  // The last line is the program's own message (a field that is not wholly
  // a number), not one of the form's fixed texts: the window writes it as a
  // message, on a visible row and wrapped.
  bool programMessage = false;
};

// Accepted: the design case ready for the calculation.
// CheckFailure: the first failed check.
// Throws ArithmeticFault (number 6, tag naming the field, e.g.
// "input:EDIT5") when a field holds a number beyond binary32, or in SI
// units when its conversion takes it there (SI Vs " 1E35" -> "input:EDIT33").
// The fields are read in the order of their controls (calc/input_fields.h,
// InputFieldsByControl) and converted in the order of the input table, so
// either fault names the first such field of the form.
//
// Before a field is read, its full-width characters are narrowed
// (NarrowFullWidth). A field whose text holds a number followed by further
// non-blank characters stops the reading before any other check:
//   EDIT1 "2,000", caption "伝熱管長さ（mm）"
//     -> "★ 伝熱管長さ（mm）の「2,000」を数値として読めません"
using InputOutcome = std::variant<DesignCase, CheckFailure>;
InputOutcome ReadAndCheckInputs(const FormTexts& texts);

// How the text of one field reads, narrowed first (NarrowFullWidth): the
// number ReadNumber takes from it (0 with `overflow`), whether the number
// is beyond binary32 (the reading's fault), whether further characters
// follow it (HasTextAfterNumber: the reading's refusal) and whether the
// text holds a digit at all (a dash text, a blank or empty one: a study's
// column leaves the input empty).
//   " 2000" -> 2000, digit   "２，０００" -> 2, text after, digit
//   "1E39" -> overflow, digit   "　 　－" -> 0, no digit
struct FieldReading {
  float value = 0.0f;
  bool overflow = false;
  bool textAfter = false;
  bool digit = false;
  bool operator==(const FieldReading&) const = default;
};
FieldReading ReadField(std::string_view typed);

// The readings of the input fields by control number (EDIT23 once, for
// Dvt and Win); the slots of other controls stay as FieldReading{}.
using FieldReadings = std::array<FieldReading, kControlSlots>;

// The texts of the input fields with their readings: a case file's, read
// once for the many cases of a study that change only some of its fields.
struct KnownReadings {
  std::array<std::string, kControlSlots> edit{};
  FieldReadings read{};
  // For the writers of a study: the shortest text of each number read
  // (RoundTripText of the binary32 value; empty for a field without a
  // number), and each text as a json string.
  std::array<std::string, kControlSlots> shortest{};
  std::array<std::string, kControlSlots> json{};
};
KnownReadings ReadOnce(const FormTexts& texts);

// Every input field of `texts` read; with `known`, a field whose text is
// the one `known` was read from takes its reading there. Either way each
// reading is ReadField of the field's own text.
FieldReadings ReadFields(const FormTexts& texts, const KnownReadings* known = nullptr);

// ReadAndCheckInputs on readings made of these texts (ReadFields): the
// same outcome, faults and messages; the captions name a field that is
// not wholly a number.
InputOutcome ReadAndCheckInputs(const FormTexts& texts, const FieldReadings& read);

// True when the (narrowed) text holds a number that further non-blank
// characters follow; false for a whole number and for a text that holds no
// number at all (empty, blanks, dash texts, words), which reads as 0.
//   "2,000" -> true   "2000mm" -> true   "12·34" -> true   "1.5E3·" -> false
//   "·2000" -> false  "" -> false   "·-" -> false   "abc" -> false   "&H1F" -> false
bool HasTextAfterNumber(std::string_view text);

}  // namespace kettle
