#include "screens/screen_window.h"

#include <qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <utility>

#include "runtime/runtime.h"
#include "screens/accessibility.h"
#include "screens/alt_keys.h"
#include "screens/fonts.h"
#include "screens/text.h"

namespace tavrix::screens {

namespace {

// Without this, a top-level widget is a "client" area (a filler to AT-SPI),
// and its activation is not reported as a window's.
QAccessibleInterface* WindowRole(const QString& className, QObject* object) {
  if (className != QLatin1String(ScreenWindow::staticMetaObject.className())) return nullptr;
  return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
}

}  // namespace

ScreenWindow::ScreenWindow(const char* name) {
  // Before anything asks about the window or its controls. Qt keeps each
  // factory once.
  InstallAccessibility();
  QAccessible::installFactory(&WindowRole);
  InstallAltKeys();
  setObjectName(QString::fromLatin1(name));
  setWindowTitle(FromUtf8(rt::kAppTitle));
  setWindowIcon(AppIcon());
  // The window's background is the button face (COLOR_BTNFACE).
  QPalette p = palette();
  p.setColor(QPalette::Window, p.color(QPalette::Button));
  setPalette(p);
  setAutoFillBackground(true);
  WatchTheXServer();
  for (QScreen* s : QGuiApplication::screens()) {
    connect(s, &QScreen::availableGeometryChanged, this, &ScreenWindow::KeepInside);
  }
  connect(qGuiApp, &QGuiApplication::screenAdded, this,
          [this](QScreen* s) { connect(s, &QScreen::availableGeometryChanged, this, &ScreenWindow::KeepInside); });
}

namespace {

// What the game knows of the window manager, for the one X connection the
// application has: asked once, and again when the X server says that the
// manager's check window changed.
struct WindowManagerCheck {
  xcb_connection_t* connection = nullptr;
  xcb_atom_t atom = XCB_ATOM_NONE;  // _NET_SUPPORTING_WM_CHECK
  std::optional<bool> runs;
  xcb_window_t window = XCB_WINDOW_NONE;  // the manager's check window, watched for its end
};

// The window that the property names on window w, if it exists.
std::optional<xcb_window_t> NamedWindow(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property) {
  xcb_generic_error_t* error = nullptr;
  xcb_get_property_reply_t* reply =
      xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, XCB_ATOM_WINDOW, 0, 1), &error);
  std::optional<xcb_window_t> named;
  if (reply != nullptr && xcb_get_property_value_length(reply) == sizeof(xcb_window_t)) {
    named = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
  }
  free(reply);
  free(error);
  return named;
}

// Whether a window manager runs: it names a check window on the root
// window, which names itself the same way, and ends with the manager.
bool AskWindowManager(xcb_connection_t* c, WindowManagerCheck& check) {
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  const std::optional<xcb_window_t> named = NamedWindow(c, root, check.atom);
  if (!named) return false;
  // Told of its end from now on, then checked: an end in between is seen.
  const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
  free(xcb_request_check(c, xcb_change_window_attributes_checked(c, *named, XCB_CW_EVENT_MASK, &mask)));
  if (NamedWindow(c, *named, check.atom) != named) return false;
  check.window = *named;
  return true;
}

WindowManagerCheck& Check() {
  static WindowManagerCheck check;
  return check;
}

// X tells the game of the end of each of its windows. One that ends while
// its widget still holds it was destroyed by someone else. It also tells of
// a change to the root window's properties (Qt asks for them), among them
// the check window that a window manager names as it starts, and of the
// check window's end with its manager.
class XWatch final : public QObject, public QAbstractNativeEventFilter {
 public:
  using QObject::QObject;

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & 0x7f) {
      case XCB_DESTROY_NOTIFY: {
        const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
        if (destroyed->window == Check().window && destroyed->window != XCB_WINDOW_NONE) {
          Check().window = XCB_WINDOW_NONE;
          Check().runs.reset();
        }
        Destroyed(*destroyed);
        break;
      }
      case XCB_PROPERTY_NOTIFY:
        if (static_cast<const xcb_property_notify_event_t*>(message)->atom == Check().atom) Check().runs.reset();
        break;
      default: break;
    }
    return false;
  }

 private:
  static void Destroyed(const xcb_destroy_notify_event_t& destroyed) {
    if (destroyed.window != destroyed.event) return;  // a child's end, told to its parent
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* loser = dynamic_cast<LosesItsWindow*>(w);
      if (loser == nullptr || !w->testAttribute(Qt::WA_WState_Created) ||
          w->internalWinId() != static_cast<WId>(destroyed.window)) {
        continue;
      }
      // Told after the filter returns: the receiver may open a modal box.
      QTimer::singleShot(0, w, [w, loser, id = w->internalWinId()] {
        if (w->internalWinId() == id) loser->WindowDestroyedFromOutside();
      });
    }
  }
};

}  // namespace

