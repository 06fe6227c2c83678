// A desktop for the screen flow, without a toolkit: the program's three
// windows, its message boxes and another application; which of them the
// desktop has really made active; and what it tells the program of that, in
// the manner of the desktops the game runs on. The player acts in it as at a
// real desktop.
//
// It keeps two records apart: what the flow was told (the trace, the one
// thing the flow decides from) and what truly happened (the history: which
// window really was active, and which of the program's handlers ran), from
// which the activation oracle judges the flow's activations.
//
// The desktop's habits are asked for only when they matter, so that one run
// stands for every desktop that differs from it only in habits it never
// needed: an explorer decides each habit the first time a run asks for it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/flow.h"
#include "tests/engine/activation_oracle.h"
#include "tests/support/doubles.h"

namespace tavrix::testing {

// The ways desktops differ.
enum class Habit {
  // Whether a window manager runs. Without one: the program's own focus
  // requests are all there is, there is no taskbar, frame or Alt+Tab, and the
  // program itself gives the quiz screen the focus back after a message box
  // and after the about screen was closed from outside.
  WindowManager,
  // When the program hears of a window the desktop made active: at once;
  // after the program's next step (but before anything the player does at
  // the desktop, which arrives behind it); the burst of reports that one step
  // of the program sets off (a window hidden, another shown) merged into its
  // last one; or both.
  Reports,
  // Where the focus goes when the active window is hidden, minimised or
  // closed: to the window focused before it (openbox, xfwm4), or to the top
  // window (mutter, kwin).
  Handoff,
  // Focus-stealing prevention: the screen's window, when the program maps
  // it, is shown but not activated, and nothing is reported. The program's
  // first window, at its launch, is never refused.
  RefusesStart,
  RefusesQuiz,
  RefusesAbout,
  // A message box of the program: it gets the focus, and the quiz screen's
  // return from it is reported at once, late (with what follows it, after
  // the step that opened the box: an assistive technology's press can come
  // first), or never; or the box is refused the focus, and the quiz screen
  // keeps it.
  Box,
  // A press on an inactive window's frame activates the window, and its
  // release on the frame's close button closes it. The activation is
  // reported before the close where the window manager draws the frame (X11);
  // where the toolkit draws it on a Wayland compositor (Qt under mutter), the
  // toolkit handles the release before it hears that the compositor gave the
  // window the keyboard: the activation is then reported after the close, of
  // a window the program has closed by then, or never, the window below only
  // losing the keyboard and getting it back.
  // Only the Wayland desktops measured report after the close or never, and
  // their other habits are as measured (mutter 43, kwin 5.27): a window
  // manager, reports now or late but never merged (the box's return is heard
  // before what the program does next), the focus handed to the top window,
  // a box's return reported at once, and no window refused the focus but,
  // maybe, the about screen (mutter, showing it again after its Close, can
  // mark it active and leave the keyboard with the quiz screen).
  FrameReport,
};
inline constexpr int kHabits = 8;

// Some habits decided, the others still open (-1).
struct Desktop {
  enum Reports { kReportsNow, kReportsLate, kReportsMerged, kReportsLateMerged };
  enum Handoff { kHandoffPrevious, kHandoffTop };
  enum Box { kBoxReturnNow, kBoxReturnLate, kBoxReturnNever, kBoxRefused };
  enum FrameReport { kFrameReportFirst, kFrameReportAfterClose, kFrameReportNever };

  std::array<std::int8_t, kHabits> habit{-1, -1, -1, -1, -1, -1, -1, -1};

  static int Ways(Habit h);
  // Whether some desktop has this way of h and the habits decided so far: a
  // frame's report after the close, or none, comes only with the other
  // habits of the Wayland desktops.
  bool Allows(Habit h, int value) const;
  // No window manager decides every other habit: there is only one such
  // desktop. A frame's report after the close, or none, decides the habits
  // of the Wayland desktops but the reports' timing.
  void Decide(Habit h, int value);
  bool Decided(Habit h) const { return habit[static_cast<int>(h)] >= 0; }
  int Get(Habit h) const { return habit[static_cast<int>(h)]; }
  // Some desktop has the habits of both.
  bool MeetsWith(const Desktop& other) const;
  // How many whole desktops this stands for.
  long Count() const;
  std::string Name() const;
};

struct PlayerAction {
  enum class Kind : std::uint8_t {
    Play,         // Enter on Play
    Level,        // the start screen's next level chosen
    About,        // About > About Tavrix...
    Exit,         // Option > Exit Game, answered Yes
    ExitNo,       // Option > Exit Game, answered No
    Close,        // the about screen's Close, pressed by the player
    PressClose,   // Close pressed by an assistive technology: no key, no focus move
    Type,         // "5" typed in row 1
    Wrong,        // Enter on a wrong answer in row 1: its message box
    FinishYes,    // the rows still open answered right: the play-again question, answered Yes
    FinishNo,     // the same, answered No
    Digits,       // the digits menu's 2 (its box when any row holds text)
    Operation,    // the operation menu's subtraction (likewise)
    Click,        // a click into a window of the program
    Taskbar,      // a window of the program activated (and restored) from a taskbar
    AltTab,       // Alt+Tab to a window: the Alt press reaches the window left
    CloseWindow,  // a window closed from its frame or a taskbar, or destroyed
    FrameClose,   // a press on an inactive window's frame, which activates it, then its close button
    Minimise,     // a window minimised
    Again,        // the desktop reports the active window again, as it did last
    Leave,        // the player goes to another application
  };
  PlayerAction(Kind k, Screen s = Screen::Start) : kind(k), on(s) {}

