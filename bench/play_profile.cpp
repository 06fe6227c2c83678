// Loaded into a Qt Widgets program with LD_PRELOAD and run under callgrind
// with --collect-atstart=no (bench/profile_play.sh): counts the instructions
// of one key press, from the press to the next window painted, and nothing
// else. Once the program has painted its first window and has used hardly
// any processor time for a while (whatever it does while the first window
// waits is done), the module presses Return in the focused control, as the
// keyboard would, with callgrind collecting. Once a second window is painted
// and the program is quiet again, collecting stops and the program ends. It
// leaves the program's code as it is, so the game and the floor are measured
// alike.
#include <time.h>
#include <unistd.h>
#include <valgrind/callgrind.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace {

// The loop is quiet when the program used hardly any processor time over
// two ticks of this timer in a row: under callgrind a program runs some
// fifty times slower, and whatever it does while its first window waits is
// done by then.
constexpr int kTickMs = 500;
constexpr double kQuietShare = 0.05;

double ProcessorSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

class PlayProfile final : public QObject {
 public:
  using QObject::QObject;

  void Start() {
    QCoreApplication::instance()->installEventFilter(this);
    auto* tick = new QTimer(this);
    connect(tick, &QTimer::timeout, this, &PlayProfile::Tick);
    tick->start(kTickMs);
    used_ = ProcessorSeconds();
  }

 protected:
  bool eventFilter(QObject* receiver, QEvent* e) override {
    if (e->type() == QEvent::Paint && receiver->isWidgetType() && static_cast<QWidget*>(receiver)->isWindow()) {
      auto* window = static_cast<QWidget*>(receiver);
      if (first_ == nullptr) first_ = window;
      if (pressed_ && window != first_) secondPainted_ = true;
    }
    return false;
  }

 private:
  void Tick() {
    const double used = ProcessorSeconds();
    quietTicks_ = used - used_ < kQuietShare * kTickMs / 1000 ? quietTicks_ + 1 : 0;
    used_ = used;
    if (first_ == nullptr || quietTicks_ < 2) return;
    if (!pressed_) {
      pressed_ = true;
      quietTicks_ = 0;
      CALLGRIND_TOGGLE_COLLECT;
      QWidget* target = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : first_;
      QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
      QCoreApplication::sendEvent(target, &press);
      QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
      QCoreApplication::sendEvent(target, &release);
    } else if (secondPainted_) {
      CALLGRIND_TOGGLE_COLLECT;
      std::fflush(nullptr);
      _exit(0);
    }
  }

  QWidget* first_ = nullptr;
  bool pressed_ = false;
  bool secondPainted_ = false;
  int quietTicks_ = 0;
  double used_ = 0;
};

void ProfileThePress() { (new PlayProfile(QCoreApplication::instance()))->Start(); }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(ProfileThePress)
