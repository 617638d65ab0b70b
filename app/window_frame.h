// What a form asks of the window manager beyond Qt's own requests: the
// title bar of a form without boxes, and the desktop it stands on.
#pragma once

#include <QObject>

class QEvent;
class QWidget;

namespace kettle {

// Scaled by the desktop (QT_SCALE_FACTOR 1.5, 2), Qt states a resize
// increment for every window it maps and, where none was set, a base size
// of -1 x -1 scaled to -2 x -2; fluxbox takes that for 65534 and makes the
// window 65534 pixels square (a buffer of 17 GB, refused: nothing drawn).
// While it lives, every window the program shows (the forms, the file and
// message dialogs) states a base size of none, 0 x 0, before it is mapped.
class StatedBaseSizes : public QObject {
 public:
  StatedBaseSizes();
  ~StatedBaseSizes() override;
  StatedBaseSizes(const StatedBaseSizes&) = delete;
  StatedBaseSizes& operator=(const StatedBaseSizes&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// Under X11, a window with a title bar and neither a minimise, a maximise
// nor a close box says so in its _MOTIF_WM_HINTS decorations (a border and
// a title): Qt states only the functions for such a window, and a window
// manager that draws by the decorations (openbox) then draws every button.
// Elsewhere it does nothing. Called each time the window is shown, after
// Qt has written its own hints.
void AskForTitleBarOnly(QWidget& window);

// Under an X11 window manager with desktops (EWMH): whether the window is
// on a desktop other than the one in view (a window on every desktop, or
// where the manager keeps no desktops, is not), and the request that moves
// it to the desktop in view. Elsewhere false, and nothing.
bool OnAnotherDesktop(const QWidget& window);
void MoveToDesktopInView(const QWidget& window);

// Under X11, the request by which a minimised (iconic) window asks to be
// shown again: its client window mapped anew, which openbox, metacity and
// fluxbox carry out on the desktop in view. The program still holds such a
// window shown, so Qt makes no request of its own. True when the request
// was made; elsewhere false, and nothing.
bool AskToShowAgain(const QWidget& window);

}  // namespace kettle
