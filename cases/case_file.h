// Case files of kettle-calc: the texts of the input form, one field a line,
// so that a design case can be kept under version control, compared and
// rated in a script.
//
//   # a comment (the first character that is not a blank is "#")
//   TL =  2000
//   Deg = 90
//   TubeFluidName = 温水
//
// Rules:
// - UTF-8 text; a byte-order mark at the start is skipped. Lines end with
//   "\n" or "\r\n"; the last line may lack its end.
// - Blank lines (blanks and tabs only) and comment lines are ignored.
// - Every other line is `Key = text`. The key is what stands before the
//   first "=", without the blanks and tabs around it. The text is the rest
//   of the line after the "=", less ONE blank directly after it; everything
//   else is kept as typed, leading and trailing blanks, ideographic spaces
//   and "#" included. So "TL =  2000" gives " 2000", the text OPEN writes,
//   and "TL = 2000" gives "2000"; both read as the same number.
// - A key that is not given leaves its field empty, as CLOSE does.
// - The keys of calc/check_inputs.h (Dshell, ShellFluid, Pc, M, Rp) fill no
//   field: their texts go to FormTexts::check, and a text the key does not
//   take is an error:  "Dshell = -5" -> "case:1: Dshell wants a positive number (mm)"
// - An unknown key, a key given twice (Dvt and Win are two names of the one
//   field EDIT23), a line without "=", text that is not UTF-8 and a NUL
//   byte (which no field shows) are errors naming the file and the line:
//     "Km = \0\0\0" "340" -> "case:1: NUL byte in the text"
// - A file over 16 MiB (kMaxCaseFileBytes) and a line over 64 KiB
//   (kMaxCaseLineBytes, its end not counted) are refused, so that a device
//   such as /dev/zero cannot fill the memory:
//     "case: larger than 16 MiB"   "case:3: line longer than 64 KiB"
// - Texts of the file echoed in a message (a key, the file name) show
//   control characters and bytes that are not UTF-8 escaped:
//     key "T\tL" -> "unknown key \"T\\x09L\""
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "calc/form_texts.h"
#include "calc/input_fields.h"

namespace kettle {

// A key of the case file and the control whose text it gives (EDITn of the
// input form; 90 and 91 are the fluid names, 92 the unit system of the
// dialog), with what the control holds and its unit (nullptr for a name).
struct CaseFileKey {
  std::string_view key;
  int control;
  std::string_view meaning;
  const InputUnit* unit;
};

// Every key in the order WriteCaseFile writes them: the input fields of
// calc/input_fields.h, then the two fluid names. "Win" follows "Dvt" and
// names the same control.
std::span<const CaseFileKey> CaseFileKeys();

// The keys of calc/check_inputs.h fill no control; a study names the n-th of
// them by the control number kFirstCheckControl + n, so that one number
// picks the text of any key a case file takes.
inline constexpr int kFirstCheckControl = static_cast<int>(kControlSlots);

// Every key a case file takes: CaseFileKeys, then the check keys (Dshell,
// ShellFluid, Pc, M, Rp) with their controls from kFirstCheckControl and no
// input unit.
//   "Dshell" -> control 93     "Rp" -> control 97     "TL" -> control 11
std::span<const CaseFileKey> AllCaseKeys();
const CaseFileKey* FindCaseKey(std::string_view key);

// The text a control of AllCaseKeys names: texts.edit[control], or the
// check text of a check key's control.
std::string& CaseText(FormTexts& texts, int control);
const std::string& CaseText(const FormTexts& texts, int control);

// Whether `text` is one the key of `control` takes: always for a field of
// the form (which the rating checks as it reads it), the check key's own
// rule for a check key.
//   (93, "600") -> nullopt     (93, "-5") -> "wants a positive number (mm)"
std::optional<std::string> CaseTextError(int control, std::string_view text);

struct CaseFileError {
  std::string file;
  int line = 0;  // 0 when the error is about the file as a whole
  std::string message;

  // "file:line: message", or "file: message" for the file as a whole.
  std::string Text() const;
};

using CaseFileOutcome = std::variant<FormTexts, CaseFileError>;

inline constexpr std::size_t kMaxCaseFileBytes = 16u << 20;
inline constexpr std::size_t kMaxCaseLineBytes = 64u << 10;

// `text` with every control character (below U+0020, and U+007F) and every
// byte that begins no well-formed UTF-8 sequence written as "\xNN";
// everything else as it stands.
//   "T\tL" -> "T\\x09L"     "\xFF熱" -> "\\xFF熱"     "熱流束" -> "熱流束"
std::string EscapedText(std::string_view text);

// Parses the content of a case file; `fileName` only names it in errors.
CaseFileOutcome ParseCaseFile(std::string_view content, std::string_view fileName);

// The bytes of the file at `path` ("-" the standard input), with the size
// limit of a case file. A table of cases (--cases) is the user's own list
// and may hold millions of rows: `CaseTable` reads a regular file whole at
// any size, and keeps the limit only for what may never end (a pipe, a
// device such as /dev/zero):
//   a 20 MiB table.csv, CaseTable -> its 20 MiB
//   "/dev/zero", CaseTable        -> "/dev/zero: larger than 16 MiB"
enum class ByteLimit { CaseFile, CaseTable };
std::variant<std::string, CaseFileError> ReadCaseFileBytes(const std::string& path,
                                                           ByteLimit limit = ByteLimit::CaseFile);

// Reads and parses the file at `path` (any file that can be read, a pipe
// such as /dev/stdin included); "-" is the standard input.
CaseFileOutcome ReadCaseFile(const std::string& path);

// The case file holding `texts`: the heading as comment lines, then every
// key, EDIT23 as "Win" when HeatMode reads 2 and as "Dvt" otherwise, then
// the check keys that have a text.
// Reading it back gives the same texts for every key of the file. Throws
// std::invalid_argument when a text holds a line break, which no line of
// the file could keep, a NUL byte, or is not UTF-8.
std::string WriteCaseFile(const FormTexts& texts, std::string_view heading);

}  // namespace kettle
