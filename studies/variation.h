// The varied texts of a study: --vary and --with (nested, or linked), and
// the csv table of cases of --cases. A case's texts are made when the case
// asks for them, so that a study's memory does not grow with its cases. No
// Qt.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kettle {

// Texts one after the other in one string: a text costs its bytes and one
// offset, not a string of its own (a --vary list, a column of a --cases
// table).
//   Add("80"), Add(""), Add("100") -> Size() 3, [2] "100"
class TextList {
 public:
  void Add(std::string_view text);
  std::size_t Size() const { return ends_.size(); }
  std::string_view operator[](std::size_t i) const;

 private:
  std::string chars_;
  std::vector<std::size_t> ends_;
};

// --vary KEY=FROM:TO:STEP or KEY=v1,v2,...: the texts the key's field
// takes, one case each. A range counts from FROM by STEP while it does not
// pass TO (a millionth of a step is allowed for the binary steps); text i
// is FROM + i·STEP written with the most decimals of FROM, TO and STEP,
// less trailing zeros, made when it is asked for:
//   "TL=1000:2000:500" -> TL: "1000", "1500", "2000"
//   "Pz=1:1.5:0.125"    -> Pz: "1", "1.125", "1.25", "1.375", "1.5"
//   "Deg=-0.1:0.1:0.1"  -> Deg: "-0.1", "0", "0.1"
//   "Nt=80,100,120"     -> Nt: "80", "100", "120"
//   "TL=3000:1000:500"  -> TL: "3000", "2500", "2000", "1500", "1000"
//   "TL=3000:1000:-500" -> TL: "3000", "2500", "2000", "1500", "1000"
//   "TL=1000:2000:0"    -> error "--vary TL=1000:2000:0: STEP does not lead from FROM to TO"
//   "Dshell=600,-5"     -> error "--vary Dshell=600,-5: -5: Dshell wants a positive number (mm)"
//   "TL=1000:2000:1e-300" -> error "--vary TL=1000:2000:1e-300: more than 9007199254740992 values"
// A range has at most 2^53 values: beyond, FROM + i·STEP no longer tells
// every i from the next. `option` names the option in the messages
// ("--vary", "--with").
struct VariedRange {
  double from = 0;
  double stride = 0;  // signed: a falling range counts down
  int decimals = 0;
  std::size_t count = 0;
};
struct VariedKey {
  std::string key;
  int control = 0;
  std::variant<VariedRange, TextList> values;

  std::size_t Count() const;
  std::string Text(std::size_t i) const;  // i < Count()
};
inline constexpr std::size_t kMaxRangeValues = std::size_t{1} << 53;
std::variant<VariedKey, std::string> ParseVary(std::string_view argument,
                                               std::string_view option = "--vary");

// The varied texts of a study: the keys and, for case c, the text of each
// (before the case files are crossed with them). Built from at most two
// --vary (the second nested: the cases are the two counts' mixed-radix
// numbers, the second's digit running fastest), each --with linked to the
// --vary before it (as many texts, taken together), or from a --cases
// table (every column linked, one case a row).
struct Variation {
  std::vector<VariedKey> keys;     // in the order given
  std::vector<std::size_t> every;  // for each key: how many cases in a row share its text
  std::size_t count = 0;           // the cases; 0 without a varied key

  // Key k's text of case c (c < count).
  std::string Text(std::size_t c, std::size_t k) const {
    return keys[k].Text(c / every[k] % keys[k].Count());
  }
};

// The guard against an accidental product of --vary ranges, which
// --max-cases N moves or --max-cases none lifts.
inline constexpr std::size_t kDefaultMaxCases = 100'000'000;

// --vary and --with in the order given: a --with before any --vary, one
// whose count differs from its --vary, a field named twice, or more cases
// than `maxCases` (none: no bound) is an error.
//   --vary Di=15,20 --with Do=17,22 -> keys Di, Do; cases {15,17} {20,22}
//   --vary TL=1:20000:1 --vary Nt=1:10000:1 -> error "--vary makes 200000000 cases, more
//       than --max-cases 100000000; give --max-cases N or none to run them"
std::variant<Variation, std::string> CrossVaried(
    std::span<const VariedKey> vary, std::span<const char> linked,
    std::optional<std::size_t> maxCases = kDefaultMaxCases);

// A csv table of cases (`--cases FILE.csv`): a header row of case-file keys
// and one case a row, each text applied over the given case as typed. Quoted
// fields ("..." with "" for a quote) may hold commas; blank lines are
// skipped; a row of another width than the header is an error naming its
// line, and so is a table without a header or without a row of cases.
// `fileName` names the file in errors. The table is held as its texts,
// column by column (TextList), not as a string for each.
//   "Nt,TL\n80,1500\n100,2000\n" -> keys Nt, TL; cases {80,1500} {100,2000}
//   "Nt,TL\n" -> "t.csv: no case below the header row"
std::variant<Variation, std::string> ParseCaseTable(std::string_view content,
                                                    std::string_view fileName);

}  // namespace kettle
