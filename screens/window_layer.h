// The window layer of the screen flow on Qt Widgets: it owns the three
// windows (it creates, shows, hides and discards them), and turns what the
// player does in them (their signals) into calls of the flow's handlers.
//
// What the flow needs to tell when the quiz screen is activated comes from
// the toolkit here, in one filter of all the application's events and the
// windows' closes:
// - each key or button the player presses in a window, once, at once: it
//   tells the flow where the player is (ScreenFlow::PlayerInput);
// - a window made active by the desktop (QEvent::WindowActivate), as a
//   notice that the flow delivers after any handler that is running
//   (ScreenFlow::DesktopActivated);
// - a window closed from its frame or destroyed from outside
//   (ScreenFlow::ClosedFromOutside), and the desktop's late report that it
//   had made that window active before (ScreenFlow::DesktopActivatedBeforeClose).
// The program's own shows and hides reach the flow as its own calls, and
// a message box's opening and closing from the boxes the game shows
// (Game::ModalBoxes).
#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <array>
#include <functional>
#include <optional>

#include "engine/flow.h"
#include "screens/frm_about.h"
#include "screens/frm_math.h"
#include "screens/frm_start.h"
#include "screens/game_host.h"
#include "screens/quiz_screen.h"

namespace tavrix::screens {

// A key or click that a widget leaves unhandled goes on to its parent, up to
// its window, through the application's event filters at each step: one
// press of the player's, to be told once. Shown every event the filter sees.
class PressTracker {
 public:
  // Whether e, given to receiver, is a press of the player's not seen yet:
  // not the last event going on to an ancestor of the widget that had it.
  bool IsNewPress(QObject* receiver, const QEvent& e);

 private:
  void Forget() {
    if (!last_.isNull()) last_.clear();
  }

  QPointer<QWidget> last_;  // the widget the press seen last went to, until another event
  QEvent::Type type_ = QEvent::None;
  quint64 time_ = 0;
};

class QtWindowLayer final : public QObject, public WindowLayer {
  Q_OBJECT

 public:
  QtWindowLayer(GameHost& host, QuizScreen& quizScreen);
  ~QtWindowLayer() override { DestroyWindows(); }

  // Destroys the windows; no notice of theirs reaches the flow any more.
  void DestroyWindows();
  // The screens' windows; null while a screen has none.
  frmStart* StartWindow() const { return static_cast<frmStart*>(Window(Screen::Start)); }
  frmMath* MathWindow() const { return static_cast<frmMath*>(Window(Screen::Quiz)); }
  frmAbout* AboutWindow() const { return static_cast<frmAbout*>(Window(Screen::About)); }

  // For tests: what ends the program (QCoreApplication::exit(0) unless
  // replaced).
  void SetQuitHandler(std::function<void()> quit) { quit_ = std::move(quit); }

  // Shows the level on the start screen.
  void ShowLevel(std::int16_t level);

  // WindowLayer
  void Create(Screen s) override;
  void Show(Screen s) override;
  void Hide(Screen s) override;
  void Discard(Screen s) override;
  void Quit() override;

 protected:
  // Tells the game of each key or button pressed in one of its windows.
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  ScreenWindow* Window(Screen s) const { return windows_[static_cast<std::size_t>(s)]; }
  // The screen whose window it is, if any.
  std::optional<Screen> ScreenOf(const QObject* window) const;
  // The screens' windows, each made with its controls reporting to the flow.
  frmStart* MakeStart();
  frmMath* MakeQuiz();
  frmAbout* MakeAbout();

  GameHost& host_;
  QuizScreen& quizScreen_;
  std::function<void()> quit_;
  std::array<QPointer<ScreenWindow>, 3> windows_;  // by Screen
  // The window closed from outside last, until it is deleted: the desktop's
  // news of it may come after the close.
  struct Closed {
    QPointer<ScreenWindow> window;
    Screen screen = Screen::Start;
  } closed_;
  PressTracker presses_;
};

}  // namespace tavrix::screens
