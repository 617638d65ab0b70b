// Shared by the number/text tests: the rows are written as in numtext.h,
// with a middle dot for every blank.
#pragma once

#include <string>
#include <string_view>

namespace kettle::testing {

inline std::string Blanks(std::string_view dotted) {
  std::string out;
  constexpr std::string_view kDot = "\u00B7";
  for (std::size_t i = 0; i < dotted.size();) {
    if (dotted.substr(i, kDot.size()) == kDot) {
      out += ' ';
      i += kDot.size();
    } else {
      out += dotted[i++];
    }
  }
  return out;
}

}  // namespace kettle::testing
