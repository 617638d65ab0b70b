#include "app/figure_picture.h"

#include <QDir>
#include <QImageReader>
#include <QPainter>

#include "app/qt_text.h"

namespace kettle {

FigurePicture::FigurePicture(std::span<const unsigned char> builtIn) : builtIn_(builtIn) {}

void FigurePicture::Load(std::string_view fileName) {
  const QString path = QDir::current().filePath(FromUtf8(fileName));
  QImageReader reader(path, "bmp");
  reader.setDecideFormatFromContent(false);
  QImage image = reader.read();
  if (image.isNull()) {
    image = QImage::fromData(builtIn_.data(), static_cast<int>(builtIn_.size()), "BMP");
  }
  image_ = std::move(image);
}

void FigurePicture::Paint(QPainter& painter) const {
  if (!image_.isNull()) painter.drawImage(0, 0, image_);
}

}  // namespace kettle
