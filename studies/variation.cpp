#include "studies/variation.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "calc/fluid_key.h"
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

void TextList::Add(std::string_view text) {
  chars_ += text;
  ends_.push_back(chars_.size());
}

std::string_view TextList::operator[](std::size_t i) const {
  const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
  return std::string_view(chars_).substr(begin, ends_[i] - begin);
}

std::size_t VariedKey::Count() const {
  if (const auto* range = std::get_if<VariedRange>(&values)) return range->count;
  return std::get<TextList>(values).Size();
}

std::string VariedKey::Text(std::size_t i) const {
  const auto* range = std::get_if<VariedRange>(&values);
  if (range == nullptr) return std::string(std::get<TextList>(values)[i]);
  // The decimals of the texts given, less the trailing zeros.
  std::string text = Fixed(range->from + static_cast<double>(i) * range->stride, range->decimals);
  if (text.find('.') != std::string::npos) {
    while (text.ends_with('0')) text.pop_back();
    if (text.ends_with('.')) text.pop_back();
  }
  if (text == "-0") text = "0";
  return text;
}

std::variant<VariedKey, std::string> ParseVary(std::string_view argument, std::string_view option) {
  const std::string context = std::string(option) + " " + EscapedText(argument) + ": ";
  const std::size_t equals = argument.find('=');
  if (equals == std::string_view::npos) return context + "wants KEY=FROM:TO:STEP or KEY=v1,v2,...";
  VariedKey v;
  v.key = std::string(argument.substr(0, equals));
  // x:NAME varies a member's mole fraction within the boiling liquid's
  // mixture: the field it writes is ShellFluid's (or ShellMixture's).
  const bool fraction = FractionKeyMember(v.key).has_value();
  const CaseFileKey* known = FindCaseKey(fraction ? "ShellFluid" : v.key);
  if (known == nullptr) return context + "unknown key \"" + EscapedText(v.key) + "\"";
  if (auto error = FractionKeyError(v.key)) return context + *error;
  v.control = known->control;
  // A check key's text is checked here, as a case file's is, so that no
  // case of the study reads a text its key does not take.
  const auto refused = [&](std::size_t i) -> std::optional<std::string> {
    const std::string text = v.Text(i);
    if (auto error = fraction ? FractionTextError(text) : CaseTextError(v.control, text)) {
      return context + EscapedText(text) + ": " + v.key + " " + *error;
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
    if (!(steps < static_cast<double>(kMaxRangeValues))) {
      return context + "more than " + std::to_string(kMaxRangeValues) + " values";
    }
    const int decimals = std::max({Decimals(range[0]), Decimals(range[1]), Decimals(range[2])});
    v.values = VariedRange{*from, stride, decimals, static_cast<std::size_t>(steps) + 1};
    // The texts of a range are numbers that rise or fall from the first to
    // the last, and a check key takes every number of an interval (a
    // positive one) or no number at all (a name): the two ends stand for
    // every text between them.
    for (const std::size_t i : {std::size_t{0}, v.Count() - 1}) {
      if (auto error = refused(i)) return *error;
    }
    return v;
  }
  if (range.size() != 1) return context + "wants KEY=FROM:TO:STEP or KEY=v1,v2,...";
  TextList& texts = v.values.emplace<TextList>();
  for (const std::string_view text : Split(values, ',')) texts.Add(text);
  for (std::size_t i = 0; i < v.Count(); ++i) {
    if (auto error = refused(i)) return *error;
  }
  return v;
}

std::variant<Variation, std::string> CrossVaried(std::span<const VariedKey> vary,
                                                 std::span<const char> linked,
                                                 std::optional<std::size_t> maxCases) {
  // Groups of keys taken together: a --vary and the --with after it.
  std::vector<std::vector<const VariedKey*>> groups;
  for (std::size_t i = 0; i < vary.size(); ++i) {
    const bool with = i < linked.size() && linked[i] != 0;
    if (with) {
      if (groups.empty()) return "--with " + vary[i].key + " needs a --vary before it";
      const VariedKey& lead = *groups.back().front();
      if (vary[i].Count() != lead.Count()) {
        return "--with " + vary[i].key + " has " + std::to_string(vary[i].Count()) +
               " values, --vary " + lead.key + " " + std::to_string(lead.Count());
      }
      groups.back().push_back(&vary[i]);
    } else {
      groups.push_back({&vary[i]});
    }
  }
  Variation v;
  for (const auto& group : groups) {
    for (const VariedKey* k : group) {
      for (const VariedKey& seen : v.keys) {
        if (seen.control == k->control)
          return "--vary " + seen.key + " and " + k->key + " name the same field";
      }
      v.keys.push_back(*k);
    }
  }
  if (groups.empty()) return v;
  if (groups.size() > 2) return std::string("--vary given too often");
  // The last group runs fastest: a key's text stays for the product of the
  // counts of the groups after its own.
  v.every.assign(v.keys.size(), 1);
  std::size_t cases = 1;
  bool uncounted = false;
  std::size_t key = v.keys.size();
  for (auto group = groups.rbegin(); group != groups.rend(); ++group) {
    for (std::size_t k = 0; k < group->size(); ++k) v.every[--key] = cases;
    const std::size_t n = group->front()->Count();
    uncounted = uncounted || cases > std::numeric_limits<std::size_t>::max() / n;
    if (!uncounted) cases *= n;
  }
  const std::string made =
      "--vary makes " +
      (uncounted ? "more than " + std::to_string(std::numeric_limits<std::size_t>::max())
                 : std::to_string(cases)) +
      " cases";
  if (maxCases && (uncounted || cases > *maxCases)) {
    return made + ", more than --max-cases " + std::to_string(*maxCases) +
           "; give --max-cases N or none to run them";
  }
  if (uncounted) return made;
  v.count = cases;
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
        for (const VariedKey& seen : v.keys) {
          if (seen.control == known->control) {
            std::string message = file;
            message += ":" + std::to_string(line) + ": ";
            message += seen.key;
            message += " and " + key + " name the same field";
            return message;
          }
        }
        v.keys.push_back({key, known->control, TextList()});
      }
      continue;
    }
    if (fields.size() != v.keys.size()) {
      return file + ":" + std::to_string(line) + ": " + std::to_string(fields.size()) +
             " fields, the header has " + std::to_string(v.keys.size());
    }
    for (std::size_t k = 0; k < fields.size(); ++k) {
      if (auto error = CaseTextError(v.keys[k].control, fields[k])) {
        return file + ":" + std::to_string(line) + ": " + v.keys[k].key + " " + *error;
      }
      std::get<TextList>(v.keys[k].values).Add(fields[k]);
    }
    ++v.count;
  }
  if (header) return file + ": no header row";
  // Without a row the study would rate the given case alone, as if no
  // table had been given.
  if (v.count == 0) return file + ": no case below the header row";
  v.every.assign(v.keys.size(), 1);
  return v;
}

}  // namespace kettle
