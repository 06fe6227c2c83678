#include "tests/display/kit.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "tests/display/screen_recorder.h"

namespace tavrix::screens::testing {

namespace {

// A tool returns at once; the X server may take its time on a busy machine.
constexpr int kToolMs = 60000;
// A message box nobody answers is answered after this long: a safety net
// for a busy machine, where a screen reader can keep a box waiting.
constexpr int kUnansweredBoxMs = 60000;

}  // namespace

void Pause(int ms) {
  WaitFor([] { return false; }, ms);
}

bool RunTool(const QString& program, const QStringList& args) {
  QProcess tool;
  tool.start(program, args);
  const bool done = WaitFor([&] { return tool.state() == QProcess::NotRunning; }, kToolMs);
  const bool ok = done && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
  EXPECT_TRUE(ok) << program.toStdString() << ' ' << args.join(' ').toStdString() << ": "
                  << tool.readAllStandardError().toStdString();
  return ok;
}

void PressKey(const QString& keys) { XDo({"key", "--clearmodifiers", keys}); }

void TypeText(const QString& text) { XDo({"type", "--delay", QString::number(kTypeDelayMs), text}); }

bool OnWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

namespace {

// The kit's own connection to the X server (DISPLAY) that shows the screen,
// or null.
xcb_connection_t* KitConnection() {
  static xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  return c != nullptr && xcb_connection_has_error(c) == 0 ? c : nullptr;
}

const xcb_screen_t* KitScreen(xcb_connection_t* c) { return xcb_setup_roots_iterator(xcb_get_setup(c)).data; }

// The X server's root window as the screen shows it.
QImage RootPicture() {
  xcb_connection_t* c = KitConnection();
  if (c == nullptr) return {};
  const xcb_screen_t* screen = KitScreen(c);
  return display_testing::ReadScreen(c, screen->root, QRect(0, 0, screen->width_in_pixels, screen->height_in_pixels));
}

// Where the X server has the pointer, for a failure's message.
std::string XPointerText() {
  xcb_connection_t* c = KitConnection();
  if (c == nullptr) return "unknown";
  xcb_query_pointer_reply_t* reply = xcb_query_pointer_reply(c, xcb_query_pointer(c, KitScreen(c)->root), nullptr);
  if (reply == nullptr) return "unknown";
  std::string text = std::to_string(reply->root_x) + "," + std::to_string(reply->root_y);
  free(reply);
  return text;
}

// Where the window's rendering is in the picture: the first place whose
// pixels in the window's most varied row of its top ones are the window's,
// and where most of the window (some may be covered) is the window's.
std::optional<QPoint> Find(const QImage& window, const QImage& picture) {
  if (window.isNull() || picture.isNull() || window.width() > picture.width()) return std::nullopt;
  const auto rgb = [](QRgb p) { return p & 0xffffffu; };
  int probe = 0, changes = -1;
  for (int y = 0; y < std::min(window.height(), 40); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(window.constScanLine(y));
    int n = 0;
    for (int x = 1; x < window.width(); ++x) n += rgb(row[x]) != rgb(row[x - 1]) ? 1 : 0;
    if (n > changes) probe = y, changes = n;
  }
  const auto* needle = reinterpret_cast<const QRgb*>(window.constScanLine(probe));
  for (int y = probe; y + window.height() - probe <= picture.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
    for (int x = 0; x + window.width() <= picture.width(); ++x) {
      int i = 0;
      while (i < window.width() && rgb(row[x + i]) == rgb(needle[i])) ++i;
      if (i < window.width()) continue;
      const QPoint at(x, y - probe);
      int same = 0;
      for (int wy = 0; wy < window.height(); wy += 2) {
        const auto* w = reinterpret_cast<const QRgb*>(window.constScanLine(wy));
        const auto* p = reinterpret_cast<const QRgb*>(picture.constScanLine(at.y() + wy)) + at.x();
        for (int wx = 0; wx < window.width(); wx += 2) same += rgb(w[wx]) == rgb(p[wx]) ? 1 : 0;
      }
      if (same * 8 >= ((window.height() + 1) / 2) * ((window.width() + 1) / 2) * 5) return at;  // 5/8 shown
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<QPoint> FoundOnScreen(const QWidget* window) {
  return Find(const_cast<QWidget*>(window)->grab().toImage().convertToFormat(QImage::Format_RGB32), RootPicture());
}

QPoint OnScreen(const QWidget* w) {
  EXPECT_NE(w, nullptr);
  if (w == nullptr) return {};
  if (!OnWayland()) return w->mapToGlobal(QPoint());
  const QWidget* window = w->window();
  std::optional<QPoint> at, before;
  // The compositor shows what the window drew a moment later, and may place
  // a new window after its first picture: the place counts once it is the
  // same in two pictures in a row.
  WaitFor(
      [&] {
        before = std::exchange(
            at,
            Find(const_cast<QWidget*>(window)->grab().toImage().convertToFormat(QImage::Format_RGB32), RootPicture()));
        return at.has_value() && at == before;
      },
      10000);
  EXPECT_TRUE(at.has_value()) << window->objectName().toStdString() << " is not on the screen";
  return at.value_or(QPoint()) + w->mapTo(window, QPoint());
}

namespace {

// A place on the screen where the game's windows are not: its bottom-right
// corner.
QPoint OffTheWindows() { return QGuiApplication::primaryScreen()->geometry().bottomRight() - QPoint(1, 1); }

void MovePointer(QPoint at) {
  // xdotool's --sync waits long for a move that moves nothing; a Wayland
  // client does not know where the pointer is, and the X server takes the
  // move before the click anyway.
  if (OnWayland()) {
    XDo({"mousemove", QString::number(at.x()), QString::number(at.y())});
  } else if (QCursor::pos() != at) {
    XDo({"mousemove", "--sync", QString::number(at.x()), QString::number(at.y())});
  }
}

// The pointer events a window has had from the compositor, for a failure's
// message: none at all, or ones whose place is not the control's, tell two
// faults apart.
class PointerEvents : public QObject {
 public:
  explicit PointerEvents(QWidget* window) : window_(window) {
    if (window->windowHandle() != nullptr) window->windowHandle()->installEventFilter(this);
  }
  std::string Text() const {
    std::string text = std::to_string(enters_) + " enter(s), " + std::to_string(leaves_) + " leave(s) and " +
                       std::to_string(moves_) + " move(s)";
    if (enters_ + moves_ == 0) return text;
    const QWidget* under = window_->childAt(last_);
    return text + ", the last at " + std::to_string(last_.x()) + "," + std::to_string(last_.y()) + " in the window (" +
           (under != nullptr ? under->objectName().toStdString() : std::string("no control")) + ")";
  }
  // The compositor has told the window, since this was made, that the
  // pointer is at `p` of the window (within the rounding of its fractional
  // places), and not since that it left.
  bool At(QPoint p) const { return inside_ && (last_ - p).manhattanLength() <= 2; }

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Enter) {
      ++enters_;
      last_ = static_cast<QEnterEvent*>(e)->position().toPoint();
      inside_ = true;
    } else if (e->type() == QEvent::MouseMove) {
      ++moves_;
      last_ = static_cast<QMouseEvent*>(e)->position().toPoint();
      inside_ = true;
    } else if (e->type() == QEvent::Leave) {
      ++leaves_;
      inside_ = false;
    }
    return false;
  }

 private:
  QWidget* window_;
  int enters_ = 0, leaves_ = 0, moves_ = 0;
  QPoint last_;
  bool inside_ = false;
};

}  // namespace

void ClickOnScreen(QPoint at) {
  MovePointer(at);
  XDo({"click", "1"});
}

void ClickAt(const QWidget* w, QPoint at) {
  ASSERT_NE(w, nullptr);
  if (!OnWayland()) {
    // A window is on the screen, where the window manager placed it, once
    // the X server has exposed it; a busy machine maps it well after show(),
    // and a click before that goes to what was there before.
    const QWindow* window = w->window()->windowHandle();
    EXPECT_TRUE(WaitFor([&] { return window != nullptr && window->isExposed(); }, 30000))
        << w->window()->objectName().toStdString() << " was never on the screen";
    ClickOnScreen(w->mapToGlobal(at));
    return;
  }
  // A compositor may still move a window it has shown (mutter places it
  // after its first frames), and finds what is under the pointer when it
  // draws its next frame, which a busy machine delays: a press before that
  // goes to what was there before. The player sees the control take the
  // pointer before pressing, and looks for it again if it does not: moves
  // the pointer off the window and back onto the control. mutter 43, when it
  // has moved a window from under the pointer, tells the window where the
  // pointer entered it and then nothing of the pointer's moves over it: seen
  // on a busy machine, 2 entries and no move in 30 s of moves over the window,
  // every one of which mutter drew. A pointer that leaves the window and comes
  // back enters it anew. The control having the pointer is not enough: a
  // window shown under a pointer that then stops telling its moves has it
  // where the pointer entered (a menu bar takes the pointer anywhere on it,
  // and a press at the wrong place on it opens no menu). The window must
  // have been told, since the player began to look, that the pointer is
  // where the player put it.
  const QWidget* target = w->childAt(at) != nullptr ? w->childAt(at) : w;
  const QPoint inWindow = w->mapTo(w->window(), at);
  const PointerEvents events(const_cast<QWidget*>(w->window()));
  QElapsedTimer looking;
  looking.start();
  bool hovered = false;
  std::string looks;
  int redrawn = 0;  // looks after which the compositor showed something new
  int look = 0;
  for (; !hovered && looking.elapsed() < 30000; ++look) {
    const QPoint to = OnScreen(w) + at;
    const QImage before = RootPicture();
    if (look > 0) MovePointer(OffTheWindows());
    MovePointer(to);
    hovered = WaitFor([&] { return target->underMouse() && events.At(inWindow); }, 3000);
    looks += " " + std::to_string(to.x()) + "," + std::to_string(to.y()) + " (the pointer at " + XPointerText() + ")";
    if (!hovered && RootPicture() != before) ++redrawn;
  }
  // mutter draws the pointer into the screen: a screen that did not change
  // while the pointer moved is a compositor that has stopped drawing.
  EXPECT_TRUE(hovered) << target->objectName().toStdString() << " never had the pointer; moved to" << looks
                       << "; its window had " << events.Text() << " from the compositor; the screen changed after "
                       << redrawn << " of " << look << " looks";
  XDo({"click", "1"});
}

void Click(const QWidget* w) {
  ASSERT_NE(w, nullptr);
  ClickAt(w, w->rect().center());
}

void ChooseFromMenu(const QMenuBar* bar, const QMenu* menu, const QAction* item) {
  ASSERT_TRUE(bar != nullptr && menu != nullptr && item != nullptr);
  ClickAt(bar, bar->actionGeometry(menu->menuAction()).center());
  ASSERT_TRUE(WaitFor([&] { return menu->isVisible(); })) << menu->objectName().toStdString() << " did not open";
  ClickAt(menu, menu->actionGeometry(const_cast<QAction*>(item)).center());
}

void ParkPointer() { MovePointer(OffTheWindows()); }

namespace {

// Runs request on a connection of its own, as another program would, and
// expects no X error.
void AsAnotherProgram(xcb_window_t id, const std::function<xcb_void_cookie_t(xcb_connection_t*)>& request) {
  xcb_connection_t* other = xcb_connect(nullptr, nullptr);
  ASSERT_EQ(xcb_connection_has_error(other), 0);
  xcb_generic_error_t* error = xcb_request_check(other, request(other));
  EXPECT_EQ(error, nullptr) << "X error " << (error != nullptr ? int(error->error_code) : 0) << " on window " << id;
  free(error);
  xcb_disconnect(other);
}

}  // namespace

xcb_window_t XFocus() {
  xcb_connection_t* c = Connection();
  xcb_get_input_focus_reply_t* reply = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
  const xcb_window_t focus = reply != nullptr ? reply->focus : XCB_NONE;
  free(reply);
  return focus;
}

void SendDeleteWindow(xcb_window_t id) {
  AsAnotherProgram(id, [id](xcb_connection_t* other) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = x11::AtomOn(other, "WM_PROTOCOLS");
    message.data.data32[0] = x11::AtomOn(other, "WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    return xcb_send_event_checked(other, 0, id, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
  });
}

void DestroyFromOutside(const QWidget* w) {
  ASSERT_NE(w, nullptr);
  const auto id = static_cast<xcb_window_t>(w->winId());
  AsAnotherProgram(id, [id](xcb_connection_t* other) { return xcb_destroy_window_checked(other, id); });
}

bool Viewable(WId id) {
  xcb_connection_t* c = Connection();
  xcb_get_window_attributes_reply_t* reply =
      xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, static_cast<xcb_window_t>(id)), nullptr);
  const bool viewable = reply != nullptr && reply->map_state == XCB_MAP_STATE_VIEWABLE;
  free(reply);
  return viewable;
}

QMessageBox* OpenBox() { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); }

BoxPlayer::BoxPlayer(std::vector<Step> steps, Options options) : steps_(std::move(steps)), options_(options) {
  QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
  timer_.start(options_.pollMs);
}

void BoxPlayer::Poll() {
  if (running_) return;
  QMessageBox* box = OpenBox();
  if (box != seen_) {
    seen_ = box;
    since_.start();
  }
  if (box == nullptr || !box->isVisible()) return;
  const bool forNextStep = !Done() && (!options_.activeOnly || box->isActiveWindow()) &&
                           (!options_.newWindow || box->internalWinId() != last_);
  if (forNextStep) {
    running_ = true;
    last_ = box->internalWinId();
    since_.start();
    prompts.push_back(box->text());
    steps_[next_++](box);
    running_ = false;
  } else if (since_.elapsed() > kUnansweredBoxMs) {
    // The modal loop of a box nobody answers would never end.
    ADD_FAILURE() << "a message box nobody answered: " << box->text().toStdString();
    since_.start();
    if (QPushButton* button = box->defaultButton()) {
      button->click();
    } else {
      box->done(0);
    }
  }
}

}  // namespace tavrix::screens::testing
