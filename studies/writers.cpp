#include "studies/writers.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "cases/case_file.h"
#include "text/json_text.h"
#include "text/numtext.h"

namespace kettle {
namespace {

using namespace std::string_view_literals;

void AppendCsvField(std::string& out, std::string_view s) {
  if (s.find_first_of(",\"\r\n") == std::string_view::npos) {
    out += s;
    return;
  }
  out += '"';
  for (const char c : s) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

std::string CsvField(std::string_view s) {
  std::string out;
  AppendCsvField(out, s);
  return out;
}

// A cell as CsvField(CellText(cell)) writes it, without the copies: a
// number's text holds none of the characters that need quotes.
void AppendCsvCell(std::string& out, const StudyCell& cell) {
  switch (cell.kind) {
    case StudyCell::Kind::None:
      return;
    case StudyCell::Kind::Number:
      if (cell.single && !cell.digits.empty()) {
        out += cell.digits;
      } else if (cell.single) {
        AppendRoundTrip(out, static_cast<float>(cell.number));
      } else {
        AppendRoundTrip(out, cell.number);
      }
      return;
    case StudyCell::Kind::Text:
      AppendCsvField(out, cell.text);
      return;
  }
}

void AppendJsonCell(std::string& out, const StudyCell& cell) {
  switch (cell.kind) {
    case StudyCell::Kind::None:
      out += "null"sv;
      return;
    case StudyCell::Kind::Number:
      if (cell.single && !cell.digits.empty()) {
        out += cell.digits;
      } else {
        AppendJsonNumber(out, cell.number, cell.single);
      }
      return;
    case StudyCell::Kind::Text:
      AppendJsonString(out, cell.text);
      return;
  }
}

// A column's key as a json member name; a figure as {"value": CELL,
// "unit": UNIT}: from the pieces made once with the column table, made
// here only for a column made without them.
void AppendKey(std::string& out, const StudyColumn& c) {
  if (c.jsonKey.empty()) {
    AppendJsonString(out, c.key);
    out += ": "sv;
  } else {
    out += c.jsonKey;
  }
}

// Where a binary32 figure's text already stands in the case's json: a
// result shown in the unit it is stored in is that text again.
struct WrittenNumber {
  float value = 0;
  std::size_t at = 0, size = 0;  // size 0: none
};

bool SameSingle(const StudyCell& cell, const WrittenNumber& w) {
  if (w.size == 0 || cell.kind != StudyCell::Kind::Number || !cell.single) return false;
  const auto v = static_cast<float>(cell.number);
  return std::bit_cast<std::uint32_t>(v) == std::bit_cast<std::uint32_t>(w.value);
}

void AppendFigure(std::string& out, const StudyColumn& c, const StudyCell& cell,
                  const std::string& close, std::string_view unit, WrittenNumber* written = nullptr,
                  const WrittenNumber* again = nullptr) {
  if (c.jsonOpen.empty()) {
    AppendKey(out, c);
    out += "{\"value\": "sv;
  } else {
    out += c.jsonOpen;
  }
  if (again != nullptr && SameSingle(cell, *again) && again->size <= 64) {
    char text[64];
    out.copy(text, again->size, again->at);
    out.append(text, again->size);
  } else {
    const std::size_t at = out.size();
    AppendJsonCell(out, cell);
    if (written != nullptr && cell.kind == StudyCell::Kind::Number && cell.single &&
        std::isfinite(cell.number)) {
      *written = {static_cast<float>(cell.number), at, out.size() - at};
    }
  }
  if (close.empty()) {
    out += ", \"unit\": "sv;
    AppendJsonString(out, unit);
    out += '}';
  } else {
    out += close;
  }
}

struct JsonGroup {
  ColumnGroup group;
  const char* name;
  bool (*given)(const StudyRow& row);
};
// clang-format off
constexpr JsonGroup kJsonGroups[] = {
    {ColumnGroup::VapourSpace,    "vapour_space",    [](const StudyRow& row) { return row.shellChecks.vapour.has_value(); }},
    {ColumnGroup::BoilingOpinion, "boiling_opinion", [](const StudyRow& row) { return row.shellChecks.opinion.has_value(); }},
    {ColumnGroup::Input,          "inputs",          [](const StudyRow&) { return true; }},
    {ColumnGroup::Result,         "shown",           [](const StudyRow& row) { return Rated(row); }},
    {ColumnGroup::HeatFlux,       "heat_flux",       [](const StudyRow& row) { return Rated(row) && row.margin.has_value(); }},
    {ColumnGroup::Check,          "checks",          [](const StudyRow&) { return true; }},
    {ColumnGroup::Design,         "design",          [](const StudyRow& row) { return row.r.design.has_value(); }},
};
// clang-format on

}  // namespace

std::string ShortestText(float v) { return RoundTripText(v); }
std::string ShortestText(double v) { return RoundTripText(v); }

std::string CellText(const StudyCell& cell) {
  switch (cell.kind) {
    case StudyCell::Kind::None:
      return "";
    case StudyCell::Kind::Number:
      return cell.single ? ShortestText(static_cast<float>(cell.number))
                         : ShortestText(cell.number);
    case StudyCell::Kind::Text:
      return cell.text;
  }
  return "";
}

std::string CsvHeader(std::span<const StudyColumn> columns, bool si) {
  std::string out;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const std::string_view unit = columns[i].Unit(si);
    std::string header = columns[i].key;
    if (!unit.empty()) header += " [" + std::string(unit) + "]";
    out += (i ? "," : "") + CsvField(header);
  }
  return out + '\n';
}

std::string CsvRow(std::span<const StudyColumn> columns, const StudyRow& row) {
  std::string out;
  out.reserve(16 * columns.size());
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (i) out += ',';
    AppendCsvCell(out, columns[i].cell(row));
  }
  out += '\n';
  return out;
}

