// kettle_close_test PROGRAM: closing MAINFORM ends the real program with exit
// code 0 and nothing on its error output, at any moment: while the dialog is
// still open, and while the start button's handler waits for a key. A
// signal (SIGTERM, SIGINT, SIGHUP) or the X server going away with a report
// in the run's job finishes the job first (on the test queue of
// scripts/cups.sh and on the program's own PDF printer, under openbox).
//
// kettle_close_test PROGRAM WINDOW-MANAGER (openbox, metacity, fluxbox): the
// program on a desktop, driven as a user drives it (the pointer and the
// keyboard through the X server, so the window manager sees every click),
// as a table of roads: at start-up the forms' client areas hold their
// controls under the manager's frame, FORM3 is the active window above
// MAINFORM and takes the first letters typed, cannot be maximised and comes
// back when minimised or sent to another desktop; FORM2 stands above
// MAINFORM and is the active window after runs 1 to 5, after a run that
// follows a fault and after a run that follows a case opened from the
// command line; after a completed run, what a stopped run writes is drawn
// with no input after the press on the start button; the whole road goes
// from the keyboard alone. A right click on FORM2, on a result cell too,
// opens FORM2's own menu, whose entry opens the check window beside FORM2
// with the keyboard; F1 in the Input form shows the list of shortcuts in
// front; while the print menu waits, the Report window's menu shows the
// entries the wait refuses grey. On screens too small for the forms at
// QT_SCALE_FACTOR 1.5 and 2 (under each of the three), every form lies
// whole on the screen, the start button takes a click, a run reaches the
// results and the hard copy is the form at its description's size.
//
// It starts an X server of its own (Xvfb), starts PROGRAM on it, and reads
// what a desktop shows from the window manager's properties on the windows
// and the root window; it waits on what it can see, never for a fixed time.
// KETTLE_CLOSE_TEST_SHOTS=DIR keeps pictures of the screen at start-up, at
// the second run's end, at a fault, at the stops after a completed run, of
// the menus, the check window and the list of shortcuts, and of each small
// screen. Exit status 0 when every case holds.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "forms/form_table.h"
#include "tests/retry_cases.h"

namespace {

using Clock = std::chrono::steady_clock;

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// How long a program may take to show its forms after its start.
constexpr int kStartUpSeconds = 60;

bool Within(int seconds, const std::function<bool()>& done) {
  const auto until = Clock::now() + std::chrono::seconds(seconds);
  while (Clock::now() < until) {
    if (done()) return true;
    Pause(50);
  }
  return done();
}

// The whole of a file's text ("" when it cannot be read).
std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// An X server on a display number of its own choosing.
struct XServer {
  pid_t pid = -1;
  std::string display;
  std::string screenSize = "1024x768x24";

