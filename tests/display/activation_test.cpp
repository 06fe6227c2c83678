// When the quiz screen is activated, on real X desktops and Wayland
// compositors, with the player's clicks and keys as real X input and the
// desktop's own moves (a taskbar that activates a window, a frame's close,
// the compositor's keys) made as the desktop makes them.
//
// The quiz screen is activated each time it becomes the program's active
// window after another screen of the program was active, or after it was
// hidden or not yet shown; one showing by the program is one activation,
// wherever the desktop puts the focus on its way. At an activation the quiz
// reads the resume flag kept on the about screen: "0" draws new questions,
// "1" keeps the rows.
//
// The same program runs on three desktops (with_openbox.sh): openbox as it
// comes, openbox that gives no focus to new windows (--focus-new-off, so the
// about screen may stay active while the quiz appears), and no window manager
// at all (--no-window-manager: a taskbar's activation is a plain focus
// change, and a close is the WM_DELETE_WINDOW a window manager would send).
// Each scenario is played several times, so that a fault that shows only now
// and then cannot pass.
//
// The same program runs on GNOME's and KDE's Wayland compositors too
// (with_nested_wayland.sh mutter|kwin), where WaylandActivationTest plays
// every screen move once, with the moves a player can make there (the X
// tests skip themselves, and the Wayland tests on X).
#include <xcb/xcb.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/display/kit.h"
#include "tests/display/screen_recorder.h"
#include "tests/screens/screen_fixture.h"

namespace tavrix {
// Readable screen states in test failures.
inline void PrintTo(ScreenState s, std::ostream* os) {
  switch (s) {
    case ScreenState::NotCreated: *os << "NotCreated"; break;
    case ScreenState::Hidden: *os << "Hidden"; break;
    case ScreenState::Shown: *os << "Shown"; break;
  }
}
}  // namespace tavrix

namespace tavrix::screens::testing {
namespace {

std::string Name(const QWidget* w) { return w != nullptr ? w->objectName().toStdString() : "no window"; }

// Another application's window (xev's), which the desktop makes the active
// one as a taskbar would.
class OtherWindow {
 public:
  ~OtherWindow() {
    process_.kill();
    process_.waitForFinished(5000);
  }
  bool Show(bool windowManager) {
    process_.start(QStringLiteral("xev"), {QStringLiteral("-geometry"), QStringLiteral("160x120+0+0")});
    if (!process_.waitForStarted(5000)) return false;
    // xev names its window first: "Outer window is 0x..., inner window is ...".
    QByteArray said;
    const bool named = WaitFor([&] {
      process_.waitForReadyRead(50);
      said += process_.readAllStandardOutput();
      return said.contains(", inner window");
    });
    if (!named) return false;
    const qsizetype at = said.indexOf("0x");
    const QString id = QString::fromLatin1(said.mid(at, said.indexOf(',', at) - at));
    if (windowManager) return XDo({QStringLiteral("windowactivate"), id});
    return XDo({QStringLiteral("windowraise"), id}) && XDo({QStringLiteral("windowfocus"), id});
  }

 private:
  QProcess process_;
};

// What the test saw of the desktop, for the log.
void Note(const std::string& what) { std::cout << "[   NOTE   ] " << what << std::endl; }

// What the tests on X and on Wayland share: a game of its own at level HARD,
// the quiz screen's activations counted, and the player's moves inside the
// game's windows (its buttons, menus and message boxes).
class ActivationFixture : public GameTest {
 protected:
  // A game of its own, its start screen on the display, level HARD: with
  // three-digit operands new questions are told from the old ones.
  void NewGame() {
    if (game_ != nullptr) {
      game_.reset();
      Settle();
    }
    StartGame(/*real=*/true);
    ASSERT_TRUE(WaitFor([&] { return start()->isVisible() && start()->windowHandle()->isExposed(); }))
        << "the start screen never appeared";
    // With a window manager, the window is placed again once it is framed.
    if (!WaitFor([&] { return Active(start()); }, 5000)) {
      Note("the start screen is not active: " + Name(QApplication::activeWindow()) + " is");
    }
    Pause(200);
    QRadioButton* hard = Controls(start()).optLevel[2];
    ClickAt(hard, QPoint(hard->height() / 2, hard->height() / 2));  // its round indicator
    ASSERT_TRUE(WaitFor([&] { return flow().t_Digital == 3; })) << "HARD was not chosen";
  }

  // The resume flag, or "none" while there is no about screen.
  std::string Flag() { return flow().txtGiveup() ? *flow().txtGiveup() : "none"; }

  // The quiz's activation handling sets the operation to times and, with the
  // flag "0", draws a new quiz (a reseed of the random source). Mark() sets
  // the operation to add, so that the next activation shows, and counts new
  // quizzes from now.
  void Mark() {
    if (flow().quiz() != nullptr) quiz().state.t_Opcode = OpAdd;
    reseeds_ = random_.reseeds;
  }
  bool Activated() { return flow().quiz() != nullptr && quiz().state.t_Opcode == OpTimes; }
  int NewQuizzes() const { return random_.reseeds - reseeds_; }

  // The move since Mark() was one activation that drew newQuizzes quizzes,
  // and no late notice of the desktop adds another.
  void ExpectOneActivation(const std::string& move, int newQuizzes) {
    EXPECT_TRUE(WaitFor([&] { return Activated(); }, 10000)) << move << ": no activation of the quiz screen";
    Pause(500);  // any late notice
    EXPECT_EQ(NewQuizzes(), newQuizzes) << move << ": new quizzes drawn (flag now " << Flag() << ")";
    Mark();
    Pause(500);
    EXPECT_FALSE(Activated()) << move << ": a second activation";
    EXPECT_EQ(NewQuizzes(), 0) << move << ": a new quiz after the activation";
  }
  // The move since Mark() was no activation.
  void ExpectNoActivation(const std::string& move) {
    Pause(500);  // any late notice
    EXPECT_FALSE(Activated()) << move << ": an activation of the quiz screen";
    EXPECT_EQ(NewQuizzes(), 0) << move << ": new quizzes drawn (flag now " << Flag() << ")";
  }

  // The player clicks the window where nothing but the window reacts, and it
  // becomes the active one.
  virtual void ClickWindow(QWidget* w) = 0;
  // Whether the window is the active one, the one the player's keys reach.
  virtual bool Active(const QWidget* w) { return w->isActiveWindow(); }

