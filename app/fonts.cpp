#include "app/fonts.h"

#include "app/qt_text.h"
#include "forms/form_table.h"

namespace kettle {

void InstallFontStandIns() {
  for (const FontStandIn& standIn : FontStandIns()) {
    QFont::insertSubstitution(FromUtf8(standIn.formFace), FromUtf8(standIn.installedFace));
  }
}

std::string_view InstalledFace(std::string_view face) {
  for (const FontStandIn& standIn : FontStandIns()) {
    if (standIn.formFace == face) return standIn.installedFace;
  }
  return face;
}

QFont FormFontOfHeight(std::string_view face, int pixels) {
  // Asked for by the installed face's own name, the toolkit finds it at
  // once; by the form's name it would first search the system's fonts and
  // their fallbacks for a face of that name, for every script of the text.
  QFont font(FromUtf8(InstalledFace(face)));
  font.setPixelSize(pixels);
  font.setStyleStrategy(QFont::PreferAntialias);
  return font;
}

QFont FormFont(std::string_view face, int points) {
  // The forms were laid out in pixels on a 96 dpi screen; a point is 4/3 px.
  return FormFontOfHeight(face, (points * 4 + 1) / 3);
}

}  // namespace kettle
