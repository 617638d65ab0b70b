// The one conversion from the project's UTF-8 texts to the toolkit's
// strings: every text of the Qt-free libraries (form tables, result texts,
// messages) is UTF-8 in a std::string or std::string_view.
#pragma once

#include <QString>
#include <string_view>

namespace kettle {

// "管内" -> QString "管内"; a view need not end in a NUL.
inline QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace kettle
