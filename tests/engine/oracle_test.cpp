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

      // The desktop refuses the quiz screen the focus at Play. Play hides the
      // start screen, and the desktop hands the focus on inside Play (here to
      // another application), before the showing: the window it leaves the
      // player in is active before Play. The game keeps the rows: "when Play
      // shows it" is the activation, and the player's first click on the
      // quiz screen afterwards is not a second one.
      {"focus refused at Play",
       Story({Launch(), {Active(1, W::Start), Active(1, W::OtherApplication), Do(1, K::Play)}, ClickQuiz(2), Box(3)}),
       {{1, true}}},

      // The same at Close, which shows the quiz screen that Exit Game hid
      // beside the start screen (the player's move back to the quiz screen
      // to choose Exit Game is an activation): Close hides the about screen,
      // the desktop
      // hands the focus to the start screen and refuses it the quiz screen.
      // "when the about screen's Close makes it visible" is the activation;
      // the start screen was active before it, not after.
      {"focus refused at Close",
       Story({Launch(),
              Play(1),
              About(2),
              ExitYes(3),
              {Active(4, W::About), Active(4, W::Start), Do(4, K::Close)},
              ClickQuiz(5)}),
       {{1, true}, {3, true}, {4, false}}},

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

// After a Close that the desktop refused the quiz screen the focus, the
// player goes to the start screen, shown beside it, and back. The start
// screen then truly became the program's active window after the quiz screen
// had become it at Close, so the move back is an activation ("after another
// screen of the program was active"); with the flag "1" it keeps the rows.
TEST(ActivationOracle, AnotherScreenMadeActiveAfterARefusedClose) {
  const History history = Story({Launch(),
                                 Play(1),
                                 About(2),
                                 ClickQuiz(3),
                                 ExitYes(4),
                                 {Active(5, W::About), Active(5, W::OtherApplication), Do(5, K::Close)},
                                 {Active(6, W::Start)},
                                 ClickQuiz(7)});
  const std::vector<ExpectedActivation> expected = {{1, true}, {3, true}, {5, false}, {7, false}};
  EXPECT_EQ(ExpectedActivations(history), expected);
}

// A reading the game had to choose: a message box of the program closes and
// the quiz screen becomes active, but the program's screen active before the
// box was the about screen. "A message box on the quiz screen [...] never
// causes an activation" and "activated each time it becomes the program's
// active window after another screen of the program was active" disagree;
// the second wins: the box is passed over, and the move from the about
// screen to the quiz screen is an activation.
TEST(ActivationOracle, ABoxBetweenTheAboutAndTheQuizScreen) {
  const History history = Story({Launch(), Play(1), About(2), {Active(3, W::Box), Active(3, W::Quiz)}});
  const std::vector<ExpectedActivation> expected = {{1, true}, {3, true}};
  EXPECT_EQ(ExpectedActivations(history), expected);
}

// Histories that cannot be true, each refused at the happening that makes it
// so (its index in the history).
TEST(ActivationOracle, RefusesHistoriesThatCannotBeTrue) {
  struct Refused {
    std::string name;
    History history;
    std::size_t at;
  };
  const std::vector<Refused> cases = {
      // "The quiz screen is created at the first Play."
      {"the quiz screen made active before the first Play", Story({Launch(), ClickQuiz(1)}), 2},
      // Exit Game hid the quiz screen.
      {"a hidden quiz screen made active", Story({Launch(), Play(1), ExitYes(2), ClickQuiz(3)}), 9},
      // Close hid the about screen.
      {"a hidden about screen made active", Story({Launch(), Play(1), About(2), Close(3), {Active(4, W::About)}}), 10},
      // "Create the start screen [...] Show the start screen. It is the only
      // window at start."
      {"no program start", Play(1), 0},
      {"a second program start", Story({Launch(), Launch()}), 2},
      // Close is the about screen's button: the about screen is shown.
      {"Close with no about screen shown", Story({Launch(), Play(1), {Do(2, K::Close)}}), 5},
      {"Close after the about screen was closed",
       Story({Launch(), Play(1), About(2), Close(3), About(4), {ClosedOutside(5, Screen::About), Do(5, K::Close)}}),
       13},
      // Play is the start screen's button; Play hides the start screen.
      {"Play while the start screen is hidden", Story({Launch(), Play(1), {Do(2, K::Play)}}), 5},
      // The About item, Exit Game and the play-again question are the quiz
      // screen's, which the first Play shows.
      {"the About item before any Play", Story({Launch(), {Do(1, K::AboutItem)}}), 2},
      {"Exit Game before any Play", Story({Launch(), {Do(1, K::ExitGameYes)}}), 2},
      {"the play-again answer before any Play", Story({Launch(), {Do(1, K::PlayAgainYes)}}), 2},
      {"the About item after Exit Game", Story({Launch(), Play(1), ExitYes(2), {Do(3, K::AboutItem)}}), 9},
      // A screen that was never made has no window to close.
      {"the quiz screen closed before the first Play", Story({Launch(), {ClosedOutside(1, Screen::Quiz)}}), 2},
      {"the about screen closed before the first Play", Story({Launch(), {ClosedOutside(1, Screen::About)}}), 2},
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      ExpectedActivations(c.history);
      ADD_FAILURE() << "judged, not refused";
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(std::string(e.what()).rfind("happening " + std::to_string(c.at) + ":", 0), 0u) << e.what();
    }
  }
  EXPECT_TRUE(ExpectedActivations({}).empty());
}

}  // namespace