  void Play() {
    Click(Controls(start()).cmdPlay);
    ASSERT_TRUE(WaitFor([&] {
      return math() != nullptr && math()->isVisible() && math()->windowHandle()->isExposed() && !start()->isVisible();
    })) << "the quiz screen never appeared";
  }
  // Opens a menu of the quiz screen's menu bar and clicks one of its items.
  void Menu(QMenu* menu, QAction* item) { ChooseFromMenu(Controls(math()).menuBar, menu, item); }
  void About() {
    Menu(Controls(math()).mmuAbout, Controls(math()).mmuZuzirArido);
    ASSERT_TRUE(WaitFor([&] {
      return about() != nullptr && about()->isVisible() && about()->windowHandle()->isExposed();
    })) << "the about screen never appeared";
  }
  // About, and the player makes it the active window if the desktop has not.
  void AboutActive() {
    About();
    if (!WaitFor([&] { return Active(about()); }, 2000)) {
      Note("the desktop left " + Name(QApplication::activeWindow()) + " active when the about screen appeared");
      ClickWindow(about());
    }
  }
  // Exit Game, answered with a click on Yes.
  void ExitGame() {
    BoxPlayer player({[](QMessageBox* box) { Click(box->button(QMessageBox::Yes)); }});
    Menu(Controls(math()).mmuOptional, Controls(math()).mmuOption);
    ASSERT_TRUE(WaitFor([&] { return player.Done() && !math()->isVisible() && start()->isVisible(); }))
        << "Exit Game did not bring back the start screen";
    // The start screen's own activation comes once it is mapped.
    if (!WaitFor([&] { return Active(start()); }, 5000)) {
      Note("after Exit Game the desktop left " + Name(QApplication::activeWindow()) + " active");
    }
  }

  int reseeds_ = 0;
  Watchdog watchdog_;
};

class ActivationTest : public ActivationFixture {
 protected:
  void SetUp() override {
    if (Connection() == nullptr) GTEST_SKIP() << "not an X display";
    windowManager_ = x11::WindowManagerRuns();
    if (windowManager_ && QStandardPaths::findExecutable(QStringLiteral("wmctrl")).isEmpty()) {
      GTEST_SKIP() << "wmctrl is not installed: the desktop's close and activation cannot be made";
    }
    NewGame();
  }

  // Where the window stands in the stacking order of the root window's
  // children: its frame's place, or its own without a window manager.
  static int StackPlace(const QWidget* w) {
    xcb_connection_t* c = Connection();
    const x11::Window top = x11::TopLevel(c, static_cast<x11::Window>(w->winId()));
    const std::vector<x11::Window> stack = x11::Children(c, x11::Root(c));  // bottom to top
    const auto place = std::find(stack.begin(), stack.end(), top);
    return place != stack.end() ? static_cast<int>(place - stack.begin()) : -1;
  }
  // Whether another visible window of the game lies over the point of w.
  static bool Covered(const QWidget* w, QPoint at) {
    const QPoint global = w->mapToGlobal(at);
    const int place = StackPlace(w->window());
    for (const QWidget* other : QApplication::topLevelWidgets()) {
      if (other != w->window() && other->isVisible() && other->frameGeometry().contains(global) &&
          StackPlace(other) > place) {
        return true;
      }
    }
    return false;
  }
  // A point of the window where a click only brings the window forward: on
  // no button, answer box or menu bar, and under no other window of the game.
  static std::optional<QPoint> NeutralPoint(QWidget* w) {
    for (int y = 8; y < w->height(); y += 12) {
      for (int x = 8; x < w->width(); x += 12) {
        const QPoint p(x, y);
        const QWidget* child = w->childAt(p);
        if (qobject_cast<const QAbstractButton*>(child) != nullptr ||
            qobject_cast<const QLineEdit*>(child) != nullptr || qobject_cast<const QMenuBar*>(child) != nullptr) {
          continue;
        }
        if (!Covered(w, p)) return p;
      }
    }
    return std::nullopt;
  }
  // A window hidden under the others is brought forward from the taskbar
  // instead.
  void ClickWindow(QWidget* w) override {
    if (const std::optional<QPoint> p = NeutralPoint(w)) {
      ClickAt(w, *p);
      ASSERT_TRUE(WaitFor([&] { return w->isActiveWindow(); })) << "a click did not make " << Name(w) << " active";
    } else {
      Note(Name(w) + " lies under other windows: the player activates it from the taskbar");
      ActivateFromDesktop(w);
    }
  }

  // The desktop (a taskbar, a pager) raises the window and makes it the
  // active one: through the window manager, or where there is none by
  // stacking the window on top and giving it the X input focus.
  void ActivateFromDesktop(QWidget* w) {
    const QString id = QString::number(w->winId());
    if (windowManager_) {
      XDo({"windowactivate", id});
    } else {
      XDo({"windowraise", id});
      XDo({"windowfocus", id});
    }
    ASSERT_TRUE(WaitFor([&] { return w->isActiveWindow(); })) << "the desktop did not make " << Name(w) << " active";
  }
  // The desktop closes the window as its frame's close button does: asked
  // with _NET_CLOSE_WINDOW (as a taskbar asks), the window manager sends the
  // window WM_DELETE_WINDOW; with none, the message is sent here.
  void CloseFromDesktop(QWidget* w) {
    const auto id = static_cast<xcb_window_t>(w->winId());
    if (windowManager_) {
      RunTool(QStringLiteral("wmctrl"), {"-i", "-c", QStringLiteral("0x%1").arg(id, 0, 16)});
    } else {
      SendDeleteWindow(id);
    }
  }

  // The about screen's Close; the player brings the about screen forward
  // first if another window lies over its button.
  void CloseAbout() {
    QPushButton* close = Controls(about()).cmdClose;
    if (Covered(close, close->rect().center())) ActivateFromDesktop(about());
    Click(close);
    ASSERT_TRUE(WaitFor([&] { return !about()->isVisible() && math()->isVisible() && math()->isActiveWindow(); }))
        << "Close did not bring back the quiz screen";
  }
  // Play, About, Exit Game: the start screen and the about screen are shown,
  // the quiz screen is hidden, the flag is "0".
  void AboutBesideTheStartScreen() {
    Play();
    About();
    ExitGame();
    ASSERT_TRUE(about()->isVisible());
    ASSERT_EQ(Flag(), "0");
  }
  // A new round: Play while the about screen is shown beside the start
  // screen, one activation with new questions. Returns the questions.
  QStringList PlayBesideTheAboutScreen(int round) {
    if (round > 0) NewGame();
    AboutBesideTheStartScreen();
    Mark();
    Play();
    ExpectOneActivation("Play", 1);
    return Questions();
  }

