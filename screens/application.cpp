#include "screens/application.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QLatin1String>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <utility>

#include "screens/accessibility.h"
#include "screens/alt_keys.h"
#include "screens/screen_window.h"
#include "screens/x11.h"

namespace tavrix::screens {

namespace {

// Without this, a top-level widget is a "client" area (a filler to AT-SPI),
// and its activation is not reported as a window's.
QAccessibleInterface* WindowRole(const QString& className, QObject* object) {
  if (className != QLatin1String(ScreenWindow::staticMetaObject.className())) return nullptr;
  return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
}

// Waits for the first window to be drawn as the player sees it, then loads
// the pieces in turn and goes. A window is drawn again when it becomes the
// active one (its focused control shows the focus): the loading waits for a
// paint in the active window, so that it delays neither picture; where the
// desktop activates no window, it begins a while after the first paint.
class AheadLoader final : public QObject {
 public:
  AheadLoader(std::vector<std::function<void()>> pieces, QObject* parent)
      : QObject(parent), pieces_(std::move(pieces)) {
    parent->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* receiver, QEvent* e) override {
    if (e->type() != QEvent::Paint || !receiver->isWidgetType()) return false;
    if (static_cast<QWidget*>(receiver)->isActiveWindow()) {
      Begin();
    } else if (!painted_) {
      painted_ = true;
      QTimer::singleShot(kInactiveWaitMs, this, &AheadLoader::Begin);
    }
    return false;
  }

 private:
  static constexpr int kInactiveWaitMs = 1000;

  void Begin() {
    if (begun_) return;
    begun_ = true;
    parent()->removeEventFilter(this);
    // The timer runs once the paint is done and sent to the display.
    QTimer::singleShot(0, this, &AheadLoader::LoadNext);
  }

 private:
  void LoadNext() {
    if (next_ < pieces_.size()) pieces_[next_++]();
    if (next_ < pieces_.size()) {
      QTimer::singleShot(0, this, &AheadLoader::LoadNext);
    } else {
      deleteLater();
    }
  }

  std::vector<std::function<void()>> pieces_;
  std::size_t next_ = 0;
  bool painted_ = false;
  bool begun_ = false;
};

}  // namespace

void LoadAhead(std::vector<std::function<void()>> pieces) {
  if (QCoreApplication* app = QCoreApplication::instance()) new AheadLoader(std::move(pieces), app);
}

void SetUpApplication() {
  // Each screen is one window of the desktop, its controls drawn in it. Qt
  // would make every control of a window a window of its own, for good, as
  // soon as one of its children asked for its native window: a message box
  // does, to watch its window from the start, and the quiz screen that owns
  // it would then have a native menu bar and client area (each move and
  // paint a round trip to the X server, and windows that tools finding the
  // game's windows take for screens).
  QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
  // Qt keeps each factory once.
  InstallAccessibility();
  QAccessible::installFactory(&WindowRole);
  InstallAltKeys();
  x11::WatchTheXServer();
}

}  // namespace tavrix::screens
