#include "studies/variation.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "cases/case_file.h"
#include "text/numtext.h"

namespace kettle {
namespace {

std::vector<std::string_view> Split(std::string_view s, char separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t at = s.find(separator);
    parts.push_back(s.substr(0, at));
    if (at == std::string_view::npos) return parts;
    s.remove_prefix(at + 1);
  }
}

std::optional<double> Number(std::string_view s) { return PlainNumber(s); }

int Decimals(std::string_view s) {
  const std::size_t point = s.find('.');
  return point == std::string_view::npos ? 0 : static_cast<int>(s.size() - point - 1);
}

std::string Fixed(double v, int decimals) {
  char buffer[400];
  const auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, decimals);
  return ec == std::errc() ? std::string(buffer, end) : RoundTripText(v);
}

// --- csv tables of cases ---------------------------------------------------------

// The fields of one csv record starting at `at`; moves `at` past its end.
std::variant<std::vector<std::string>, std::string> CsvRecord(std::string_view s, std::size_t& at) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  while (at < s.size()) {
    const char c = s[at++];
    if (quoted) {
      if (c != '"') {
        fields.back() += c;
      } else if (at < s.size() && s[at] == '"') {
        fields.back() += '"';
        ++at;
      } else {
        quoted = false;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      fields.emplace_back();
    } else if (c == '\n') {
      break;
    } else if (c != '\r') {
      fields.back() += c;
    }
  }
  if (quoted) return std::string("a quote is not closed");
  return fields;
}

}  // namespace

std::variant<VariedKey, std::string> ParseVary(std::string_view argument, std::string_view option) {
  const std::string context = std::string(option) + " " + EscapedText(argument) + ": ";
  const std::size_t equals = argument.find('=');
  if (equals == std::string_view::npos) return context + "wants KEY=FROM:TO:STEP or KEY=v1,v2,...";
  VariedKey v;
  v.key = std::string(argument.substr(0, equals));
  const CaseFileKey* known = FindCaseKey(v.key);
  if (known == nullptr) return context + "unknown key \"" + EscapedText(v.key) + "\"";
  v.control = known->control;
  // A check key's text is checked here, as a case file's is, so that no
  // case of the study reads a text its key does not take.
  const auto refused = [&]() -> std::optional<std::string> {
    for (const std::string& text : v.texts) {
      if (auto error = CaseTextError(v.control, text)) {
        return context + EscapedText(text) + ": " + v.key + " " + *error;
      }
    }
    return std::nullopt;
  };
  const std::string_view values = argument.substr(equals + 1);

  const std::vector<std::string_view> range = Split(values, ':');
  if (range.size() == 3) {
    const auto from = Number(range[0]), to = Number(range[1]), step = Number(range[2]);
    if (!from || !to || !step) return context + "FROM, TO and STEP must be numbers";
    if (*step == 0) return context + "STEP does not lead from FROM to TO";
    // FROM and TO set the direction; a range that falls counts down by STEP
    // whichever sign it is given.
    const double stride = *to < *from ? -std::abs(*step) : std::abs(*step);
    const double steps = std::floor((*to - *from) / stride + 1e-6);
    if (steps >= static_cast<double>(kMaxVariedValues)) {
      return context + "more than " + std::to_string(kMaxVariedValues) + " values";
    }
    const int decimals = std::max({Decimals(range[0]), Decimals(range[1]), Decimals(range[2])});
    for (long i = 0; i <= static_cast<long>(steps); ++i) {
      // The decimals of the texts given, less the trailing zeros.
      std::string text = Fixed(*from + static_cast<double>(i) * stride, decimals);
      if (text.find('.') != std::string::npos) {
        while (text.ends_with('0')) text.pop_back();
        if (text.ends_with('.')) text.pop_back();
      }
      if (text == "-0") text = "0";
      v.texts.push_back(std::move(text));
    }
    if (auto error = refused()) return *error;
    return v;
  }
  if (range.size() != 1) return context + "wants KEY=FROM:TO:STEP or KEY=v1,v2,...";
  for (const std::string_view text : Split(values, ',')) v.texts.emplace_back(text);
  if (v.texts.size() > kMaxVariedValues) {
    return context + "more than " + std::to_string(kMaxVariedValues) + " values";
  }
  if (auto error = refused()) return *error;
  return v;
}