  bool windowManager_ = false;
};

// The desktop closes the about screen while the quiz screen is active: the
// about screen goes with its flag "1", and the quiz screen keeps what was
// typed until its next activation, the desktop's move from the start screen
// back to it, which makes the about screen again with "0": new questions.
TEST_F(ActivationTest, TheNextActivationAfterTheDesktopClosedTheAboutScreenDrawsNewQuestions) {
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(::testing::Message() << "round " << round);
    Mark();
    Play();
    ExpectOneActivation("Play", 1);
    EXPECT_EQ(Flag(), "0");

    AboutActive();
    Mark();
    ClickWindow(math());
    ExpectOneActivation("a click on the quiz screen after the about screen", 1);
    EXPECT_EQ(Flag(), "0");
    const QStringList questions = Questions();

    ExitGame();
    EXPECT_TRUE(about()->isVisible());
    Mark();
    CloseAbout();
    ExpectOneActivation("the about screen's Close", 0);
    EXPECT_EQ(Flag(), "1");
    EXPECT_EQ(Questions(), questions);
    EXPECT_TRUE(start()->isVisible()) << "the quiz screen comes back beside the start screen";

    AboutActive();
    Mark();
    ClickWindow(math());
    ExpectOneActivation("a click on the quiz screen after the about screen, flag \"1\"", 0);
    EXPECT_EQ(Flag(), "1");
    EXPECT_EQ(Questions(), questions);

    ASSERT_EQ(focusRow(), 1);
    ASSERT_EQ(box(1)->text(), "");
    TypeText(QStringLiteral("5"));
    ASSERT_TRUE(WaitFor([&] { return box(1)->text() == "5"; })) << "the 5 never reached row 1";

    // The desktop closes the about screen; the quiz screen stays active.
    ASSERT_TRUE(math()->isActiveWindow());
    Mark();
    CloseFromDesktop(about());
    EXPECT_TRUE(WaitFor([&] { return flow().State(Screen::About) == ScreenState::NotCreated; }, 10000))
        << "the about screen was not discarded";
    ExpectNoActivation("the about screen closed while the quiz screen is active");
    EXPECT_EQ(Flag(), "none");
    EXPECT_EQ(box(1)->text(), "5");
    EXPECT_TRUE(math()->isActiveWindow()) << Name(QApplication::activeWindow()) << " is active";

    // The desktop makes the start screen active, then the quiz screen.
    Mark();
    ActivateFromDesktop(start());
    ExpectNoActivation("the desktop made the start screen active");
    EXPECT_EQ(flow().State(Screen::About), ScreenState::NotCreated);
    Mark();
    ActivateFromDesktop(math());
    ExpectOneActivation("the desktop's move from the start screen to the quiz screen", 1);
    EXPECT_EQ(flow().State(Screen::About), ScreenState::Hidden) << "the about screen was not made again, hidden";
    EXPECT_EQ(Flag(), "0");
    EXPECT_EQ(box(1)->text(), "") << "the answer typed before the activation is kept";
    EXPECT_NE(Questions(), questions);

    ExitGame();  // the start screen alone again, for the next round
  }
}

// Play while the about screen is shown beside the start screen: the quiz
// screen appears (one activation, new questions), though a desktop that
// keeps new windows from taking the focus may leave the about screen active.
// After a click on the about screen, a click on the quiz screen is an
// activation, and with the flag "0" it draws new questions.
TEST_F(ActivationTest, AClickFromTheAboutScreenToTheQuizAfterPlayIsAnActivation) {
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(::testing::Message() << "round " << round);
    const QStringList played = PlayBesideTheAboutScreen(round);
    Note("after Play the desktop left " + Name(QApplication::activeWindow()) + " active");

    Mark();
    ClickWindow(about());
    ExpectNoActivation("a click on the about screen");
    Mark();
    ClickWindow(math());
    ExpectOneActivation("the click from the about screen to the quiz screen", 1);
    EXPECT_EQ(Flag(), "0");
    EXPECT_NE(Questions(), played);
  }
}

// Play while the about screen is shown beside the start screen, then the
// about screen, active, closed from its frame: the quiz screen becomes active
// after it, an activation that makes the about screen again, hidden, with
// the flag "0": new questions. (Where the desktop made the quiz screen active
// at Play, the player first clicks the about screen.) With no window manager
// the game hands the quiz screen the focus itself.
TEST_F(ActivationTest, TheAboutScreenClosedFromItsFrameAfterPlayHandsAnActivationToTheQuiz) {
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(::testing::Message() << "round " << round);
    const QStringList played = PlayBesideTheAboutScreen(round);
    if (!about()->isActiveWindow()) {
      Note("after Play the desktop left " + Name(QApplication::activeWindow()) +
           " active; the player goes to the about screen");
      ClickWindow(about());
    } else {
      Note("after Play the desktop kept the about screen active");
    }

    Mark();
    CloseFromDesktop(about());
    EXPECT_TRUE(WaitFor([&] { return math()->isActiveWindow() && flow().State(Screen::About) != ScreenState::Shown; }))
        << "the quiz screen did not become active after the about screen closed";
    ExpectOneActivation("the about screen closed from its frame", 1);
    EXPECT_EQ(flow().State(Screen::About), ScreenState::Hidden) << "the about screen was not made again, hidden";
    EXPECT_TRUE(about() != nullptr && !about()->isVisible());
    EXPECT_EQ(Flag(), "0");
    EXPECT_NE(Questions(), played);
  }
}

// The player types in row 1, opens the about screen, and the desktop closes
// it while it is the active window: "a shown quiz screen becomes active;
// activation, which creates the about screen again, hidden, with the flag
// "0"". The typed answer goes with the old questions, and the keyboard is in
// row 1 of the new ones, where the player types on. Without a window manager
// nobody but the game hands the quiz screen the focus. The about screen's
// native window destroyed from outside is closed the same way; that is played
// without a window manager only, for a window manager may hand the quiz
// screen the focus before the game has handled the window's end.
TEST_F(ActivationTest, TheActiveAboutScreenClosedFromOutsideLeavesTheKeyboardInRowOneOfNewQuestions) {
  for (int round = 0; round < 6; ++round) {
    const bool destroyed = round % 2 == 1;
    if (destroyed && windowManager_) continue;
    SCOPED_TRACE(::testing::Message() << "round " << round << (destroyed ? ", its window destroyed" : ", closed"));
    if (round > 0) NewGame();
    Play();
    ASSERT_TRUE(WaitFor([&] { return math()->isActiveWindow() && focusRow() == 1; }))
        << "the quiz screen is not active with row 1 focused";
    TypeText(QStringLiteral("5"));
    ASSERT_TRUE(WaitFor([&] { return box(1)->text() == "5"; })) << "the 5 never reached row 1";
    const QStringList questions = Questions();
    AboutActive();

    Mark();
    if (destroyed) {
      DestroyFromOutside(about());
    } else {
      CloseFromDesktop(about());
    }
    EXPECT_TRUE(WaitFor([&] { return math()->isActiveWindow() && flow().State(Screen::About) != ScreenState::Shown; }))
        << "the quiz screen did not become active: " << Name(QApplication::activeWindow()) << " is";
    ExpectOneActivation("the active about screen closed from outside", 1);
    EXPECT_EQ(flow().State(Screen::About), ScreenState::Hidden) << "the about screen was not made again, hidden";
    EXPECT_EQ(Flag(), "0");
    EXPECT_EQ(box(1)->text(), "") << "the answer typed before the activation is kept";
    EXPECT_NE(Questions(), questions);

    EXPECT_TRUE(WaitFor([&] { return focusRow() == 1 && box(1)->hasFocus(); })) << "the keyboard is not in row 1";
    EXPECT_EQ(XFocus(), static_cast<xcb_window_t>(math()->winId())) << "the X input focus is elsewhere";
    TypeText(QStringLiteral("7"));
    EXPECT_TRUE(WaitFor([&] { return box(1)->text() == "7"; })) << "a typed key does not reach row 1";
  }
}

