#include "screens/window_layer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QInputEvent>

#include "screens/x11.h"

namespace tavrix::screens {

bool PressTracker::IsNewPress(QObject* receiver, const QEvent& e) {
  switch (e.type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
    case QEvent::TabletPress: break;
    default: Forget(); return false;
  }
  if (!receiver->isWidgetType()) {
    Forget();
    return false;
  }
  auto* w = static_cast<QWidget*>(receiver);
  const quint64 time = static_cast<const QInputEvent&>(e).timestamp();
  const bool goingOn = last_ != nullptr && e.type() == type_ && time == time_ && w->isAncestorOf(last_);
  last_ = w;
  type_ = e.type();
  time_ = time;
  return !goingOn;
}

QtWindowLayer::QtWindowLayer(GameHost& host, QuizScreen& quizScreen) : host_(host), quizScreen_(quizScreen) {
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

bool QtWindowLayer::eventFilter(QObject* watched, QEvent* e) {
  if (presses_.IsNewPress(watched, *e)) {
    if (const std::optional<Screen> s = ScreenOf(static_cast<QWidget*>(watched)->window())) host_.PlayerInput(*s);
  } else if (e->type() == QEvent::WindowActivate) {
    // Told to the window, then passed on to each of its widgets: the
    // window's own is the desktop's report.
    if (const std::optional<Screen> s = ScreenOf(watched)) {
      host_.RunFlow([s = *s](ScreenFlow& f) { f.DesktopActivated(s); });
    } else if (closed_.window != nullptr && watched == closed_.window) {
      // A Wayland compositor activates a window at the press on its frame;
      // Qt, which draws the frame there, may close the window at the release
      // before it hears of the activation.
      host_.RunFlow([s = closed_.screen](ScreenFlow& f) { f.DesktopActivatedBeforeClose(s); });
    }
  }
  return false;
}

std::optional<Screen> QtWindowLayer::ScreenOf(const QObject* window) const {
  for (const Screen s : {Screen::Start, Screen::Quiz, Screen::About}) {
    if (window == Window(s)) return s;
  }
  return std::nullopt;
}

void QtWindowLayer::DestroyWindows() {
  quizScreen_.Shows(nullptr);
  for (QPointer<ScreenWindow>& w : windows_) delete w.data();
}

void QtWindowLayer::ShowLevel(std::int16_t level) {
  if (frmStart* start = StartWindow()) start->ShowLevel(level);
}

frmStart* QtWindowLayer::MakeStart() {
  auto* start = new frmStart;
  connect(start, &frmStart::levelClicked, this, [this](int index) {
    host_.RunFlow([index](ScreenFlow& f) { f.optLevel_Click(static_cast<std::int16_t>(index)); });
  });
  connect(start, &frmStart::playClicked, this, [this] { host_.RunFlow([](ScreenFlow& f) { f.cmdPlay_Click(); }); });
  return start;
}

frmMath* QtWindowLayer::MakeQuiz() {
  auto* math = new frmMath(quizScreen_.Input());
  quizScreen_.Shows(math);
  // 位數 > a digit count
  connect(math, &frmMath::digitsChosen, this, [this](int index) {
    host_.RunQuiz([index](Quiz& q) { q.mnuDigital_Click(static_cast<std::int16_t>(index)); });
  });
  // 運算 > an operation
  connect(math, &frmMath::operationChosen, this, [this](int index) {
    host_.RunQuiz([index](Quiz& q) { q.munOpcode_Click(static_cast<std::int16_t>(index)); });
  });
  // Option > Exit Game
  connect(math, &frmMath::exitChosen, this, [this] { host_.RunQuiz([](Quiz& q) { q.mmuOption_Click(1); }); });
  // About > About Tavrix...
  connect(math, &frmMath::aboutChosen, this, [this] { host_.RunQuiz([](Quiz& q) { q.mmuZuzirArido_Click(0); }); });
  return math;
}

frmAbout* QtWindowLayer::MakeAbout() {
  auto* about = new frmAbout;
  connect(about, &frmAbout::closeClicked, this, [this] { host_.RunFlow([](ScreenFlow& f) { f.cmdClose_Click(); }); });
  return about;
}

void QtWindowLayer::Create(Screen s) {
  ScreenWindow* w = nullptr;
  switch (s) {
    case Screen::Start: w = MakeStart(); break;
    case Screen::Quiz: w = MakeQuiz(); break;
    case Screen::About: w = MakeAbout(); break;
  }
  windows_[static_cast<std::size_t>(s)] = w;
  // Its closes from outside.
  connect(w, &ScreenWindow::closedFromFrame, this,
          [this, s] { host_.RunFlow([s](ScreenFlow& f) { f.ClosedFromOutside(s); }); });
}

void QtWindowLayer::Show(Screen s) {
  ScreenWindow* w = Window(s);
  if (w == nullptr) return;
  const bool first = !w->Placed();
  w->ShowAndActivate();
  // Where the focus goes as the screen is shown.
  switch (s) {
    case Screen::Start:
      if (first) StartWindow()->FocusPlay();
      break;
    case Screen::Quiz: break;  // to the quiz's focus record, once the handler is done
    case Screen::About: AboutWindow()->FocusClose(); break;
  }
}

void QtWindowLayer::Hide(Screen s) {
  if (ScreenWindow* w = Window(s)) w->hide();
}

void QtWindowLayer::Discard(Screen s) {
  ScreenWindow* w = Window(s);
  if (w == nullptr) return;
  windows_[static_cast<std::size_t>(s)] = nullptr;
  if (s == Screen::Quiz) quizScreen_.Shows(nullptr);
  w->disconnect(this);
  closed_ = {w, s};
  w->hide();
  w->deleteLater();
  // The about screen that had the focus goes: a window manager hands the
  // focus to the quiz screen beside it, and where none runs the game does.
  // The quiz screen's report of it comes to the flow as any other.
  if (frmMath* quiz = MathWindow(); s == Screen::About && quiz != nullptr) x11::HandOnInputFocus(quiz);
}

void QtWindowLayer::Quit() {
  if (quit_) {
    quit_();
  } else {
    QCoreApplication::exit(0);
  }
}

}  // namespace tavrix::screens
