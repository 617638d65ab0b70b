// The picture object of the Result form: empty at start-up, loaded afresh
// at every showing of the Result form and drawn at the top-left corner of
// its client area, under the fields.
#pragma once

#include <QImage>
#include <span>
#include <string_view>

class QPainter;

namespace kettle {

class FigurePicture {
 public:
  // `builtIn` is a complete BMP file drawn when the working directory holds
  // no readable figure.
  explicit FigurePicture(std::span<const unsigned char> builtIn);

  // Reads `fileName` as a BMP file from the current working directory (the
  // folder the program was started in, not the folder of its executable);
  // when it is missing there or is not a readable BMP, the built-in copy. An
  // engineer can so put a figure of their own into the folder they start the
  // program from.
  void Load(std::string_view fileName);

  void Paint(QPainter& painter) const;

 private:
  std::span<const unsigned char> builtIn_;
  QImage image_;
};

// The figure file the Result form shows.
inline constexpr std::string_view kFigureFileName = "kettlefig2.bmp";

}  // namespace kettle