// The same close with the quiz screen hidden by Exit Game: no shown quiz
// screen takes the focus, so there is no activation; the quiz screen stays
// hidden with its rows, and the next Play draws new questions (the about
// screen is made again with "0").
TEST_F(ActivationTest, TheActiveAboutScreenClosedFromOutsideWithTheQuizHiddenActivatesNothing) {
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(::testing::Message() << "round " << round);
    if (round > 0) NewGame();
    AboutBesideTheStartScreen();
    ActivateFromDesktop(about());
    const QStringList questions = Questions();

    Mark();
    CloseFromDesktop(about());
    ASSERT_TRUE(WaitFor([&] { return flow().State(Screen::About) == ScreenState::NotCreated; }, 10000))
        << "the about screen was not discarded";
    ExpectNoActivation("the about screen closed with the quiz screen hidden");
    EXPECT_EQ(flow().State(Screen::Quiz), ScreenState::Hidden);
    EXPECT_FALSE(math()->isVisible());
    EXPECT_EQ(Questions(), questions);

    Mark();
    Play();
    ExpectOneActivation("Play after the about screen was closed", 1);
    EXPECT_EQ(Flag(), "0");
    EXPECT_NE(Questions(), questions);
  }
}

// The about screen closed from a taskbar while the start screen is active:
// nothing moves. The start screen keeps the focus, the quiz screen stays
// behind it with what was typed, and only the player's move to the quiz
// screen is an activation (new questions: the about screen is made again
// with "0").
TEST_F(ActivationTest, TheAboutScreenClosedFromATaskbarBesideTheStartScreenMovesNothing) {
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(::testing::Message() << "round " << round);
    if (round > 0) NewGame();
    Play();
    AboutActive();
    Mark();
    ClickWindow(math());
    ExpectOneActivation("a click on the quiz screen after the about screen", 1);
    ExitGame();
    ActivateFromDesktop(about());
    Mark();
    CloseAbout();  // the quiz screen beside the start screen, flag "1"
    ExpectOneActivation("the about screen's Close", 0);
    ASSERT_TRUE(start()->isVisible());
    TypeText(QStringLiteral("5"));
    ASSERT_TRUE(WaitFor([&] { return box(1)->text() == "5"; })) << "the 5 never reached row 1";

    AboutActive();
    ActivateFromDesktop(start());
    const int startPlace = StackPlace(start());
    Mark();
    CloseFromDesktop(about());
    ASSERT_TRUE(WaitFor([&] { return flow().State(Screen::About) == ScreenState::NotCreated; }, 10000))
        << "the about screen was not discarded";
    ExpectNoActivation("the about screen closed while the start screen is active");
    EXPECT_TRUE(start()->isActiveWindow()) << Name(QApplication::activeWindow()) << " is active";
    EXPECT_LT(StackPlace(math()), startPlace) << "the quiz screen came in front of the start screen";
    EXPECT_EQ(box(1)->text(), "5");

    Mark();
    ClickWindow(math());
    ExpectOneActivation("the move from the start screen to the quiz screen", 1);
    EXPECT_EQ(box(1)->text(), "");
    TypeText(QStringLiteral("7"));
    EXPECT_TRUE(WaitFor([&] { return box(1)->text() == "7"; })) << "a typed key does not reach row 1";
  }
}

// A desktop that gives the about screen no focus (focus-stealing prevention)
// leaves the player typing in the quiz screen. Going to another application
// and coming back is no activation: the typed answer stays, and typing goes
// on in it. Where the desktop does activate the about screen, the player
// comes back to the quiz screen from the about screen instead, which is an
// activation.
TEST_F(ActivationTest, BackFromAnotherApplicationWhileTheAboutScreenWasRefusedKeepsTheRows) {
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(::testing::Message() << "round " << round);
    if (round > 0) NewGame();
    Play();
    ASSERT_TRUE(WaitFor([&] { return math()->isActiveWindow(); })) << "the quiz screen is not active";
    TypeText(QStringLiteral("5"));
    ASSERT_TRUE(WaitFor([&] { return box(1)->text() == "5"; })) << "the 5 never reached row 1";
    Mark();
    About();
    const bool refused = !WaitFor([&] { return about()->isActiveWindow(); }, 2000);
    Note(refused ? "the desktop left the quiz screen active" : "the desktop activated the about screen");
    ExpectNoActivation("About");

    // Another application takes the focus; then the desktop brings the quiz
    // screen back.
    OtherWindow other;
    ASSERT_TRUE(other.Show(windowManager_)) << "no other application's window";
    ASSERT_TRUE(WaitFor([&] { return QApplication::activeWindow() == nullptr; })) << "the game kept the focus";
    Mark();
    ActivateFromDesktop(math());
    if (refused) {
      ExpectNoActivation("back to the quiz screen from another application");
      EXPECT_EQ(box(1)->text(), "5");
      TypeText(QStringLiteral("7"));
      EXPECT_TRUE(WaitFor([&] { return box(1)->text() == "57"; })) << "typing does not go on in row 1";
    } else {
      ExpectOneActivation("back to the quiz screen, the about screen having been active", 1);
    }
  }
}

// The game asks the X server once whether a window manager runs, and hears
// when one starts or ends: after either, Play leaves the keyboard in the
// quiz screen (a manager hands the focus on; without one the game takes it).
TEST_F(ActivationTest, AWindowManagerThatStartsOrEndsWhileTheGameRunsIsSeen) {
  if (windowManager_) GTEST_SKIP() << "a window manager runs already";
  if (QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty()) GTEST_SKIP() << "no openbox";
  QProcess manager;
  manager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
  ASSERT_TRUE(manager.waitForStarted(5000));
  ASSERT_TRUE(WaitFor([] { return x11::WindowManagerRuns(); }, 10000)) << "the window manager's start went unseen";
  // The manager frames the start screen and may move it.
  ASSERT_TRUE(WaitFor([&] { return !start()->windowHandle()->frameMargins().isNull(); }, 10000))
      << "the window manager never framed the start screen";
  Pause(500);
  const auto playAndType = [&](const QString& digit) {
    ASSERT_NO_FATAL_FAILURE(Play());
    ASSERT_TRUE(WaitFor([&] { return math()->isActiveWindow() && focusRow() == 1; }))
        << "the quiz screen is not active with row 1 focused";
    TypeText(digit);
    EXPECT_TRUE(WaitFor([&] { return box(1)->text() == digit; })) << "a typed key does not reach row 1";
  };
  ASSERT_NO_FATAL_FAILURE(playAndType(QStringLiteral("5")));
  ASSERT_NO_FATAL_FAILURE(ExitGame());

  manager.terminate();
  ASSERT_TRUE(manager.waitForFinished(10000));
  EXPECT_TRUE(WaitFor([] { return !x11::WindowManagerRuns(); }, 10000)) << "the window manager's end went unseen";
  playAndType(QStringLiteral("7"));
}

