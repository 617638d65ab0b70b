#include "app/form_widget.h"

#include <QChildEvent>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMoveEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "app/form_builder.h"
#include "app/window_frame.h"

namespace kettle {

FormWidget::FormWidget(const FormDesc& desc) : desc_(desc) {}

void FormWidget::paintEvent(QPaintEvent* event) {
  if (!paintUnder) return;
  QPainter painter(this);
  if (scale_ == 1.0) {
    paintUnder(painter, event->rect());
    return;
  }
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.scale(scale_, scale_);
  const QRect dirty = event->rect();
  const QRectF unscaled(dirty.x() / scale_, dirty.y() / scale_, dirty.width() / scale_,
                        dirty.height() / scale_);
  paintUnder(painter, unscaled.toAlignedRect().adjusted(-1, -1, 1, 1));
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
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    for (auto* button : findChildren<QPushButton*>(Qt::FindDirectChildrenOnly)) {
      if (button->isDefault() && button->isEnabled() && button->isVisible()) {
        event->accept();
        button->click();
        return;
      }
    }
  }
  QWidget::keyPressEvent(event);
}

void FormWidget::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  FitOuterSize();
}

QSize FormWidget::NeededClientSize() const {
  QSize need(extraPlaces_.isNull() ? 0 : extraPlaces_.right() + 1,
             extraPlaces_.isNull() ? 0 : extraPlaces_.bottom() + 1);
  for (const ControlDesc& c : desc_.controls) {
    // A control of no width or height (a hidden line) shows nothing.
    if (c.width <= 0 || c.height <= 0) continue;
    need = need.expandedTo(QSize(c.x + c.width, c.y + c.height));
  }
  return need;
}

void FormWidget::KeepInClientArea(const QRect& place) {
  extraPlaces_ = extraPlaces_.united(place);
  const QSize need = ScaledSize(NeededClientSize());
  if (outerSizeFitted_) {
    ApplyClientSize();
  } else if (width() < need.width() || height() < need.height()) {
    const QSize client = size().expandedTo(need);
    if (minimumSize() == maximumSize()) setFixedSize(client);
    resize(client);
  }
}

void FormWidget::FitOuterSize() {
  if (outerSizeFitted_ || !isWindow()) return;
  const QRect outer = frameGeometry();
  const QRect inner = geometry();
  const int frameWidth = outer.width() - inner.width();
  const int frameHeight = outer.height() - inner.height();
  if (frameWidth <= 0 && frameHeight <= 0) return;
  outerSizeFitted_ = true;
  frame_ = QSize(frameWidth, frameHeight);
  ApplyClientSize();
  FitScreen();
}

QSize FormWidget::FrameOrTypical() const {
  if (outerSizeFitted_) return frame_;
  return {2 * kFrameBorder, 2 * kFrameBorder + kCaptionHeight};
}

QSize FormWidget::OneToOneClient() const {
  const QSize frame = FrameOrTypical();
  return QSize(desc_.width - frame.width(), desc_.height - frame.height())
      .expandedTo(NeededClientSize());
}

QSize FormWidget::ScaledSize(const QSize& size) const {
  if (scale_ == 1.0) return size;
  return {static_cast<int>(std::lround(size.width() * scale_)),
          static_cast<int>(std::lround(size.height() * scale_))};
}

QSize FormWidget::UnscaledSize() const {
  if (scale_ == 1.0) return size();
  const QSize one = OneToOneClient();
  if (size() == ScaledSize(one)) return one;
  return {static_cast<int>(std::lround(width() / scale_)),
          static_cast<int>(std::lround(height() / scale_))};
}

QPoint FormWidget::Unscaled(const QPoint& point) const {
  if (scale_ == 1.0) return point;
  return {static_cast<int>(std::lround(point.x() / scale_)),
          static_cast<int>(std::lround(point.y() / scale_))};
}

QPoint FormWidget::Scaled(const QPoint& point) const {
  if (scale_ == 1.0) return point;
  return {static_cast<int>(std::lround(point.x() * scale_)),
          static_cast<int>(std::lround(point.y() * scale_))};
}

void FormWidget::setVisible(bool visible) {
  if (visible && isWindow() && !placed_) {
    placed_ = true;
    FitScreen();
  }
  QWidget::setVisible(visible);
}

void FormWidget::FitScreen() {
  // The off-screen platforms draw into memory: their screen is nominal, and
  // a form there is a picture at its description's size.
  const QString platform = QGuiApplication::platformName();
  if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) return;
  if (!isWindow() || screen() == nullptr) return;
  FitInto(screen()->availableGeometry());
}

