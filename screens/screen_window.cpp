#include "screens/screen_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <utility>

#include "runtime/runtime.h"
#include "screens/fonts.h"
#include "screens/text.h"

namespace tavrix::screens {

namespace {

// The frame the desktop puts around the game's windows, once it has put one
// around any of them: all of them are framed alike. Null until then.
class GameFrame {
 public:
  static QMargins Known() { return Kept(); }
  static void Seen(const QMargins& frame) { Kept() = frame; }

 private:
  static QMargins& Kept() {
    static QMargins frame;
    return frame;
  }
};

}  // namespace

ScreenWindow::ScreenWindow(const char* name) {
  setObjectName(QString::fromLatin1(name));
  setWindowTitle(FromUtf8(rt::kAppTitle));
  setWindowIcon(AppIcon());
  // The window's background is the button face (COLOR_BTNFACE).
  QPalette p = palette();
  p.setColor(QPalette::Window, p.color(QPalette::Button));
  setPalette(p);
  setAutoFillBackground(true);
  for (QScreen* s : QGuiApplication::screens()) {
    connect(s, &QScreen::availableGeometryChanged, this, &ScreenWindow::KeepInside);
  }
  connect(qGuiApp, &QGuiApplication::screenAdded, this,
          [this](QScreen* s) { connect(s, &QScreen::availableGeometryChanged, this, &ScreenWindow::KeepInside); });
}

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

std::optional<QMargins> ScreenWindow::Frame() const {
  if (windowHandle() == nullptr || windowHandle()->frameMargins().isNull()) return std::nullopt;
  return windowHandle()->frameMargins();
}

void ScreenWindow::ShowAndActivate() {
  const bool first = !placed_;
  if (first) {
    ensurePolished();
    if (layout() != nullptr) layout()->activate();  // the fixed size of a window with a menu bar
    // Until the desktop has framed a window of the game, the frame's size is
    // not known: the window is centred again as soon as it is.
    Centre(GameFrame::Known());
    centreAgain_ = GameFrame::Known().isNull();
    placed_ = true;
  }
  show();
  raise();
  if (x11::WindowManagerRuns()) {
    activateWindow();
  } else {
    // Nobody hands the focus on: the window takes it itself, also when the
    // focus fell back to the root as the window that had it went.
    x11::GiveInputFocus(this);
  }
  // On X the map request would wait in the connection's buffer until the
  // event loop is idle, that is after the first paint, which loads the fonts.
  // Sending it now lets the window manager show the window meanwhile.
  x11::Flush();
  if (first) FirstShown();
}

bool ScreenWindow::event(QEvent* e) {
  switch (e->type()) {
    case QEvent::Move:
    case QEvent::Show:
    case QEvent::Expose:
      if (const std::optional<QMargins> frame = Frame()) {
        GameFrame::Seen(*frame);
        if (std::exchange(centreAgain_, false)) Centre(*frame);
      }
      break;
    default: break;
  }
  return QWidget::event(e);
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
  Centre(Frame().value_or(GameFrame::Known()));
}

void ScreenWindow::closeEvent(QCloseEvent* e) {
  e->accept();
  emit closedFromFrame();
}

}  // namespace tavrix::screens