std::string JsonCase(std::span<const StudyColumn> columns, const StudyRow& row) {
  const RatedCase& r = row.r;
  std::string out;
  out.reserve(8192);
  const auto key = [&](std::string_view name) {
    AppendJsonString(out, name);
    out += ": "sv;
  };
  out += "\n {\"case\": "sv;
  AppendJsonString(out, r.name);
  out += ",\n  \"varied\": {"sv;
  for (std::size_t i = 0; i < r.varied.size(); ++i) {
    if (i) out += ", "sv;
    key(r.varied[i].first);
    AppendJsonString(out, r.varied[i].second);
  }
  out += "},\n  \"units\": "sv;
  out += row.si ? "\"SI\"" : "\"engineering\"";
  out += ",\n  \"typed\": {"sv;
  bool first = true;
  for (const StudyColumn& c : columns) {
    if (c.group != ColumnGroup::Input) continue;
    if (!first) out += ", "sv;
    first = false;
    AppendKey(out, c);
    // A text of the case file's own is escaped once, with its readings.
    const auto control = static_cast<std::size_t>(c.control);
    if (r.known != nullptr && control < kControlSlots && !r.known->json[control].empty() &&
        r.known->edit[control] == r.texts.edit[control]) {
      out += r.known->json[control];
    } else {
      AppendJsonString(out, CaseText(r.texts, c.control));
    }
  }
  const CaseOutcome& o = r.outcome;
  out += "},\n  \"outcome\": {\"end\": "sv;
  AppendJsonString(out, EndName(o.end));
  out += ", \"message\": "sv;
  AppendJsonString(out, JoinedMessage(o));
  out += ", \"tag\": "sv;
  AppendJsonString(out, o.tag);
  out += ", \"passes\": "sv;
  out += std::to_string(o.passes);
  out += ", \"retry\": "sv;
  if (o.retry) {
    out += "{\"outlet_share\": "sv;
    AppendRoundTrip(out, o.retry->outletShare);
    out += ", \"passes\": " + std::to_string(o.retry->passes) +
           ", \"settled\": " + (o.retry->settled ? "true" : "false") + "}";
  } else {
    out += "null"sv;
  }
  out += ", \"reached\": "sv;
  AppendJsonString(out, RouteName(o.route));
  out += ", \"search\": "sv;
  if (o.search) {
    out += "{\"evaluations\": " + std::to_string(o.search->evaluations) +
           ", \"passes\": " + std::to_string(o.search->passes) +
           ", \"sign_changes\": " + std::to_string(o.search->signChanges) +
           ", \"roots\": " + std::to_string(o.search->roots) +
           ", \"settled\": " + (o.search->settled ? "true" : "false") + "}";
  } else {
    out += "null"sv;
  }
  out += "}"sv;
  // The stored results in internal units, beside the shown ones.
  std::vector<WrittenNumber> stored(Rated(row) ? columns.size() : 0);
  if (Rated(row)) {
    out += ",\n  \"results\": {"sv;
    first = true;
    for (std::size_t i = 0; i < columns.size(); ++i) {
      const StudyColumn& c = columns[i];
      if (c.group != ColumnGroup::Result) continue;
      if (!first) out += ", "sv;
      first = false;
      AppendFigure(out, c, c.stored(row), c.jsonStoredClose, c.storedUnit, &stored[i]);
    }
    out += "}"sv;
  }
  const auto chosen = [&](ColumnGroup group) {
    return std::any_of(columns.begin(), columns.end(),
                       [&](const StudyColumn& c) { return c.group == group; });
  };
  for (const JsonGroup& group : kJsonGroups) {
    if (!group.given(row)) continue;
    first = true;
    for (std::size_t i = 0; i < columns.size(); ++i) {
      const StudyColumn& c = columns[i];
      if (c.group != group.group) continue;
      if (first) {
        out += ",\n  \""sv;
        out += group.name;
        out += "\": {"sv;
      } else {
        out += ", "sv;
      }
      first = false;
      if (c.text) {
        AppendKey(out, c);
        AppendJsonCell(out, c.cell(row));
        continue;
      }
      AppendFigure(out, c, c.cell(row), c.jsonClose[row.si ? 1 : 0], c.Unit(row.si), nullptr,
                   i < stored.size() ? &stored[i] : nullptr);
    }
    if (!first) out += "}"sv;
  }
  if (!row.warnings.empty() && chosen(ColumnGroup::Check)) {
    out += ",\n  \"warnings\": ["sv;
    for (std::size_t i = 0; i < row.warnings.size(); ++i) {
      out += i ? ", {\"code\": " : "{\"code\": ";
      AppendJsonString(out, row.warnings[i].code);
      out += ", \"text\": "sv;
      AppendJsonString(out, row.warnings[i].In(row.lang));
      out += "}"sv;
    }
    out += "]"sv;
  }
  out += "}"sv;
  return out;
}