// What Qt reports of the game's windows on a Wayland compositor, in order,
// with the moves of the test between them: which window shows or hides,
// which is activated or deactivated, and where the keyboard goes. Printed
// after each test, it tells what a compositor did when a test fails, and
// what its habits are.
class WindowNews : public QObject {
 public:
  WindowNews() {
    clock_.start();
    qApp->installEventFilter(this);
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this,
            [this](QWindow* w) { Say("keyboard to " + (w != nullptr ? WindowName(w) : std::string("none"))); });
  }
  ~WindowNews() override { qApp->removeEventFilter(this); }
  void Step(const std::string& what) { Say("-- " + what); }
  void Print() const {
    for (const std::string& line : lines_) Note(line);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (!watched->isWidgetType() || !static_cast<QWidget*>(watched)->isWindow()) return false;
    const auto* w = static_cast<QWidget*>(watched);
    const char* what = nullptr;
    switch (e->type()) {
      case QEvent::WindowActivate: what = "activated"; break;
      case QEvent::WindowDeactivate: what = "deactivated"; break;
      case QEvent::Show: what = "shown"; break;
      case QEvent::Hide: what = "hidden"; break;
      default: return false;
    }
    Say(WidgetName(w) + ' ' + what);
    return false;
  }

 private:
  static std::string WidgetName(const QWidget* w) {
    if (const auto* box = qobject_cast<const QMessageBox*>(w))
      return "box \"" + box->text().left(20).toStdString() + '"';
    if (!w->objectName().isEmpty()) return w->objectName().toStdString();
    return w->metaObject()->className();
  }
  static std::string WindowName(const QWindow* w) {
    for (const QWidget* top : QApplication::topLevelWidgets()) {
      if (top->windowHandle() == w) return WidgetName(top);
    }
    return w->objectName().toStdString();
  }
  void Say(const std::string& line) { lines_.push_back(std::to_string(clock_.elapsed()) + " ms " + line); }

  QElapsedTimer clock_;
  std::vector<std::string> lines_;
};

// The same moves on a Wayland compositor nested in the X server that shows it
// (with_nested_wayland.sh: GNOME's mutter, KDE's kwin_wayland). The player's
// clicks and keys are real input sent to that X server; the compositor hands
// them on. A Wayland client is told neither where its windows are nor their
// stacking: the windows are found in the picture of the screen. There is no
// taskbar to be driven from outside: the desktop's own moves are the frame's
// close button and the compositor's keys (Alt+Tab, Alt+F4).
class WaylandActivationTest : public ActivationFixture {
 protected:
  void SetUp() override {
    if (!OnWayland() || std::getenv("DISPLAY") == nullptr) {
      GTEST_SKIP() << "not a Wayland compositor shown on an X display";
    }
    // The compositor draws the pointer into the picture of the screen, where
    // the windows are looked for: it is kept off the new game's windows.
    ParkPointer();
    news_.Step("a new game");
    NewGame();
  }
  void TearDown() override {
    news_.Print();
    ActivationFixture::TearDown();
  }

  // The shown windows of the game (screens, message boxes, menus) where the
  // screen shows them, their frames taken in with a margin: what a click
  // on another window must miss.
  std::vector<QRect> OtherWindowsOnScreen(const QWidget* w) {
    std::vector<QRect> others;
    for (const QWidget* o : QApplication::topLevelWidgets()) {
      if (o == w || !o->isVisible() || !o->isWindow()) continue;
      if (const std::optional<QPoint> at = FoundOnScreen(o)) {
        others.push_back(QRect(*at, o->size()).adjusted(-kFrameSide, -kTitleBar, kFrameSide, kFrameSide));
      }
    }
    return others;
  }
  // A point of the window where a click only brings it forward: on no
  // button, answer box or menu bar, and beside every other window of the game.
  std::optional<QPoint> NeutralPoint(QWidget* w) {
    const QPoint origin = OnScreen(w);
    const std::vector<QRect> others = OtherWindowsOnScreen(w);
    for (int y = 8; y < w->height(); y += 12) {
      for (int x = 8; x < w->width(); x += 12) {
        const QPoint p(x, y);
        const QWidget* child = w->childAt(p);
        if (qobject_cast<const QAbstractButton*>(child) != nullptr ||
            qobject_cast<const QLineEdit*>(child) != nullptr || qobject_cast<const QMenuBar*>(child) != nullptr) {
          continue;
        }
        if (std::none_of(others.begin(), others.end(), [&](const QRect& r) { return r.contains(origin + p); })) {
          return p;
        }
      }
    }
    return std::nullopt;
  }
  // The window that has the keyboard. Qt's isActiveWindow() says more on
  // Wayland: it is also true of a window that the compositor marked
  // activated (the xdg_toplevel state) without giving it the keyboard, as
  // mutter may do to the about screen mapped while the About menu closes and
  // hands the keyboard back to the quiz screen.
  bool Active(const QWidget* w) override { return QGuiApplication::focusWindow() == w->windowHandle(); }
  void ClickWindow(QWidget* w) override {
    news_.Step("a click on " + Name(w));
    const std::optional<QPoint> p = NeutralPoint(w);
    ASSERT_TRUE(p.has_value()) << "no point of " << Name(w) << " beside the other windows";
    ClickAt(w, *p);
    ASSERT_TRUE(WaitFor([&] { return Active(w); })) << "a click did not make " << Name(w) << " active";
  }

