#include "engine/flow.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/engine/quiz_fixture.h"

namespace {

using namespace tavrix;
using namespace tavrix::testing;

// Form_Activate on its own, with the other screens faked.
class Activation : public QuizFixture<SeededRandom> {
 protected:
  void SetUp() override {
    // Addition rows with typed answers and a tries count, as a menu left them.
    for (std::int16_t i = 1; i <= kRowCount; ++i) SetQuestion(quiz, i, " 4", " + ", " 3", "7");
    quiz.state = {1, OpAdd, 2, ""};
    host.digital = 3;
  }
};

TEST_F(Activation, FlagZeroMakesTimesQuestionsAtTheStartLevel) {
  for (const std::optional<std::string>& flag : {std::optional<std::string>("0"), std::optional<std::string>()}) {
    SetUp();
    host.flag = flag;
    random.reseeds = 0;
    view.calls.clear();
    quiz.Form_Activate();
    EXPECT_EQ(host.flag, "0");  // an absent flag: the about screen is made with "0"
    EXPECT_EQ(quiz.state.t_Resume, "0");
    EXPECT_EQ(quiz.state.t_Opcode, OpTimes);
    EXPECT_EQ(quiz.state.t_Digits, 3);
    EXPECT_EQ(quiz.state.t_Tries, 2);
    EXPECT_EQ(random.reseeds, 1);
    for (std::int16_t i = 1; i <= kRowCount; ++i) {
      EXPECT_EQ(quiz.Row(i).State(), RowState::Open);
      EXPECT_EQ(quiz.Row(i).opcode, " x ");
      EXPECT_EQ(quiz.Row(i).answer, "");
    }
    EXPECT_EQ(view.calls, std::vector{FocusCall(1)});
  }
}

TEST_F(Activation, AnyOtherFlagLeavesTheRowsButResetsTheSettings) {
  for (const char* flag : {"1", "", " 0", "0 ", "00"}) {
    SCOPED_TRACE(::testing::PrintToString(std::string(flag)));
    SetUp();
    quiz.lblComment = {"kept", true};
    host.flag = flag;
    const auto before = Rows();
    quiz.Form_Activate();
    EXPECT_EQ(Rows(), before);
    EXPECT_EQ(quiz.lblComment, (ScoreLine{"kept", true}));
    EXPECT_EQ(quiz.state.t_Resume, flag);
    EXPECT_EQ(quiz.state.t_Opcode, OpTimes);
    EXPECT_EQ(quiz.state.t_Digits, 3);
    EXPECT_EQ(quiz.state.t_Tries, 2);
    EXPECT_EQ(host.flag, flag);
    EXPECT_EQ(random.reseeds, 0);
    EXPECT_TRUE(view.calls.empty());
    EXPECT_TRUE(boxes.shown.empty());
  }
}

// The message boxes as the game shows them: modal, the flow knowing while
// one is open.
class ModalBoxes final : public rt::MessageBoxes {
 public:
  ModalBoxes(RecordingBoxes& inner, ScreenFlow*& flow) : inner_(inner), flow_(flow) {}
  std::int16_t MessageBox(const std::string& prompt, std::int16_t buttons, const std::string& title) override {
    const auto open = flow_->OpenBox();
    return inner_.MessageBox(prompt, buttons, title);
  }

 private:
  RecordingBoxes& inner_;
  ScreenFlow*& flow_;
};

// The screen flow over a recording window layer. Each player action runs as
// a handler, as the window layer runs it: the showings and focus losses it
// raises are delivered when it returns. Clicks on a shown screen are the
// toolkit's activation notices.
struct FlowRig {
  SeededRandom random;
  RecordingBoxes boxes;
  ScreenFlow* boxOwner = nullptr;
  ModalBoxes modal{boxes, boxOwner};
  FakeLayer layer;
  ScreenFlow flow{rt::Services{random, modal}, layer};

  FlowRig() { boxOwner = &flow; }
  FlowRig(const FlowRig&) = delete;
  FlowRig& operator=(const FlowRig&) = delete;