std::string JsonLineOf(std::string_view jsonCase) {
  // A json string holds no raw newline: every newline is the layout's.
  std::string out;
  out.reserve(jsonCase.size() + 1);
  for (std::size_t i = 0; i < jsonCase.size(); ++i) {
    if (jsonCase[i] != '\n') {
      out += jsonCase[i];
      continue;
    }
    while (i + 1 < jsonCase.size() && jsonCase[i + 1] == ' ') ++i;
    if (!out.empty()) out += ' ';
  }
  out += '\n';
  return out;
}

std::string JsonLine(std::span<const StudyColumn> columns, const StudyRow& row) {
  return JsonLineOf(JsonCase(columns, row));
}

std::vector<std::string> TextCells(std::span<const StudyColumn> columns, const StudyRow& row) {
  std::vector<std::string> cells;
  cells.reserve(columns.size());
  for (const StudyColumn& c : columns) {
    const StudyCell cell = c.cell(row);
    if (c.textCell != nullptr) {
      cells.push_back(c.textCell(cell));
    } else if (cell.kind == StudyCell::Kind::Number) {
      cells.push_back(FreeFormat(cell.number, cell.single ? ValueKind::Single : ValueKind::Double));
    } else if (cell.kind == StudyCell::Kind::Text) {
      cells.push_back(cell.text);
    } else {
      cells.emplace_back("-");
    }
  }
  return cells;
}

std::string TextHeaderCell(const StudyColumn& c, bool si) {
  if (!c.textHeader.empty()) return std::string(c.textHeader);
  std::string header = c.key.starts_with("vary ") ? c.key.substr(5) : c.key;
  const std::string_view unit = c.Unit(si);
  if (!unit.empty()) header += " [" + std::string(unit) + "]";
  return header;
}

std::string TextTable(const std::vector<std::vector<std::string>>& rows,
                      const std::vector<std::string>& messages) {
  if (rows.empty()) return "";
  std::vector<int> widths(rows.front().size(), 0);
  for (const auto& row : rows) {
    for (std::size_t i = 0; i < row.size() && i < widths.size(); ++i) {
      widths[i] = std::max(widths[i], TextColumns(row[i]));
    }
  }
  std::string out;
  for (std::size_t n = 0; n < rows.size(); ++n) {
    std::string line;
    for (std::size_t i = 0; i < rows[n].size(); ++i) {
      const std::string pad(static_cast<std::size_t>(widths[i] - TextColumns(rows[n][i])), ' ');
      // Names to the left, numbers to the right.
      line += (i ? "  " : "") + (i == 0 ? rows[n][i] + pad : pad + rows[n][i]);
    }
    if (n > 0 && n - 1 < messages.size() && !messages[n - 1].empty()) {
      line += "  " + messages[n - 1];
    }
    while (line.ends_with(' ')) line.pop_back();
    out += line + '\n';
  }
  return out;
}

}  // namespace kettle
