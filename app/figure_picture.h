// The picture object of the Result form: made empty at start-up, loaded
// afresh at every showing of the Result form and drawn at the top-left
// corner of its client area, under the fields.
#pragma once

#include <QImage>
#include <span>
#include <string_view>

class QPainter;

namespace kettle {

class FigurePicture {
 public:
  enum class Source { None, WorkingDirectory, BuiltIn };

  // `builtIn` is a complete BMP file drawn when the working directory holds
  // no readable figure.
  explicit FigurePicture(std::span<const unsigned char> builtIn);

  // Reads `fileName` from the current working directory as a BMP file; when
  // it is missing or is not a readable BMP, the built-in copy. An engineer
  // can so put a figure of their own next to the program's working folder.
  void Load(std::string_view fileName);

  void Paint(QPainter& painter) const;

  Source source() const { return source_; }
  const QImage& image() const { return image_; }

 private:
  std::span<const unsigned char> builtIn_;
  QImage image_;
  Source source_ = Source::None;
};

// The figure file the Result form shows.
inline constexpr std::string_view kFigureFileName = "kettlefig2.bmp";

}  // namespace kettle
