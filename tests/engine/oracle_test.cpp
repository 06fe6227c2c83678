// The activation oracle against histories whose activations are written from
// the game's rules, one sentence at a time.

#include <gtest/gtest.h>

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/engine/activation_oracle.h"

namespace {

using namespace tavrix;
using namespace tavrix::testing;
using K = Happening::Kind;
using W = Happening::Window;
using History = std::vector<Happening>;

Happening Do(int step, K kind) { return {.kind = kind, .step = step}; }
Happening Active(int step, W window) { return {.kind = K::TrulyActive, .window = window, .step = step}; }
Happening ClosedOutside(int step, Screen screen) {
  return {.kind = K::ClosedFromOutside, .screen = screen, .step = step};
}

// Pieces of a history on a desktop that does what the program asks.
History Launch() { return {Do(0, K::Start), Active(0, W::Start)}; }
History Play(int step) { return {Active(step, W::Start), Do(step, K::Play), Active(step, W::Quiz)}; }
History About(int step) { return {Do(step, K::AboutItem), Active(step, W::About)}; }
History Close(int step) { return {Active(step, W::About), Do(step, K::Close), Active(step, W::Quiz)}; }
History ClickQuiz(int step) { return {Active(step, W::Quiz)}; }
History ExitYes(int step) {
  return {Active(step, W::Quiz), Active(step, W::Box), Do(step, K::ExitGameYes), Active(step, W::Start)};
}
// A message box of the quiz screen answered (a wrong answer, Exit Game or the
// play-again question answered No), and the quiz screen active again.
History Box(int step) { return {Active(step, W::Box), Active(step, W::Quiz)}; }
History PlayAgainYes(int step) { return {Active(step, W::Box), Do(step, K::PlayAgainYes), Active(step, W::Quiz)}; }

History Story(std::initializer_list<History> pieces) {
  History all;
  for (const History& piece : pieces) all.insert(all.end(), piece.begin(), piece.end());
  return all;
}

struct Case {
  std::string name;
  History history;
  std::vector<ExpectedActivation> expected;
};

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      // "The first Play always shows new questions of the times operation at
      // the chosen level, because the flag starts as "0"."
      {"first Play", Story({Launch(), Play(1)}), {{1, true}}},

      // "Exit Game, a different level, then Play: with the flag "0" the quiz
      // screen shows new questions at the new level." The level choice (step
      // 3) shows and hides nothing.
      {"Exit Game, level, Play with the flag 0",
       Story({Launch(), Play(1), ExitYes(2), Play(4)}),
       {{1, true}, {4, true}}},

      // "About, then Close: the rows stay as they were, whatever the flag was
      // before." "With the flag "1" [...] the earlier rows come back unchanged"
      // at the next Play.
      {"About, Close, Exit Game, Play with the flag 1",
       Story({Launch(), Play(1), About(2), Close(3), ExitYes(4), Play(5)}),
       {{1, true}, {3, false}, {5, false}}},

      // "About, then a click on the quiz screen while the about screen is
      // still shown: with the flag "0" the questions are replaced". "About
      // while the about screen is already shown behind the quiz screen: the
      // about screen comes to the front; nothing else changes", and the next
      // move to the quiz screen is an activation again.
      {"About and a click back with the flag 0, twice",
       Story({Launch(), Play(1), About(2), ClickQuiz(3), About(4), ClickQuiz(5)}),
       {{1, true}, {3, true}, {5, true}}},

      // "with "1" nothing changes on the quiz screen."
      {"About and a click back with the flag 1",
       Story({Launch(), Play(1), About(2), Close(3), About(4), ClickQuiz(5)}),
       {{1, true}, {3, false}, {5, false}}},

      // "About, then closing the about screen from its window frame: the quiz
      // screen gets new questions, and the flag is "0" until the next Close."
      {"about screen closed from its frame",
       Story({Launch(),
              Play(1),
              About(2),
              Close(3),
              About(4),
              {ClosedOutside(5, Screen::About), Active(5, W::Quiz)},
              About(6),
              ClickQuiz(7),
              About(8),
              Close(9),
              About(10),
              ClickQuiz(11)}),
       {{1, true}, {3, false}, {5, true}, {7, true}, {9, false}, {11, false}}},

