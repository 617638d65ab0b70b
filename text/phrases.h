// The program's own lines in two languages: the Japanese texts of the
// window program and their English, one row of a table per message, the
// figures filled into the same places of both.
//
//   Phrased({"熱流束 {1} {2}", "heat flux {1} {2}"}, Language::Ja, {"16.4", "kW/m2"})
//     -> "熱流束 16.4 kW/m2"
//   Phrased({"熱流束 {1} {2}", "heat flux {1} {2}"}, Language::En, {"16.4", "kW/m2"})
//     -> "heat flux 16.4 kW/m2"
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace kettle {

// Japanese is the window program's; kettle-calc speaks English unless told.
enum class Language { Ja, En };

//   "ja" -> Language::Ja   "en" -> Language::En   "de" -> std::nullopt
std::optional<Language> LanguageNamed(std::string_view name);

// One message: its Japanese text and its English, "{1}" to "{9}" where the
// figures go (in either order).
struct Phrase {
  std::string_view ja;
  std::string_view en;
  std::string_view In(Language lang) const { return lang == Language::Ja ? ja : en; }
};

// The phrase in `lang`, "{n}" replaced by args[n - 1]; a "{" not followed
// by a digit and "}" stays as it is.
std::string Phrased(const Phrase& phrase, Language lang,
                    std::initializer_list<std::string_view> args = {});

}  // namespace kettle
