// Each screen is one X window, its controls drawn in it: a screen's window
// has no child windows of its own, before, during and after the message
// boxes that the screen opens (a box asks for its own native window, which
// must not make the controls of the window that owns it native). Asked of
// the X server with real input on openbox.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <string>

#include "screens/x11.h"
#include "tests/display/kit.h"
#include "tests/screens/screen_fixture.h"

namespace tavrix::screens::testing {
namespace {

class OneWindowTest : public GameTest {
 protected:
  void SetUp() override {
    if (Connection() == nullptr) GTEST_SKIP() << "not on an X display";
    StartGame(/*real=*/true);
    ASSERT_TRUE(WaitFor([&] { return start()->isVisible(); }, 10000));
  }

  // The X windows inside each screen's window, named by the control whose
  // native window each is: none, for every screen that has a window.
  void NoScreenHasChildWindows(const char* when) {
    SCOPED_TRACE(when);
    for (const QWidget* screen :
         {static_cast<QWidget*>(start()), static_cast<QWidget*>(math()), static_cast<QWidget*>(about())}) {
      // Asked without winId(), which would make a native window.
      if (screen == nullptr || screen->internalWinId() == 0) continue;
      const std::vector<x11::Window> children =
          x11::Children(Connection(), static_cast<x11::Window>(screen->internalWinId()));
      std::string named;
      for (const x11::Window child : children) {
        named += ' ';
        for (const QWidget* w : screen->findChildren<QWidget*>()) {
          if (w->internalWinId() == child) named += w->objectName().toStdString();
        }
        named += '(' + std::to_string(child) + ')';
      }
      EXPECT_TRUE(children.empty()) << screen->objectName().toStdString() << "'s X window has child windows:" << named;
    }
  }

  void PlayToRowOne() {
    Click(Controls(start()).cmdPlay);
    ASSERT_TRUE(WaitFor([&] { return math() != nullptr && math()->isActiveWindow() && focusRow() == 1; }, 10000))
        << "the quiz screen never became active";
    NoScreenHasChildWindows("the quiz shown");
  }
};

TEST_F(OneWindowTest, AWrongAnswersBoxLeavesEachScreenOneWindow) {
  PlayToRowOne();
  TypeText(Wrong(1));
  ASSERT_TRUE(WaitFor([&] { return box(1)->text() == Wrong(1); }, 10000)) << "the wrong answer never reached row 1";
  BoxPlayer player({[&](QMessageBox*) {
    NoScreenHasChildWindows("the Oops box open");
    PressKey(QStringLiteral("Return"));
  }});
  PressKey(QStringLiteral("Return"));
  ASSERT_TRUE(WaitFor([&] { return player.Done() && OpenBox() == nullptr; }, 30000)) << "the Oops box was not answered";
  NoScreenHasChildWindows("the Oops box answered");
}

TEST_F(OneWindowTest, ExitGamesBoxLeavesEachScreenOneWindow) {
  PlayToRowOne();
  // Exit Game, answered No: the quiz goes on.
  BoxPlayer player({[&](QMessageBox* box) {
    NoScreenHasChildWindows("the Exit Game box open");
    Click(box->button(QMessageBox::No));
  }});
  ChooseFromMenu(Controls(math()).menuBar, Controls(math()).mmuOptional, Controls(math()).mmuOption);
  ASSERT_TRUE(WaitFor([&] { return player.Done() && OpenBox() == nullptr && math()->isVisible(); }, 30000))
      << "the Exit Game box was not answered";
  NoScreenHasChildWindows("the Exit Game box answered No");
  // Exit Game again, answered Yes: back to the start screen.
  BoxPlayer yes({[&](QMessageBox* box) { Click(box->button(QMessageBox::Yes)); }});
  ChooseFromMenu(Controls(math()).menuBar, Controls(math()).mmuOptional, Controls(math()).mmuOption);
  ASSERT_TRUE(WaitFor([&] { return yes.Done() && OpenBox() == nullptr && start()->isVisible(); }, 30000))
      << "Exit Game did not bring back the start screen";
  NoScreenHasChildWindows("the Exit Game box answered Yes");
}

}  // namespace
}  // namespace tavrix::screens::testing
