#include "app/form_widget.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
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

void FormWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (onResize) onResize();
}

}  // namespace kettle