std::variant<Variation, std::string> CrossVaried(std::span<const VariedKey> vary,
                                                 std::span<const char> linked) {
  // Groups of keys taken together: a --vary and the --with after it.
  std::vector<std::vector<const VariedKey*>> groups;
  for (std::size_t i = 0; i < vary.size(); ++i) {
    const bool with = i < linked.size() && linked[i] != 0;
    if (with) {
      if (groups.empty()) return "--with " + vary[i].key + " needs a --vary before it";
      const VariedKey& lead = *groups.back().front();
      if (vary[i].texts.size() != lead.texts.size()) {
        return "--with " + vary[i].key + " has " + std::to_string(vary[i].texts.size()) +
               " values, --vary " + lead.key + " " + std::to_string(lead.texts.size());
      }
      groups.back().push_back(&vary[i]);
    } else {
      groups.push_back({&vary[i]});
    }
  }
  Variation v;
  for (const auto& group : groups) {
    for (const VariedKey* k : group) {
      for (const auto& [key, control] : v.keys) {
        if (control == k->control)
          return "--vary " + key + " and " + k->key + " name the same field";
      }
      v.keys.emplace_back(k->key, k->control);
    }
  }
  if (groups.empty()) return v;
  if (groups.size() > 2) return std::string("--vary given too often");
  const auto& outer = groups.front();
  const std::size_t innerCount = groups.size() > 1 ? groups[1].front()->texts.size() : 1;
  if (outer.front()->texts.size() * innerCount > kMaxVariedValues) {
    return "more than " + std::to_string(kMaxVariedValues) + " varied cases";
  }
  for (std::size_t a = 0; a < outer.front()->texts.size(); ++a) {
    for (std::size_t b = 0; b < innerCount; ++b) {
      std::vector<std::string> row;
      for (const VariedKey* k : outer) row.push_back(k->texts[a]);
      if (groups.size() > 1) {
        for (const VariedKey* k : groups[1]) row.push_back(k->texts[b]);
      }
      v.rows.push_back(std::move(row));
    }
  }
  return v;
}

std::variant<Variation, std::string> ParseCaseTable(std::string_view content,
                                                    std::string_view fileName) {
  const std::string file = EscapedText(fileName);
  if (content.starts_with("\xEF\xBB\xBF")) content.remove_prefix(3);
  Variation v;
  std::size_t at = 0;
  int line = 0;
  bool header = true;
  while (at < content.size()) {
    ++line;
    const std::size_t start = at;
    auto record = CsvRecord(content, at);
    line += static_cast<int>(std::count(content.begin() + static_cast<long>(start),
                                        content.begin() + static_cast<long>(at), '\n') -
                             (at > start && content[at - 1] == '\n' ? 1 : 0));
    if (auto* error = std::get_if<std::string>(&record)) {
      return file + ":" + std::to_string(line) + ": " + *error;
    }
    std::vector<std::string>& fields = std::get<std::vector<std::string>>(record);
    if (fields.size() == 1 && fields[0].find_first_not_of(" \t") == std::string::npos) continue;
    if (header) {
      header = false;
      for (std::string& name : fields) {
        const std::size_t first = name.find_first_not_of(" \t");
        const std::size_t last = name.find_last_not_of(" \t");
        const std::string key =
            first == std::string::npos ? "" : name.substr(first, last - first + 1);
        const CaseFileKey* known = FindCaseKey(key);
        if (known == nullptr) {
          return file + ":" + std::to_string(line) + ": unknown key \"" + EscapedText(key) + "\"";
        }
        for (const auto& [seen, control] : v.keys) {
          if (control == known->control) {
            std::string message = file;
            message += ":" + std::to_string(line) + ": ";
            message += seen;
            message += " and " + key + " name the same field";
            return message;
          }
        }
        v.keys.emplace_back(key, known->control);
      }
      continue;
    }
    if (fields.size() != v.keys.size()) {
      return file + ":" + std::to_string(line) + ": " + std::to_string(fields.size()) +
             " fields, the header has " + std::to_string(v.keys.size());
    }
    for (std::size_t k = 0; k < fields.size(); ++k) {
      if (auto error = CaseTextError(v.keys[k].second, fields[k])) {
        return file + ":" + std::to_string(line) + ": " + v.keys[k].first + " " + *error;
      }
    }
    if (v.rows.size() == kMaxVariedValues) {
      return file + ": more than " + std::to_string(kMaxVariedValues) + " cases";
    }
    v.rows.push_back(std::move(fields));
  }
  if (header) return file + ": no header row";
  // Without a row the study would rate the given case alone, as if no
  // table had been given.
  if (v.rows.empty()) return file + ": no case below the header row";
  return v;
}

}  // namespace kettle
