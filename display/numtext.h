// The number <-> text core: every number the program shows, prints or reads
// passes through these functions. Texts are UTF-8; character columns follow
// the Shift-JIS rule (ASCII and half-width katakana one column, every other
// character two).
//
// This header is the contract: each rule below carries `input -> "output"`
// examples (· stands for one blank), and the tests use the same rows.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kettle {

// A single value is a stored design-case quantity (binary32; 6 significant
// digits in free format, exponent letter E). A double value is computed at
// output time (15 digits, letter D).
enum class ValueKind { Single, Double };

struct Value {
  double number;  // for a single value this holds the binary32 value exactly
  ValueKind kind;
};

inline Value SingleValue(float f) { return Value{static_cast<double>(f), ValueKind::Single}; }
inline Value DoubleValue(double d) { return Value{d, ValueKind::Double}; }

// --- Reading numbers -------------------------------------------------------

// The result of ReadNumber: a binary32 number, or the numeric overflow error
// (a sign with no digit, or a value beyond the binary32 range).
struct ReadResult {
  float value = 0.0f;
  bool overflow = false;
};

// ReadNumber(text) -- see the rules and examples in numtext.cpp's tests.
ReadResult ReadNumber(std::string_view text);

// --- Character columns -----------------------------------------------------

// Columns the UTF-8 text takes: 1 for ASCII and half-width katakana
// (U+FF61..U+FF9F), 2 for every other character.
int TextColumns(std::string_view text);

// --- Pictures and free format ----------------------------------------------

// A picture is parsed once into a descriptor of literal runs and numeric
// fields (class Picture, below in this header), then applied to values.

std::string FormatPictureLine(std::string_view picture, std::span<const Value> values);
std::string FormatPictureLine(std::string_view picture, std::initializer_list<Value> values);

std::string FreeFormat(double value, ValueKind kind);

}  // namespace kettle