  bool Start() {
    int fds[2];
    if (pipe(fds) != 0) return false;
    pid = fork();
    if (pid == 0) {
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      int null = open("/dev/null", O_WRONLY);
      dup2(null, 2);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screenSize.c_str(),
             "-nolisten", "tcp", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) return false;
    display = ":" + number;
    return true;
  }
  ~XServer() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
};

// Starts a program on the display, its output thrown away; its process id.
// `home` is its home folder where one is given.
pid_t StartOn(const std::string& display, const std::vector<std::string>& argv,
              const std::string& home = {}) {
  const pid_t pid = fork();
  if (pid == 0) {
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    setenv("DISPLAY", display.c_str(), 1);
    if (!home.empty()) setenv("HOME", home.c_str(), 1);
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  return pid;
}

// Runs a helper program on the display and waits for it (xdotool, import).
bool RunOn(const std::string& display, const std::vector<std::string>& argv) {
  const pid_t pid = StartOn(display, argv);
  int status = 0;
  return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

// The window managers the desktop cases run under: openbox (thin frames),
// metacity (a title bar taller than the forms were laid out for) and
// fluxbox (a toolbar along the bottom, and no answer to some of EWMH's
// requests).
struct ManagerKind {
  const char* name;
  std::vector<const char*> argv;
  // What ends it: fluxbox can hang in its own SIGTERM handler (seen with
  // Debian 12's 1.3.5: a futex wait with SIGTERM blocked), so it is killed
  // outright.
  int endSignal = SIGTERM;
};
const ManagerKind kManagers[] = {
    {"openbox", {"openbox", "--sm-disable"}},
    {"metacity", {"metacity", "--sm-disable", "--no-composite"}},
    {"fluxbox", {"fluxbox"}, SIGKILL},
};

// A window manager on that server, as a user's desktop has one.
struct WindowManager {
  pid_t pid = -1;
  int endSignal = SIGTERM;

  // At home in `home`, where fluxbox writes its first configuration.
  bool Start(const std::string& display, const ManagerKind& kind, const std::string& home) {
    pid = StartOn(display, {kind.argv.begin(), kind.argv.end()}, home);
    endSignal = kind.endSignal;
    return pid > 0;
  }
  ~WindowManager() {
    if (pid > 0) {
      kill(pid, endSignal);
      waitpid(pid, nullptr, 0);
    }
  }
};

// The program under test, its error output kept in a file.
struct ProgramRun {
  pid_t pid = -1;
  std::string errFile;
  std::optional<int> status;
  // Further environment of the program: name, value.
  std::vector<std::pair<std::string, std::string>> environment;

  bool Start(const std::string& program, const std::string& display, const std::string& dir,
             const std::string& argument) {
    errFile = dir + "/stderr.txt";
    pid = fork();
    if (pid == 0) {
      if (chdir(dir.c_str()) != 0) _exit(126);
      // Where an unsaved case is kept at the end: the case's own folder.
      setenv("XDG_STATE_HOME", (dir + "/state").c_str(), 1);
      for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
      int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(err, 2);
      setenv("DISPLAY", display.c_str(), 1);
      setenv("QT_QPA_PLATFORM", "xcb", 1);
      setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
      // Core pointer events, as the buttons are pressed with synthetic ones.
      setenv("QT_XCB_NO_XI2", "1", 1);
      // In a sanitizer build: what the X platform's system libraries keep.
      std::string lsan = "print_suppressions=0:suppressions=" KETTLE_LSAN_XCB_SUPPRESSIONS;
      if (const char* given = std::getenv("LSAN_OPTIONS"); given && *given) {
        lsan = std::string(given) + ":" + lsan;
      }
      setenv("LSAN_OPTIONS", lsan.c_str(), 1);
      if (argument.empty()) {
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
      } else {
        execl(program.c_str(), program.c_str(), argument.c_str(), static_cast<char*>(nullptr));
      }
      _exit(127);
    }
    return pid > 0;
  }
  bool Ended() {
    if (status) return true;
    int s = 0;
    if (waitpid(pid, &s, WNOHANG) == pid) status = s;
    return status.has_value();
  }
  std::string ErrorOutput() const { return FileText(errFile); }
  ~ProgramRun() {
    if (pid > 0 && !status) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }
};

class Screen {
 public:
  explicit Screen(const std::string& name)
      : display_(XOpenDisplay(name.c_str())), probe_(XOpenDisplay(name.c_str())) {
    // The probe's connection hears what is sent to the root window: the
    // program's answer to a ping.
    if (probe_ != nullptr) XSelectInput(probe_, DefaultRootWindow(probe_), StructureNotifyMask);
  }
  ~Screen() {
    if (probe_) XCloseDisplay(probe_);
    if (display_) XCloseDisplay(display_);
  }
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;
  bool ok() const { return display_ != nullptr && probe_ != nullptr; }

  // The window stands where it will stay: the program has answered a ping
  // (so it has handled every event before it, fitting its client area to
  // the frame among them), then the window manager has answered a request
  // (so it has carried out what the program asked before), and neither
  // moved nor resized the window meanwhile. A window just shown is framed,
  // then resized to fit the frame, and openbox moves the frame by its title
  // bar and back as it resizes: a click aimed in those milliseconds lands
  // beside the button and is lost, as no user's click is.
  bool Settled(Window client) {
    std::vector<int> before = Placement(client);
    for (int round = 0; round < 20; ++round) {
      if (!Pinged(client) || !ManagerAnswered()) return false;
      std::vector<int> after = Placement(client);
      if (after == before) return true;
      before = std::move(after);
    }
    return false;
  }

  // The shown top-level window with that title.
  Window Find(const char* title) {
    Window rootReturn, parent, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (!XQueryTree(display_, DefaultRootWindow(display_), &rootReturn, &parent, &children, &count))
      return 0;
    for (unsigned i = 0; i < count && found == 0; ++i) {
      char* name = nullptr;
      XWindowAttributes attributes;
      if (XFetchName(display_, children[i], &name) && name && std::strcmp(name, title) == 0 &&
          XGetWindowAttributes(display_, children[i], &attributes) &&
          attributes.map_state == IsViewable) {
        found = children[i];
      }
      if (name) XFree(name);
    }
    if (children) XFree(children);
    return found;
  }

  void Click(Window window, int x, int y) {
    int rootX = 0, rootY = 0;
    Window child;
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), x, y, &rootX, &rootY,
                          &child);
    for (int type : {MotionNotify, ButtonPress, ButtonRelease}) {
      XEvent event{};
      if (type == MotionNotify) {
        event.xmotion = XMotionEvent{MotionNotify,
                                     0,
                                     True,
                                     display_,
                                     window,
                                     DefaultRootWindow(display_),
                                     None,
                                     CurrentTime,
                                     x,
                                     y,
                                     rootX,
                                     rootY,
                                     0,
                                     NotifyNormal,
                                     True};
      } else {
        event.xbutton =
            XButtonEvent{type,
                         0,
                         True,
                         display_,
                         window,
                         DefaultRootWindow(display_),
                         None,
                         CurrentTime,
                         x,
                         y,
                         rootX,
                         rootY,
                         type == ButtonRelease ? static_cast<unsigned>(Button1Mask) : 0u,
                         Button1,
                         True};
      }
      XSendEvent(display_, window, True, NoEventMask, &event);
      XSync(display_, False);
    }
  }

  Window Root() const { return DefaultRootWindow(display_); }

  // A managed window with that title (UTF-8), from the window manager's
  // list.
  Window FindClient(const char* title) {
    for (Window window : Windows("_NET_CLIENT_LIST")) {
      XWindowAttributes attributes;
      if (Title(window) == title && XGetWindowAttributes(display_, window, &attributes) &&
          attributes.map_state == IsViewable) {
        return window;
      }
    }
    return 0;
  }

  // A window's title as the window manager shows it: _NET_WM_NAME (UTF-8,
  // where Qt writes a title that is not Latin-1), else WM_NAME.
  std::string Title(Window window) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display_, window, XInternAtom(display_, "_NET_WM_NAME", False), 0, 1024,
                           False, AnyPropertyType, &type, &format, &count, &after,
                           &data) == Success &&
        data != nullptr && format == 8) {
      title.assign(reinterpret_cast<const char*>(data), count);
    }
    if (data) XFree(data);
    char* name = nullptr;
    if (title.empty() && XFetchName(display_, window, &name) && name) title = name;
    if (name) XFree(name);
    return title;
  }

  // The shown windows that no window manager frames (menus and other
  // popups, a manager's own panels), as they stand on the root window.
  std::vector<Window> Unmanaged() {
    Window rootReturn, parent, *children = nullptr;
    unsigned count = 0;
    std::vector<Window> found;
    if (!XQueryTree(display_, DefaultRootWindow(display_), &rootReturn, &parent, &children, &count))
      return found;
    for (unsigned i = 0; i < count; ++i) {
      XWindowAttributes attributes;
      if (XGetWindowAttributes(display_, children[i], &attributes) &&
          attributes.override_redirect && attributes.map_state == IsViewable) {
        found.push_back(children[i]);
      }
    }
    if (children) XFree(children);
    return found;
  }

  // A list property of the root window (_NET_CLIENT_LIST_STACKING: bottom
  // to top).
  std::vector<Window> Windows(const char* property) {
    std::vector<Window> windows;
    for (long value : Longs(DefaultRootWindow(display_), property)) {
      windows.push_back(static_cast<Window>(value));
    }
    return windows;
  }

  // The names of an atom-list property of a window.
  std::vector<std::string> AtomNames(Window window, const char* property) {
    std::vector<std::string> names;
    for (long value : Longs(window, property)) {
      char* name = XGetAtomName(display_, static_cast<Atom>(value));
      if (name) {
        names.emplace_back(name);
        XFree(name);
      }
    }
    return names;
  }

  // The outer size: the client's size and the frame the window manager
  // reports around it (_NET_FRAME_EXTENTS: left, right, top, bottom).
  std::optional<std::pair<int, int>> OuterSize(Window window) {
    const std::vector<long> frame = Longs(window, "_NET_FRAME_EXTENTS");
    XWindowAttributes attributes;
    if (frame.size() != 4 || !XGetWindowAttributes(display_, window, &attributes))
      return std::nullopt;
    return std::pair<int, int>{attributes.width + static_cast<int>(frame[0] + frame[1]),
                               attributes.height + static_cast<int>(frame[2] + frame[3])};
  }

  // The outer rectangle on the screen, frame and all: left, top, width,
  // height.
  std::optional<std::vector<int>> FrameOnRoot(Window window) {
    const std::vector<long> frame = Longs(window, "_NET_FRAME_EXTENTS");
    const auto outer = OuterSize(window);
    if (frame.size() != 4 || !outer) return std::nullopt;
    const auto [x, y] = OnRoot(window, 0, 0);
    return std::vector<int>{x - static_cast<int>(frame[0]), y - static_cast<int>(frame[2]),
                            outer->first, outer->second};
  }

  // What a taskbar or a minimise box asks of the window manager.
  void Minimise(Window window) { AskManager(window, "WM_CHANGE_STATE", {IconicState}); }

  bool Viewable(Window window) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display_, window, &attributes) &&
           attributes.map_state == IsViewable;
  }

  // What a window manager sends when the close box is clicked.
  void Close(Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, window, False, NoEventMask, &event);
    XFlush(display_);
  }

  // Dark pixels in a rectangle of the window: text written there.
  int DarkPixels(Window window, int x, int y, int w, int h) {
    XImage* image = XGetImage(display_, window, x, y, static_cast<unsigned>(w),
                              static_cast<unsigned>(h), AllPlanes, ZPixmap);
    if (!image) return 0;
    int dark = 0;
    for (int j = 0; j < h; ++j) {
      for (int i = 0; i < w; ++i) {
        const unsigned long pixel = XGetPixel(image, i, j);
        const unsigned long r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
        if (r + g + b < 150) ++dark;
      }
    }
    XDestroyImage(image);
    return dark;
  }

  // The rows of dark text in a window (a menu's enabled entries: a disabled
  // entry's text is grey), the window's outermost pixels left out: runs of
  // pixel rows holding dark pixels, counted, a run going on over a gap of
  // fewer than 4 rows (the strokes of one line of text leave such gaps).
  int DarkTextRows(Window window) {
    const auto [w, h] = ClientSize(window);
    constexpr int kEdge = 3;
    if (w <= 2 * kEdge || h <= 2 * kEdge) return 0;
    XImage* image = XGetImage(display_, window, 0, 0, static_cast<unsigned>(w),
                              static_cast<unsigned>(h), AllPlanes, ZPixmap);
    if (!image) return 0;
    constexpr int kGap = 4;
    int rows = 0;
    int lightRows = kGap;
    for (int j = kEdge; j < h - kEdge; ++j) {
      int dark = 0;
      for (int i = kEdge; i < w - kEdge; ++i) {
        const unsigned long pixel = XGetPixel(image, i, j);
        const unsigned long r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
        if (r + g + b < 150) ++dark;
      }
      if (dark < 2) {
        ++lightRows;
        continue;
      }
      if (lightRows >= kGap) ++rows;
      lightRows = 0;
    }
    XDestroyImage(image);
    return rows;
  }

  // The room the window manager leaves for windows (_NET_WORKAREA of the
  // desktop in view; fluxbox keeps its toolbar out of it), else the
  // screen: left, top, width, height.
  std::vector<int> WorkArea() {
    const std::vector<long> areas = Longs(DefaultRootWindow(display_), "_NET_WORKAREA");
    const auto desktop =
        static_cast<std::size_t>(Longest(DefaultRootWindow(display_), "_NET_CURRENT_DESKTOP", 0));
    if (areas.size() >= 4 * (desktop + 1)) {
      return {static_cast<int>(areas[4 * desktop]), static_cast<int>(areas[4 * desktop + 1]),
              static_cast<int>(areas[4 * desktop + 2]), static_cast<int>(areas[4 * desktop + 3])};
    }
    const auto [w, h] = ClientSize(DefaultRootWindow(display_));
    return {0, 0, w, h};
  }

  // The window the window manager names active, or 0.
  Window Active() {
    const std::vector<long> active = Longs(DefaultRootWindow(display_), "_NET_ACTIVE_WINDOW");
    return active.empty() ? 0 : static_cast<Window>(active.front());
  }

  // `upper` stands above `lower` in the window manager's stacking order.
  bool StandsAbove(Window upper, Window lower) {
    const std::vector<Window> stacking = Windows("_NET_CLIENT_LIST_STACKING");
    const auto low = std::find(stacking.begin(), stacking.end(), lower);
    const auto up = std::find(stacking.begin(), stacking.end(), upper);
    return low != stacking.end() && up != stacking.end() && up > low;
  }

  std::pair<int, int> ClientSize(Window window) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display_, window, &attributes)) return {0, 0};
    return {attributes.width, attributes.height};
  }

  // The pixels of a rectangle of the window, to see whether it changed.
  std::vector<unsigned long> Pixels(Window window, int x, int y, int w, int h) {
    std::vector<unsigned long> pixels;
    XImage* image = XGetImage(display_, window, x, y, static_cast<unsigned>(w),
                              static_cast<unsigned>(h), AllPlanes, ZPixmap);
    if (!image) return pixels;
    for (int j = 0; j < h; ++j) {
      for (int i = 0; i < w; ++i) pixels.push_back(XGetPixel(image, i, j));
    }
    XDestroyImage(image);
    return pixels;
  }

  // Where a point of the window lies on the screen.
  std::pair<int, int> OnRoot(Window window, int x, int y) {
    int rootX = 0, rootY = 0;
    Window child;
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), x, y, &rootX, &rootY,
                          &child);
    return {rootX, rootY};
  }

  // The window's icon as the window manager reads it (_NET_WM_ICON: width,
  // height, then the pixels), or nothing.
  std::pair<long, long> IconSize(Window window) {
    const std::vector<long> icon = Longs(window, "_NET_WM_ICON");
    if (icon.size() < 2 || static_cast<long>(icon.size()) < 2 + icon[0] * icon[1]) return {0, 0};
    return {icon[0], icon[1]};
  }

  long Longest(Window window, const char* property, long otherwise) {
    const std::vector<long> values = Longs(window, property);
    return values.empty() ? otherwise : values.front();
  }

  // What a pager or the window menu's "send to desktop" asks.
  void SendToDesktop(Window window, long desktop) {
    AskManager(window, "_NET_WM_DESKTOP", {desktop, 2});
  }

  // What a pager asks to bring a desktop into view.
  // A request to the window manager about a window: a client message of
  // that type to the root window, as taskbars and pagers send it.
  void AskManager(Window window, const char* type, std::initializer_list<long> data) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, type, False);
    event.xclient.format = 32;
    int i = 0;
    for (long value : data) event.xclient.data.l[i++] = value;
    XSendEvent(display_, DefaultRootWindow(display_), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display_);
  }

  // Map and unmap events of the window from now on.
  void Watch(Window window) {
    XSelectInput(display_, window, StructureNotifyMask);
    XSync(display_, False);
  }
  // An event of that type for the window arrived since Watch (it is taken).
  bool Saw(Window window, int type) {
    XEvent event;
    return XCheckTypedWindowEvent(display_, window, type, &event) == True;
  }

  std::vector<long> Longs(Window window, const char* property) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<long> values;
    if (XGetWindowProperty(display_, window, XInternAtom(display_, property, False), 0, 1024, False,
                           AnyPropertyType, &type, &format, &count, &after, &data) == Success &&
        data != nullptr && format == 32) {
      const long* longs = reinterpret_cast<const long*>(data);
      values.assign(longs, longs + count);
    }
    if (data) XFree(data);
    return values;
  }

 private:
  // Where the window and its frame (the window manager's top-level window
  // holding it) stand on the screen, and their sizes.
  std::vector<int> Placement(Window client) {
    std::vector<int> placement;
    Window window = client;
    while (window != 0 && window != DefaultRootWindow(display_)) {
      XWindowAttributes attributes{};
      if (!XGetWindowAttributes(display_, window, &attributes)) return {};
      int rootX = 0, rootY = 0;
      Window child;
      XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &rootX, &rootY,
                            &child);
      placement.insert(placement.end(), {rootX, rootY, attributes.width, attributes.height});
      Window root, parent, *children = nullptr;
      unsigned count = 0;
      if (!XQueryTree(display_, window, &root, &parent, &children, &count)) return {};
      if (children) XFree(children);
      window = parent;
    }
    return placement;
  }

  // An event on the probe's connection that `wanted` takes, within 5 s;
  // every other event is dropped.
  bool ProbeHears(const std::function<bool(const XEvent&)>& wanted) {
    const auto until = Clock::now() + std::chrono::seconds(5);
    while (Clock::now() < until) {
      while (XPending(probe_) > 0) {
        XEvent event;
        XNextEvent(probe_, &event);
        if (wanted(event)) return true;
      }
      pollfd fd{ConnectionNumber(probe_), POLLIN, 0};
      poll(&fd, 1, 50);
    }
    return false;
  }

  // _NET_WM_PING, which a Qt window answers by sending it back to the root
  // window from its event loop.
  bool Pinged(Window client) {
    const Atom protocols = XInternAtom(probe_, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(probe_, "_NET_WM_PING", False);
    const long stamp = ++pings_;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = client;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(ping);
    event.xclient.data.l[1] = stamp;
    event.xclient.data.l[2] = static_cast<long>(client);
    XSendEvent(probe_, client, False, NoEventMask, &event);
    XFlush(probe_);
    return ProbeHears([&](const XEvent& answer) {
      return answer.type == ClientMessage && answer.xclient.message_type == protocols &&
             answer.xclient.data.l[0] == static_cast<long>(ping) &&
             answer.xclient.data.l[1] == stamp;
    });
  }

  // A request the window manager answers in its turn, whichever manager it
  // is: a new size for a window of the probe's own that it does not manage
  // (never mapped). A manager holds the root's redirection, so the request
  // reaches it as a ConfigureRequest, queued after everything the program
  // asked before, and it carries out such a request as given (openbox,
  // metacity and fluxbox do; fluxbox never answers
  // _NET_REQUEST_FRAME_EXTENTS). Without a manager the server resizes the
  // window at once.
  bool ManagerAnswered() {
    if (probeWindow_ == 0) {
      probeWindow_ = XCreateSimpleWindow(probe_, DefaultRootWindow(probe_), 0, 0, 1, 1, 0, 0, 0);
      XSelectInput(probe_, probeWindow_, StructureNotifyMask);
    }
    const int side = 1 + static_cast<int>(++resizes_ % 2);
    XResizeWindow(probe_, probeWindow_, static_cast<unsigned>(side), static_cast<unsigned>(side));
    XFlush(probe_);
    return ProbeHears([&](const XEvent& answer) {
      return answer.type == ConfigureNotify && answer.xconfigure.window == probeWindow_ &&
             answer.xconfigure.width == side && answer.xconfigure.height == side;
    });
  }

  Display* display_;
  // A connection of its own for the settling handshake, so that the events
  // it listens to never reach the test's main connection.
  Display* probe_;
  Window probeWindow_ = 0;
  long pings_ = 0;
  long resizes_ = 0;
};