  // Where the screen shows the close button of the window's frame, or none
  // when the window has no frame with a close button the player can press.
  // Qt draws the frames where the compositor offers to draw none (mutter):
  // its title bar is 30 pixels high above the window, the close button the
  // rightmost, 18 wide, 8 from the frame's edge, which lies 3 beyond the
  // window's. A compositor that draws the frames itself (kwin with its
  // Breeze decoration) tells Qt nothing of them: there the close button is
  // found in the picture of the screen, as the rightmost symbol on the title
  // bar above the window (Breeze draws its cross at the bar's right end, the
  // minimize button's symbol 20 pixels to its left). Without a decoration
  // the compositor draws nothing above the window, which lies on its empty
  // output. A title bar with no symbol on it fails the test: the test is
  // then to learn where its close button is.
  std::optional<QPoint> FrameCloseButton(const QWidget* w) {
    const QPoint at = OnScreen(w);
    if (w->windowHandle()->frameMargins().top() > 0) return at + QPoint(w->width() - 14, -15);
    // The compositor draws the pointer into the picture: it is moved off the
    // title bar, and the picture taken once two in a row agree.
    ParkPointer();
    const QRect bar = QRect(at.x(), at.y() - kTitleBar, w->width(), kTitleBar);
    QImage picture, before;
    WaitFor([&] {
      before = std::exchange(picture, ScreenPicture());
      return !before.isNull() && picture.copy(bar) == before.copy(bar);
    });
    const QRect strip = bar.intersected(picture.rect());
    const QRgb empty = picture.pixel(0, 0);  // the compositor's empty output: no window in its corner
    std::map<QRgb, int> colours;
    for (int y = strip.top(); y <= strip.bottom(); ++y) {
      for (int x = strip.left(); x <= strip.right(); ++x) {
        if (picture.pixel(x, y) != empty) ++colours[picture.pixel(x, y)];
      }
    }
    if (colours.empty()) return std::nullopt;
    // The title bar's own colour is the commonest; its text and the buttons'
    // symbols stand out from it.
    const QRgb background = std::max_element(colours.begin(), colours.end(), [](const auto& a, const auto& b) {
                              return a.second < b.second;
                            })->first;
    const auto symbol = [&](int x, int y) {
      const QRgb p = picture.pixel(x, y);
      return p != empty && std::abs(qGray(p) - qGray(background)) > kSymbolContrast;
    };
    int right = -1;
    for (int y = strip.top(); y <= strip.bottom(); ++y) {
      for (int x = strip.left(); x <= strip.right(); ++x) {
        if (symbol(x, y)) right = std::max(right, x);
      }
    }
    EXPECT_GE(right, 0) << "the compositor draws a title bar above " << Name(w) << " with nothing on it";
    if (right < 0) return std::nullopt;
    QRect cross;
    for (int y = strip.top(); y <= strip.bottom(); ++y) {
      for (int x = std::max(strip.left(), right - kCrossWidth); x <= right; ++x) {
        if (symbol(x, y)) cross |= QRect(x, y, 1, 1);
      }
    }
    return cross.center();
  }
  // Whether the game's windows have a frame with a close button; the quiz
  // screen's tells.
  bool FramesHaveACloseButton() {
    const std::optional<QPoint> close = FrameCloseButton(math());
    if (close.has_value()) {
      const QPoint at = OnScreen(math());
      Note("the quiz screen's frame close is at " + std::to_string(close->x() - at.x()) + "," +
           std::to_string(close->y() - at.y()) + " from its top-left corner; Qt says its frame margins are " +
           Margins(math()));
    }
    return close.has_value();
  }
  static std::string Margins(const QWidget* w) {
    const QMargins m = w->windowHandle()->frameMargins();
    return std::to_string(m.left()) + "," + std::to_string(m.top()) + "," + std::to_string(m.right()) + "," +
           std::to_string(m.bottom());
  }
  // The player presses the close button of the window's frame.
  void CloseFromFrame(QWidget* w) {
    const std::optional<QPoint> close = FrameCloseButton(w);
    ASSERT_TRUE(close.has_value()) << "no close button on the frame of " << Name(w);
    PressFrameClose(w, *close);
  }
  void PressFrameClose(const QWidget* w, QPoint close) {
    news_.Step("the frame's close on " + Name(w));
    ClickOnScreen(close);
  }
  // Where the close button of the frame of w, the window on top, shows once
  // `under` is brought over it: w stays where it is, and the button would be
  // hidden where `under`, with its frame, covers it. Then the player first
  // drags w by its title bar until the button lies right of `under` (kwin
  // puts the about screen in the middle of the quiz screen). The drag moves
  // a window that is active already: no window is activated.
  std::optional<QPoint> FrameCloseBeside(QWidget* w, const QWidget* under) {
    std::optional<QPoint> close = FrameCloseButton(w);
    if (!close.has_value()) return std::nullopt;
    const QRect covered =
        QRect(OnScreen(under), under->size()).adjusted(-kFrameSide, -kTitleBar, kFrameSide, kFrameSide);
    if (!covered.contains(*close)) return close;
    const QPoint from = OnScreen(w);
    const int shift = covered.right() + kBeside - close->x();
    const QRect output = QGuiApplication::primaryScreen()->geometry();
    EXPECT_LE(from.x() + w->width() + kFrameSide + shift, output.right())
        << "no room right of " << Name(under) << " for the close button of " << Name(w);
    // The left quarter of the title bar: beside the title in its middle and
    // the buttons at its ends.
    const QPoint grip(from.x() + w->width() / 4, close->y());
    const auto text = [](int n) { return QString::number(n); };
    news_.Step("a drag of " + Name(w) + " by its title bar");
    XDo({"mousemove", text(grip.x()), text(grip.y()), "mousedown", "1", "mousemove", text(grip.x() + 10),
         text(grip.y()), "sleep", "0.2", "mousemove", text(grip.x() + shift), text(grip.y()), "sleep", "0.2", "mouseup",
         "1"});
    EXPECT_TRUE(WaitFor([&] { return FoundOnScreen(w) == from + QPoint(shift, 0); }))
        << "the drag did not move " << Name(w) << " by " << shift << " pixels";
    close = FrameCloseButton(w);
    EXPECT_TRUE(close.has_value() && !covered.contains(*close))
        << "the close button of " << Name(w) << " is still where " << Name(under) << " would cover it";
    return close;
  }
  // The screen as the X server shows it.
  static QImage ScreenPicture() {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    QImage picture =
        display_testing::ReadScreen(c, screen->root, QRect(0, 0, screen->width_in_pixels, screen->height_in_pixels));
    xcb_disconnect(c);
    return picture;
  }
  // The player goes back to the about screen: a click on it where it shows,
  // or, where the quiz screen covers it wholly (kwin puts the about screen
  // in the middle of the quiz screen, and nothing outside the game can raise
  // it), About again, which brings it forward.
  void BackToAbout() {
    if (FoundOnScreen(about()).has_value()) {
      ClickWindow(about());
    } else {
      Note("the about screen lies under the quiz screen: the player chooses About again");
      news_.Step("About again");
      About();
      ASSERT_TRUE(WaitFor([&] { return Active(about()); })) << "About did not make the about screen active";
    }
  }

  // The about screen's Close, clicked or pressed with a key (the button has
  // the focus when the screen opens).
  void CloseAbout(const QString& key) {
    news_.Step("Close by " + (key.isEmpty() ? std::string("a click") : key.toStdString()));
    if (key.isEmpty()) {
      Click(Controls(about()).cmdClose);
    } else {
      ASSERT_TRUE(WaitFor([&] { return Active(about()); })) << "the about screen is not active";
      PressKey(key);
    }
    ASSERT_TRUE(WaitFor([&] { return !about()->isVisible() && math()->isVisible() && Active(math()); }))
        << "Close did not bring back the quiz screen";
  }
  // The quiz screen as the player left it: the same questions, and the "5"
  // typed into row 1 (TypeInRowOne) still there.
  void ExpectRowsKept(const QStringList& questions) {
    EXPECT_EQ(Questions(), questions) << "the questions were replaced";
    EXPECT_EQ(box(1)->text(), "5") << "the typed answer is gone";
  }
  // The player types text into row 1, which has the keyboard.
  void TypeInRowOne(const QString& text) {
    ASSERT_TRUE(WaitFor([&] { return Active(math()) && focusRow() == 1; }))
        << "the quiz screen is not active with row 1 focused";
    const QString before = box(1)->text();
    TypeText(text);
    ASSERT_TRUE(WaitFor([&] { return box(1)->text() == before + text; })) << "the typing never reached row 1";
  }
  // Every open row answered right, typed for real; the play-again question
  // that follows is answered with a click on `answer`.
  void FinishTheQuiz(QMessageBox::StandardButton answer) {
    BoxPlayer player({[answer](QMessageBox* b) { Click(b->button(answer)); }});
    for (int row = 1; row <= kRowCount; ++row) {
      ASSERT_TRUE(WaitFor([&] { return focusRow() == row && Active(math()); }))
          << "row " << row << " does not have the keyboard";
      TypeText(Answer(row));
      PressKey(QStringLiteral("Return"));
      if (row < kRowCount) {
        ASSERT_TRUE(WaitFor([&] { return message(row)->text() == "Bingo!"; })) << "row " << row << " not judged right";
      }
    }
    ASSERT_TRUE(WaitFor([&] { return player.Done() && OpenBox() == nullptr; }, 60000))
        << "the play-again question was not asked and answered";
    ASSERT_EQ(player.prompts, std::vector<QString>{Q(kPlayAgain)});
  }

