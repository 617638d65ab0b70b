#include "text/json_text.h"

#include <cmath>
#include <cstdio>

#include "text/numtext.h"

namespace kettle {

void AppendJsonString(std::string& out, std::string_view s) {
  out += '"';
  // The characters between two that need an escape go in one piece.
  std::size_t plain = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    const auto b = static_cast<unsigned char>(c);
    const bool quoted = c == '"' || c == '\\';
    if (!quoted && b >= 0x20 && b != 0x7F) continue;
    out.append(s.data() + plain, i - plain);
    plain = i + 1;
    if (quoted) {
      out += '\\';
      out += c;
    } else {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04X", b);
      out += escape;
    }
  }
  out.append(s.data() + plain, s.size() - plain);
  out += '"';
}

std::string JsonString(std::string_view s) {
  std::string out;
  AppendJsonString(out, s);
  return out;
}

void AppendJsonNumber(std::string& out, double v, bool single) {
  if (!std::isfinite(v)) {
    out += "null";
  } else if (single) {
    AppendRoundTrip(out, static_cast<float>(v));
  } else {
    AppendRoundTrip(out, v);
  }
}

}  // namespace kettle