      // Transition 7 with no window manager: nothing makes the quiz screen
      // active when the about screen goes. "a shown quiz screen becomes
      // active; activation": when the player clicks it, not before.
      {"about screen closed with no window manager",
       Story({Launch(),
              Play(1),
              About(2),
              Close(3),
              About(4),
              {ClosedOutside(5, Screen::About), Active(5, W::None)},
              ClickQuiz(6)}),
       {{1, true}, {3, false}, {6, true}}},

      // "the play-again question answered Yes: "0"; NewQuiz runs at once, from
      // that handler" (no activation), and the next Play makes new questions.
      {"play-again Yes",
       Story({Launch(), Play(1), About(2), Close(3), PlayAgainYes(4), ExitYes(5), Play(6)}),
       {{1, true}, {3, false}, {6, true}}},

      // "the play-again question answered No: unchanged."
      {"play-again No",
       Story({Launch(), Play(1), About(2), Close(3), Box(4), ExitYes(5), Play(6)}),
       {{1, true}, {3, false}, {6, false}}},

      // "Not an activation: the quiz screen becoming active again with no
      // other screen of the program active in between, as when a message box
      // of the program closes or the player comes back from another
      // application." Minimised and restored, and the same window made active
      // twice, are no different.
      {"boxes, other applications, a minimised quiz screen",
       Story({Launch(),
              Play(1),
              Box(2),
              {Active(3, W::OtherApplication), Active(3, W::Quiz)},
              About(4),
              Close(5),
              Box(6),
              {Active(7, W::None), Active(7, W::Quiz), Active(7, W::Quiz)}}),
       {{1, true}, {5, false}}},

      // "activated each time it becomes the program's active window after
      // another screen of the program was active": the about screen was the
      // program's active window when the player went to another application.
      {"another application between the about and the quiz screen",
       Story({Launch(), Play(1), About(2), {Active(3, W::OtherApplication)}, ClickQuiz(4)}),
       {{1, true}, {4, true}}},

      // The desktop refuses the quiz screen the focus at Play. The game keeps
      // the rows: "when Play shows it" is the activation, and the player's
      // first click on the quiz screen afterwards is not a second one.
      {"focus refused at Play",
       Story({Launch(), {Do(1, K::Play), Active(1, W::OtherApplication)}, ClickQuiz(2), Box(3)}),
       {{1, true}}},

      // The same at Close: "when the about screen's Close makes it visible"
      // is the activation.
      {"focus refused at Close",
       Story({Launch(), Play(1), About(2), {Active(3, W::About), Do(3, K::Close), Active(3, W::None)}, ClickQuiz(4)}),
       {{1, true}, {3, false}}},

      // "Exit Game answered Yes while the about screen is shown: the about
      // screen stays shown beside the start screen." Closed from its frame
      // there, it takes the flag with it ("none until the about screen is
      // created again, then "0""), and the next Play makes new questions.
      {"about screen closed beside the start screen",
       Story({Launch(),
              Play(1),
              About(2),
              Close(3),
              About(4),
              ExitYes(5),
              {ClosedOutside(6, Screen::About), Active(6, W::Start)},
              Play(7)}),
       {{1, true}, {3, false}, {5, false}, {7, true}}},

      // An about screen that the desktop never truly made active was not the
      // active screen: coming back to the quiz screen is no activation, and
      // closing that about screen from outside discards the flag all the same.
      {"about screen never made active",
       Story({Launch(),
              Play(1),
              About(2),
              Close(3),
              {Do(4, K::AboutItem), Active(4, W::None)},
              ClickQuiz(5),
              {ClosedOutside(6, Screen::About)},
              About(7),
              ClickQuiz(8)}),
       {{1, true}, {3, false}, {8, true}}},

