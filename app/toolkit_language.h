// The language of the toolkit's own dialogs (the PDF file dialog, its
// overwrite question): the program's, Japanese, whatever the system's
// language is, from Debian's Qt translations (qt6-translations-l10n).
#pragma once

class QTranslator;

namespace kettle {

// Loads Qt's Japanese catalogue into `translator` and installs it; false
// (and the toolkit stays in English) where the catalogue is not installed.
// Before any window is made, so no window has to be translated again.
//   after it: QFileDialog "Save As" -> "名前を付けて保存"
bool InstallToolkitJapanese(QTranslator& translator);

}  // namespace kettle
