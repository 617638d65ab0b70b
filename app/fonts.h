// Fonts of the forms: the face names of the form descriptions stand in for
// installed faces through the toolkit's font substitution, and sizes in
// points are taken at the 96 pixels per inch the forms were laid out at.
#pragma once

#include <QFont>
#include <string_view>

namespace kettle {

// Registers every stand-in face of FontStandIns(). Call once per process.
void InstallFontStandIns();

// The installed face that stands in for a face of the form descriptions; a
// face without a stand-in is itself.
std::string_view InstalledFace(std::string_view face);

// The face at a size in points, as pixels at 96 dpi (9 pt -> 12 px).
QFont FormFont(std::string_view face, int points);

// The face at a character height in pixels.
QFont FormFontOfHeight(std::string_view face, int pixels);

}  // namespace kettle