using kettle::FormId;

const kettle::ControlDesc& ControlOf(FormId form, std::string_view name) {
  const kettle::ControlDesc* c = kettle::FindControl(kettle::FormDescOf(form), name);
  if (c == nullptr) {
    std::fprintf(stderr, "kettle_close_test: no control %.*s on the form\n",
                 static_cast<int>(name.size()), name.data());
    std::exit(2);
  }
  return *c;
}

// Clicks a control at its centre, in client pixels of its form, as the form
// table places it.
void ClickControl(Screen& screen, Window window, FormId form, std::string_view name) {
  const kettle::ControlDesc& c = ControlOf(form, name);
  screen.Click(window, c.x + c.width / 2, c.y + c.height / 2);
}

// The control is drawn, enabled: its rectangle holds the dark pixels of its
// caption and light ones (a disabled caption is grey, not dark).
bool Drawn(Screen& screen, Window window, FormId form, std::string_view name) {
  const kettle::ControlDesc& c = ControlOf(form, name);
  const int dark = screen.DarkPixels(window, c.x, c.y, c.width, c.height);
  return dark > 0 && dark < c.width * c.height;
}

// What the form's controls occupy: right and bottom edges of the furthest
// (a control of no width or height shows nothing). The Result form's
// heat-flux line below the grid is the program's own, at 63, 551 (460 x 18).
std::pair<int, int> ControlsExtent(FormId form) {
  std::pair<int, int> extent{0, 0};
  if (form == FormId::ResultForm) extent = {63 + 460, 551 + 18};
  for (const kettle::ControlDesc& c : kettle::FormDescOf(form).controls) {
    if (c.width <= 0 || c.height <= 0) continue;
    extent.first = std::max(extent.first, c.x + c.width);
    extent.second = std::max(extent.second, c.y + c.height);
  }
  return extent;
}

int failures = 0;

void Check(bool ok, const std::string& what) {
  std::printf("%s: %s\n", ok ? "ok" : "FAILED", what.c_str());
  if (!ok) ++failures;
}

// A working folder of the program's own, removed with everything in it once
// the case is over, whichever way it ends.
struct TemporaryFolder {
  char path[32] = "/tmp/kettle-close-XXXXXX";
  const char* made = mkdtemp(path);
  TemporaryFolder() = default;
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  ~TemporaryFolder() {
    std::error_code ignored;
    if (made != nullptr) std::filesystem::remove_all(made, ignored);
  }
};

// One case's world: a working folder, an X server, the test's connection
// to it, a window manager where the case wants a desktop, and the program.
// Members end in the reverse order: the program first, the server last.
struct Session {
  TemporaryFolder folder;
  XServer server;
  std::unique_ptr<Screen> screenOwned;
  WindowManager manager;
  ProgramRun run;

  Screen& screen() { return *screenOwned; }
  std::string Path(const char* name) const { return std::string(folder.made) + "/" + name; }

  // `argument` names a file of the working folder given on the command line.
  bool Start(const std::string& program, const std::string& what, const ManagerKind* kind,
             const std::string& argument = {},
             std::vector<std::pair<std::string, std::string>> environment = {}) {
    run.environment = std::move(environment);
    const char* dir = folder.made;
    if (dir == nullptr || !server.Start()) {
      Check(false, what + ": no X server (Xvfb)");
      return false;
    }
    chmod(dir, 0700);
    screenOwned = std::make_unique<Screen>(server.display);
    std::error_code ignored;
    std::filesystem::create_directory(Path("manager"), ignored);
    if (kind != nullptr &&
        (!screen().ok() || !manager.Start(server.display, *kind, Path("manager")) ||
         !Within(10, [&] {
           return !screen().AtomNames(screen().Root(), "_NET_SUPPORTED").empty() &&
                  screen().Longest(screen().Root(), "_NET_NUMBER_OF_DESKTOPS", 0) > 0;
         }))) {
      Check(false, what + ": no window manager (" + kind->name + ")");
      return false;
    }
    if (!argument.empty()) std::filesystem::copy_file(argument, Path("road.case"));
    if (!screen().ok() ||
        !run.Start(program, server.display, dir, argument.empty() ? "" : Path("road.case"))) {
      Check(false, what + ": could not start");
      return false;
    }
    return true;
  }
};

void RunCase(const std::string& program, bool duringWait) {
  const std::string what = duringWait ? "closing MAINFORM while a handler waits for a key"
                                      : "closing MAINFORM while the dialog is open";
  Session session;
  if (!session.Start(program, what, nullptr)) return;
  Screen& screen = session.screen();
  ProgramRun& run = session.run;
  Window mainForm = 0, dialog = 0;
  // Shown and drawn: the clicks find the buttons where the form puts them.
  const bool shown = Within(kStartUpSeconds, [&] {
    mainForm = screen.Find("MAINFORM");
    dialog = screen.Find("FORM3");
    return mainForm != 0 && dialog != 0 && Drawn(screen, dialog, FormId::UnitDialog, "BUTTON10");
  });
  Check(shown, what + ": MAINFORM and FORM3 shown");
  if (!shown) {
    std::printf("%s", run.ErrorOutput().c_str());
    return;
  }

  if (duringWait) {
    // Each button is pressed once the one before has enabled it.
    ClickControl(screen, dialog, FormId::UnitDialog, "BUTTON10");
    Within(5, [&] { return Drawn(screen, dialog, FormId::UnitDialog, "BUTTON12"); });
    ClickControl(screen, dialog, FormId::UnitDialog, "BUTTON12");
    Check(Within(5, [&] { return screen.Find("FORM3") == 0; }), what + ": OK hid the dialog");
    for (const char* button : {"BUTTON5", "BUTTON2", "BUTTON3", "BUTTON1"}) {
      Within(5, [&] { return Drawn(screen, mainForm, FormId::MainForm, button); });
      ClickControl(screen, mainForm, FormId::MainForm, button);
    }
    // The tube-length message and the notice appear in the Report window.
    Check(Within(5, [&] { return screen.DarkPixels(mainForm, 20, 40, 500, 80) > 100; }),
          what + ": the Report window shows the message");
  }
  screen.Close(mainForm);
  const bool ended = Within(10, [&] { return run.Ended(); });
  Check(ended, what + ": the program ended");
  if (!ended) return;
  Check(WIFEXITED(*run.status) && WEXITSTATUS(*run.status) == 0,
        what + ": exit code 0 (status " + std::to_string(*run.status) + ")");
  const std::string err = run.ErrorOutput();
  Check(err.empty(), what + ": nothing on the error output" + (err.empty() ? "" : ": " + err));
}

bool Contains(const std::vector<std::string>& names, const char* name) {
  for (const std::string& n : names) {
    if (n == name) return true;
  }
  return false;
}

// A user at a desktop: the pointer and the keyboard go through the X server
// as real ones do (xdotool), so the window manager sees the clicks (a click
// activates and raises the window under it) and keys go to the window with
// the keyboard focus.
class Desktop {
 public:
  Desktop(Session& session, const ManagerKind& kind, std::string what)
      : session_(session), screen_(session.screen()), kind_(kind), what_(std::move(what)) {}

  Screen& screen() { return screen_; }
  const std::string& what() const { return what_; }
  const ManagerKind& kind() const { return kind_; }
  Window mainForm = 0, dialog = 0, resultForm = 0;

  void Check(bool ok, const std::string& text) { ::Check(ok, what_ + ": " + text); }

  // A start under openbox on a machine busy with the rest of the suite
  // once took over 20 s: the bound is generous, and the wait ends as soon
  // as the forms stand.
  bool WaitForForms() {
    const bool shown = Within(kStartUpSeconds, [&] {
      mainForm = screen_.FindClient("MAINFORM");
      dialog = screen_.FindClient("FORM3");
      return mainForm != 0 && dialog != 0 && screen_.OuterSize(mainForm) &&
             screen_.OuterSize(dialog) && Drawn(screen_, dialog, FormId::UnitDialog, "BUTTON10");
    });
    Check(shown, "MAINFORM and FORM3 shown and framed");
    if (!shown) {
      // Which of them was missing, for the next look at a failure.
      std::printf("MAINFORM %s, FORM3 %s, FORM3's BUTTON10 %s\n",
                  mainForm == 0                 ? "not found"
                  : screen_.OuterSize(mainForm) ? "framed"
                                                : "unframed",
                  dialog == 0                 ? "not found"
                  : screen_.OuterSize(dialog) ? "framed"
                                              : "unframed",
                  dialog != 0 && Drawn(screen_, dialog, FormId::UnitDialog, "BUTTON10")
                      ? "drawn"
                      : "not drawn");
      std::printf("%s", session_.run.ErrorOutput().c_str());
    }
    return shown;
  }