  Kind kind;
  Screen on;  // Click, Taskbar, AltTab, CloseWindow, FrameClose, Minimise
  std::string Name() const;
};

class SimDesktop final {
 public:
  explicit SimDesktop(const Desktop& desktop);
  SimDesktop(const SimDesktop&) = delete;
  SimDesktop& operator=(const SimDesktop&) = delete;

  // What the player can do now.
  std::vector<PlayerAction> Enabled() const;
  void Do(const PlayerAction& a);
  // The desktop delivers what it still holds back.
  void Settle();
  bool Ended() const { return ended_; }

  // The first habit the run needed that its desktop had not decided (the
  // run then went on as if its first way were decided, and is to be run
  // again once it is).
  std::optional<Habit> undecided() const { return undecided_; }

  // Everything the flow was told, in order: the one thing it decides from.
  // "|k" starts the player's action k.
  const std::string& trace() const { return trace_; }
  // What truly happened.
  const std::vector<Happening>& history() const { return history_; }
  // The quiz screen's activations as the flow gave them, each with the
  // action that caused it: that of the call it came in, or, for a report
  // that came late, the action after which the desktop sent it.
  const std::vector<ExpectedActivation>& activations() const { return activations_; }
  // What the program did that no desktop excuses: a screen shown outside
  // the handlers that show it.
  const std::vector<std::string>& faults() const { return faults_; }

  ScreenFlow& flow() { return flow_; }
  const ScreenFlow& flow() const { return flow_; }

  // All that the desktop holds and the program shows, as text: the windows,
  // their order and focus history, the reports on their way (with how many
  // actions ago they were sent), and the screens' states, the level, the
  // resume flag and the quiz screen's rows as the flow gives them. Two runs
  // with the same state go on alike as far as the desktop goes; what the
  // flow keeps to itself is not in it.
  std::string State() const;

 private:
  enum Win { kStart, kQuiz, kAbout, kBox, kOther, kWindows };
  static Win WinOf(Screen s) { return static_cast<Win>(static_cast<int>(s)); }
  static std::optional<Screen> ScreenOf(Win w);

  class Layer final : public WindowLayer {
   public:
    explicit Layer(SimDesktop& d) : d_(d) {}
    void Create(Screen /*s*/) override {}
    void Show(Screen s) override;
    void Hide(Screen s) override;
    void Discard(Screen s) override;
    void Quit() override { d_.ended_ = true; }

   private:
    SimDesktop& d_;
  };
  class Boxes final : public rt::MessageBoxes {
   public:
    explicit Boxes(SimDesktop& d) : d_(d) {}
    std::int16_t MessageBox(const std::string& prompt, std::int16_t buttons, const std::string& title) override;

   private:
    SimDesktop& d_;
  };

  // The desktop's habits, decided or not.
  int Ask(Habit h) const;
  bool Managed() const { return Ask(Habit::WindowManager) == 0; }
  bool Refuses(Screen s) const;
  bool LateReports() const;

  // The desktop.
  void Map(Win w);
  void Unmap(Win w);
  void Raise(Win w);
  void Restore(Win w);
  // Makes w the really active window; reported when it is a screen and was
  // not active already.
  void Focus(Win w);
  void SetReal(std::optional<Win> w);
  void HandOff();
  void Happened(Happening::Kind k, Screen s = Screen::Start);

  // Delivery of the reports, as the toolkit passes them on.
  struct Report {
    Screen screen;
    int step;  // the player's action whose consequence it is
  };
  void Deliver(std::vector<Report>& reports);
  void DeliverAll();
  void EndStep();

  // Calls into the flow, each recorded in the trace; an activation during
  // the call is the consequence of action step.
  template <class F>
  void Call(const std::string& what, int step, F&& f);
  void Input(Screen s);
  void Handler(const char* name, const std::function<void()>& f);
  void Mark(char work);
  void Finish(std::int16_t answer);

  Desktop desktop_;
  mutable std::optional<Habit> undecided_;
  bool mapped_[kWindows] = {false, false, false, false, true};
  bool minimised_[kWindows] = {};
  std::vector<Win> stack_{kOther};   // bottom to top
  std::vector<Win> recent_{kOther};  // focus history, the newest last
  std::optional<Win> real_ = kOther;
  std::vector<Report> fresh_;  // reported in this step, after the program's doing
  std::vector<Report> held_;   // to be delivered before the next thing the player does
  std::vector<Report> late_;   // a box's late return and what follows it in this step
  bool lateRest_ = false;      // this step's reports follow a box's late return
  bool silent_ = false;        // a focus move the desktop does not report (a box's return, a frame's press)
  bool showing_ = false;       // inside Play or Close
  bool unheard_ = false;       // a window made active that the program closes before it hears so
  std::optional<Report> lastReport_;
  bool inCall_ = false;  // the program is handling something
  const char* handler_ = nullptr;
  std::int16_t boxAnswer_ = rt::IDYES;  // how the player answers a Yes/No box
  bool ended_ = false;
  int step_ = 0;

  std::string trace_;
  std::vector<Happening> history_;
  std::vector<ExpectedActivation> activations_;
  std::vector<std::string> faults_;

  SeededRandom random_;
  Boxes boxes_{*this};
  Layer layer_{*this};
  ScreenFlow flow_{rt::Services{random_, boxes_}, layer_};
};

}  // namespace tavrix::testing
