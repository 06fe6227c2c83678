// The keyboard at and after a message box, with real input: the keys reach
// the box while it waits for its answer, whatever the player does to the
// desktop meanwhile, and the quiz's answer afterwards. With a window manager
// (with_openbox.sh), without one (with_openbox.sh --no-window-manager), where
// nobody but the program hands the X input focus on, and on GNOME's and
// KDE's Wayland compositors (with_nested_wayland.sh), where the program
// cannot restore or activate a window of its own accord.
#include <QGuiApplication>
#include <QWindow>
#include <cstdlib>

#include "screens/x11.h"
#include "tests/display/kit.h"
#include "tests/screens/screen_fixture.h"

namespace tavrix::screens::testing {
namespace {

class BoxFocusTest : public GameTest {
 protected:
  void SetUp() override {
    if (Connection() == nullptr && !(OnWayland() && std::getenv("DISPLAY") != nullptr)) {
      GTEST_SKIP() << "neither an X display nor a Wayland compositor shown on one";
    }
    StartGame(/*real=*/true);
    ASSERT_TRUE(WaitFor([&] { return start()->isVisible(); }, 10000));
  }

  // Play, and a wrong answer typed into row 1 for real: Return then opens
  // the Oops box.
  void PlayAndTypeAWrongAnswer() {
    Click(Controls(start()).cmdPlay);
    ASSERT_TRUE(WaitFor([&] { return math() != nullptr && math()->isActiveWindow() && focusRow() == 1; }, 30000))
        << "the quiz screen never became active: "
        << (math() == nullptr     ? "not created"
            : math()->isVisible() ? "shown"
                                  : "hidden")
        << ", the keyboard on "
        << (QGuiApplication::focusWindow() != nullptr ? QGuiApplication::focusWindow()->objectName().toStdString()
                                                      : "none");
    TypeText(Wrong(1));
    ASSERT_TRUE(WaitFor([&] { return box(1)->text() == Wrong(1); }, 10000)) << "the wrong answer never reached row 1";
  }

  // Return opens the Oops box; the player does `meanwhile` to it and then,
  // once it is the active window again, answers it with Return. The right
  // answer typed for real then lands in row 1. `lost` says what failed when
  // the box is never answered.
  void AnswerTheOopsBoxAfter(const BoxPlayer::Step& meanwhile, const char* lost) {
    BoxPlayer player({meanwhile, [](QMessageBox*) { PressKey(QStringLiteral("Return")); }});
    PressKey(QStringLiteral("Return"));
    ASSERT_TRUE(WaitFor([&] { return player.Done() && OpenBox() == nullptr; }, 60000)) << lost;
    TheKeysReachTheRowAgain();
  }