void WatchTheXServer() {
  // One watch for the application's life: it goes with the application.
  static QPointer<XWatch> watch;
  if (watch != nullptr || qGuiApp == nullptr ||
      qGuiApp->nativeInterface<QNativeInterface::QX11Application>() == nullptr) {
    return;
  }
  watch = new XWatch(qGuiApp);
  qGuiApp->installNativeEventFilter(watch);
}

namespace {

// The frame the desktop puts around the game's windows, once it has put one
// around any of them: all of them are framed alike.
QMargins knownFrame;

}  // namespace

QPoint FramePlacement(const QRect& available, const QSize& client, const QMargins& frame) {
  const QSize outer = client.grownBy(frame);
  return {available.x() + std::max(0, (available.width() - outer.width()) / 2),
          available.y() + std::max(0, (available.height() - outer.height()) / 2)};
}

void ScreenWindow::Centre(const QMargins& frame) {
  const QScreen* s = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
  if (s == nullptr) return;
  // The position of a top-level window is that of its frame.
  move(FramePlacement(s->availableGeometry(), size(), frame));
}

void ScreenWindow::ShowAndActivate() {
  const bool first = !placed_;
  if (first) {
    ensurePolished();
    if (layout() != nullptr) layout()->activate();  // the fixed size of a window with a menu bar
    // Until the desktop has framed a window of the game, the frame's size is
    // not known: the window is centred again as soon as it is.
    Centre(knownFrame);
    centreAgain_ = knownFrame.isNull();
    placed_ = true;
  }
  show();
  raise();
  if (WindowManagerRuns()) {
    activateWindow();
  } else {
    // Nobody hands the focus on: the window takes it itself, also when the
    // focus fell back to the root as the window that had it went.
    GiveInputFocus(this);
  }
  // On X the map request would wait in the connection's buffer until the
  // event loop is idle, that is after the first paint, which loads the fonts.
  // Sending it now lets the window manager show the window meanwhile.
  if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
    if (xcb_connection_t* connection = x11->connection()) xcb_flush(connection);
  }
  if (first) FirstShown();
}

bool ScreenWindow::event(QEvent* e) {
  switch (e->type()) {
    case QEvent::WindowActivate: emit activated(); break;
    case QEvent::Move:
    case QEvent::Show:
    case QEvent::Expose:
      if (windowHandle() != nullptr && !windowHandle()->frameMargins().isNull()) {
        knownFrame = windowHandle()->frameMargins();
        if (std::exchange(centreAgain_, false)) Centre(knownFrame);
      }
      break;
    default: break;
  }
  return QWidget::event(e);
}

bool WindowManagerRuns() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* c = x11 != nullptr ? x11->connection() : nullptr;
  if (c == nullptr) return true;  // not X: the desktop activates windows
  WatchTheXServer();
  WindowManagerCheck& check = Check();
  if (check.connection != c) {
    check = WindowManagerCheck{c, XCB_ATOM_NONE, std::nullopt, XCB_WINDOW_NONE};
    static constexpr char kName[] = "_NET_SUPPORTING_WM_CHECK";
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof kName - 1, kName), nullptr);
    if (reply != nullptr) check.atom = reply->atom;
    free(reply);
  }
  if (!check.runs) check.runs = AskWindowManager(c, check);
  return *check.runs;
}

void GiveInputFocus(QWidget* window) {
  window->activateWindow();
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || x11->connection() == nullptr || !window->testAttribute(Qt::WA_WState_Created)) return;
  // The focus reverted to the root when a box went; a request stamped with
  // the time of the last event seen would be older than that and ignored.
  xcb_set_input_focus(x11->connection(), XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(window->internalWinId()),
                      XCB_CURRENT_TIME);
  xcb_flush(x11->connection());
}

void ScreenWindow::WindowDestroyedFromOutside() {
  // The widget lets go of the dead window; the next show creates another.
  const QPoint at = pos();
  hide();
  destroy(true, true);
  move(at);
  emit closedFromFrame();
}

void ScreenWindow::KeepInside() {
  if (!placed_ || !isVisible()) return;
  const QScreen* s = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
  if (s == nullptr) return;
  if (s->availableGeometry().contains(frameGeometry())) return;
  Centre(windowHandle() != nullptr && !windowHandle()->frameMargins().isNull() ? windowHandle()->frameMargins()
                                                                               : knownFrame);
}

void ScreenWindow::closeEvent(QCloseEvent* e) {
  e->accept();
  emit closedFromFrame();
}

}  // namespace tavrix::screens
