#include "app/form_widget.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>

namespace kettle {

FormWidget::FormWidget(const FormDesc& desc) : desc_(desc) {}

void FormWidget::paintEvent(QPaintEvent* event) {
  if (!paintUnder) return;
  QPainter painter(this);
  paintUnder(painter, event->rect());
}

void FormWidget::closeEvent(QCloseEvent* event) {
  if (!onClose) {
    // A form without a close box cannot be closed by the user.
    event->ignore();
    return;
  }
  event->accept();
  onClose();
}

void FormWidget::keyPressEvent(QKeyEvent* event) {
  if (onKey && onKey(*event)) {
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

void FormWidget::inputMethodEvent(QInputMethodEvent* event) {
  if (onInputMethod) {
    onInputMethod(*event);
    event->accept();
    return;
  }
  QWidget::inputMethodEvent(event);
}

void FormWidget::contextMenuEvent(QContextMenuEvent* event) {
  if (onContextMenu) {
    onContextMenu(*event);
    return;
  }
  QWidget::contextMenuEvent(event);
}

namespace {

// The one local file of a drop, or an empty text.
QString DroppedFile(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls() || data->urls().size() != 1) return {};
  const QUrl url = data->urls().front();
  return url.isLocalFile() ? url.toLocalFile() : QString();
}

}  // namespace

void FormWidget::dragEnterEvent(QDragEnterEvent* event) {
  if (onFileDropped && !DroppedFile(event->mimeData()).isEmpty()) {
    event->acceptProposedAction();
    return;
  }
  event->ignore();
}

void FormWidget::dropEvent(QDropEvent* event) {
  const QString file = DroppedFile(event->mimeData());
  if (!onFileDropped || file.isEmpty()) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
  onFileDropped(file);
}

void FormWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (onResize) onResize();
}

}  // namespace kettle