  Quiz& quiz() { return *flow.quiz(); }
  void Handle(const std::function<void()>& handler) {
    const auto running = flow.RunningHandler();
    handler();
  }
  void Start() {
    Handle([&] { flow.Start(); });
  }
  // The player's clicks and keys: each press in a window reaches the flow
  // before the handler it leads to, as the window layer passes it on.
  void Level(std::int16_t index) {
    flow.PlayerInput(Screen::Start);
    Handle([&] { flow.optLevel_Click(index); });
  }
  void Play() {
    flow.PlayerInput(Screen::Start);
    Handle([&] { flow.cmdPlay_Click(); });
  }
  void StartAndPlay(std::int16_t level = 0) {
    Start();
    Level(level);
    Play();
  }
  void About() {
    flow.PlayerInput(Screen::Quiz);
    Handle([&] { quiz().mmuZuzirArido_Click(0); });
  }
  void ExitGame() {
    boxes.answers = {rt::IDYES};
    flow.PlayerInput(Screen::Quiz);
    Handle([&] { quiz().mmuOption_Click(1); });
  }
  void CloseAbout() {
    flow.PlayerInput(Screen::About);
    Handle([&] { flow.cmdClose_Click(); });
  }
  void CloseFromFrame(Screen s) {
    Handle([&] { flow.ClosedFromFrame(s); });
  }
  // The desktop reports a screen active: the player clicked it, or came back
  // from another program or a message box.
  void Notice(Screen s) {
    Handle([&] { flow.DesktopActivated(s); });
  }
  std::array<QuestionRow, kRowCount> Rows() {
    std::array<QuestionRow, kRowCount> rows;
    for (std::int16_t i = 1; i <= kRowCount; ++i) rows[static_cast<std::size_t>(i - 1)] = quiz().Row(i);
    return rows;
  }
  std::vector<std::string> LogSince(std::size_t from) {
    return {layer.log.begin() + static_cast<std::ptrdiff_t>(from), layer.log.end()};
  }
  void ExpectStates(ScreenState start, ScreenState quizState, ScreenState about) {
    EXPECT_EQ(flow.State(Screen::Start), start);
    EXPECT_EQ(flow.State(Screen::Quiz), quizState);
    EXPECT_EQ(flow.State(Screen::About), about);
  }
};

class Flow : public ::testing::Test, public FlowRig {};

constexpr auto kNone = ScreenState::NotCreated;
constexpr auto kHidden = ScreenState::Hidden;
constexpr auto kShown = ScreenState::Shown;

TEST_F(Flow, StartUpShowsOnlyTheStartScreenAtEasy) {
  Start();
  EXPECT_EQ(layer.log, (std::vector<std::string>{"create start", "show start"}));
  ExpectStates(kShown, kNone, kNone);
  EXPECT_EQ(flow.t_Digital, 1);
  EXPECT_EQ(flow.quiz(), nullptr);
  EXPECT_EQ(flow.txtGiveup(), std::nullopt);
}

TEST_F(Flow, PlayShowsTheQuizWhoseActivationAfterPlayMakesTimesQuestions) {
  for (std::int16_t level = 0; level <= 2; ++level) {
    SCOPED_TRACE(level);
    FlowRig rig;
    rig.Start();
    rig.Level(level);
    EXPECT_EQ(rig.flow.t_Digital, level + 1);
    rig.Handle([&] {
      rig.flow.cmdPlay_Click();
      EXPECT_EQ(rig.layer.log,
                (std::vector<std::string>{"create start", "show start", "hide start", "create quiz", "show quiz"}));
      EXPECT_EQ(rig.random.reseeds, 0);  // the activation comes after the handler
    });
    // No notice from the desktop is needed: Play itself activates the quiz.
    EXPECT_EQ(rig.layer.log.back(), "create about");
    EXPECT_EQ(rig.flow.State(Screen::About), kHidden);
    EXPECT_EQ(rig.flow.txtGiveup(), "0");
    const Quiz& q = *rig.flow.quiz();
    EXPECT_EQ(q.state.t_Digits, level + 1);
    EXPECT_EQ(q.state.t_Opcode, OpTimes);
    EXPECT_EQ(rig.random.reseeds, 1);
    const double top = level == 0 ? 9 : level == 1 ? 99 : 999;
    for (std::int16_t i = 1; i <= kRowCount; ++i) {
      EXPECT_EQ(q.Row(i).opcode, " x ");
      EXPECT_LE(rt::ReadNumber(q.Row(i).num2), top);
    }
    EXPECT_EQ(rig.flow.quizFocus().row, 1);
  }
}

TEST_F(Flow, PlayWithoutALevelTakesOneDigit) {
  Start();
  flow.t_Digital = 0;
  Play();
  EXPECT_EQ(flow.t_Digital, 1);
  EXPECT_EQ(quiz().state.t_Digits, 1);
}

// The desktop's own notice follows the showing, late or not at all; either
// way the showing is one activation.
TEST_F(Flow, TheDesktopsNoticeForTheSameShowingIsNoSecondActivation) {
  StartAndPlay();
  quiz().Row(1).answer = "5";
  Notice(Screen::Quiz);
  Notice(Screen::Quiz);  // a message box closed, or the player came back from another program
  EXPECT_EQ(random.reseeds, 1);
  EXPECT_EQ(quiz().Row(1).answer, "5");

  About();
  Notice(Screen::About);
  CloseAbout();           // flag "1": an activation that keeps the rows
  Notice(Screen::About);  // late, for the hidden about screen
  Notice(Screen::Quiz);
  EXPECT_EQ(random.reseeds, 1);
  EXPECT_EQ(quiz().Row(1).answer, "5");
}

// On its way to the screen that the program shows, the desktop may first
// hand the focus to another shown screen of the program, and report both.
// The showing is one activation all the same; a later click on the other
// screen and back is one again.
TEST_F(Flow, TheDesktopPassingTheFocusOnIsNoSecondActivation) {
  struct Case {
    const char* name;
    std::function<void(FlowRig&)> before;
    std::function<void(FlowRig&)> show;
    Screen passedBy;  // where the desktop puts the focus first
  };
  const std::vector<Case> cases = {
      {"Play while the about screen is shown",
       [](FlowRig& t) {
         t.About();
         t.Notice(Screen::Quiz);  // flag "0"
         t.ExitGame();
       },
       [](FlowRig& t) { t.Play(); }, Screen::About},
      {"Close on the about screen after Exit Game",
       [](FlowRig& t) {
         t.About();
         t.ExitGame();
         t.Notice(Screen::About);
       },
       [](FlowRig& t) { t.CloseAbout(); }, Screen::Start},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FlowRig t;
    t.StartAndPlay();
    c.before(t);
    c.show(t);
    ASSERT_EQ(t.flow.State(Screen::Quiz), kShown);
    const int reseeds = t.random.reseeds;
    t.quiz().state.t_Opcode = OpAdd;  // an activation sets it back to times
    t.Notice(c.passedBy);
    t.Notice(Screen::Quiz);
    EXPECT_EQ(t.quiz().state.t_Opcode, OpAdd) << "a second activation";
    EXPECT_EQ(t.random.reseeds, reseeds) << "a second new quiz";

    t.Notice(c.passedBy);
    t.Notice(Screen::Quiz);
    EXPECT_EQ(t.quiz().state.t_Opcode, OpTimes) << "the player clicked back to the quiz";
  }
}

// Which activations a run of events gives, for every order in which a desktop
// may report the program's windows. A step is one of:
//   play, about, exit (Exit Game answered Yes), close (the about screen's
//   Close), level N: the player's click or key and the handler it leads to;
//   press-close: Close pressed by an assistive technology, with no key;
//   rep S: the desktop reports screen S active (the player clicked it or
//     used a taskbar, a message box or another application gave the focus
//     back, or the desktop passed the focus on after a showing);
//   in S: a key or button pressed in screen S;
//   x S: S closed from outside: its frame, a taskbar (_NET_CLOSE_WINDOW) or
//     its window destroyed, which the window layer reports alike;
//   type: "5" typed in row 1; box: Enter on a wrong answer in row 1, whose
//     message box takes the focus while it is open; box S: the same, and
//     while the box is open the player clicks screen S, which the desktop
//     reports active.
// "=new" after a step: it activates the quiz screen, with new questions;
// "=keep": it activates it and the rows stay; nothing: no activation.
struct FlowCase {
  const char* name;
  std::vector<std::string> steps;
};

void PrintTo(const FlowCase& c, std::ostream* os) { *os << c.name; }

class FlowOrders : public ::testing::TestWithParam<FlowCase> {};

Screen ScreenNamed(const std::string& name) {
  if (name == "start") return Screen::Start;
  if (name == "quiz") return Screen::Quiz;
  if (name == "about") return Screen::About;
  ADD_FAILURE() << "no screen " << name;
  return Screen::Start;
}

void RunStep(FlowRig& t, const std::string& step) {
  const std::size_t blank = step.find(' ');
  const std::string verb = step.substr(0, blank);
  const std::string arg = blank == std::string::npos ? "" : step.substr(blank + 1);
  if (verb == "play") {
    t.Play();
  } else if (verb == "about") {
    t.About();
  } else if (verb == "exit") {
    t.ExitGame();
  } else if (verb == "close") {
    t.CloseAbout();
  } else if (verb == "press-close") {
    t.Handle([&] { t.flow.cmdClose_Click(); });
  } else if (verb == "level") {
    t.Level(static_cast<std::int16_t>(std::stoi(arg)));
  } else if (verb == "rep") {
    t.Notice(ScreenNamed(arg));
  } else if (verb == "in") {
    t.flow.PlayerInput(ScreenNamed(arg));
  } else if (verb == "x") {
    t.CloseFromFrame(ScreenNamed(arg));
  } else if (verb == "type") {
    t.flow.PlayerInput(Screen::Quiz);
    t.quiz().Row(1).answer = "5";
  } else if (verb == "box") {
    t.flow.PlayerInput(Screen::Quiz);
    t.quiz().Row(1).answer = rt::NumberText(t.quiz().RightAnswer(1) + 1);
    t.boxes.answers = {rt::IDOK};
    if (!arg.empty()) {
      const Screen clicked = ScreenNamed(arg);
      t.boxes.onShow = [&t, clicked](const RecordingBoxes::Shown&) {
        t.flow.PlayerInput(clicked);
        t.flow.DesktopActivated(clicked);
      };
    }
    std::int16_t key = kKeyEnter;
    t.Handle([&] { t.quiz().txtAnswer_KeyPress(1, key); });
    t.boxes.onShow = nullptr;
    ASSERT_EQ(t.boxes.shown.size(), 1u);
    t.boxes.shown.clear();
  } else {
    FAIL() << "no step " << step;
  }
}

TEST_P(FlowOrders, GiveTheirActivations) {
  FlowRig t;
  t.Start();
  t.Notice(Screen::Start);
  for (const std::string& written : GetParam().steps) {
    const std::size_t mark = written.find(" =");
    const std::string step = written.substr(0, mark);
    const std::string expected = mark == std::string::npos ? "" : written.substr(mark + 2);
    SCOPED_TRACE(written);
    if (t.flow.quiz() != nullptr) t.quiz().state.t_Opcode = OpAdd;  // an activation sets it back to times
    const int reseeds = t.random.reseeds;
    RunStep(t, step);
    const bool activated = t.flow.quiz() != nullptr && t.quiz().state.t_Opcode == OpTimes;
    const bool fresh = t.random.reseeds != reseeds;
    const std::string got = !activated ? (fresh ? "new questions without an activation" : "") : fresh ? "new" : "keep";
    EXPECT_EQ(got, expected);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Flow, FlowOrders,
    ::testing::Values(
        FlowCase{"PlayReportedLateOrNever", {"play =new", "in quiz", "rep quiz", "exit", "play =new", "rep quiz"}},
        // Play hides the start screen; the desktop hands the focus to the
        // about screen, then to the quiz. Later clicks there and back count.
        FlowCase{"PlayPassingThroughTheAboutScreen",
                 {"play =new", "rep quiz", "about", "rep about", "rep quiz =new", "exit", "rep start", "play =new",
                  "rep about", "rep quiz", "type", "rep about", "rep quiz =new"}},
        // A desktop that does not activate new windows leaves the about
        // screen active after Play: a click there and back is an activation.
        FlowCase{"PlayOnADesktopThatKeepsTheAboutScreenActive",
                 {"play =new", "rep quiz", "about", "rep about", "rep quiz =new", "exit", "rep start", "play =new",
                  "rep about", "in about", "rep quiz =new"}},
        // ... and closing the about screen from its frame hands the focus
        // to the quiz: its report is the activation, which makes the about
        // screen again with "0".
        FlowCase{"AboutClosedBeforeTheDesktopReportedTheQuiz",
                 {"play =new", "rep quiz", "about", "rep about", "close =keep", "rep quiz", "about", "rep about",
                  "rep quiz =keep", "exit", "rep start", "play =keep", "rep about", "x about", "rep quiz =new"}},
        // Nothing reported after Play: the quiz that Play showed is active,
        // and the close hands it nothing new.
        FlowCase{"AboutClosedWithNothingReportedAfterPlay",
                 {"play =new", "rep quiz", "about", "rep about", "rep quiz =new", "exit", "rep start", "play =new",
                  "x about", "rep quiz", "about", "rep about", "rep quiz =new"}},
        FlowCase{"AboutAndClose",
                 {"play =new", "rep quiz", "about", "rep about", "close =keep", "rep about", "rep quiz"}},
        FlowCase{"AboutReportedOnlyAfterItsClose", {"play =new", "about", "close =keep", "rep about", "rep quiz"}},
        // Transition 6 with either flag.
        FlowCase{"ClickBackFromTheAboutScreen",
                 {"play =new", "rep quiz", "about", "rep about", "rep quiz =new", "rep about", "close =keep",
                  "rep quiz", "type", "about", "rep about", "rep quiz =keep"}},
        // Close after Exit Game: the desktop passes through the start screen
        // on its way to the quiz.
        FlowCase{"CloseAfterExitGame",
                 {"play =new", "rep quiz", "about", "rep about", "rep quiz =new", "type", "exit", "rep start",
                  "rep about", "close =keep", "rep start", "rep quiz", "type", "rep start", "rep quiz =keep"}},
        // The about screen closed from a taskbar while the quiz is active is
        // no activation; the next move from another screen to the quiz is,
        // and makes the about screen again with "0".
        FlowCase{"AboutClosedFromATaskbarWhileTheQuizIsActive",
                 {"play =new", "rep quiz", "about", "rep about", "rep quiz =new", "exit", "rep start", "rep about",
                  "close =keep", "rep start", "rep quiz", "about", "rep about", "rep quiz =keep", "type", "x about",
                  "rep start", "rep quiz =new"}},
        FlowCase{"AboutClosedFromATaskbarThenAReturnOnly",
                 {"play =new", "rep quiz", "about", "rep about", "close =keep", "rep quiz", "about", "rep about",
                  "rep quiz =keep", "type", "x about", "rep quiz", "box", "rep quiz", "about", "rep about",
                  "rep quiz =new"}},
        FlowCase{"AboutClosedFromItsFrameWhileActive",
                 {"play =new", "rep quiz", "about", "rep about", "close =keep", "rep quiz", "about", "rep about",
                  "x about", "rep quiz =new"}},
        // Closing the about screen from a taskbar while the start screen is
        // active moves nothing: the quiz screen stays behind with its rows
        // until the player goes there.
        FlowCase{"AboutClosedFromATaskbarWhileTheStartScreenIsActive",
                 {"play =new", "rep quiz", "about", "rep about", "rep quiz =new", "exit", "rep start", "rep about",
                  "close =keep", "rep start", "rep quiz", "type", "about", "rep about", "rep start", "x about",
                  "rep start", "in start", "rep quiz =new"}},
        // A desktop that refuses the about screen the focus leaves the
        // player in the quiz: coming back to it from another application is
        // no activation.
        FlowCase{"AboutRefusedThenBackFromAnotherApplication",
                 {"play =new", "rep quiz", "type", "about", "rep quiz", "in quiz", "type", "rep quiz"}},
        // Close is an activation even where nothing said the about screen
        // was active (an assistive technology pressed it).
        FlowCase{"ClosePressedWithoutAReportOfTheAboutScreen",
                 {"play =new", "rep quiz", "type", "about", "press-close =keep", "rep quiz", "about", "rep about",
                  "press-close =keep", "rep quiz"}},
        // A desktop that does not activate the about screen leaves the player
        // typing in the quiz: a message box there is no activation.
        FlowCase{
            "AboutNotActivatedByTheDesktop",
            {"play =new", "rep quiz", "type", "about", "in quiz", "box", "rep quiz", "rep about", "rep quiz =new"}},
        FlowCase{"MessageBoxesAndOtherApplications",
                 {"play =new", "rep quiz", "type", "box", "rep quiz", "rep quiz", "in quiz", "rep quiz"}},
        FlowCase{"ReportsOfHiddenScreens",
                 {"play =new", "rep quiz", "about", "rep about", "rep quiz =new", "exit", "rep quiz", "rep about",
                  "rep quiz", "rep start", "rep quiz"}},
        FlowCase{"PlayAfterExitWithFlagOne",
                 {"play =new", "rep quiz", "about", "rep about", "close =keep", "rep quiz", "type", "exit", "rep start",
                  "level 2", "play =keep", "rep quiz"}},
        FlowCase{"PlayAfterExitWithFlagZero", {"play =new", "rep quiz", "type", "exit", "rep start", "play =new"}},
        // A quiz screen closed from outside comes back with questions.
        FlowCase{"QuizClosedThenClose",
                 {"play =new", "rep quiz", "about", "rep about", "x quiz", "rep about", "close =new", "rep quiz"}},
        // The about screen active, Exit Game chosen in the quiz screen:
        // the player moved there (the press is the first that says so).
        FlowCase{"QuizClosedBesideTheStartScreen",
                 {"play =new", "rep quiz", "about", "rep about", "exit =new", "rep start", "rep about", "close =keep",
                  "rep start", "rep quiz", "x quiz", "rep start", "play =new", "rep quiz"}},
        // A message box's closing is no activation, however late the
        // desktop reports it. The Exit Game box gives the focus back to the
        // quiz screen, which Exit Game then hides: the desktop hands it to the
        // start screen. Close, pressed by an assistive technology, shows the
        // quiz again. The desktop reports all three late: the activation was
        // Close's.
        FlowCase{"TheExitBoxsReturnReportedAfterClose",
                 {"play =new", "about", "exit", "press-close =keep", "rep quiz", "rep start", "rep quiz"}},
        // A press on Play before the box's return was reported: it never
        // will be. The quiz reported after Play is Play's; the player then
        // clicks the about screen and back (flag "0").
        FlowCase{"TheExitBoxsReturnNeverReported",
                 {"play =new", "about", "exit", "play =new", "rep quiz", "rep about", "rep quiz =new"}},
        // Exit Game hides the active quiz screen: none is active until the
        // desktop says where the focus went. Close shows the quiz again in
        // place of the start screen, and the desktop reports late the focus
        // handed to the start screen at Exit Game, then the quiz at Close.
        FlowCase{"TheHandOffAfterExitReportedAfterClose",
                 {"play =new", "rep quiz", "about", "rep about", "rep quiz =new", "exit", "press-close =keep",
                  "rep start", "rep quiz"}},
        // The same after the active quiz screen was closed from outside:
        // Close makes it again, with new questions.
        FlowCase{"TheHandOffAfterTheQuizsCloseReportedAfterClose",
                 {"play =new", "about", "exit", "rep start", "close =keep", "rep quiz", "about", "x quiz",
                  "press-close =new", "rep start", "rep quiz"}},
        // Close, pressed by an assistive technology while the start screen
        // is active: the desktop refuses the quiz screen the focus and
        // reports nothing; the player, left in the start screen, presses a
        // key there and goes to the quiz. Close was the activation; the
        // player's first move to the quiz is none.
        FlowCase{"CloseOnADesktopThatRefusesTheQuizTheFocus",
                 {"play =new", "about", "exit", "rep about", "rep start", "press-close =keep", "in start", "rep quiz",
                  "rep start", "rep quiz =keep"}},
        // The desktop never reports the box's return: the player's click on
        // the about screen and back is a move from another screen.
        FlowCase{"TheBoxsReturnNeverReportedThenAClickOnTheAboutScreen",
                 {"play =new", "rep quiz", "about", "in quiz", "box", "rep about", "rep quiz =new"}},
        // While a message box is open no screen reacts to the player: a
        // click on the about screen then is the box's, and the quiz screen
        // is where the player is when it closes.
        FlowCase{"AClickWhileABoxIsOpen",
                 {"play =new", "rep quiz", "about", "in quiz", "box about", "rep quiz", "type"}},
        // A press that reaches a window the program has just hidden is not
        // the player in that screen.
        FlowCase{"APressInAHiddenScreen", {"play =new", "in start", "rep quiz", "in start", "rep quiz"}},
        // Close, pressed by an assistive technology, shows the quiz screen in
        // place of the about screen that the desktop had reported on its way
        // from Play; the about screen's window is then destroyed, and the
        // quiz screen's report comes: the quiz was active since Close.
        FlowCase{"CloseWhileTheDesktopPassesTheFocusOn",
                 {"play =new", "about", "exit", "rep start", "play =new", "rep about", "press-close =keep", "x about",
                  "rep quiz"}},
        // Close, pressed by an assistive technology while the quiz screen is
        // active, shows it where it is: the desktop has nowhere to pass the
        // focus, and the player's move to the start screen and back counts.
        FlowCase{"CloseWhileTheQuizIsActive",
                 {"play =new", "about", "exit", "rep start", "close =keep", "rep quiz", "about", "press-close =keep",
                  "rep start", "rep quiz =keep"}},
        // The player, left in the start screen by a desktop that refused the
        // quiz screen the focus at Close, chooses a level there and presses
        // a key there again (the Alt of Alt+Tab), then goes to the quiz
        // screen: no other screen became active after Close made the quiz
        // screen the active one, so the move is none.
        FlowCase{"TwoPressesWhereTheRefusingDesktopLeftThePlayer",
                 {"play =new", "about", "exit", "rep about", "rep start", "press-close =keep", "level 1", "in start",
                  "rep quiz"}},
        // Once the player has been in the quiz screen since, by a press there
        // or by the desktop's report, the start screen is another screen
        // again: a press in it is a move, and the way back an activation.
        FlowCase{"APressInTheQuizScreenAfterThePlayerWasLeftElsewhere",
                 {"play =new", "about", "exit", "rep about", "rep start", "press-close =keep", "in start", "in quiz",
                  "in start", "rep quiz =keep"}},
        FlowCase{"AReportOfTheQuizScreenAfterThePlayerWasLeftElsewhere",
                 {"play =new", "about", "exit", "rep about", "rep start", "press-close =keep", "in start", "rep quiz",
                  "in start", "rep quiz =keep"}},
        // Close hides the about screen beside the start screen, and the
        // desktop reports the start screen on its way to the quiz screen; a
        // key pressed in the quiz screen reaches the program ahead of the
        // quiz screen's report. The player is in the quiz screen that Close
        // made active, and nothing says another screen became active after
        // it: the report that follows is no second activation.
        FlowCase{"APressInTheQuizScreenAheadOfItsReportAfterClose",
                 {"play =new", "about", "exit", "close =keep", "rep start", "in quiz", "rep quiz"}},
        // A press after Exit Game's box closed, even one that reaches the
        // quiz screen Exit Game has just hidden, comes behind the box's
        // return: that return was reported before it or never will be. The
        // quiz screen reported after Close is Close's; the player then goes
        // to the start screen and back, an activation.
        FlowCase{
            "APressAfterTheBoxInTheHiddenQuizScreen",
            {"play =new", "about", "exit", "in quiz", "press-close =keep", "rep quiz", "rep start", "rep quiz =keep"}},
        // A press in the start screen that Play has just hidden says nothing
        // of where the desktop put the focus after Play: the about screen
        // reported after it is the desktop passing the focus on, and the quiz
        // screen's report is Play's.
        FlowCase{"APressInTheStartScreenHiddenByPlay",
                 {"play =new", "about", "exit", "play =new", "in start", "rep about", "rep quiz"}},
        // The desktop reports the about screen and then the start screen that
        // Play has hidden: both tell of moves from before Play (Exit Game
        // handed the focus to the about screen, then showed the start
        // screen), and nothing is reported since Play. The desktop refused
        // the quiz screen the focus. A press in the about screen is the
        // player where they were left; the quiz screen reported after it, or
        // after the about screen is closed from outside, is no activation, as
        // no other screen became active after Play.
        FlowCase{"OldReportsAfterPlayThenAPressInTheAboutScreen",
                 {"play =new", "about", "exit", "play =new", "rep about", "rep start", "in about", "rep quiz"}},
        // The desktop refuses the about screen the focus and never reports a
        // box's return: the player's press after the wrong-answer box shows
        // it. The quiz screen reported after Close is then Close's, not the
        // return from Exit Game's box; the player goes to the start screen
        // and back, an activation.
        FlowCase{"CloseAfterBoxesWhoseReturnsAreNeverReported",
                 {"play =new", "rep quiz", "about", "box", "exit", "press-close =keep", "rep quiz", "rep start",
                  "rep quiz =keep"}},
        // The desktop refuses the about screen the focus; Exit Game's box
        // hands the focus back to the quiz screen, reported, and Exit Game
        // hides it: the desktop reports nothing more, and the focus is
        // outside the program. Close, pressed by an assistive technology,
        // is refused the focus too; the start screen reported after it is
        // the player's move there, and the way back to the quiz screen an
        // activation.
        FlowCase{
            "CloseWithTheFocusOutsideTheProgram",
            {"play =new", "rep quiz", "about", "exit", "rep quiz", "press-close =keep", "rep start", "rep quiz =keep"}},
        // Exit Game's box hands the focus back to the quiz screen, reported,
        // and the start screen that Exit Game shows is reported next: the
        // desktop handed the focus outside the program when Exit Game hid
        // the quiz screen, past the about screen, which it had refused the
        // focus. At Play it hands the focus on the same way: the about
        // screen reported after Play is the player's move there, and the
        // move on to the quiz screen an activation (with the flag "0", new
        // questions). Without the box's return reported, the desktop may
        // have handed the focus to the about screen and reported only its
        // last move (PlayPassingThroughTheAboutScreen).
        FlowCase{"PlayAfterTheDesktopHandedTheFocusPastTheAboutScreen",
                 {"play =new", "rep quiz", "about", "exit", "rep quiz", "rep start", "play =new", "rep about",
                  "rep quiz =new"}},
        // Once the about screen has been active, or been shown anew, the
        // desktop may hand the focus to it again.
        FlowCase{"PlayAfterTheAboutScreenPassedOverWasActive",
                 {"play =new", "rep quiz", "about", "exit", "rep quiz", "rep start", "rep about", "rep start",
                  "play =new", "rep about", "rep quiz"}},
        FlowCase{"PlayAfterTheAboutScreenPassedOverWasShownAnew",
                 {"play =new", "rep quiz", "about", "exit", "rep quiz", "rep start", "press-close =keep", "rep quiz",
                  "about", "rep start", "play =keep", "rep about", "rep quiz"}},
        FlowCase{"OldReportsAfterPlayThenTheAboutScreenClosed",
                 {"play =new", "about", "exit", "play =new", "rep about", "rep start", "x about", "rep quiz"}}),
    [](const ::testing::TestParamInfo<FlowCase>& info) { return std::string(info.param.name); });

TEST_F(Flow, EveryPlayIsAnActivation) {
  StartAndPlay();
  ExitGame();
  Play();
  EXPECT_EQ(random.reseeds, 2);
}

TEST_F(Flow, ActivationsOfHiddenScreensAreIgnored) {
  StartAndPlay();
  About();
  ExitGame();  // quiz hidden, start and about shown
  ExpectStates(kShown, kHidden, kShown);
  Notice(Screen::Quiz);
  EXPECT_EQ(random.reseeds, 1);
  Notice(Screen::About);
  Notice(Screen::Start);
  EXPECT_EQ(random.reseeds, 1);
}

TEST_F(Flow, ExitGameKeepsTheQuizAndTheLevel) {
  StartAndPlay(1);
  quiz().Row(2).answer = "9";
  const auto rows = Rows();
  const std::size_t mark = layer.log.size();
  ExitGame();
  EXPECT_EQ(LogSince(mark), (std::vector<std::string>{"hide quiz", "show start"}));
  ExpectStates(kShown, kHidden, kHidden);
  EXPECT_EQ(flow.t_Digital, 2);
  EXPECT_EQ(Rows(), rows);
}

TEST_F(Flow, PlayAgainAfterExitWithFlagZeroMakesNewQuestionsAtTheNewLevel) {
  StartAndPlay(0);
  quiz().Row(2).answer = "9";
  ExitGame();
  Level(2);
  Play();
  EXPECT_EQ(random.reseeds, 2);
  EXPECT_EQ(quiz().state.t_Digits, 3);
  EXPECT_EQ(quiz().Row(2).answer, "");
  ExpectStates(kHidden, kShown, kHidden);
}

TEST_F(Flow, PlayAgainAfterExitWithFlagOneBringsTheRowsBack) {
  StartAndPlay(0);
  About();
  CloseAbout();
  EXPECT_EQ(flow.txtGiveup(), "1");
  quiz().Row(2).answer = "9";
  quiz().state.t_Opcode = OpAdd;
  const auto rows = Rows();
  ExitGame();
  Level(2);
  Play();
  EXPECT_EQ(random.reseeds, 1);
  EXPECT_EQ(Rows(), rows);
  EXPECT_EQ(quiz().state.t_Digits, 3);
  EXPECT_EQ(quiz().state.t_Opcode, OpTimes);
}

TEST_F(Flow, AboutAndCloseKeepTheRowsAndResetTheOperation) {
  StartAndPlay();
  Handle([&] { quiz().munOpcode_Click(OpAdd); });  // an addition quiz, no prompt: nothing typed yet
  quiz().Row(4).answer = "12";
  const auto rows = Rows();
  const std::size_t mark = layer.log.size();

  About();
  EXPECT_EQ(LogSince(mark), std::vector<std::string>{"show about"});
  ExpectStates(kHidden, kShown, kShown);

  CloseAbout();
  EXPECT_EQ(LogSince(mark), (std::vector<std::string>{"show about", "hide about", "show quiz"}));
  ExpectStates(kHidden, kShown, kHidden);
  EXPECT_EQ(flow.txtGiveup(), "1");
  EXPECT_EQ(quiz().state.t_Resume, "1");
  EXPECT_EQ(Rows(), rows);
  EXPECT_EQ(quiz().state.t_Opcode, OpTimes);
}

TEST_F(Flow, ClickingBackFromTheAboutScreenIsAnActivation) {
  StartAndPlay();
  quiz().Row(1).answer = "5";
  About();
  Notice(Screen::About);
  Notice(Screen::Quiz);  // flag "0": new questions
  EXPECT_EQ(random.reseeds, 2);
  EXPECT_EQ(quiz().Row(1).answer, "");

  CloseAbout();  // flag "1"
  quiz().Row(1).answer = "5";
  About();
  Notice(Screen::About);
  Notice(Screen::Quiz);
  EXPECT_EQ(random.reseeds, 2);
  EXPECT_EQ(quiz().Row(1).answer, "5");
}

TEST_F(Flow, AboutClosedFromItsFrameTakesTheFlagWithIt) {
  StartAndPlay();
  About();
  CloseAbout();  // flag "1"
  About();
  Notice(Screen::About);
  const std::size_t mark = layer.log.size();
  CloseFromFrame(Screen::About);
  EXPECT_EQ(LogSince(mark), std::vector<std::string>{"discard about"});
  // The desktop hands the focus to the quiz screen: an activation, which
  // makes the about screen again with "0" and so new questions.
  Notice(Screen::Quiz);
  EXPECT_EQ(LogSince(mark), (std::vector<std::string>{"discard about", "create about"}));
  EXPECT_EQ(flow.txtGiveup(), "0");
  ExpectStates(kHidden, kShown, kHidden);
  EXPECT_FALSE(layer.quit);
  EXPECT_EQ(random.reseeds, 2);
}

// The player, in the quiz screen, presses the close button on the about
// screen's frame: the press makes the about screen active, the release
// closes it. Where the desktop's report of that activation comes only after
// the close, the quiz screen's becoming active again is still an activation
// (new questions, the about screen made again with "0"); without that
// report the quiz screen was active throughout, and nothing is activated.
TEST_F(Flow, AnActivationReportedAfterTheAboutScreensCloseStillCounts) {
  for (const bool reported : {true, false}) {
    SCOPED_TRACE(reported ? "the about screen's activation reported after its close" : "no report");
    FlowRig rig;
    rig.StartAndPlay();
    rig.About();
    rig.CloseAbout();  // flag "1"
    rig.About();
    rig.Notice(Screen::About);
    rig.flow.PlayerInput(Screen::Quiz);  // a click on the quiz screen: an activation, flag "1"
    rig.quiz().Row(1).answer = "5";
    const int reseeds = rig.random.reseeds;
    rig.CloseFromFrame(Screen::About);
    if (reported) rig.Handle([&] { rig.flow.DesktopActivatedBeforeClose(Screen::About); });
    rig.Notice(Screen::Quiz);
    EXPECT_EQ(rig.random.reseeds, reseeds + (reported ? 1 : 0));
    EXPECT_EQ(rig.quiz().Row(1).answer, reported ? "" : "5");
    EXPECT_EQ(rig.flow.txtGiveup(), reported ? std::optional<std::string>("0") : std::nullopt);
  }
}

// The report of the closed about screen's activation can trail so far that
// the screen has been made again since (Exit Game and Play: an activation
// that makes it hidden with "0"). That report is of the window that went,
// not of the screen that is there now: the quiz screen reported again after
// it, with no other screen of the program active in between, is no
// activation and keeps what the player typed.
TEST_F(Flow, AReportOfTheClosedAboutScreenAfterItWasMadeAgainActivatesNothing) {
  StartAndPlay();
  About();
  Notice(Screen::About);
  Notice(Screen::Quiz);
  CloseFromFrame(Screen::About);
  Notice(Screen::Quiz);  // no report of the about screen: the quiz screen stayed active
  ExitGame();
  Notice(Screen::Start);
  Play();  // an activation: the about screen made again, hidden, with "0"
  Notice(Screen::Quiz);
  ExpectStates(kHidden, kShown, kHidden);
  quiz().Row(1).answer = "5";
  const int reseeds = random.reseeds;
  Handle([&] { flow.DesktopActivatedBeforeClose(Screen::About); });
  Notice(Screen::Quiz);
  EXPECT_EQ(random.reseeds, reseeds);
  EXPECT_EQ(quiz().Row(1).answer, "5");
}

TEST_F(Flow, CloseAfterExitShowsTheQuizBesideTheStartScreen) {
  StartAndPlay();
  About();
  Notice(Screen::About);
  Notice(Screen::Quiz);  // an activation: new questions with "0"
  quiz().Row(2).answer = "7";
  ExitGame();
  ExpectStates(kShown, kHidden, kShown);
  Notice(Screen::About);
  CloseAbout();
  ExpectStates(kShown, kShown, kHidden);
  EXPECT_EQ(quiz().state.t_Resume, "1");
  EXPECT_EQ(quiz().Row(2).answer, "7");
  EXPECT_EQ(random.reseeds, 2);
}

TEST_F(Flow, PlayAgainWritesTheFlagOnTheAboutScreen) {
  StartAndPlay();
  About();
  CloseAbout();
  ASSERT_EQ(flow.txtGiveup(), "1");
  auto finishAll = [&] {
    for (std::int16_t i = 1; i <= kRowCount; ++i) {
      quiz().Row(i).answer = rt::NumberText(quiz().RightAnswer(i));
      std::int16_t key = kKeyEnter;
      Handle([&] { quiz().txtAnswer_KeyPress(i, key); });
    }
  };

  boxes.answers = {rt::IDNO};
  finishAll();
  EXPECT_EQ(flow.txtGiveup(), "1");
  EXPECT_EQ(quiz().Row(1).State(), RowState::Blank);
  // With "1" the rows stay blank at the activations that follow.
  About();
  Notice(Screen::Quiz);
  EXPECT_EQ(quiz().Row(1).State(), RowState::Blank);
  CloseAbout();
  EXPECT_EQ(quiz().Row(1).State(), RowState::Blank);

  Handle([&] { quiz().mnuDigital_Click(2); });  // a menu fills them again
  boxes.answers = {rt::IDYES};
  finishAll();
  EXPECT_EQ(flow.txtGiveup(), "0");
  EXPECT_EQ(quiz().Row(1).State(), RowState::Open);
}

// The quiz's focus and selection are records that the window follows. A move
// of the quiz's away from a row raises that row's focus loss; the player's
// moves are heard from the window (the loss as a notice), and recording
// where the player is raises nothing.
TEST_F(Flow, TheFocusIsARecordThatTheWindowFollows) {
  StartAndPlay();
  EXPECT_EQ(flow.quizFocus().row, 1);
  Handle([&] { flow.PlayerFocused(3); });
  EXPECT_EQ(flow.quizFocus().row, 3);

  // Each wrong answer asks for the answer selected, the same twice over.
  const std::string wrong = rt::NumberText(quiz().RightAnswer(3) + 1);
  std::vector<QuizFocus::Selection> selections;
  for (int attempt = 0; attempt < 2; ++attempt) {
    quiz().Row(3).answer = wrong;
    std::int16_t key = kKeyEnter;
    Handle([&] { quiz().txtAnswer_KeyPress(3, key); });
    selections.push_back(flow.quizFocus().selection);
  }
  const int length = static_cast<int>(wrong.size());
  EXPECT_EQ(selections[0], (QuizFocus::Selection{3, 0, length, selections[0].number}));
  EXPECT_EQ(selections[1], (QuizFocus::Selection{3, 0, length, selections[0].number + 1}));
  EXPECT_NE(selections[0].number, 0U);

  // Every row finished but the player's: the player moving elsewhere is
  // only recorded; the loss the window hears ends the quiz.
  FinishRows(quiz(), 9);
  Handle([&] { flow.PlayerFocused(5); });
  EXPECT_EQ(boxes.shown.size(), 2U);  // the two "Oops!!" boxes
  boxes.answers = {rt::IDNO};
  Handle([&] { flow.FocusTakenFrom(3); });
  ASSERT_EQ(boxes.shown.size(), 3U);
  EXPECT_EQ(boxes.shown.back().prompt, "Do you want to play again?");
  // The rows are blank, their boxes hidden: the focus is in none of them.
  EXPECT_EQ(flow.quizFocus().row, std::nullopt);

  // The quiz moving the focus away from the player's row is that row's loss.
  Handle([&] { quiz().munOpcode_Click(OpAdd); });
  EXPECT_EQ(flow.quizFocus().row, 1);
  Handle([&] { flow.PlayerFocused(10); });
  FinishRows(quiz(), 9);
  SetQuestion(quiz(), 10, " 2", " x ", " 3", "6");
  boxes.answers = {rt::IDYES};
  std::int16_t key = kKeyEnter;
  Handle([&] { quiz().txtAnswer_KeyPress(10, key); });
  ASSERT_EQ(boxes.shown.size(), 4U);
  EXPECT_EQ(boxes.shown.back().prompt, "Do you want to play again?");
  EXPECT_EQ(flow.quizFocus().row, 1);
}

// A quiz screen closed from its frame takes its questions with it. Whatever
// the flag says, the quiz screen made again opens with questions, and later
// activations follow the flag as usual.
TEST_F(Flow, AQuizScreenMadeAgainOpensWithQuestions) {
  struct Case {
    const char* name;
    std::function<void(FlowRig&)> closeAndReopen;
  };
  const std::vector<Case> cases = {
      {"closed beside the start screen after Exit Game and Close, then Play",
       [](FlowRig& t) {
         t.About();
         t.ExitGame();
         t.Notice(Screen::About);
         t.CloseAbout();
         t.ExpectStates(kShown, kShown, kHidden);
         t.CloseFromFrame(Screen::Quiz);
         t.Notice(Screen::Start);
         t.Play();
       }},
      {"closed with the about screen shown, then Close",
       [](FlowRig& t) {
         t.About();
         t.CloseAbout();
         t.About();
         t.ExpectStates(kHidden, kShown, kShown);
         t.CloseFromFrame(Screen::Quiz);
         t.ExpectStates(kHidden, kNone, kShown);
         t.Notice(Screen::About);
         t.CloseAbout();
       }},
      {"closed with the about screen shown, then Close after a Close",
       [](FlowRig& t) {
         t.About();
         t.CloseFromFrame(Screen::Quiz);
         t.CloseAbout();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FlowRig t;
    t.StartAndPlay();
    c.closeAndReopen(t);
    ASSERT_NE(t.flow.quiz(), nullptr);
    EXPECT_EQ(t.flow.State(Screen::Quiz), kShown);
    EXPECT_FALSE(t.layer.quit);
    for (std::int16_t i = 1; i <= kRowCount; ++i) EXPECT_EQ(t.quiz().Row(i).State(), RowState::Open) << "row " << i;

    // From here on the flag decides as usual.
    t.quiz().Row(3).answer = "42";
    const std::string flag = *t.flow.txtGiveup();
    if (t.flow.State(Screen::Start) == kShown) t.Notice(Screen::Quiz);
    t.ExitGame();
    t.Play();
    EXPECT_EQ(t.quiz().Row(3).answer, flag == "1" ? "42" : "") << "flag " << flag;
    EXPECT_EQ(t.quiz().Row(1).State(), RowState::Open);
  }
}

// A close from outside and a press of Close by an assistive technology that
// come while a message box is open wait until the box's handler has
// returned, and are handled in their order: the quiz screen whose window was
// destroyed under the box is gone before Close's showing of it is handled,
// and that showing activates nothing.
TEST_F(Flow, AQuizScreenGoneBeforeItsShowingIsHandledIsNotActivated) {
  StartAndPlay();
  About();
  boxes.answers = {rt::IDNO};  // Exit Game answered No
  boxes.onShow = [&](const RecordingBoxes::Shown&) {
    flow.ClosedFromOutside(Screen::Quiz);
    flow.cmdClose_Click();
  };
  flow.PlayerInput(Screen::Quiz);
  Handle([&] { quiz().mmuOption_Click(1); });
  EXPECT_EQ(flow.quiz(), nullptr);
  ExpectStates(kHidden, kNone, kHidden);
  EXPECT_EQ(random.reseeds, 1);
  EXPECT_TRUE(layer.quit);  // no screen is left shown
}

// The program ends when the player closes the last shown screen from its
// frame: hidden screens alone could never be reached again.
TEST_F(Flow, ClosingTheLastShownScreenEndsTheProgram) {
  struct Case {
    const char* name;
    std::function<void(FlowRig&)> setUp;
    std::vector<Screen> closes;  // the last of them ends the program
  };
  const std::vector<Case> cases = {
      {"start before the first play", [](FlowRig& t) { t.Start(); }, {Screen::Start}},
      {"quiz, the others hidden", [](FlowRig& t) { t.StartAndPlay(); }, {Screen::Quiz}},
      {"about, then quiz",
       [](FlowRig& t) {
         t.StartAndPlay();
         t.About();
       },
       {Screen::About, Screen::Quiz}},
      {"quiz, then about",
       [](FlowRig& t) {
         t.StartAndPlay();
         t.About();
       },
       {Screen::Quiz, Screen::About}},
      {"start after exit, about shown",
       [](FlowRig& t) {
         t.StartAndPlay();
         t.About();
         t.ExitGame();
       },
       {Screen::Start, Screen::About}},
      {"start after exit",
       [](FlowRig& t) {
         t.StartAndPlay();
         t.ExitGame();
       },
       {Screen::Start}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FlowRig t;
    c.setUp(t);
    for (std::size_t k = 0; k < c.closes.size(); ++k) {
      t.CloseFromFrame(c.closes[k]);
      // A closed about screen may be made again, hidden, by the activation
      // of the quiz screen that closing it hands on.
      EXPECT_NE(t.flow.State(c.closes[k]), kShown);
      EXPECT_EQ(t.layer.log.back() == "quit", k + 1 == c.closes.size()) << "after close " << k + 1;
      EXPECT_EQ(t.layer.quit, k + 1 == c.closes.size());
    }
  }
}

}  // namespace