  void Click(Window window, FormId form, std::string_view name) {
    // Aimed as a user aims: at a window that stands still.
    if (!screen_.Settled(window))
      Check(false, "the window of " + std::string(name) + " stood still");
    const kettle::ControlDesc& c = ControlOf(form, name);
    const auto [x, y] = screen_.OnRoot(window, c.x + c.width / 2, c.y + c.height / 2);
    RunOn(session_.server.display,
          {"xdotool", "mousemove", "--sync", std::to_string(x), std::to_string(y), "click", "1"});
  }
  // A right click at a point of the window's client area, and the menu it
  // opened, or 0.
  Window OpenMenu(Window window, int x, int y) {
    if (!screen_.Settled(window)) Check(false, "the window stood still for a right click");
    const auto [rootX, rootY] = screen_.OnRoot(window, x, y);
    return MenuOpenedBy([&] {
      RunOn(session_.server.display, {"xdotool", "mousemove", "--sync", std::to_string(rootX),
                                      std::to_string(rootY), "click", "3"});
    });
  }
  // The menu that `open` (a click, a key) brought up: a popup that was not
  // on the screen before, once drawn; or 0.
  Window MenuOpenedBy(const std::function<void()>& open) {
    const std::vector<Window> before = screen_.Unmanaged();
    open();
    Window menu = 0;
    Within(5, [&] {
      for (Window shown : screen_.Unmanaged()) {
        if (std::find(before.begin(), before.end(), shown) == before.end()) menu = shown;
      }
      // Drawn: its entries' text is there.
      return menu != 0 && screen_.DarkTextRows(menu) > 0;
    });
    return menu;
  }
  // Closes an open menu with Escape, and waits till it is gone.
  void CloseMenu(Window menu) {
    if (menu == 0 || !screen_.Viewable(menu)) return;
    Keys({"Escape"});
    Within(5, [&] { return !screen_.Viewable(menu); });
  }

  // Keys by xdotool's names ("Return", "4", "ctrl+a"), or a text typed.
  void Keys(std::initializer_list<const char*> keys) {
    std::vector<std::string> argv{"xdotool", "key"};
    argv.insert(argv.end(), keys.begin(), keys.end());
    RunOn(session_.server.display, argv);
  }
  void Type(const std::string& text) { RunOn(session_.server.display, {"xdotool", "type", text}); }

  // The picture of the whole screen, when KETTLE_CLOSE_TEST_SHOTS names a
  // folder (for a person to look at; nothing is checked).
  void Shoot(const char* name) {
    const char* folder = std::getenv("KETTLE_CLOSE_TEST_SHOTS");
    if (folder == nullptr || *folder == '\0') return;
    RunOn(session_.server.display, {"import", "-window", "root",
                                    std::string(folder) + "/" + kind_.name + "-" + name + ".png"});
  }

  // The client area of a form against what its controls occupy: the outer
  // size is the description's where the frame leaves room for the controls;
  // under a taller frame the outer size grows instead.
  void CheckSizes(Window window, FormId form) {
    const kettle::FormDesc& desc = kettle::FormDescOf(form);
    const std::string name(desc.name);
    const auto [needW, needH] = ControlsExtent(form);
    const bool fitted = Within(5, [&] {
      const auto outer = screen_.OuterSize(window);
      const auto client = screen_.ClientSize(window);
      if (!outer) return false;
      const int frameW = outer->first - client.first;
      const int frameH = outer->second - client.second;
      return client == std::pair<int, int>{std::max(desc.width - frameW, needW),
                                           std::max(desc.height - frameH, needH)};
    });
    const auto outer = screen_.OuterSize(window).value_or(std::pair<int, int>{0, 0});
    const auto client = screen_.ClientSize(window);
    Check(fitted, name + " is " + std::to_string(outer.first) + " x " +
                      std::to_string(outer.second) + " outside, " + std::to_string(client.first) +
                      " x " + std::to_string(client.second) + " inside: the description's " +
                      std::to_string(desc.width) + " x " + std::to_string(desc.height) +
                      " where the frame allows, never less inside than the controls' " +
                      std::to_string(needW) + " x " + std::to_string(needH));
  }

  // A form with a title bar and no boxes asks for just that in the Motif
  // hints' decorations (a border and a title), not only in their functions:
  // a window manager that draws by the decorations then draws no buttons.
  void CheckTitleBarOnly(Window window, const std::string& name) {
    constexpr long kDecorationsGiven = 1L << 1;
    constexpr long kBorderAndTitle = (1L << 1) | (1L << 3);
    const std::vector<long> hints = screen_.Longs(window, "_MOTIF_WM_HINTS");
    Check(hints.size() >= 3 && (hints[0] & kDecorationsGiven) != 0 && hints[2] == kBorderAndTitle,
          name + " asks for a title bar without boxes (_MOTIF_WM_HINTS decorations)");
  }

  // The unit dialog's OK after the engineering-units button.
  void AnswerDialog() {
    Click(dialog, FormId::UnitDialog, "BUTTON10");
    Within(5, [&] { return Drawn(screen_, dialog, FormId::UnitDialog, "BUTTON12"); });
    Click(dialog, FormId::UnitDialog, "BUTTON12");
    Check(Within(5, [&] { return screen_.FindClient("FORM3") == 0; }), "OK hid the dialog");
  }

  // The dialog answered, the sensible-heat button and OPEN: the sample
  // case waits for the start button.
  void OpenTheSample() {
    AnswerDialog();
    Click(mainForm, FormId::MainForm, "BUTTON5");
    Click(mainForm, FormId::MainForm, "BUTTON2");
  }

  // A run from the keyboard: a click into EDIT1 (MAINFORM comes forward, as
  // the window manager does on a click), then Enter on the start button.
  // The results must come in front of MAINFORM, with the keyboard.
  bool Run(const std::string& which) {
    Click(mainForm, FormId::MainForm, "EDIT1");
    Check(Within(5, [&] { return screen_.Active() == mainForm; }),
          which + ": a click into EDIT1 made MAINFORM active");
    Within(5, [&] { return Drawn(screen_, mainForm, FormId::MainForm, "BUTTON1"); });
    Keys({"Return"});
    const bool front = Within(10, [&] {
      resultForm = screen_.FindClient("FORM2");
      return resultForm != 0 && screen_.Active() == resultForm &&
             screen_.StandsAbove(resultForm, mainForm);
    });
    // A moment later the program must not have taken the keyboard back.
    const bool stays =
        front && !Within(1, [&] {
          return screen_.Active() != resultForm || !screen_.StandsAbove(resultForm, mainForm);
        });
    Check(front && stays, which + ": FORM2 stands above MAINFORM and is the active window");
    return front;
  }

  // The print menu's back-to-the-form choice, typed where the keyboard is.
  void BackToForm() { Keys({"4", "Return"}); }

  // The menu's end choice; the program ends with exit code 0.
  void EndProgram() {
    Keys({"5", "Return"});
    End("the menu's 5 ended the program");
  }

  void End(const std::string& how) {
    ProgramRun& run = session_.run;
    const bool ended = Within(10, [&] { return run.Ended(); });
    Check(ended, how);
    if (!ended) {
      screen_.Close(mainForm);
      return;
    }
    Check(WIFEXITED(*run.status) && WEXITSTATUS(*run.status) == 0,
          "exit code 0 (status " + std::to_string(*run.status) + ")");
  }

 private:
  Session& session_;
  Screen& screen_;
  const ManagerKind& kind_;
  std::string what_;
};

// A window of the program's that waits on the user, minimised anyway (a
// window manager may still offer it) or sent to another desktop: it goes,
// then comes back to the desktop in view, with the keyboard (openbox and
// metacity take MAINFORM along to the other desktop: it comes back too),
// the view never switched.
void CheckComesBack(Desktop& d, Window window, const std::string& name) {
  Screen& screen = d.screen();
  const long desktops = screen.Longest(screen.Root(), "_NET_NUMBER_OF_DESKTOPS", 1);
  struct Away {
    const char* how;
    bool toAnotherDesktop;
  };
  for (const Away& away : {Away{"minimised", false}, Away{"sent to another desktop", true}}) {
    if (away.toAnotherDesktop && desktops < 2) continue;
    const long current = screen.Longest(screen.Root(), "_NET_CURRENT_DESKTOP", 0);
    screen.Watch(window);
    if (away.toAnotherDesktop) {
      screen.SendToDesktop(window, (current + 1) % desktops);
    } else {
      screen.Minimise(window);
    }
    const bool went = Within(5, [&] { return screen.Saw(window, UnmapNotify); });
    const auto inView = [&](Window w) {
      const long on = screen.Longest(w, "_NET_WM_DESKTOP", current);
      return (on == current || on == 0xFFFFFFFF) && screen.Viewable(w);
    };
    const bool back =
        went && Within(5, [&] {
          return screen.Longest(screen.Root(), "_NET_CURRENT_DESKTOP", 0) == current &&
                 inView(window) && inView(d.mainForm) && screen.Active() == window;
        });
    d.Check(!went || back, name +
                               " comes back to the desktop in view with MAINFORM, and has the "
                               "keyboard, when " +
                               away.how);
  }
}