  // After the box: the right answer typed for real lands in row 1.
  void TheKeysReachTheRowAgain() {
    ASSERT_TRUE(WaitFor([&] { return math()->isActiveWindow(); }, 20000)) << "the quiz did not get the keyboard back";
    TypeText(Right(1));
    PressKey(QStringLiteral("Return"));
    EXPECT_TRUE(WaitFor([&] { return message(1)->text() == "Bingo!"; }, 30000))
        << "the typed answer was not judged; row 1 shows \"" << box(1)->text().toStdString() << '"';
  }
};

// The player minimises the Oops box from its title bar (X: the window
// manager's minimise; Wayland: the button of the title bar that Qt draws).
// The box comes back at once with the keyboard, and Return answers it.
TEST_F(BoxFocusTest, AMinimisedBoxComesBackWithTheKeyboard) {
  if (!OnWayland() && !x11::WindowManagerRuns()) GTEST_SKIP() << "nothing minimises a window without a window manager";
  ASSERT_NO_FATAL_FAILURE(PlayAndTypeAWrongAnswer());
  if (OnWayland() && math()->windowHandle()->frameMargins().top() == 0) {
    GTEST_SKIP() << "the compositor draws the title bars (or none): Qt's has the minimise button this test clicks";
  }
  bool minimised = false;
  AnswerTheOopsBoxAfter(
      [&](QMessageBox* b) {
        QObject::connect(b->windowHandle(), &QWindow::windowStateChanged, b, [&](Qt::WindowState s) {
          if (s == Qt::WindowMinimized) minimised = true;
        });
        // A compositor on a busy machine can take a click before it knows
        // the pointer is over the title bar: the player looks for the box
        // again and clicks once more.
        for (int tries = 0; tries < 3 && !minimised; ++tries) {
          if (OnWayland()) {
            // Qt's title bar: 30 pixels high above the box, its
            // minimise button 18 wide, the third from the right
            // (5 apart, 8 from the frame's edge, 3 wide).
            ClickOnScreen(OnScreen(b) + QPoint(b->width() - 60, -15));
          } else {
            XDo({"windowminimize", QString::number(b->winId())});
          }
          WaitFor([&] { return minimised; }, 10000);
        }
        EXPECT_TRUE(minimised) << "the box was never minimised";
      },
      "the box did not come back with the keyboard, or Return did not answer it");
}

// The player clicks the quiz beside the open Oops box: the box keeps the
// keyboard (or takes it back at once), and Return answers it.
TEST_F(BoxFocusTest, AClickOnTheQuizLeavesTheKeyboardWithTheBox) {
  ASSERT_NO_FATAL_FAILURE(PlayAndTypeAWrongAnswer());
  AnswerTheOopsBoxAfter(
      [&](QMessageBox* b) {
        // A point of the quiz, left of its rows, that the box
        // does not cover.
        const QRect boxOnScreen(OnScreen(b), b->size());
        const QPoint quiz = OnScreen(math());
        QPoint at;
        for (int y = math()->height() / 6; y < math()->height(); y += 20) {
          at = quiz + QPoint(12, y);
          if (!boxOnScreen.contains(at)) break;
        }
        bool left = false;
        QObject scope;  // the watch ends with this step
        QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, &scope,
                         [&left, own = b->windowHandle()](QWindow* w) { left = left || w != own; });
        ClickOnScreen(at);
        // The desktop may hand the quiz the keyboard first;
        // the next step waits for the box to be active again.
        WaitFor([&] { return left; }, 2000);
      },
      "the box lost the keyboard to the quiz, or Return did not answer it");
}

TEST_F(BoxFocusTest, TheNextAnswerTypedAfterTheOopsBoxReachesTheQuiz) {
  if (OnWayland()) GTEST_SKIP() << "the X input focus is asked of the X server";
  QTest::mouseClick(Controls(start()).cmdPlay, Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] { return math() != nullptr && math()->isActiveWindow() && focusRow() != 0; }, 10000))
      << "the quiz screen never became active";
  const auto quizWindow = static_cast<xcb_window_t>(math()->winId());
  ASSERT_TRUE(WaitFor([&] { return XFocus() == quizWindow; }, 10000)) << "the quiz never had the X input focus";
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    const int row = focusRow();
    ASSERT_NE(row, 0);
    // A wrong answer, typed for real into the answer box.
    TypeText(Wrong(row));
    ASSERT_TRUE(WaitFor([&] { return box(row)->text() == Wrong(row); }, 10000))
        << "the wrong answer never reached the box: \"" << box(row)->text().toStdString() << '"';

    // Return opens the Oops box. Once the box has the X input focus, the
    // player answers it (Return, or a click on its OK); then waits until it
    // is gone from the screen, moves the mouse away from the quiz and types
    // the right answer.
    const bool click = round % 2 == 1;
    WId oops = 0;
    BoxPlayer player({[&](QMessageBox* b) {
      oops = b->winId();
      EXPECT_TRUE(WaitFor([&] { return XFocus() == static_cast<xcb_window_t>(oops); }, 15000))
          << "the Oops box never had the X input focus";
      if (click) {
        Click(b->defaultButton());
      } else {
        PressKey(QStringLiteral("Return"));
      }
    }});
    PressKey(QStringLiteral("Return"));
    ASSERT_TRUE(WaitFor([&] { return player.Done() && OpenBox() == nullptr; }, 30000)) << "no Oops box came";
    ASSERT_TRUE(WaitFor([&] { return !Viewable(oops); }, 20000)) << "the Oops box stayed on the screen";
    ParkPointer();
    TypeText(Right(row));
    PressKey(QStringLiteral("Return"));
    EXPECT_TRUE(WaitFor([&] { return message(row)->text() == "Bingo!"; }, 30000))
        << "the typed answer was not judged; the box shows \"" << box(row)->text().toStdString()
        << "\", the X input focus is on window " << XFocus() << " (the quiz is " << quizWindow << ')';
    EXPECT_EQ(box(row)->text(), Right(row));
    if (message(row)->text() != "Bingo!") return;
    ASSERT_TRUE(WaitFor([&] { return focusRow() != row && focusRow() != 0; }, 10000)) << "the quiz did not go on";
  }
}

}  // namespace
}  // namespace tavrix::screens::testing
