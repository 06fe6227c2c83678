// When the quiz screen is activated, told from what the program hears of its
// windows.
//
// The quiz screen is activated each time it becomes the program's active
// window after another screen of the program was active, or after it was
// hidden or not yet shown. Its becoming active again with no other screen
// active in between is none: a message box closing, the player coming back
// from another application.
//
// Which screen is active, most sure first:
// - a key or button the player presses in a screen: that screen;
// - the desktop's report of the window it made active;
// - the program's showing: Play and Close make the quiz screen the active
//   one whatever the desktop does. The start and about screens are taken as
//   active only once the desktop or the player says so: a desktop may refuse
//   a new window the focus and leave the player in the quiz screen.
// Hiding or closing the active screen leaves none active: where the focus
// goes then is the desktop's to report.
// A screen closed from outside that the desktop reports, after the close,
// as one it had made active was the active one when it went: a press on an
// inactive window's frame activates it, and its release on the frame's
// close button closes it, which the program may hear of first.
//
// After Play or Close showed the quiz screen in place of another, the desktop
// may pass the focus through another window of the program on its way: its
// reports of other screens are held back until it reports the quiz screen,
// the player presses something, or a screen is closed from outside. A press
// is the player in its screen, whatever was reported (the quiz screen's
// report may come behind a press in it); a close takes the screen reported
// last as the active one, the player having gone there. With nothing
// reported since the showing, the desktop refused the quiz screen the focus
// and left the player where they were: the quiz screen is the active one all
// the same (Play and Close are the activation), the player's presses in the
// screen they were left in are no move, until the desktop reports one, and
// the player's first move to the quiz screen is none. Where no screen of the
// program was active before the showing, and the desktop has reported
// something since the program hid the one that was, the focus was outside
// the program and the desktop's reports of the program's earlier moves are
// all in: the desktop has nothing to pass on, and a report of another screen
// after the showing is the player's move. The desktop hands the focus on as it
// did before: where it reported a message box's return and then a screen the
// program showed after hiding its active one, it handed the focus outside the
// program, past the screens that were shown; until one of them is active or
// shown anew, it is not where the desktop passes the focus, and its report
// while waiting is the player's move.
//
// When a message box closes, the desktop hands the focus back to the quiz
// screen: its next report, if it is of the quiz screen, is that return,
// however late it comes; a press before it means it will not come, and that
// the desktop reports no box's return (it never does, or it never gave the
// box the focus): the model awaits none after later boxes. (What the desktop
// and the player do while a box is open is the box's, and never reaches the
// model.)
#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "engine/screen.h"

namespace tavrix {

class ActivationModel {
 public:
  // Which screens are shown is the screen flow's record, read, not kept.
  explicit ActivationModel(const ScreenStates& states) : states_(states) {}

  // The program's own moves, told once the screen's state is changed.
  void Hidden(Screen s);
  // Closed from outside: its frame, a taskbar, its window destroyed. It is
  // gone as a hidden screen is.
  void Closed(Screen s);
  void BoxClosed() { boxReturn_ = !returnsUnreported_; }
  // The desktop reports, after s was closed from outside, that it had made
  // s active before: s was the active screen when it went.
  void ActiveAtClose(Screen s);

  // Each of these answers whether the quiz screen is activated now.
  // The handler that showed s has returned.
  bool AfterShow(Screen s);
  // The desktop reports that it made s's window active.
  bool Reported(Screen s);
  // The player pressed a key or a button in s.
  bool Pressed(Screen s);

 private:
  static std::size_t Index(Screen s) { return static_cast<std::size_t>(s); }
  bool IsShown(Screen s) const { return states_[Index(s)] == ScreenState::Shown; }
  // s is the active screen now.
  bool BecomeActive(Screen s);

  const ScreenStates& states_;
  std::optional<Screen> active_;
  struct Wait {
    std::optional<Screen> reported;  // another screen the desktop reported since the showing
    bool stale = false;
  };
  std::optional<Wait> wait_;    // the desktop has not yet reported the quiz screen that Play or Close showed
  std::optional<Screen> left_;  // where the desktop left the player at a refused showing
  bool heard_ = false;          // the desktop has reported since the program hid its active screen
  // Where the desktop handed the focus when the program hid its active
  // screen, until its reports tell: the screens shown then, and whether a
  // message box's return has been reported since.
  struct HandOff {
    ScreenStates shown;
    bool afterReturn = false;
  };
  std::optional<HandOff> handOff_;
  std::array<bool, 3> passedOver_{};  // shown screens the desktop handed the focus past, not active since
  bool boxReturn_ = false;            // a message box closed; the desktop's next report may be its return
  bool returnsUnreported_ = false;    // a press came where a box's return was awaited: the desktop reports none
};

}  // namespace tavrix