// Start-up: the forms' sizes, the dialog in front with the keyboard, and a
// dialog that can be neither maximised nor lost.
void StartUpRoad(Desktop& d) {
  Screen& screen = d.screen();
  d.CheckSizes(d.mainForm, FormId::MainForm);
  d.CheckSizes(d.dialog, FormId::UnitDialog);
  d.Check(Within(5, [&] { return screen.Active() == d.dialog; }), "FORM3 is the active window");
  d.Check(screen.StandsAbove(d.dialog, d.mainForm), "FORM3 stands above MAINFORM");
  d.Shoot("start-up");
  for (Window window : {d.mainForm, d.dialog}) {
    d.Check(screen.IconSize(window).first > 0, "the program's icon on its windows (_NET_WM_ICON)");
  }
  d.CheckTitleBarOnly(d.dialog, "FORM3");

  // The first keys typed go to the dialog's first field, not to EDIT1 (a
  // blinking text cursor is a few dark pixels; the letters are many more).
  const auto darkIn = [&](Window window, FormId form, const char* name) {
    const kettle::ControlDesc& c = ControlOf(form, name);
    return screen.DarkPixels(window, c.x + 2, c.y + 2, c.width - 4, c.height - 4);
  };
  const int field = darkIn(d.dialog, FormId::UnitDialog, "EDIT90");
  d.Keys({"w", "w", "w"});
  d.Check(Within(5, [&] { return darkIn(d.dialog, FormId::UnitDialog, "EDIT90") > field + 20; }),
          "letters typed at start-up show in FORM3's EDIT90 (dark pixels " + std::to_string(field) +
              " before, " + std::to_string(darkIn(d.dialog, FormId::UnitDialog, "EDIT90")) +
              " after)");
  const int edit1 = darkIn(d.mainForm, FormId::MainForm, "EDIT1");
  d.Check(edit1 < 20, "and not in MAINFORM's EDIT1 (dark pixels " + std::to_string(edit1) + ")");

  const std::vector<std::string> actions = screen.AtomNames(d.dialog, "_NET_WM_ALLOWED_ACTIONS");
  d.Check(!Contains(actions, "_NET_WM_ACTION_MAXIMIZE_HORZ") &&
              !Contains(actions, "_NET_WM_ACTION_MAXIMIZE_VERT") &&
              !Contains(actions, "_NET_WM_ACTION_FULLSCREEN"),
          "FORM3 cannot be maximised");

  CheckComesBack(d, d.dialog, "FORM3");
  d.AnswerDialog();
  d.screen().Close(d.mainForm);
  d.End("closing MAINFORM ended the program");
}

// Five runs one after the other, each left through the menu's 4: the
// results in front every time.
void FiveRunsRoad(Desktop& d) {
  d.OpenTheSample();
  for (int run = 1; run <= 5; ++run) {
    if (!d.Run("run " + std::to_string(run))) return;
    if (run == 1) d.CheckSizes(d.resultForm, FormId::ResultForm);
    if (run == 1) d.CheckTitleBarOnly(d.resultForm, "FORM2");
    if (run == 2) d.Shoot("second-run");
    if (run < 5) d.BackToForm();
  }
  d.EndProgram();
}

// A run, a fault (a number too large for its field), then a run again.
void FaultRoad(Desktop& d) {
  d.OpenTheSample();
  if (!d.Run("the run before the fault")) return;
  d.BackToForm();
  Screen& screen = d.screen();
  const auto report = [&] { return screen.Pixels(d.mainForm, 20, 40, 500, 120); };
  d.Click(d.mainForm, FormId::MainForm, "EDIT16");
  d.Keys({"ctrl+a"});
  d.Type(" 1e39");
  const auto before = report();
  d.Keys({"Return"});
  d.Check(Within(5, [&] { return report() != before; }), "the fault is told in the Report window");
  d.Shoot("fault");
  // Any key ends the fault's wait; OPEN writes the sample again.
  d.Keys({"space"});
  d.Click(d.mainForm, FormId::MainForm, "BUTTON2");
  if (!d.Run("the run after the fault")) return;
  d.EndProgram();
}

// A case named on the command line, opened after OK, then a run.
void CaseFileRoad(Desktop& d) {
  d.AnswerDialog();
  if (!d.Run("the run after opening a case")) return;
  d.EndProgram();
}

// The whole road without the pointer: in FORM3, whose first field has the
// keyboard, Tab to the engineering-units button and Space, Tab to OK and
// Space; in MAINFORM, whose first field then has it, Shift+Tab back to the
// heating-mode buttons (顕熱流体) and Space, on to OPEN and Space; Enter
// presses 計算開始; the results come in front with the keyboard, where the
// print menu's 5 ends the program.
void KeyboardRoad(Desktop& d) {
  Screen& screen = d.screen();
  d.Check(Within(5, [&] { return screen.Active() == d.dialog; }), "FORM3 is the active window");
  d.Keys({"Tab", "Tab", "space"});
  d.Check(Within(5, [&] { return Drawn(screen, d.dialog, FormId::UnitDialog, "BUTTON12"); }),
          "Tab, Tab, Space chose the engineering units: OK is enabled");
  d.Keys({"Tab", "Tab", "space"});
  d.Check(Within(5, [&] { return screen.FindClient("FORM3") == 0; }),
          "Tab, Tab, Space pressed OK: the dialog is gone");
  d.Check(Within(5, [&] { return screen.Active() == d.mainForm; }),
          "MAINFORM has the keyboard after OK");
  d.Keys({"shift+Tab", "space"});
  d.Check(Within(5, [&] { return Drawn(screen, d.mainForm, FormId::MainForm, "BUTTON2"); }),
          "Shift+Tab, Space chose the sensible-heat fluid: OPEN is enabled");
  d.Keys({"shift+Tab", "shift+Tab", "shift+Tab", "space"});
  d.Check(Within(5, [&] { return Drawn(screen, d.mainForm, FormId::MainForm, "BUTTON1"); }),
          "Shift+Tab three times, Space pressed OPEN: 計算開始 is enabled");
  d.Keys({"Return"});
  const bool front = Within(10, [&] {
    d.resultForm = screen.FindClient("FORM2");
    return d.resultForm != 0 && screen.Active() == d.resultForm &&
           screen.StandsAbove(d.resultForm, d.mainForm);
  });
  d.Check(front, "Enter pressed 計算開始: FORM2 stands above MAINFORM and is the active window");
  d.Shoot("keyboard-road");
  d.EndProgram();
}

// Stopped runs after a completed one, each told in the Report window: a
// field that reads no number, and a case whose outlet search ends in its
// guards after 1.9 million passes (tests/retry_cases.h). The press on the
// start button is the user's last input: what the run writes must reach the
// screen without a further event, read as the X server holds the pixels.
// The texts of a control's field, as typed ("EDIT1", "abc").
using Typed = std::vector<std::pair<std::string, std::string>>;

struct StoppedRun {
  const char* what;
  const char* shot;
  Typed edits;
  // The Report window's rows (18 pixels each) where the stop is told: the
  // message below the banner; after the progress rows (6 to 8), the stop's
  // message.
  int firstRow, rows;
};

Typed AsTyped(const kettle::testing::TextEdits& edits) {
  Typed typed;
  for (const auto& [edit, text] : edits) typed.emplace_back("EDIT" + std::to_string(edit), text);
  return typed;
}

const StoppedRun kStoppedRuns[] = {
    {"a tube length that reads no number", "stop-after-a-run", {{"EDIT1", "abc"}}, 2, 4},
    {"a case whose outlet search ends in its guards", "long-stop-after-a-run",
     AsTyped(kettle::testing::kGuardsEndedSearchEdits), 9, 8},
};

void DrawnWithoutInputRoad(Desktop& d) {
  d.OpenTheSample();
  if (!d.Run("the completed run")) return;
  d.BackToForm();
  Screen& screen = d.screen();
  for (const StoppedRun& run : kStoppedRuns) {
    // Those rows of the grid, left of the input panel.
    const auto report = [&] {
      return screen.Pixels(d.mainForm, 7, run.firstRow * 18, 546, run.rows * 18);
    };
    for (const auto& [control, text] : run.edits) {
      d.Click(d.mainForm, FormId::MainForm, control);
      d.Keys({"ctrl+a"});
      d.Type(text);
    }
    const auto before = report();
    d.Click(d.mainForm, FormId::MainForm, "BUTTON1");
    d.Check(Within(10, [&] { return report() != before; }),
            std::string(run.what) + ": the stop is drawn with no input after the press");
    d.Shoot(run.shot);
    // Any key ends the notice's wait.
    d.Keys({"space"});
  }
  screen.Close(d.mainForm);
  d.End("closing MAINFORM ended the program");
}

// The titles of the program's windows beside the forms.
constexpr const char* kCheckWindowTitle = "確認：蒸気空間と沸騰係数";
constexpr const char* kShortcutsTitle = "ショートカットキー";

// A point of the form's client area on no control, a few pixels clear of
// each (the Result form's heat-flux line counts as one).
std::pair<int, int> BackgroundPoint(FormId form) {
  constexpr int kClear = 4;
  const auto [width, height] = ControlsExtent(form);
  const auto onAControl = [&](int x, int y) {
    const auto near = [&](int left, int top, int w, int h) {
      return x >= left - kClear && x < left + w + kClear && y >= top - kClear &&
             y < top + h + kClear;
    };
    if (form == FormId::ResultForm && near(63, 551, 460, 18)) return true;
    for (const kettle::ControlDesc& c : kettle::FormDescOf(form).controls) {
      if (c.width > 0 && c.height > 0 && near(c.x, c.y, c.width, c.height)) return true;
    }
    return false;
  };
  for (int y = 2 * kClear; y < height; y += 2) {
    for (int x = 2 * kClear; x < width; x += 2) {
      if (!onAControl(x, y)) return {x, y};
    }
  }
  return {0, 0};
}

std::string Rectangle(const std::vector<int>& r) {
  return r.size() == 4 ? std::to_string(r[0]) + "," + std::to_string(r[1]) + " " +
                             std::to_string(r[2]) + "x" + std::to_string(r[3])
                       : std::string("?");
}

// The check window: opened from FORM2's menu, it lies whole in the room
// for windows, beside FORM2 (right or left of it where that room allows,
// else below or above; where no side has room, at the right edge of the
// room), and has the keyboard.
void CheckTheCheckWindow(Desktop& d, Window checks) {
  Screen& screen = d.screen();
  d.Check(Within(5, [&] { return screen.Active() == checks; }),
          "the check window is the active window");
  std::vector<int> at, form;
  const std::vector<int> room = screen.WorkArea();
  const auto beside = [&] {
    at = screen.FrameOnRoot(checks).value_or(std::vector<int>{});
    form = screen.FrameOnRoot(d.resultForm).value_or(std::vector<int>{});
    if (at.size() != 4 || form.size() != 4) return false;
    const int roomRight = room[0] + room[2], formRight = form[0] + form[2];
    const int atRight = at[0] + at[2], formBottom = form[1] + form[3];
    const bool whole = at[0] >= room[0] && at[1] >= room[1] && atRight <= roomRight &&
                       at[1] + at[3] <= room[1] + room[3];
    const auto near = [](int gap) { return gap >= 0 && gap <= 8; };
    // Where each side leaves room for it, and whether it stands there.
    const std::pair<bool, bool> sides[] = {
        {formRight + 4 + at[2] <= roomRight && form[1] + at[3] <= room[1] + room[3],
         near(at[0] - formRight) && at[1] == form[1]},
        {form[0] - 4 - at[2] >= room[0] && form[1] + at[3] <= room[1] + room[3],
         near(form[0] - atRight) && at[1] == form[1]},
        {formBottom + 4 + at[3] <= room[1] + room[3] && form[0] + at[2] <= roomRight,
         near(at[1] - formBottom) && at[0] == form[0]},
        {form[1] - 4 - at[3] >= room[1] && form[0] + at[2] <= roomRight,
         near(form[1] - (at[1] + at[3])) && at[0] == form[0]},
    };
    bool roomBeside = false, standsBeside = false;
    for (const auto& [fits, there] : sides) {
      roomBeside = roomBeside || fits;
      standsBeside = standsBeside || (fits && there);
    }
    // No side has room: at the edge of the room nearest to FORM2's right.
    return whole && (roomBeside ? standsBeside : atRight == roomRight && at[1] == form[1]);
  };
  const bool placed = Within(5, beside);
  d.Check(placed, "the check window (" + Rectangle(at) + ") lies beside FORM2 (" + Rectangle(form) +
                      ") in the room for windows (" + Rectangle(room) +
                      "), or at its right edge where no side has room");
}

