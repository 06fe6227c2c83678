// The three screens and the moves between them: which screen exists, which is
// shown, the level, the resume flag, and when the quiz screen is activated.
// The window layer below only creates, shows, hides and discards windows and
// reports which window became active or was closed from its frame.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/activation.h"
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
  // A modal message box is open: what the desktop reports and the player
  // presses meanwhile is the box's doing, and is dropped. Its closing tells
  // the activation model.
  class BoxOpen {
   public:
    explicit BoxOpen(ScreenFlow& flow) : flow_(flow), box_(flow.events_) {}
    ~BoxOpen() { flow_.activation_.BoxClosed(); }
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
  // the desktop made the screen's window active before it was closed from
  // outside, and says so only now (its window is gone);
  void DesktopActivatedBeforeClose(Screen s) { events_.Notice(DeferredEvents::Event::ActiveAtClose(s)); }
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
  // is handled: it tells the flow where the player is, and is the quiz
  // screen's activation when the player has moved there unreported.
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
  // The quiz screen's activation handling.
  void Activate();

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
  ScreenStates states_ = {ScreenState::NotCreated, ScreenState::NotCreated, ScreenState::NotCreated};
  std::optional<Quiz> quiz_;
  std::optional<std::string> txtGiveup_;
  ActivationModel activation_{states_};  // which screen is active, and so when the quiz screen is activated
  bool quizNew_ = false;                 // created and not activated yet
  DeferredEvents events_{*this};
  FocusRecord focus_{events_};
};

}  // namespace tavrix