void FormWidget::FitInto(const QRect& available) {
  const QSize frame = FrameOrTypical();
  const QSize client = OneToOneClient();
  const QPoint place(desc_.x, desc_.y);
  if (available.contains(QRect(place, client + frame))) {
    SetScale(1.0);
    return;
  }
  // The frame keeps its size: only the client area gives way.
  const double across = static_cast<double>(available.width() - frame.width()) / client.width();
  const double down = static_cast<double>(available.height() - frame.height()) / client.height();
  SetScale(std::clamp(std::min(across, down), kSmallestScale, 1.0));
  const QSize outer = ScaledSize(client) + frame;
  const auto inside = [](int at, int from, int room, int length) {
    return std::clamp(at, from, std::max(from, from + room - length));
  };
  move(inside(place.x(), available.x(), available.width(), outer.width()),
       inside(place.y(), available.y(), available.height(), outer.height()));
}

void FormWidget::SetScale(double scale) {
  if (scale == scale_) return;
  scale_ = scale;
  ScaleControls(*this, scale_);
  ApplyClientSize();
  update();
}

QPixmap FormWidget::Picture() {
  if (scale_ == 1.0) return grab();
  const QSize client = UnscaledSize();
  ScaleControls(*this, 1.0);
  const qreal ratio = devicePixelRatioF();
  QPixmap picture(static_cast<int>(std::lround(client.width() * ratio)),
                  static_cast<int>(std::lround(client.height() * ratio)));
  picture.setDevicePixelRatio(ratio);
  picture.fill(palette().color(QPalette::Window));
  if (paintUnder) {
    QPainter painter(&picture);
    paintUnder(painter, QRect(QPoint(0, 0), client));
  }
  // Later controls over earlier ones, as the window stacks them.
  for (QObject* child : children()) {
    auto* control = qobject_cast<QWidget*>(child);
    if (control == nullptr || control->isWindow() || control->isHidden()) continue;
    control->render(&picture, control->pos(), QRegion(), QWidget::DrawChildren);
  }
  ScaleControls(*this, scale_);
  return picture;
}

void FormWidget::childEvent(QChildEvent* event) {
  QWidget::childEvent(event);
  if (event->type() != QEvent::ChildPolished || scale_ == 1.0) return;
  auto* control = qobject_cast<QWidget*>(event->child());
  if (control != nullptr && !control->isWindow()) ScaleControl(*control, scale_);
}

void FormWidget::ApplyClientSize() {
  const QSize client = ScaledSize(OneToOneClient());
  if (client == size()) return;
  if (minimumSize() == maximumSize()) {
    setFixedSize(client);
  } else {
    resize(client);
  }
}

void FormWidget::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange) return;
  // A form without a minimise (maximise) box comes back when the window
  // manager minimises (maximises) it anyway: with no taskbar a minimised
  // dialog strands the user, whose buttons wait for it.
  const bool minimised = (windowState() & Qt::WindowMinimized) && !(desc_.frame & kMinimizeBox);
  const bool maximised = (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) &&
                         !(desc_.frame & kMaximizeBox);
  if (minimised || maximised) setWindowState(Qt::WindowNoState);
}

void FormWidget::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  const unsigned boxes = kSystemMenu | kMinimizeBox | kMaximizeBox;
  if (isWindow() && (desc_.frame & kCaption) && !(desc_.frame & boxes)) AskForTitleBarOnly(*this);
  if (isWindow() && parentWidget() != nullptr && windowHandle() != nullptr) {
    windowHandle()->removeEventFilter(this);
    windowHandle()->installEventFilter(this);
  }
}

bool FormWidget::eventFilter(QObject* watched, QEvent* event) {
  // Moved to another desktop (the window menu's "send to desktop"), the
  // window is unmapped while the program still shows it.
  if (event->type() == QEvent::Expose && watched == windowHandle() && isVisible() &&
      !windowHandle()->isExposed()) {
    QTimer::singleShot(0, this, [this] {
      if (isVisible() && windowHandle() != nullptr && !windowHandle()->isExposed()) ComeBack();
    });
  }
  return QWidget::eventFilter(watched, event);
}

void FormWidget::ComeBack() {
  QWidget* owner = parentWidget();
  if (!isVisible() || owner == nullptr || owner->windowHandle() == nullptr) return;
  // Sent to a desktop out of view, the dialog the program waits on comes
  // back to the one in view, and the owner with it where the window
  // manager took it along (openbox and metacity move the whole program).
  if (OnAnotherDesktop(*this)) {
    if (OnAnotherDesktop(*owner)) MoveToDesktopInView(*owner);
    MoveToDesktopInView(*this);
    activateWindow();
    return;
  }
  // Minimised together with its owner, it stays with it.
  if (!owner->windowHandle()->isExposed()) return;
  // Minimised alone, the dialog asks to be shown again on the desktop in
  // view and takes the keyboard again, which it holds until it ends. Under
  // X11 by mapping its window anew, as a minimised window asks: hidden and
  // shown instead, it is withdrawn and managed afresh, and under fluxbox it
  // was then unmapped and mapped again and again, never left in view.
  setWindowState(windowState() & ~Qt::WindowMinimized);
  if (!AskToShowAgain(*this)) {
    hide();
    show();
  }
  activateWindow();
}

void FormWidget::wheelEvent(QWheelEvent* event) {
  if (onWheel) {
    onWheel(*event);
    event->accept();
    return;
  }
  QWidget::wheelEvent(event);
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
