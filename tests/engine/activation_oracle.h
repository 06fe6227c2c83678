// The activation oracle: which activations of the quiz screen the game's rules
// demand, judged from what truly happened alone. The desktop simulator (which
// knows the truth) records the history; the oracle shares no code and no state
// machine with the game's screen flow.
#pragma once

#include <vector>

#include "engine/screen.h"  // enum class Screen { Start, Quiz, About }

namespace tavrix::testing {

// What truly happened at the desktop and in the program, in order. Only
// truth: which window the desktop really made active, and which of the
// program's handlers ran; never what the desktop reported.
struct Happening {
  enum class Kind {
    Start,              // program start: the start screen created and shown
    Play,               // cmdPlay_Click ran (start hidden, quiz shown)
    ExitGameYes,        // Exit Game answered Yes ran (quiz hidden, start shown)
    AboutItem,          // the About menu item ran (about shown)
    Close,              // the about screen's Close ran (player or assistive technology)
    PlayAgainYes,       // the play-again question answered Yes (flag "0", NewQuiz at once: no activation)
    ClosedFromOutside,  // `screen`, which existed, was closed from its frame / a taskbar / destroyed: discarded
    TrulyActive,        // the desktop really made `window` the active window
  };
  // None: no window has the focus (no window manager, or the focus lost).
  enum class Window { Start, Quiz, About, Box, OtherApplication, None };

  Kind kind;
  Screen screen = Screen::Start;  // ClosedFromOutside only
  Window window = Window::None;   // TrulyActive only
  int step = 0;                   // index of the player's action this happened in (0: program start)
};

struct ExpectedActivation {
  int step;           // the player's action whose consequence it is
  bool newQuestions;  // NewQuiz ran at this activation (rows replaced) or the rows were kept
  bool operator==(const ExpectedActivation&) const = default;
};

// The quiz screen's activations that the game's rules demand for this history.
// Happenings after the program has ended are ignored. A history that cannot
// be true (not opened by Start, a second Start, the desktop making active a
// screen that is not shown) throws std::invalid_argument naming the happening.
std::vector<ExpectedActivation> ExpectedActivations(const std::vector<Happening>& history);

}  // namespace tavrix::testing