  // The right answer of a row of times or adding questions (Mark() makes a
  // new quiz one of adding).
  QString Answer(int row) {
    const auto k = static_cast<std::size_t>(row - 1);
    const MathControls& c = Controls(math());
    const int a = c.lblNum1[k]->text().toInt(), b = c.lblNum2[k]->text().toInt();
    return QString::number(c.lblOpcode[k]->text() == " + " ? a + b : a * b);
  }

  // Room left for a frame around a window that another window must not be
  // clicked in: Qt's title bar is 30 high, a compositor's is no higher.
  static constexpr int kTitleBar = 40;
  static constexpr int kFrameSide = 8;
  // How far from the title bar's grey a symbol on it is, and how wide the
  // close button's cross is at most.
  static constexpr int kSymbolContrast = 80;
  static constexpr int kCrossWidth = 14;
  // How far right of a window a dragged window's close button is put.
  static constexpr int kBeside = 40;
  WindowNews news_;
};

// Play is an activation with new questions; Exit Game answered No changes
// nothing; answered Yes it brings back the start screen, and the next Play
// is an activation that, with the flag "0", draws new questions. After the
// about screen's Close (flag "1") Exit Game and Play bring back the rows as
// they were, with what was typed.
TEST_F(WaylandActivationTest, PlayAndExitGameFollowTheResumeFlag) {
  Mark();
  news_.Step("Play");
  Play();
  ExpectOneActivation("Play", 1);
  EXPECT_EQ(Flag(), "0");
  TypeInRowOne(QStringLiteral("5"));
  const QStringList first = Questions();

  news_.Step("Exit Game, No");
  Mark();
  BoxPlayer no({[](QMessageBox* b) { Click(b->button(QMessageBox::No)); }});
  Menu(Controls(math()).mmuOptional, Controls(math()).mmuOption);
  ASSERT_TRUE(WaitFor([&] { return no.Done() && OpenBox() == nullptr; })) << "Exit Game asked nothing";
  EXPECT_EQ(no.prompts, std::vector<QString>{Q(kExitPrompt)});
  EXPECT_TRUE(WaitFor([&] { return Active(math()); })) << "the quiz screen is not active after No";
  ExpectNoActivation("Exit Game answered No");
  EXPECT_FALSE(start()->isVisible());
  ExpectRowsKept(first);
  TypeInRowOne(QStringLiteral("7"));  // the keyboard is back in row 1

  news_.Step("Exit Game, Yes");
  Mark();
  ExitGame();
  ExpectNoActivation("Exit Game answered Yes");
  EXPECT_EQ(flow().State(Screen::Quiz), ScreenState::Hidden);
  news_.Step("Play");
  Play();
  ExpectOneActivation("Play after Exit Game, flag \"0\"", 1);
  EXPECT_NE(Questions(), first);
  EXPECT_EQ(box(1)->text(), "");

  About();
  CloseAbout(QString());
  EXPECT_EQ(Flag(), "1");
  TypeInRowOne(QStringLiteral("5"));
  const QStringList kept = Questions();
  ExitGame();
  Mark();
  news_.Step("Play");
  Play();
  ExpectOneActivation("Play after Exit Game, flag \"1\"", 0);
  EXPECT_EQ(Flag(), "1");
  ExpectRowsKept(kept);
}

// About shows the about screen and is no activation; its Close, clicked or
// pressed with Return or Space, hides it and brings back the quiz screen:
// an activation that reads the flag "1" and keeps the rows.
TEST_F(WaylandActivationTest, TheAboutScreensCloseByClickOrKeyKeepsTheRows) {
  Play();
  TypeInRowOne(QStringLiteral("5"));
  const QStringList questions = Questions();
  for (const QString& key : {QString(), QStringLiteral("Return"), QStringLiteral("space")}) {
    SCOPED_TRACE(key.isEmpty() ? "a click" : key.toStdString());
    Mark();
    news_.Step("About");
    AboutActive();
    ExpectNoActivation("About");
    EXPECT_TRUE(math()->isVisible());
    EXPECT_TRUE(Controls(about()).cmdClose->hasFocus()) << "Close does not have the focus";
    Mark();
    CloseAbout(key);
    ExpectOneActivation("Close", 0);
    EXPECT_EQ(Flag(), "1");
    ExpectRowsKept(questions);
  }
}

// A click on the quiz screen while the about screen is active is an
// activation: with the flag "0" it draws new questions and the typed answer
// goes; with "1" nothing on the quiz screen changes. Going back to the about
// screen is none.
TEST_F(WaylandActivationTest, AClickOnTheQuizWhileTheAboutScreenIsShownIsAnActivation) {
  Play();
  TypeInRowOne(QStringLiteral("5"));
  const QStringList played = Questions();
  AboutActive();
  Mark();
  ClickWindow(math());
  ExpectOneActivation("a click on the quiz screen, flag \"0\"", 1);
  EXPECT_NE(Questions(), played);
  EXPECT_EQ(box(1)->text(), "");

  Mark();
  BackToAbout();
  ExpectNoActivation("back to the about screen");
  CloseAbout(QString());  // flag "1"
  TypeInRowOne(QStringLiteral("5"));
  const QStringList kept = Questions();
  AboutActive();
  Mark();
  ClickWindow(math());
  ExpectOneActivation("a click on the quiz screen, flag \"1\"", 0);
  ExpectRowsKept(kept);
}

// The about screen closed from its frame while it is active: it is discarded
// with its flag; the quiz screen becomes active, an activation that makes
// the about screen again, hidden, with the flag "0": new questions, and the
// keyboard in row 1 of them. Before it, the flag was "1".
TEST_F(WaylandActivationTest, TheActiveAboutScreenClosedFromItsFrameHandsAnActivationToTheQuiz) {
  Play();
  if (!FramesHaveACloseButton()) GTEST_SKIP() << "the windows have no frame with a close button";
  About();
  CloseAbout(QString());
  ASSERT_EQ(Flag(), "1");
  TypeInRowOne(QStringLiteral("5"));
  const QStringList questions = Questions();
  AboutActive();
  Mark();
  CloseFromFrame(about());
  ASSERT_TRUE(WaitFor([&] { return flow().State(Screen::About) != ScreenState::Shown; }))
      << "the frame's close did not close the about screen";
  EXPECT_TRUE(WaitFor([&] { return Active(math()); }))
      << "the quiz screen did not become active: " << Name(QApplication::activeWindow()) << " is";
  ExpectOneActivation("the about screen closed from its frame", 1);
  EXPECT_EQ(flow().State(Screen::About), ScreenState::Hidden) << "the about screen was not made again, hidden";
  EXPECT_EQ(Flag(), "0");
  EXPECT_NE(Questions(), questions);
  EXPECT_EQ(box(1)->text(), "");
  TypeInRowOne(QStringLiteral("7"));
}