// FORM2's menu, from its background and from a result cell: its first
// entry (K) opens the check window, beside FORM2 with the keyboard; on a
// cell it is the same menu, not the edit field's own.
void ResultFormMenuRoad(Desktop& d) {
  d.OpenTheSample();
  if (!d.Run("the run")) return;
  d.BackToForm();
  Screen& screen = d.screen();
  const auto [x, y] = BackgroundPoint(FormId::ResultForm);
  Window menu = d.OpenMenu(d.resultForm, x, y);
  d.Check(menu != 0, "a right click on FORM2's background opens a menu");
  if (menu == 0) return;
  const auto formsMenu = screen.ClientSize(menu);
  d.Keys({"k"});
  Window checks = 0;
  const auto checkWindow = [&] {
    checks = screen.FindClient(kCheckWindowTitle);
    return checks != 0;
  };
  const bool opened = Within(5, checkWindow);
  d.Check(opened, "its entry 蒸気空間と沸騰係数の確認 (K) opens the check window");
  if (opened) {
    CheckTheCheckWindow(d, checks);
    d.Shoot(("check-window-" + std::to_string(screen.WorkArea()[2])).c_str());
    screen.Close(checks);
    Within(5, [&] { return screen.FindClient(kCheckWindowTitle) == 0; });
  }
  const kettle::ControlDesc& cell = ControlOf(FormId::ResultForm, "EDIT40");
  menu = d.OpenMenu(d.resultForm, cell.x + cell.width / 2, cell.y + cell.height / 2);
  d.Check(menu != 0, "a right click on the result cell EDIT40 opens a menu");
  if (menu == 0) return;
  d.Shoot("result-cell-menu");
  const auto cellsMenu = screen.ClientSize(menu);
  d.Keys({"k"});
  d.Check(cellsMenu == formsMenu && Within(5, checkWindow),
          "it is FORM2's menu (" + std::to_string(cellsMenu.first) + " x " +
              std::to_string(cellsMenu.second) + ", FORM2's " + std::to_string(formsMenu.first) +
              " x " + std::to_string(formsMenu.second) + "): K opens the check window");
  d.CloseMenu(menu);
  screen.Close(d.mainForm);
  d.End("closing MAINFORM ended the program");
}

// F1 on the Input form: the list of shortcuts, in front with the keyboard;
// Enter closes it.
void ShortcutListRoad(Desktop& d) {
  d.AnswerDialog();
  Screen& screen = d.screen();
  d.Click(d.mainForm, FormId::MainForm, "EDIT5");
  d.Check(Within(5, [&] { return screen.Active() == d.mainForm; }),
          "a click into EDIT5 made MAINFORM active");
  d.Keys({"F1"});
  Window list = 0;
  const bool shown = Within(5, [&] {
    list = screen.FindClient(kShortcutsTitle);
    return list != 0 && screen.Active() == list && screen.StandsAbove(list, d.mainForm);
  });
  d.Check(shown, "F1 in EDIT5 shows the list of shortcuts in front of MAINFORM, active");
  if (!shown) return;
  d.Shoot("shortcut-list");
  d.Keys({"Return"});
  d.Check(Within(5, [&] { return screen.FindClient(kShortcutsTitle) == 0; }),
          "Enter closes the list");
  screen.Close(d.mainForm);
  d.End("closing MAINFORM ended the program");
}

// The Report window's menu while the print menu waits: the entries the
// wait would refuse are grey, the copy entry alone dark; at rest again
// every entry is dark.
void MenuDuringTheWaitRoad(Desktop& d) {
  constexpr int kEntries = 8;  // as the gui tests list them, the fluid chooser included
  d.OpenTheSample();
  if (!d.Run("the run")) return;
  Screen& screen = d.screen();
  // In MAINFORM, as a click brings it forward, the menu's key (FORM2 may
  // cover the whole Report window, where a right click would open it).
  d.Click(d.mainForm, FormId::MainForm, "EDIT1");
  d.Check(Within(5, [&] { return screen.Active() == d.mainForm; }),
          "a click into EDIT1 during the wait made MAINFORM active");
  const auto rowsOfTheMenu = [&](const char* shot) {
    if (!screen.Settled(d.mainForm)) d.Check(false, "MAINFORM stood still for the menu's key");
    const Window menu = d.MenuOpenedBy([&] { d.Keys({"shift+F10"}); });
    const int rows = menu == 0 ? 0 : screen.DarkTextRows(menu);
    d.Shoot(shot);
    d.CloseMenu(menu);
    return rows;
  };
  const int duringWait = rowsOfTheMenu("menu-during-the-wait");
  d.BackToForm();
  const int atRest = rowsOfTheMenu("menu-at-rest");
  d.Check(duringWait == 1 && atRest == kEntries,
          "the Report window's menu during the print menu's wait shows only the copy entry "
          "enabled: rows of dark text " +
              std::to_string(duringWait) + " during the wait, " + std::to_string(atRest) +
              " at rest, of " + std::to_string(kEntries) + " entries");
  screen.Close(d.mainForm);
  d.End("closing MAINFORM ended the program");
}

struct DesktopCase {
  const char* what;
  bool withCaseFile;
  void (*road)(Desktop&);
  // Xvfb's -screen where the road wants a screen of its own size.
  const char* screenSize = nullptr;
};
const DesktopCase kDesktopCases[] = {
    {"start-up", false, StartUpRoad},
    {"five runs", false, FiveRunsRoad},
    {"a run after a fault", false, FaultRoad},
    {"a run after a case opened", true, CaseFileRoad},
    {"stops after a completed run drawn without input", false, DrawnWithoutInputRoad},
    {"the keyboard only", false, KeyboardRoad},
    // A screen with room for the check window right of FORM2, and one
    // without room on any side.
    {"FORM2's menu and the check window", false, ResultFormMenuRoad, "1280x1024x24"},
    {"FORM2's menu and the check window on a small screen", false, ResultFormMenuRoad},
    {"F1 lists the shortcuts", false, ShortcutListRoad},
    {"the Report window's menu during the print menu's wait", false, MenuDuringTheWaitRoad},
};

void RunDesktopCase(const std::string& program, const ManagerKind& kind, const DesktopCase& c) {
  const std::string what = std::string(kind.name) + ", " + c.what;
  Session session;
  if (c.screenSize != nullptr) session.server.screenSize = c.screenSize;
  if (!session.Start(program, what, &kind, c.withCaseFile ? KETTLE_SAMPLE_CASE : "")) return;
  Desktop desktop(session, kind, what);
  if (!desktop.WaitForForms()) return;
  c.road(desktop);
  const std::string err = session.run.ErrorOutput();
  Check(err.empty(), what + ": nothing on the error output" + (err.empty() ? "" : ": " + err));
}

// ---------------------------------------------------------------------------
// Ended from outside with a report in the run's job: a signal, or the X
// server going away (the session ends). The job is finished as the end
// choice does: on the system's queue (the test queue of scripts/cups.sh,
// PRINTER) a job the spooler completes, on the program's own PDF printer a
// complete file; no spool file is left in the temporary folder.

std::string Output(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// The files in `folder` whose names end with `suffix`.
std::vector<std::string> FilesEndingWith(const std::string& folder, const std::string& suffix) {
  std::vector<std::string> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (name.size() >= suffix.size() && name.ends_with(suffix)) files.push_back(entry.path());
  }
  return files;
}

// The spool files the program makes in the temporary folder.
// Whether the running process `pid` has a file whose name holds `name`
// mapped (a shared library or module it loaded).
bool HasMapped(pid_t pid, const std::string& name) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  std::string line;
  while (std::getline(maps, line)) {
    if (line.find(name) != std::string::npos) return true;
  }
  return false;
}

bool SpoolFileLeft(const std::string& tmp) {
  for (const std::string& file : FilesEndingWith(tmp, ".pdf")) {
    if (std::filesystem::path(file).filename().string().starts_with("kettle-reboiler-"))
      return true;
  }
  return false;
}

// pdfinfo reads the whole file, trailer included: a complete PDF of `pages` pages.
bool CompletePdf(const std::string& file, int pages) {
  const std::string info = Output("pdfinfo " + Quoted(file) + " 2>&1");
  const auto at = info.find("Pages:");
  if (at == std::string::npos || info.find("Syntax Error") != std::string::npos) return false;
  return std::atoi(info.c_str() + at + 6) == pages;
}

enum class EndFrom { Sigterm, Sigint, Sighup, LostDisplay };

struct OutsideCase {
  const char* name;
  EndFrom from;
  bool ownPdf;
  // The end comes while the own PDF printer's file dialog is open, before
  // any file is chosen.
  bool inFileDialog = false;
};

void SendEnd(Session& session, EndFrom from) {
  switch (from) {
    case EndFrom::Sigterm:
      kill(session.run.pid, SIGTERM);
      break;
    case EndFrom::Sigint:
      kill(session.run.pid, SIGINT);
      break;
    case EndFrom::Sighup:
      kill(session.run.pid, SIGHUP);
      break;
    case EndFrom::LostDisplay:
      // The test's own connection goes first: Xlib would end this process
      // with the server.
      session.screenOwned.reset();
      kill(session.server.pid, SIGKILL);
      waitpid(session.server.pid, nullptr, 0);
      session.server.pid = -1;
      break;
  }
}

int ExitCodeOf(EndFrom from) {
  return from == EndFrom::Sigterm  ? 128 + SIGTERM
         : from == EndFrom::Sigint ? 128 + SIGINT
         : from == EndFrom::Sighup ? 128 + SIGHUP
                                   : 1;
}

