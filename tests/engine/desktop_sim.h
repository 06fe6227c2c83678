// A desktop for the screen flow, without a toolkit: the program's three
// windows, its message boxes and another application; which of them the
// desktop has really made active; and what it tells the program of that, in
// the manner of the desktops the game runs on. The player acts in it as at a
// real desktop.
//
// Beside the flow runs a reference that decides the quiz screen's
// activations from the window that is really active, not from what the
// desktop reports: the quiz screen is activated when Play or the about
// screen's Close shows it, and each time it really becomes the active window
// after another screen of the program really was.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/flow.h"
#include "tests/support/doubles.h"

namespace tavrix::testing {

struct DesktopPolicy {
  // When the program hears of a window the desktop made active: at once;
  // after the program's next step (but before anything the player does at
  // the desktop, which arrives behind it: only an assistive technology's
  // press can come first); the burst of reports that one step of the
  // program sets off (a window hidden, another shown) merged into its last
  // one; or both.
  enum class Reports { Now, Late, Merged, LateMerged };
  // Where the focus goes when the active window is hidden or closed: to the
  // window focused before it (openbox, xfwm4), to the top window (mutter,
  // kwin), or nowhere (no window manager: the program's own focus requests
  // are all there is, and there is no taskbar).
  enum class Handoff { Previous, Top, None };

  std::string name;
  Reports reports = Reports::Now;
  Handoff handoff = Handoff::Previous;
  // Focus-stealing prevention: the screens whose windows, when the program
  // maps them, are shown but not activated, and nothing is reported (one bit
  // a screen). The program's first window, at its launch, is never refused.
  unsigned refuses = 0;
  bool Refuses(Screen s) const { return (refuses >> static_cast<int>(s)) & 1u; }

  bool Managed() const { return handoff != Handoff::None; }
};

// Every combination of the habits above, and a desktop with no window manager.
std::vector<DesktopPolicy> DesktopPolicies();

struct PlayerAction {
  enum class Kind {
    Play,         // Enter on Play
    About,        // About > About Tavrix...
    Exit,         // Option > Exit Game, answered Yes
    Close,        // the about screen's Close, pressed by the player
    PressClose,   // Close pressed by an assistive technology: no key, no focus move
    Type,         // "5" typed in row 1
    Wrong,        // Enter on a wrong answer in row 1: its message box
    Click,        // a click on a window of the program
    Taskbar,      // a window of the program activated from a taskbar
    CloseWindow,  // a window closed from its frame or a taskbar, or destroyed
    Leave,        // the player goes to another application
  };
  PlayerAction(Kind k, Screen s = Screen::Start) : kind(k), on(s) {}

  Kind kind;
  Screen on;  // Click, Taskbar, CloseWindow
  // The desktop's ways for this step alone, where they change from step to
  // step: timing decides whether a toolkit merges or delays its reports, and
  // whether focus-stealing prevention lets a window have the focus.
  const DesktopPolicy* desktop = nullptr;
  std::string Name() const;
};

class SimDesktop final {
 public:
  explicit SimDesktop(DesktopPolicy policy);
  SimDesktop(const SimDesktop&) = delete;
  SimDesktop& operator=(const SimDesktop&) = delete;

  // What the player can do now.
  std::vector<PlayerAction> Enabled() const;
  void Do(const PlayerAction& a);
  // The desktop delivers what it still holds back.
  void Settle();
  bool Ended() const { return ended_; }

  // Everything the flow was told, in order: the one thing it decides from.
  const std::string& trace() const { return trace_; }
  // The activations, "N" with new questions and "K" keeping the rows,
  // between the player's work on the rows ("T" typed, "W" a wrong answer):
  // as the flow gave them, and as the reference gives them.
  const std::string& flowLog() const { return flowLog_; }
  const std::string& referenceLog() const { return refLog_; }
  // What the program did that no desktop excuses: a screen shown outside
  // the handlers that show it.
  const std::vector<std::string>& faults() const { return faults_; }

  ScreenFlow& flow() { return flow_; }

 private:
  enum Win { kStart, kQuiz, kAbout, kBox, kOther, kWindows };
  static Win WinOf(Screen s) { return static_cast<Win>(static_cast<int>(s)); }
  static std::optional<Screen> ScreenOf(Win w);

  class Layer final : public WindowLayer {
   public:
    explicit Layer(SimDesktop& d) : d_(d) {}
    void Create(Screen s) override;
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

  // The desktop.
  void Map(Win w);
  void Unmap(Win w);
  void Raise(Win w);
  // Makes w the really active window; reported when it is a screen and was
  // not active already.
  void Focus(Win w);
  void HandOff();

  // Delivery of the reports, as the toolkit passes them on.
  void Deliver(std::vector<Screen>& reports);
  void DeliverAll();
  void EndStep();

  // Calls into the flow, each recorded in the trace; the flow's activations
  // during the call go to flowLog_.
  template <class F>
  void Call(const std::string& what, F&& f);
  void Input(Screen s);
  void Handler(const char* name, const std::function<void()>& f);
  void Mark(char work);

  // The reference.
  bool ShowingQuiz() const;  // inside Play or Close
  void ReferenceSees(Win w);
  void ResolveReference();

  DesktopPolicy policy_;
  bool mapped_[kWindows] = {false, false, false, false, true};
  std::vector<Win> stack_{kOther};   // bottom to top
  std::vector<Win> recent_{kOther};  // focus history, the newest last
  std::optional<Win> real_ = kOther;
  std::vector<Screen> fresh_;  // reported in this step, after the program's doing
  std::vector<Screen> held_;   // to be delivered at the end of this step
  bool inCall_ = false;        // the program is handling something
  const char* handler_ = nullptr;
  bool ended_ = false;

  std::optional<Screen> refLast_;  // the screen really active last
  std::optional<std::string> refFlag_;
  bool refQuizFresh_ = false;
  int refPending_ = 0;

  std::string trace_, flowLog_, refLog_;
  std::vector<std::string> faults_;

  SeededRandom random_;
  Boxes boxes_{*this};
  Layer layer_{*this};
  ScreenFlow flow_{rt::Services{random_, boxes_}, layer_};
};

}  // namespace tavrix::testing