// The player, in the quiz screen, presses the close button on the frame of
// the about screen beside it (dragged there first where the quiz screen
// would cover it). Where that press makes the about screen the
// active window first, the quiz screen's becoming active after it is an
// activation (flag "0": new questions); where it does not, the quiz screen
// stays active, nothing is activated, and the typed answer stays until the
// next activation, which makes the about screen again with "0".
TEST_F(WaylandActivationTest, TheAboutScreenClosedFromItsFrameWhileTheQuizIsActive) {
  Play();
  if (!FramesHaveACloseButton()) GTEST_SKIP() << "the windows have no frame with a close button";
  About();
  CloseAbout(QString());
  ASSERT_EQ(Flag(), "1");
  AboutActive();
  const std::optional<QPoint> close = FrameCloseBeside(about(), math());
  ASSERT_TRUE(close.has_value()) << "the about screen's frame has no close button the player can reach";
  ClickWindow(math());
  TypeInRowOne(QStringLiteral("5"));
  const QStringList questions = Questions();

  bool aboutActivated = false;
  QObject scope;
  QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, &scope,
                   [&, own = about()->windowHandle()](QWindow* w) { aboutActivated = aboutActivated || w == own; });
  Mark();
  PressFrameClose(about(), *close);
  ASSERT_TRUE(WaitFor([&] { return flow().State(Screen::About) != ScreenState::Shown; }))
      << "the frame's close did not close the about screen";
  ASSERT_TRUE(WaitFor([&] { return Active(math()); }))
      << "the quiz screen is not active: " << Name(QApplication::activeWindow()) << " is";
  Note(aboutActivated ? "the press on the frame made the about screen active first"
                      : "the press on the frame left the quiz screen active");
  if (aboutActivated) {
    ExpectOneActivation("the quiz screen back from the about screen closed from its frame", 1);
    EXPECT_EQ(Flag(), "0");
    EXPECT_NE(Questions(), questions);
    EXPECT_EQ(box(1)->text(), "");
  } else {
    ExpectNoActivation("the about screen closed from its frame while the quiz screen is active");
    EXPECT_EQ(Flag(), "none");
    ExpectRowsKept(questions);
    AboutActive();  // made again, flag "0"
    Mark();
    ClickWindow(math());
    ExpectOneActivation("the next activation", 1);
    EXPECT_NE(Questions(), questions);
  }
}

// The play-again question answered Yes draws new questions at once and sets
// the flag "0"; answered No it blanks every row and leaves the flag. Its
// box's closing is no activation either way. After No, with the flag "0",
// the next activation fills the rows again.
TEST_F(WaylandActivationTest, PlayAgainYesAndNo) {
  Play();
  About();
  CloseAbout(QString());
  ASSERT_EQ(Flag(), "1");
  const QStringList first = Questions();
  Mark();
  news_.Step("a quiz finished, play again: Yes");
  FinishTheQuiz(QMessageBox::Yes);
  EXPECT_TRUE(WaitFor([&] { return Active(math()) && focusRow() == 1; }))
      << "the quiz screen is not active with row 1 focused";
  Pause(500);  // any late notice
  EXPECT_FALSE(Activated()) << "play again, Yes: an activation of the quiz screen";
  EXPECT_EQ(NewQuizzes(), 1) << "play again, Yes: not one new quiz";
  EXPECT_EQ(Flag(), "0");
  EXPECT_NE(Questions(), first);
  EXPECT_FALSE(Controls(math()).lblComment->isVisible());

  Mark();
  news_.Step("a quiz finished, play again: No");
  FinishTheQuiz(QMessageBox::No);
  ExpectNoActivation("play again, No");
  EXPECT_EQ(Flag(), "0");
  for (int row = 1; row <= kRowCount; ++row) {
    EXPECT_EQ(quiz().Row(static_cast<std::int16_t>(row)).State(), RowState::Blank) << "row " << row;
  }
  AboutActive();
  Mark();
  ClickWindow(math());
  ExpectOneActivation("a click on the quiz screen after No, flag \"0\"", 1);
  EXPECT_EQ(quiz().Row(1).State(), RowState::Open);
}

// The compositor's Alt+Tab from the about screen to the quiz screen is an
// activation (flag "0": new questions); Alt+Tab back to the about screen is
// none.
TEST_F(WaylandActivationTest, AltTabBetweenTheGamesWindows) {
  Play();
  TypeInRowOne(QStringLiteral("5"));
  const QStringList played = Questions();
  AboutActive();
  Mark();
  news_.Step("Alt+Tab");
  PressKey(QStringLiteral("alt+Tab"));
  if (!WaitFor([&] { return Active(math()); }, 5000)) {
    GTEST_SKIP() << "Alt+Tab moves nothing on this compositor";
  }
  ExpectOneActivation("Alt+Tab to the quiz screen", 1);
  EXPECT_NE(Questions(), played);
  news_.Step("Alt+Tab");
  PressKey(QStringLiteral("alt+Tab"));
  ASSERT_TRUE(WaitFor([&] { return Active(about()); })) << "Alt+Tab did not go back to the about screen";
  ExpectNoActivation("Alt+Tab to the about screen");
}

// The compositor's Alt+F4 on the active about screen closes it as its
// frame does: the quiz screen becomes active, an activation with new
// questions (the about screen made again with "0").
TEST_F(WaylandActivationTest, AltF4OnTheAboutScreen) {
  Play();
  About();
  CloseAbout(QString());
  TypeInRowOne(QStringLiteral("5"));
  const QStringList questions = Questions();
  AboutActive();
  Mark();
  news_.Step("Alt+F4");
  PressKey(QStringLiteral("alt+F4"));
  if (!WaitFor([&] { return flow().State(Screen::About) != ScreenState::Shown; }, 5000)) {
    GTEST_SKIP() << "Alt+F4 closes nothing on this compositor";
  }
  EXPECT_TRUE(WaitFor([&] { return Active(math()); }))
      << "the quiz screen did not become active: " << Name(QApplication::activeWindow()) << " is";
  ExpectOneActivation("Alt+F4 on the about screen", 1);
  EXPECT_EQ(Flag(), "0");
  EXPECT_NE(Questions(), questions);
  EXPECT_EQ(box(1)->text(), "");
}

}  // namespace
}  // namespace tavrix::screens::testing
