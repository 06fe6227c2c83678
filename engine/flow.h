// The three screens and the moves between them: which screen exists, which is
// shown, the level, the resume flag, and when the quiz screen is activated.
// The window layer below only creates, shows, hides and discards windows and
// reports which window became active or was closed from its frame.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/deferred.h"
#include "engine/quiz.h"
#include "engine/screen.h"
#include "runtime/runtime.h"

namespace tavrix {

// The quiz screen's focus, as the quiz moves it and as the player does: the
// row whose answer box has the focus (none once its box is hidden), and the
// selection last asked for, numbered so that the same selection asked for
// twice is made twice. The window follows the record; it does not write it.
struct QuizFocus {
  struct Selection {
    std::int16_t row = 0;
    int start = 0;  // characters; 0 is before the first
    int length = 0;
    std::uint32_t number = 0;  // 0: none asked for yet
    bool operator==(const Selection&) const = default;
  };
  std::optional<std::int16_t> row;
  Selection selection;
};

class WindowLayer {
 public:
  virtual ~WindowLayer() = default;
  // Builds the screen's window, hidden.
  virtual void Create(Screen s) = 0;
  // Makes the window visible and the active one (also when it is shown).
  virtual void Show(Screen s) = 0;
  virtual void Hide(Screen s) = 0;
  // Destroys the window after the player closed it from its frame.
  virtual void Discard(Screen s) = 0;
  // Ends the program.
  virtual void Quit() = 0;
};

class ScreenFlow final : private QuizHost, private DeferredEvents::Target {
 public:
  ScreenFlow(rt::Services services, WindowLayer& layer);
  ScreenFlow(const ScreenFlow&) = delete;
  ScreenFlow& operator=(const ScreenFlow&) = delete;

  // Every call into the flow or its quiz runs inside a handler scope. A
  // screen that the program shows is activated once the handler that showed
  // it has returned; the focus losses, the desktop's reports and closes from
  // outside are delivered the same way.
  [[nodiscard]] DeferredEvents::Scope RunningHandler() { return DeferredEvents::Scope(events_); }
  // A modal message box is open: what the desktop reports meanwhile is the
  // box's doing, and is dropped. When it closes, the desktop hands the focus
  // back to the quiz screen; its next report, if it is of the quiz screen, is
  // that return, however late it comes.
  class BoxOpen {
   public:
    explicit BoxOpen(ScreenFlow& flow) : flow_(flow), box_(flow.events_) {}
    ~BoxOpen() { flow_.boxReturn_ = true; }
    BoxOpen(const BoxOpen&) = delete;
    BoxOpen& operator=(const BoxOpen&) = delete;

   private:
    ScreenFlow& flow_;
    DeferredEvents::BoxScope box_;
  };
  [[nodiscard]] BoxOpen OpenBox() { return BoxOpen(*this); }
  const DeferredEvents& events() const { return events_; }

  // What the window layer reports, delivered after the running handler:
  // the desktop made the screen's window active (shown or not: a report of
  // a hidden screen activates nothing, but may be the return from a box);
  void DesktopActivated(Screen s) { events_.Notice(DeferredEvents::Event::Activated(s)); }
  // the screen was closed from outside (its frame, a taskbar, its window
  // destroyed);
  void ClosedFromOutside(Screen s) { events_.Post(DeferredEvents::Event::Closed(s)); }
  // the player moved the focus away from row's answer box (dropped while a
  // message box is open);
  void FocusTakenFrom(std::int16_t row) { events_.Notice(DeferredEvents::Event::FocusLost(row)); }
  // the player's focus is in row's answer box, the quiz screen being shown
  // (a click, Tab, or the window's activation): a record, which raises
  // nothing and needs no handler around it.
  void PlayerFocused(std::int16_t row) { focus_.record.row = row; }

  // Program start: create the start screen, run its load handling, show it.
  void Start();

  ScreenState State(Screen s) const { return states_[Index(s)]; }
  // The quiz screen's records and handlers; null until it is created.
  Quiz* quiz() { return quiz_ ? &*quiz_ : nullptr; }
  const Quiz* quiz() const { return quiz_ ? &*quiz_ : nullptr; }
  const QuizFocus& quizFocus() const { return focus_.record; }

  // Start screen.
  std::int16_t t_Digital = 0;  // level: digit count 1 to 3
  void optLevel_Click(std::int16_t index);
  void cmdPlay_Click();