      // "About, a click back on the quiz screen (an activation), Exit Game
      // answered Yes, then Close on the about screen, which is still shown:
      // the quiz screen is shown again beside the start screen, becomes active
      // and, the flag now being "1", keeps its rows." Then the player goes to
      // the start screen and back (another screen of the program was active),
      // and presses Play ("the first time and every later time").
      {"quiz screen shown again by Close beside the start screen",
       Story({Launch(),
              Play(1),
              About(2),
              ClickQuiz(3),
              ExitYes(4),
              Close(5),
              {Active(6, W::Start)},
              ClickQuiz(7),
              Play(8)}),
       {{1, true}, {3, true}, {5, false}, {7, false}, {8, false}}},

      // The quiz screen closed from outside while the about screen is shown:
      // the program goes on, and Close creates a new quiz screen, which has no
      // rows to keep: new questions whatever the flag says.
      {"quiz screen closed from outside, then Close",
       Story({Launch(), Play(1), About(2), Close(3), About(4), {ClosedOutside(5, Screen::Quiz)}, Close(6)}),
       {{1, true}, {3, false}, {6, true}}},

      // The same with Play, the quiz screen having been shown beside the
      // start screen.
      {"quiz screen closed from outside, then Play",
       Story({Launch(),
              Play(1),
              About(2),
              ExitYes(3),
              Close(4),
              {ClosedOutside(5, Screen::Quiz), Active(5, W::Start)},
              Play(6)}),
       {{1, true}, {3, true}, {4, false}, {6, true}}},

      // "Before the first Play only the start screen exists, so closing it
      // then ends the program"; the game ends it too when closing the quiz
      // screen leaves no screen shown. Nothing happens after that.
      {"start screen closed before the first Play",
       Story({Launch(), {ClosedOutside(1, Screen::Start), Active(1, W::OtherApplication)}}),
       {}},
      {"last shown screen closed", Story({Launch(), Play(1), {ClosedOutside(2, Screen::Quiz)}, Play(3)}), {{1, true}}},
  };
  return cases;
}

TEST(ActivationOracle, HistoriesFromTheRules) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ExpectedActivations(c.history), c.expected);
  }
}

// A reading the game had to choose: the desktop refuses the quiz screen the
// focus at Close and makes the start screen, shown beside it, active instead.
// The start screen was then truly the program's active window, so the
// player's move to the quiz screen is an activation ("after another screen of
// the program was active"); with the flag "1" it keeps the rows.
TEST(ActivationOracle, AnotherScreenMadeActiveInsteadOfTheQuizScreen) {
  const History history = Story({Launch(),
                                 Play(1),
                                 About(2),
                                 ClickQuiz(3),
                                 ExitYes(4),
                                 {Active(5, W::About), Do(5, K::Close), Active(5, W::Start)},
                                 ClickQuiz(6)});
  const std::vector<ExpectedActivation> expected = {{1, true}, {3, true}, {5, false}, {6, false}};
  EXPECT_EQ(ExpectedActivations(history), expected);
}

TEST(ActivationOracle, RefusesHistoriesThatCannotBeTrue) {
  // The quiz screen does not exist before the first Play.
  EXPECT_THROW(ExpectedActivations(Story({Launch(), ClickQuiz(1)})), std::invalid_argument);
  // Exit Game hid the quiz screen.
  EXPECT_THROW(ExpectedActivations(Story({Launch(), Play(1), ExitYes(2), ClickQuiz(3)})), std::invalid_argument);
  // Close hid the about screen.
  EXPECT_THROW(ExpectedActivations(Story({Launch(), Play(1), About(2), Close(3), {Active(4, W::About)}})),
               std::invalid_argument);
  // The program starts once, first.
  EXPECT_THROW(ExpectedActivations(Play(1)), std::invalid_argument);
  EXPECT_THROW(ExpectedActivations(Story({Launch(), Launch()})), std::invalid_argument);
  EXPECT_TRUE(ExpectedActivations({}).empty());
}

}  // namespace