void RunOutsideEndCase(const std::string& program, const OutsideCase& c) {
  const std::string what = std::string("ended from outside: ") + c.name;
  const char* queue = std::getenv("PRINTER");
  const char* queueFolder = std::getenv("KETTLE_CUPS_PDF_OUT");
  if (!c.ownPdf && (queue == nullptr || queueFolder == nullptr)) {
    std::printf("skipped: %s (no test queue: run through scripts/cups.sh)\n", what.c_str());
    return;
  }
  Session session;
  const std::string dir = session.folder.made != nullptr ? session.folder.made : "";
  const std::string tmp = dir + "/tmp";
  std::filesystem::create_directory(tmp);
  std::vector<std::pair<std::string, std::string>> environment = {{"TMPDIR", tmp}, {"HOME", dir}};
  // No print server in reach: the program's own PDF printer.
  if (c.ownPdf) environment.emplace_back("CUPS_SERVER", "/nonexistent/kettle-close-test.sock");
  const std::size_t jobsBefore =
      c.ownPdf ? 0 : FilesEndingWith(queueFolder, "-kettle-reboiler.pdf").size();
  if (!session.Start(program, what, &kManagers[0], {}, environment)) return;
  Desktop d(session, kManagers[0], what);
  if (!d.WaitForForms()) return;
  Screen& screen = d.screen();
  ProgramRun& run = session.run;
  d.OpenTheSample();
  if (!d.Run("calculated")) return;
  // Nothing printed yet: the printing libraries are not in the process.
  Check(!HasMapped(run.pid, "kettle-reboiler-print.so") && !HasMapped(run.pid, "libcups.so") &&
            !HasMapped(run.pid, "libQt6PrintSupport.so"),
        what + ": no printing library loaded before the first print");
  // The print menu: 3, then y, prints the report into the run's job (the
  // keys wait in the program's queue for the menu's answer lines).
  d.Keys({"3", "Return", "y", "Return"});
  const std::string ownFile = dir + "/kettle-reboiler.pdf";
  if (c.ownPdf) {
    // The save dialog offers a name in the home folder; Enter takes it.
    Window asked = 0;
    Within(10, [&] {
      asked = screen.Active();
      return asked != 0 && asked != d.mainForm && asked != d.resultForm;
    });
    if (c.inFileDialog) {
      Check(asked != 0, what + ": the PDF file dialog is open");
    } else {
      d.Keys({"Return"});
      Check(Within(10, [&] { return std::filesystem::exists(ownFile); }),
            what + ": the report's PDF file is being written");
      // The dialog gone, the menu has the keyboard again.
      Within(10, [&] { return screen.Active() == d.resultForm || screen.Active() == d.mainForm; });
    }
  } else {
    Check(Within(10, [&] { return SpoolFileLeft(tmp); }), what + ": the report's job is open");
  }

  Check(HasMapped(run.pid, "kettle-reboiler-print.so"),
        what + ": the print module loaded for the report");

  SendEnd(session, c.from);
  const auto signalled = Clock::now();
  const bool ended = Within(60, [&] { return run.Ended(); });
  Check(ended, what + ": the program ended");
  if (!ended) return;
  std::printf("  (ended %.1f s after)\n",
              std::chrono::duration<double>(Clock::now() - signalled).count());
  const int expected = ExitCodeOf(c.from);
  Check(WIFEXITED(*run.status) && WEXITSTATUS(*run.status) == expected,
        what + ": exit code " + std::to_string(expected) + " (status " +
            std::to_string(*run.status) + ")");
  Check(!SpoolFileLeft(tmp), what + ": no spool file left in the temporary folder");
  Check(!std::filesystem::exists(dir + "/state"), what + ": no recovery case without a case file");
  if (c.inFileDialog) {
    // Nothing written, and the end says so where a signal's end speaks.
    Check(!std::filesystem::exists(ownFile), what + ": no PDF file");
    const std::string said = run.ErrorOutput();
    Check(said.find("kettle-reboiler: PDFファイル名を選んでいる間に終了したので、印刷しませんでした"
                    "（PDFファイル「" +
                    ownFile + "」は書き出されていません）\n") != std::string::npos,
          what + ": the end says on standard error that the report was not written: " + said);
  } else if (c.ownPdf) {
    Check(CompletePdf(ownFile, 1), what + ": the own PDF is complete (pdfinfo)");
  } else {
    std::vector<std::string> jobs;
    const bool printed = Within(60, [&] {
      jobs = FilesEndingWith(queueFolder, "-kettle-reboiler.pdf");
      return jobs.size() > jobsBefore;
    });
    Check(printed, what + ": the queue printed the report");
    if (!printed) {
      std::printf("%s", run.ErrorOutput().c_str());
      return;
    }
    std::sort(jobs.begin(), jobs.end(), [](const std::string& a, const std::string& b) {
      return std::filesystem::last_write_time(a) < std::filesystem::last_write_time(b);
    });
    Check(Within(30, [&] { return CompletePdf(jobs.back(), 1); }),
          what + ": the queue's PDF is complete (pdfinfo)");
    // "job_<n>-kettle-reboiler.pdf": the spooler lists job n as completed.
    const std::string name = std::filesystem::path(jobs.back()).filename().string();
    const std::string id = name.substr(4, name.find('-') - 4);
    const std::string completed = Output("lpstat -W completed -o " + Quoted(queue));
    Check(completed.find(std::string(queue) + "-" + id + " ") != std::string::npos,
          what + ": lpstat lists job " + id + " as completed");
  }
}

// Ended from outside after a case opened from the command line: changed
// in the forms, it is kept as a recovery case in the state folder
// (XDG_STATE_HOME) and the end message on standard error names it; left
// as opened, nothing is written and nothing said; where the state folder
// cannot be made the message says the case was not kept.
struct RecoveryCase {
  const char* name;
  EndFrom from;
  bool changed;
  bool stateIsAFile;
};

void RunRecoveryCase(const std::string& program, const RecoveryCase& c) {
  const std::string what = std::string("ended from outside: ") + c.name;
  Session session;
  const std::string dir = session.folder.made != nullptr ? session.folder.made : "";
  const std::string stateHome = dir + (c.stateIsAFile ? "/state-file" : "/state");
  if (c.stateIsAFile) std::ofstream(stateHome) << "x";
  const std::string folder = stateHome + "/kettle-reboiler";
  if (!session.Start(program, what, &kManagers[0], KETTLE_SAMPLE_CASE,
                     {{"XDG_STATE_HOME", stateHome}, {"HOME", dir}})) {
    return;
  }
  Desktop d(session, kManagers[0], what);
  if (!d.WaitForForms()) return;
  Screen& screen = d.screen();
  d.AnswerDialog();
  // The case opened: its density stands in EDIT16.
  const kettle::ControlDesc& ds = ControlOf(FormId::MainForm, "EDIT16");
  const bool opened = Within(10, [&] {
    return screen.DarkPixels(d.mainForm, ds.x + 2, ds.y + 2, ds.width - 4, ds.height - 4) > 20;
  });
  Check(opened, what + ": the command line's case opened");
  if (!opened) return;
  if (c.changed) {
    d.Click(d.mainForm, FormId::MainForm, "EDIT16");
    d.Keys({"ctrl+a"});
    d.Type(" 990");
  }
  // Every key handled before the end comes.
  Check(screen.Settled(d.mainForm), what + ": MAINFORM answered");
  SendEnd(session, c.from);
  ProgramRun& run = session.run;
  const bool ended = Within(60, [&] { return run.Ended(); });
  Check(ended, what + ": the program ended");
  if (!ended) return;
  const int expected = ExitCodeOf(c.from);
  Check(WIFEXITED(*run.status) && WEXITSTATUS(*run.status) == expected,
        what + ": exit code " + std::to_string(expected) + " (status " +
            std::to_string(*run.status) + ")");
  const std::string err = run.ErrorOutput();
  const std::vector<std::string> kept = FilesEndingWith(folder, ".case");
  if (!c.changed) {
    Check(!std::filesystem::exists(folder), what + ": no recovery case for a case left as opened");
    Check(err.empty(), what + ": nothing on the error output" + (err.empty() ? "" : ": " + err));
  } else if (c.stateIsAFile) {
    const std::string line =
        "kettle-reboiler: ★ 未保存の入力を残せませんでした（road.case からの変更）：" + folder +
        ": Not a directory\n";
    Check(err.find(line) != std::string::npos &&
              err.find("未保存の入力を残しました") == std::string::npos,
          what + ": the end message says the case was not kept: " + err);
  } else {
    Check(kept.size() == 1, what + ": one recovery case in the state folder");
    if (kept.size() != 1) return;
    const std::string name = std::filesystem::path(kept[0]).filename().string();
    Check(name.starts_with("road-"), what + ": named after the case: " + name);
    Check(FileText(kept[0]).find("\nDs =  990\n") != std::string::npos,
          what + ": the recovery case holds the changed text");
    const std::string line =
        "kettle-reboiler: 未保存の入力を残しました（road.case からの変更）：" + kept[0] + "\n";
    // After Qt's own line when the display is gone.
    Check(err.ends_with(line), what + ": the end message names the recovery case: " + err);
  }
}

// ---------------------------------------------------------------------------
// A screen too small for the forms at the desktop's scaling (QT_SCALE_FACTOR
// on a 1920 x 1080 or 1280 x 1024 server): every form lies whole on the
// screen, drawn scaled down where it must be; the start button is seen and
// takes a click; a run goes through to the results; and the hard copy
// (choice 1, to the program's own PDF printer) is a picture of the form at
// its description's size, not of the smaller window.

struct SmallScreenCase {
  const char* screen;  // Xvfb's -screen
  int width, height;
  double scaleFactor;  // QT_SCALE_FACTOR
  const char* factorText;
};
const SmallScreenCase kSmallScreenCases[] = {
    {"1920x1080x24", 1920, 1080, 1.5, "1.5"},
    {"1920x1080x24", 1920, 1080, 2.0, "2"},
    {"1280x1024x24", 1280, 1024, 2.0, "2"},
};

// The form's client area at 1:1, in the server's pixels: the description's
// outer size less the frame, never less than the controls.
std::pair<int, int> OneToOneClient(Screen& screen, Window window, FormId form, double factor) {
  const kettle::FormDesc& desc = kettle::FormDescOf(form);
  const auto outer = screen.OuterSize(window).value_or(screen.ClientSize(window));
  const auto client = screen.ClientSize(window);
  const auto [needW, needH] = ControlsExtent(form);
  const double frameW = (outer.first - client.first) / factor;
  const double frameH = (outer.second - client.second) / factor;
  return {static_cast<int>(std::lround(std::max(desc.width - frameW, double(needW)) * factor)),
          static_cast<int>(std::lround(std::max(desc.height - frameH, double(needH)) * factor))};
}

// The server's pixels per description pixel of the form as drawn.
double DrawnScale(Screen& screen, Window window, FormId form, double factor) {
  return factor * screen.ClientSize(window).first /
         OneToOneClient(screen, window, form, factor).first;
}

