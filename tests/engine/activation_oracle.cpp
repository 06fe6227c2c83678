// The activation oracle. It is no machine fed one happening at a time: each
// question (is this moment an activation? what does the resume flag hold
// then? is the quiz screen new?) is answered on its own by looking back over
// the history from that moment. The game's rule is quoted beside each clause.

#include "tests/engine/activation_oracle.h"

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tavrix::testing {
namespace {

using Kind = Happening::Kind;
using Window = Happening::Window;
using History = std::vector<Happening>;

// The screen a window is, if it is one of the program's screens. A message
// box of the program, another application and no focus at all are none:
// "Not an activation: the quiz screen becoming active again with no other
// screen of the program active in between, as when a message box of the
// program closes or the player comes back from another application."
std::optional<Screen> ScreenOf(Window window) {
  switch (window) {
    case Window::Start: return Screen::Start;
    case Window::Quiz: return Screen::Quiz;
    case Window::About: return Screen::About;
    case Window::Box:
    case Window::OtherApplication:
    case Window::None: return std::nullopt;
  }
  return std::nullopt;
}

bool IsCloseFromOutside(const Happening& h, Screen screen) {
  return h.kind == Kind::ClosedFromOutside && h.screen == screen;
}

// What one happening does to whether `screen` is on screen: shows it (true),
// takes it off (false), or nothing (nullopt).
std::optional<bool> ShowsOrTakesOff(const Happening& h, Screen screen) {
  // "A screen that the player closes from its window frame is discarded."
  if (IsCloseFromOutside(h, screen)) return false;
  switch (screen) {
    case Screen::Start:
      // "start: shown by start-up; Exit Game answered Yes. Hidden by Play."
      if (h.kind == Kind::Start || h.kind == Kind::ExitGameYes) return true;
      if (h.kind == Kind::Play) return false;
      return std::nullopt;
    case Screen::Quiz:
      // "quiz: shown by Play; the about screen's Close. Hidden by Exit Game
      // answered Yes."
      if (h.kind == Kind::Play || h.kind == Kind::Close) return true;
      if (h.kind == Kind::ExitGameYes) return false;
      return std::nullopt;
    case Screen::About:
      // "about: shown by the About menu item. Hidden by its Close button."
      if (h.kind == Kind::AboutItem) return true;
      if (h.kind == Kind::Close) return false;
      return std::nullopt;
  }
  return std::nullopt;
}

// Whether `screen` is shown just before history[at] (after everything
// earlier). "No handler of the program hides or shows a screen in any other
// way." Before any of them it is not shown: "The quiz screen is created at the
// first Play, the about screen at the quiz screen's first activation" (hidden).
bool ShownBefore(const History& history, std::size_t at, Screen screen) {
  for (std::size_t j = at; j-- > 0;) {
    if (const std::optional<bool> shown = ShowsOrTakesOff(history[j], screen)) return *shown;
  }
  return false;
}

bool NoScreenShownBefore(const History& history, std::size_t at) {
  return !ShownBefore(history, at, Screen::Start) && !ShownBefore(history, at, Screen::Quiz) &&
         !ShownBefore(history, at, Screen::About);
}

// How much of the history the program lives through. The game ends the
// program when a close from outside leaves no screen shown ("Before the first
// Play only the start screen exists, so closing it then ends the program"; for
// the quiz or start screen closed later the game made the same choice: the
// screens left hidden would keep it running with no window shown). Nothing
// happens after that.
std::size_t ProgramEnd(const History& history) {
  for (std::size_t i = 0; i < history.size(); ++i) {
    if (history[i].kind == Kind::ClosedFromOutside && NoScreenShownBefore(history, i + 1)) return i + 1;
  }
  return history.size();
}

[[noreturn]] void Impossible(std::size_t i, const std::string& what) {
  throw std::invalid_argument("happening " + std::to_string(i) + ": " + what);
}

// Whether `screen` was ever created before history[at]: the start screen at
// program start, the quiz screen at the first Play ("The quiz screen is
// created at the first Play"; Close makes it visible, which creates it too),
// the about screen at the quiz screen's first activation, which Play or Close
// is, or when the About menu item shows it.
bool EverCreatedBefore(const History& history, std::size_t at, Screen screen) {
  for (std::size_t j = 0; j < at; ++j) {
    const Kind kind = history[j].kind;
    switch (screen) {
      case Screen::Start:
        if (kind == Kind::Start) return true;
        break;
      case Screen::Quiz:
        if (kind == Kind::Play || kind == Kind::Close) return true;
        break;
      case Screen::About:
        if (kind == Kind::Play || kind == Kind::Close || kind == Kind::AboutItem) return true;
        break;
    }
  }
  return false;
}

// A history that cannot be true is refused rather than judged.
void CheckCanBeTrue(const History& history, std::size_t end) {
  for (std::size_t i = 0; i < end; ++i) {
    const Happening& h = history[i];
    // "Create the start screen [...] Show the start screen. It is the only
    // window at start."
    if ((i == 0) != (h.kind == Kind::Start)) Impossible(i, "the program starts once, first");
    switch (h.kind) {
      case Kind::Start: break;
      // "start screen | the Play button cmdPlay": the player presses it in
      // the start screen, which is shown.
      case Kind::Play:
        if (!ShownBefore(history, i, Screen::Start)) Impossible(i, "Play while the start screen is not shown");
        break;
      // "Exit Game and About can be used whenever the quiz screen is shown";
      // the play-again question is asked on the quiz screen, once its rows
      // are finished. None of them comes before the first Play.
      case Kind::ExitGameYes:
      case Kind::AboutItem:
      case Kind::PlayAgainYes:
        if (!ShownBefore(history, i, Screen::Quiz)) Impossible(i, "a command of a quiz screen that is not shown");
        break;
      // "about screen | the Close button cmdClose": pressed in the shown
      // about screen.
      case Kind::Close:
        if (!ShownBefore(history, i, Screen::About)) Impossible(i, "Close while the about screen is not shown");
        break;
      // Only a screen that exists has a window to close.
      case Kind::ClosedFromOutside:
        if (!EverCreatedBefore(history, i, h.screen)) Impossible(i, "a screen closed that never existed");
        break;
      case Kind::TrulyActive: {
        const std::optional<Screen> screen = ScreenOf(h.window);
        if (screen && !ShownBefore(history, i, *screen))
          Impossible(i, "the desktop made a screen active that is not shown");
        break;
      }
    }
  }
}

// The quiz screen existed (shown or hidden) just before history[at]. "Hiding a
// screen changes nothing but its visibility"; "A screen that the player closes
// from its window frame is discarded"; "The quiz screen is created at the
// first Play."
bool QuizExistedBefore(const History& history, std::size_t at) {
  for (std::size_t j = at; j-- > 0;) {
    const Happening& h = history[j];
    if (IsCloseFromOutside(h, Screen::Quiz)) return false;
    if (h.kind == Kind::Play || h.kind == Kind::Close || h.kind == Kind::ExitGameYes) return true;
  }
  return false;
}

// The program's screen that was the active window last before history[at],
// if any: the window the player last used among the program's screens, the
// message boxes, the other applications and the times without focus passed
// over.
std::optional<Screen> LastActiveScreenBefore(const History& history, std::size_t at) {
  for (std::size_t j = at; j-- > 0;) {
    const Happening& h = history[j];
    // "show a screen: creates it if it does not exist; makes it visible and
    // the active window"; "make a screen visible: the same as show." Where the
    // desktop refuses the quiz screen the focus at Play or Close, the game
    // keeps the rows: the quiz screen counts as the active screen from Play
    // or Close on, so the player's first real move to it afterwards is no
    // second activation.
    if (h.kind == Kind::Play || h.kind == Kind::Close) return Screen::Quiz;
    // The About menu item shows the about screen too, but an about screen
    // that the desktop never truly made active was not the active screen: it
    // counts from the moment the desktop makes it active, below. (Exit Game
    // answered Yes hides the quiz screen, which only Play or Close shows
    // again, so it never lies between the quiz screen's becoming active and
    // the last screen that was.)
    if (h.kind != Kind::TrulyActive) continue;
    if (const std::optional<Screen> screen = ScreenOf(h.window)) return *screen;
    // A box, another application or no focus: passed over (see ScreenOf).
    // A reading: a box of the program that closes when another screen of
    // the program was active before it is passed over too, so that the quiz
    // screen becoming active then is an activation. "A message box on the
    // quiz screen [...] never causes an activation" would say it is none;
    // "activated each time it becomes the program's active window after
    // another screen of the program was active" wins, as the box is no
    // screen of the program and the other screen was active last.
  }
  return std::nullopt;
}

// Whether history[i] makes the quiz screen activated.
bool IsActivation(const History& history, std::size_t i) {
  const Happening& h = history[i];
  switch (h.kind) {
    // "when Play shows it, the first time and every later time (transition
    // 2)". Play and Close are the only ways the quiz screen is shown again
    // after it was hidden or discarded, and the first way it is shown at all,
    // which covers "or after it was hidden or not yet shown". The game counts
    // them whatever the desktop does with the focus.
    case Kind::Play:
    // "when the about screen's Close makes it visible (transition 5)"; "quiz
    // screen shown and active, also when Exit Game had hidden it (then beside
    // the shown start screen)".
    case Kind::Close: return true;
    case Kind::TrulyActive: {
      // "The quiz screen is activated each time it becomes the program's
      // active window after another screen of the program was active": "when
      // the player moves from the shown about screen to the quiz screen
      // (transitions 6 and 7)", and from the start screen shown beside it.
      // "Not an activation: [...] the start or the about screen becoming
      // active."
      if (h.window != Window::Quiz) return false;
      const std::optional<Screen> last = LastActiveScreenBefore(history, i);
      return last && *last != Screen::Quiz;
    }
    // "An activation is handled as an event of its own, after the handler
    // that caused it has finished": the About item, Exit Game, the play-again
    // question ("NewQuiz runs at once, from that handler") and a close from
    // outside are no activation themselves; what the desktop makes active
    // after them may be one. A level choice, the digits and operation menus,
    // Exit Game answered No and the play-again question answered No show and
    // hide no screen and are not in the history but for the box's focus.
    case Kind::Start:
    case Kind::ExitGameYes:
    case Kind::AboutItem:
    case Kind::PlayAgainYes:
    case Kind::ClosedFromOutside: return false;
  }
  return false;
}

// The text the activation at history[i] reads from txtGiveup into t_Resume.
std::string_view ResumeFlagAt(const History& history, std::size_t i) {
  // The flag "changes only as follows"; the latest change decides. history[i]
  // itself is looked at too: "transition 5, which sets the flag to "1" as its
  // last step, leads to an activation that reads "1"."
  for (std::size_t j = i + 1; j-- > 0;) {
    const Happening& h = history[j];
    // "the about screen's Close (transition 5): "1"". Writing a control of a
    // screen creates it first, so Close writes "1" even where the about
    // screen had been discarded.
    if (h.kind == Kind::Close) return "1";
    // "the play-again question answered Yes: "0"."
    if (h.kind == Kind::PlayAgainYes) return "0";
    // "the about screen closed from its window frame (transition 7): none
    // until the about screen is created again, then "0"": created by this
    // activation ("If the about screen does not exist [...] it is created
    // hidden first, and the text read is "0"") or by the About item.
    if (IsCloseFromOutside(h, Screen::About)) return "0";
    // "Exit Game, Play, the About menu item, a level choice, a digits or
    // operation menu command, the play-again question answered No:
    // unchanged"; "Activation [...] never changes the flag."
  }
  // "none (no about screen): the about screen is created: at the quiz
  // screen's first activation [...]: "0"", and nothing has changed it since.
  return "0";
}

// Whether NewQuiz runs at the activation at history[i].
bool NewQuestionsAt(const History& history, std::size_t i) {
  // "If t_Resume equals "0" exactly, call NewQuiz [...] Any other text leaves
  // the quiz screen untouched."
  if (ResumeFlagAt(history, i) == "0") return true;
  // A reading, departing from the activation handling's fourth step: a quiz
  // screen created afresh (the first Play, or Play or Close after the quiz
  // screen was closed from outside) has no rows to keep, and the game gives
  // it new questions at its first activation whatever the flag says. By
  // that step alone a flag of "1" (Close since the last play-again Yes)
  // would leave the new screen's rows blank: "Any other text leaves the
  // quiz screen untouched". The game follows "The first Play always shows
  // new questions" for every quiz screen made anew. Play and Close always
  // activate, so that first activation is the Play or Close that created
  // it.
  return !QuizExistedBefore(history, i);
}

}  // namespace

std::vector<ExpectedActivation> ExpectedActivations(const History& history) {
  const std::size_t end = ProgramEnd(history);
  CheckCanBeTrue(history, end);
  std::vector<ExpectedActivation> activations;
  for (std::size_t i = 0; i < end; ++i) {
    if (IsActivation(history, i)) activations.push_back({history[i].step, NewQuestionsAt(history, i)});
  }
  return activations;
}

}  // namespace tavrix::testing