  // About screen. The resume flag lives and dies with the screen.
  const std::optional<std::string>& txtGiveup() const { return txtGiveup_; }  // for tests
  void cmdClose_Click();

  // A close from outside, handled now.
  void ClosedFromFrame(Screen s);

  // The player pressed a key or a button in the screen's window, before it
  // is handled: it tells the flow where the player is (see active_), and is
  // the quiz screen's activation when the player has moved there unreported.
  void PlayerInput(Screen s);

 private:
  static std::size_t Index(Screen s) { return static_cast<std::size_t>(s); }
  ScreenState& StateOf(Screen s) { return states_[Index(s)]; }
  // A screen is created when it is first needed: to be shown, or for what
  // it holds (the level, the resume flag), which reading or writing creates
  // it with, hidden.
  void Need(Screen s);
  void Create(Screen s);
  void ShowScreen(Screen s);
  void HideScreen(Screen s);
  // Play or Close showed the quiz screen (byDesktop false), or the desktop
  // reported a screen active.
  void Activated(Screen s, bool byDesktop);
  // The screen is active now: the quiz screen's activation when another
  // screen was active before it (or always, with force), or none.
  void BecomeActive(Screen s, bool force = false);

  // QuizHost
  std::int16_t ReadDigital() override;
  std::string ReadResumeFlag() override;
  void WriteResumeFlag(const std::string& flag) override;
  void HideQuiz() override { HideScreen(Screen::Quiz); }
  void ShowStart() override { ShowScreen(Screen::Start); }
  void ShowAbout() override { ShowScreen(Screen::About); }
  // DeferredEvents::Target
  void Deliver(const DeferredEvents::Event& e) override;

  // Where the quiz moves the focus: recorded, and a move away from the
  // player's row raises that row's focus loss, delivered after the handler.
  class FocusRecord final : public QuizView {
   public:
    explicit FocusRecord(DeferredEvents& events) : events_(events) {}
    void SetFocus(std::int16_t row) override;
    void SetSelection(std::int16_t row, int start, int length) override;
    QuizFocus record;

   private:
    DeferredEvents& events_;
  };

  rt::Services rt_;
  WindowLayer& layer_;
  ScreenState states_[3] = {ScreenState::NotCreated, ScreenState::NotCreated, ScreenState::NotCreated};
  std::optional<Quiz> quiz_;
  std::optional<std::string> txtGiveup_;
  // Which screen is active, and so when the quiz screen is activated: when
  // Play or the about screen's Close shows it, and each time it becomes the
  // active window after another screen was (hiding or discarding the quiz
  // screen leaves none active).
  //
  // What tells the flow where the player is, most sure first:
  // - a key or button the player presses in a screen: the screen is active.
  //   The first press in the quiz screen after another screen was active is
  //   the move to it, when the desktop has not reported it (yet);
  // - the desktop's report of a screen it made active: the player's click or
  //   a taskbar, a return from a message box or another application (the
  //   quiz screen active again with no other screen in between is no
  //   activation), or the focus handed on when the active screen went away;
  // - the program's own showing. Play and Close are activations whatever the
  //   desktop does, and make the quiz screen the active one. The about and
  //   start screens are not taken as active until the desktop or the player
  //   says so: a desktop may refuse a new window the focus (focus-stealing
  //   prevention, a compositor without an activation token) and leave the
  //   player typing in the quiz screen, whose later report (a return from
  //   another application) is no activation.
  //
  // After Play or Close showed the quiz screen in place of the active screen,
  // the desktop may pass the focus through another window of the program on
  // its way, and report it: its reports are held back (wait_) until it
  // reports the quiz screen, the player presses a key or button in a screen,
  // or a screen is closed from outside (the last report held back is then
  // taken). Held-back reports never activate the quiz: where the desktop
  // refused the quiz the focus and the player went back to it from another
  // screen with nothing pressed there, the reports look like the focus passed
  // on, and the player's rows are kept.
  //
  // A close from outside (frame, taskbar, destroyed window) moves no screen:
  // when the active screen goes, the desktop hands the focus on and reports
  // where; from the about screen to the quiz, that is an activation.
  struct Wait {
    std::optional<Screen> held;  // the desktop's last report of another screen since the showing
  };
  std::optional<Screen> active_;
  std::optional<Wait> wait_;
  bool boxReturn_ = false;  // a message box closed; the desktop's next report may be its return
  bool quizNew_ = false;    // created and not activated yet
  DeferredEvents events_{*this};
  FocusRecord focus_{events_};
};

}  // namespace tavrix