// A control's rectangle in the window as drawn: x, y, width, height.
std::vector<int> ControlAsDrawn(FormId form, std::string_view name, double scale) {
  const kettle::ControlDesc& c = ControlOf(form, name);
  const auto at = [scale](int edge) { return static_cast<int>(std::lround(edge * scale)); };
  return {at(c.x), at(c.y), at(c.x + c.width) - at(c.x), at(c.y + c.height) - at(c.y)};
}

void RunSmallScreenCase(const std::string& program, const ManagerKind& kind,
                        const SmallScreenCase& c) {
  const std::string what =
      std::string(kind.name) + ", " + c.screen + " at QT_SCALE_FACTOR " + c.factorText;
  Session session;
  session.server.screenSize = c.screen;
  const std::string dir = session.folder.made != nullptr ? session.folder.made : "";
  // No print server in reach: the program's own PDF printer, its file in
  // the working folder (the home folder here).
  if (!session.Start(program, what, &kind, {},
                     {{"QT_SCALE_FACTOR", c.factorText},
                      {"HOME", dir},
                      {"CUPS_SERVER", "/nonexistent/kettle-close-test.sock"}})) {
    return;
  }
  Desktop d(session, kind, what);
  Screen& screen = d.screen();
  const auto scaleOf = [&](Window window, FormId form) {
    return DrawnScale(screen, window, form, c.scaleFactor);
  };
  const auto drawn = [&](Window window, FormId form, const char* name) {
    const std::vector<int> r = ControlAsDrawn(form, name, scaleOf(window, form));
    const int dark = screen.DarkPixels(window, r[0], r[1], r[2], r[3]);
    return dark > 0 && dark < r[2] * r[3];
  };
  const auto click = [&](Window window, FormId form, const char* name) {
    if (!screen.Settled(window))
      d.Check(false, std::string("the window of ") + name + " stood still");
    const std::vector<int> r = ControlAsDrawn(form, name, scaleOf(window, form));
    const auto [x, y] = screen.OnRoot(window, r[0] + r[2] / 2, r[1] + r[3] / 2);
    RunOn(session.server.display,
          {"xdotool", "mousemove", "--sync", std::to_string(x), std::to_string(y), "click", "1"});
  };
  // The whole of the window on the screen, frame and all.
  const auto onScreen = [&](Window window, const char* name) {
    std::vector<int> frame;
    const bool whole = Within(5, [&] {
      if (!screen.Settled(window)) return false;
      frame = screen.FrameOnRoot(window).value_or(std::vector<int>{});
      return frame.size() == 4 && frame[0] >= 0 && frame[1] >= 0 &&
             frame[0] + frame[2] <= c.width && frame[1] + frame[3] <= c.height;
    });
    const auto text = [&](std::size_t i) {
      return frame.size() == 4 ? std::to_string(frame[i]) : std::string("?");
    };
    d.Check(whole, std::string(name) + " lies whole on the " + std::to_string(c.width) + " x " +
                       std::to_string(c.height) + " screen (at " + text(0) + ", " + text(1) + ", " +
                       text(2) + " x " + text(3) + ")");
  };

  const bool shown = Within(kStartUpSeconds, [&] {
    d.mainForm = screen.FindClient("MAINFORM");
    d.dialog = screen.FindClient("FORM3");
    return d.mainForm != 0 && d.dialog != 0 && screen.OuterSize(d.mainForm) &&
           screen.OuterSize(d.dialog) && drawn(d.dialog, FormId::UnitDialog, "BUTTON10");
  });
  d.Check(shown, "MAINFORM and FORM3 shown and framed");
  if (!shown) {
    std::printf("%s", session.run.ErrorOutput().c_str());
    return;
  }
  onScreen(d.mainForm, "MAINFORM");
  onScreen(d.dialog, "FORM3");
  const std::string shot =
      std::string(c.screen).substr(0, std::string(c.screen).rfind('x')) + "-at-" + c.factorText;
  d.Shoot(("small-" + shot + "-start-up").c_str());

  click(d.dialog, FormId::UnitDialog, "BUTTON10");
  Within(5, [&] { return drawn(d.dialog, FormId::UnitDialog, "BUTTON12"); });
  click(d.dialog, FormId::UnitDialog, "BUTTON12");
  d.Check(Within(5, [&] { return screen.FindClient("FORM3") == 0; }), "OK hid the dialog");
  click(d.mainForm, FormId::MainForm, "BUTTON5");
  click(d.mainForm, FormId::MainForm, "BUTTON2");
  // The start button in the bottom strip: seen, enabled, on the screen.
  d.Check(Within(5, [&] { return drawn(d.mainForm, FormId::MainForm, "BUTTON1"); }),
          "BUTTON1 is drawn, enabled");
  const std::vector<int> start =
      ControlAsDrawn(FormId::MainForm, "BUTTON1", scaleOf(d.mainForm, FormId::MainForm));
  const auto [startX, startY] = screen.OnRoot(d.mainForm, start[0] + start[2], start[1] + start[3]);
  d.Check(startX <= c.width && startY <= c.height, "BUTTON1 lies on the screen");
  click(d.mainForm, FormId::MainForm, "BUTTON1");
  const bool results = Within(10, [&] {
    d.resultForm = screen.FindClient("FORM2");
    return d.resultForm != 0 && screen.OuterSize(d.resultForm) &&
           drawn(d.resultForm, FormId::ResultForm, "EDIT56");
  });
  d.Check(results, "a click on BUTTON1 ran the case: FORM2 shows the exchanged heat");
  if (!results) return;
  onScreen(d.resultForm, "FORM2");
  d.Shoot(("small-" + shot + "-after-a-run").c_str());

  // Choice 1: the hard copy of MAINFORM; the save dialog offers a name in
  // the home folder and Enter takes it.
  const auto mainClient = screen.ClientSize(d.mainForm);
  const auto oneToOne = OneToOneClient(screen, d.mainForm, FormId::MainForm, c.scaleFactor);
  d.Keys({"1", "Return"});
  Window asked = 0;
  Within(10, [&] {
    asked = screen.Active();
    return asked != 0 && asked != d.mainForm && asked != d.resultForm;
  });
  d.Keys({"Return"});
  const std::string file = dir + "/kettle-reboiler-hardcopy.pdf";
  const bool printed = Within(20, [&] { return CompletePdf(file, 1); });
  d.Check(printed, "the hard copy is written (" + file + ")");
  if (printed) {
    // pdfimages -list: "page num type width height ...", after two heading lines.
    std::istringstream list(Output("pdfimages -list " + Quoted(file)));
    std::string line;
    int width = 0, height = 0;
    for (int n = 0; std::getline(list, line); ++n) {
      std::istringstream fields(line);
      std::string page, num, type;
      if (n == 2) fields >> page >> num >> type >> width >> height;
    }
    d.Check(std::abs(width - oneToOne.first) <= 2 && std::abs(height - oneToOne.second) <= 2,
            "the hard copy's picture is MAINFORM at 1:1: " + std::to_string(width) + " x " +
                std::to_string(height) + " pixels for " + std::to_string(oneToOne.first) + " x " +
                std::to_string(oneToOne.second) + " (the window on the screen is " +
                std::to_string(mainClient.first) + " x " + std::to_string(mainClient.second) + ")");
  }
  Within(10, [&] { return screen.Active() == d.resultForm || screen.Active() == d.mainForm; });
  // MAINFORM brought forward by a click into the Report window: its text
  // drawn at the form's scale (for the pictures).
  if (screen.Settled(d.mainForm)) {
    const double scale = scaleOf(d.mainForm, FormId::MainForm);
    const auto [x, y] = screen.OnRoot(d.mainForm, static_cast<int>(std::lround(270 * scale)),
                                      static_cast<int>(std::lround(500 * scale)));
    RunOn(session.server.display,
          {"xdotool", "mousemove", "--sync", std::to_string(x), std::to_string(y), "click", "1"});
    Within(5, [&] { return screen.StandsAbove(d.mainForm, d.resultForm); });
    d.Shoot(("small-" + shot + "-report-window").c_str());
  }
  d.EndProgram();
  const std::string err = session.run.ErrorOutput();
  d.Check(err.empty(), "nothing on the error output" + (err.empty() ? "" : ": " + err));
}

// A window may go while events are still sent to it (the last key release
// after the key that ended the program): not an error of the test's.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: kettle_close_test PROGRAM [WINDOW-MANAGER]\n");
    return 2;
  }
  // The program starts in a folder of its own, so its path must not be relative.
  char* program = realpath(argv[1], nullptr);
  if (program == nullptr) {
    std::fprintf(stderr, "kettle_close_test: no program %s\n", argv[1]);
    return 2;
  }
  XSetErrorHandler(IgnoreXError);
  // Without a window manager named: the cases on a bare X server and those
  // ended from outside; with one, the desktop roads under it.
  if (argc == 2) {
    RunCase(program, false);
    RunCase(program, true);
    const OutsideCase outside[] = {
        {"SIGTERM, system queue", EndFrom::Sigterm, false},
        {"SIGINT, system queue", EndFrom::Sigint, false},
        {"SIGHUP, system queue", EndFrom::Sighup, false},
        {"the X server gone, system queue", EndFrom::LostDisplay, false},
        {"SIGTERM, own PDF printer", EndFrom::Sigterm, true},
        {"SIGTERM in the own PDF printer's file dialog", EndFrom::Sigterm, true, true},
        {"the X server gone, own PDF printer", EndFrom::LostDisplay, true},
    };
    for (const OutsideCase& c : outside) RunOutsideEndCase(program, c);
    const RecoveryCase recoveries[] = {
        {"SIGTERM, a case changed", EndFrom::Sigterm, true, false},
        {"SIGHUP, a case left as opened", EndFrom::Sighup, false, false},
        {"the X server gone, a case changed", EndFrom::LostDisplay, true, false},
        {"SIGINT, a case changed, the state folder a file", EndFrom::Sigint, true, true},
    };
    for (const RecoveryCase& c : recoveries) RunRecoveryCase(program, c);
  } else {
    const auto kind =
        std::find_if(std::begin(kManagers), std::end(kManagers),
                     [&](const ManagerKind& k) { return k.name == std::string(argv[2]); });
    if (kind == std::end(kManagers)) {
      std::fprintf(stderr, "kettle_close_test: no window manager %s in the table\n", argv[2]);
      std::free(program);
      return 2;
    }
    for (const DesktopCase& c : kDesktopCases) RunDesktopCase(program, *kind, c);
    for (const SmallScreenCase& c : kSmallScreenCases) RunSmallScreenCase(program, *kind, c);
  }
  std::free(program);
  return failures == 0 ? 0 : 1;
}
