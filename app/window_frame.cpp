#include "app/window_frame.h"

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace kettle {
namespace {

// The Motif window manager hints (Motif's MwmUtil.h), as window managers
// read them: flags, functions, decorations, input mode, status.
constexpr std::uint32_t kHintsFunctions = 1u << 0;
constexpr std::uint32_t kHintsDecorations = 1u << 1;
constexpr std::uint32_t kFunctionResize = 1u << 1;
constexpr std::uint32_t kFunctionMove = 1u << 2;
constexpr std::uint32_t kDecorationBorder = 1u << 1;
constexpr std::uint32_t kDecorationTitle = 1u << 3;

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(
      connection, 0, static_cast<std::uint16_t>(std::char_traits<char>::length(name)), name);
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
  if (reply == nullptr) return XCB_ATOM_NONE;
  const xcb_atom_t atom = reply->atom;
  std::free(reply);  // NOLINT(cppcoreguidelines-no-malloc): xcb's replies are malloc'd
  return atom;
}

xcb_connection_t* Connection() {
  auto* x11 =
      qGuiApp == nullptr ? nullptr : qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 == nullptr ? nullptr : x11->connection();
}

xcb_window_t Root(xcb_connection_t* connection) {
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  return screen == nullptr ? xcb_window_t{XCB_WINDOW_NONE} : screen->root;
}

// The first CARDINAL of a window's property, if it has one.
std::optional<std::uint32_t> Cardinal(xcb_connection_t* connection, xcb_window_t window,
                                      const char* property) {
  const xcb_atom_t atom = Atom(connection, property);
  if (atom == XCB_ATOM_NONE) return std::nullopt;
  const xcb_get_property_cookie_t cookie =
      xcb_get_property(connection, 0, window, atom, XCB_ATOM_CARDINAL, 0, 1);
  xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
  if (reply == nullptr) return std::nullopt;
  std::optional<std::uint32_t> value;
  if (reply->format == 32 && xcb_get_property_value_length(reply) >= 4) {
    value = *static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
  }
  std::free(reply);  // NOLINT(cppcoreguidelines-no-malloc): xcb's replies are malloc'd
  return value;
}

constexpr std::uint32_t kOnEveryDesktop = 0xFFFFFFFFu;

}  // namespace

StatedBaseSizes::StatedBaseSizes() {
  if (QCoreApplication::instance() != nullptr)
    QCoreApplication::instance()->installEventFilter(this);
}

StatedBaseSizes::~StatedBaseSizes() {
  if (QCoreApplication::instance() != nullptr)
    QCoreApplication::instance()->removeEventFilter(this);
}

bool StatedBaseSizes::eventFilter(QObject* watched, QEvent* event) {
  // A widget's show event comes after its window is made and before it is
  // mapped: the hints the manager reads at the map hold the base size.
  if (event->type() == QEvent::Show && watched->isWidgetType()) {
    auto* widget = static_cast<QWidget*>(watched);
    QWindow* window = widget->isWindow() ? widget->windowHandle() : nullptr;
    if (window != nullptr && window->baseSize() != QSize(0, 0)) window->setBaseSize(QSize(0, 0));
  }
  return QObject::eventFilter(watched, event);
}

bool OnAnotherDesktop(const QWidget& window) {
  xcb_connection_t* connection = Connection();
  if (connection == nullptr) return false;
  const std::optional<std::uint32_t> inView =
      Cardinal(connection, Root(connection), "_NET_CURRENT_DESKTOP");
  const std::optional<std::uint32_t> on =
      Cardinal(connection, static_cast<xcb_window_t>(window.winId()), "_NET_WM_DESKTOP");
  return inView && on && *on != kOnEveryDesktop && *on != *inView;
}

void MoveToDesktopInView(const QWidget& window) {
  xcb_connection_t* connection = Connection();
  if (connection == nullptr) return;
  const xcb_window_t root = Root(connection);
  const std::optional<std::uint32_t> inView = Cardinal(connection, root, "_NET_CURRENT_DESKTOP");
  const xcb_atom_t desktop = Atom(connection, "_NET_WM_DESKTOP");
  if (!inView || desktop == XCB_ATOM_NONE) return;
  // EWMH's request to move a window: to the root, the source a user's
  // (2), as a pager sends it.
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = static_cast<xcb_window_t>(window.winId());
  event.type = desktop;
  event.data.data32[0] = *inView;
  event.data.data32[1] = 2;
  xcb_send_event(connection, 0, root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&event));
  xcb_flush(connection);
}

bool AskToShowAgain(const QWidget& window) {
  xcb_connection_t* connection = Connection();
  if (connection == nullptr) return false;
  xcb_map_window(connection, static_cast<xcb_window_t>(window.winId()));
  xcb_flush(connection);
  return true;
}

void AskForTitleBarOnly(QWidget& window) {
  auto* x11 =
      qGuiApp == nullptr ? nullptr : qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || x11->connection() == nullptr) return;
  xcb_connection_t* connection = x11->connection();
  const xcb_atom_t hints = Atom(connection, "_MOTIF_WM_HINTS");
  if (hints == XCB_ATOM_NONE) return;
  // The functions are Qt's own for such a window (move and resize).
  const std::array<std::uint32_t, 5> value{kHintsFunctions | kHintsDecorations,
                                           kFunctionMove | kFunctionResize,
                                           kDecorationBorder | kDecorationTitle, 0, 0};
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()),
                      hints, hints, 32, static_cast<std::uint32_t>(value.size()), value.data());
  xcb_flush(connection);
}

}  // namespace kettle
