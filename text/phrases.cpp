#include "text/phrases.h"

#include <vector>

namespace kettle {

std::optional<Language> LanguageNamed(std::string_view name) {
  if (name == "ja") return Language::Ja;
  if (name == "en") return Language::En;
  return std::nullopt;
}

std::string Phrased(const Phrase& phrase, Language lang,
                    std::initializer_list<std::string_view> args) {
  const std::string_view text = phrase.In(lang);
  const std::vector<std::string_view> figures(args);
  std::string out;
  out.reserve(text.size() + 16 * figures.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool slot = text[i] == '{' && i + 2 < text.size() && text[i + 1] >= '1' &&
                      text[i + 1] <= '9' && text[i + 2] == '}';
    const auto n = slot ? static_cast<std::size_t>(text[i + 1] - '1') : figures.size();
    if (n < figures.size()) {
      out += figures[n];
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace kettle
