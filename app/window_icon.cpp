#include "app/window_icon.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>

namespace kettle {

QIcon WindowIcon() {
  QIcon icon;
  for (const IconPixels& pixels : WindowIconPixels()) {
    // The words stay in the program's read-only data; the pixmap copies them.
    const QImage image(reinterpret_cast<const uchar*>(pixels.argb), pixels.size, pixels.size,
                       QImage::Format_ARGB32_Premultiplied);
    icon.addPixmap(QPixmap::fromImage(image));
  }
  return icon;
}

}  // namespace kettle
