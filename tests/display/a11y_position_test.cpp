// Where assistive tools are told the controls are: a screen magnifier that
// follows the focus, or a tool that clicks by position, goes by the extents
// the accessibility bus reports, and must find each control where the
// screen draws it. Run through with_x11_desktop.sh, which starts the game as
// soon as the window manager is up, as a program started with the session.
//
// The extents are read as such a tool reads them, from another process
// through pyatspi (a11y_extents.py), not from the game's own idea of its
// widgets; where the controls are is asked of the X server (the window's
// place on the root window) and checked in the picture the screen shows.
#include <xcb/xcb.h>

#include <QAccessible>
#include <QMap>
#include <QProcess>
#include <QRect>
#include <QWindow>
#include <algorithm>
#include <vector>

#include "tests/display/kit.h"
#include "tests/display/screen_recorder.h"
#include "tests/screens/screen_fixture.h"

namespace tavrix::screens::testing {
namespace {

// The extents the accessibility bus reports, by object path; empty when the
// reader failed (the failure is reported).
QMap<QString, QRect> ExtentsOnTheBus() {
  QProcess reader;
  reader.start(QStringLiteral("/usr/bin/python3"),
               {QStringLiteral(TAVRIX_A11Y_EXTENTS), QString::number(QCoreApplication::applicationPid())});
  // The reader asks the game over the bus: the game answers from its event
  // loop, which runs meanwhile.
  if (!WaitFor([&] { return reader.state() == QProcess::NotRunning; }, 60000)) {
    reader.kill();
    reader.waitForFinished();
    ADD_FAILURE() << "the reader of the accessibility bus did not finish";
    return {};
  }
  QMap<QString, QRect> extents;
  if (reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0) {
    ADD_FAILURE() << "the reader of the accessibility bus failed: " << reader.readAllStandardError().toStdString();
    return extents;
  }
  for (const QByteArray& line : reader.readAllStandardOutput().split('\n')) {
    const QList<QByteArray> f = line.split(' ');
    if (f.size() < 5) continue;
    extents.insert(QString::fromUtf8(f[0]), QRect(f[1].toInt(), f[2].toInt(), f[3].toInt(), f[4].toInt()));
  }
  return extents;
}

// The object path under which Qt puts a widget on the bus.
QString BusPath(QWidget* w) {
  return QStringLiteral("/org/a11y/atspi/accessible/") +
         QString::number(QAccessible::uniqueId(QAccessible::queryAccessibleInterface(w)));
}

// Where the X server has a window's top-left corner, on the root window;
// none when it cannot tell.
std::optional<QPoint> XPlace(const QWidget* window) {
  xcb_connection_t* c = Connection();
  const auto id = static_cast<xcb_window_t>(window->internalWinId());
  if (c == nullptr || id == 0) return std::nullopt;
  xcb_translate_coordinates_reply_t* reply =
      xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, id, x11::Root(c), 0, 0), nullptr);
  if (reply == nullptr) return std::nullopt;
  const QPoint at(reply->dst_x, reply->dst_y);
  free(reply);
  return at;
}

// A control and where the X server shows it.
struct Placed {
  QWidget* widget;
  QRect onScreen;
};

// A control whose bus extents are not where the X server shows it, with
// what the game itself thinks: where Qt maps the control's corner, where it
// has its window, and which of the control and its parents have a native
// window of their own (whose position Qt keeps apart).
struct Misplaced {
  QString name;
  QRect onScreen, onTheBus;
  QPoint mapped, windowAt;
  QStringList native;
};

std::string Describe(const std::vector<Misplaced>& all) {
  std::string s;
  auto rect = [](const QRect& r) {
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
  };
  for (const Misplaced& m : all) {
    s += "\n  " + m.name.toStdString() + ": drawn at " + rect(m.onScreen) + ", on the bus at " + rect(m.onTheBus) +
         QStringLiteral("; Qt maps it to (%1,%2) and has its window at (%3,%4)")
             .arg(m.mapped.x())
             .arg(m.mapped.y())
             .arg(m.windowAt.x())
             .arg(m.windowAt.y())
             .toStdString() +
         (m.native.isEmpty() ? "" : "; native windows: " + m.native.join(QStringLiteral(", ")).toStdString());
  }
  return s;
}

class A11yPositionTest : public GameTest {
 protected:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("TAVRIX_A11Y_BUS")) GTEST_SKIP() << "run through with_x11_desktop.sh";
    if (QProcess::execute(QStringLiteral("/usr/bin/python3"), {"-c", "import pyatspi"}) != 0)
      GTEST_SKIP() << "pyatspi (python3-pyatspi) is not installed";
    GameTest::SetUp();
    ASSERT_TRUE(WaitFor([] { return QAccessible::isActive(); }, 30000))
        << "the game never joined the accessibility bus";
  }

  // Waits until window is shown in a frame of the window manager.
  void WaitFramed(QWidget* window) {
    ASSERT_TRUE(WaitFor(
        [&] {
          return window->isVisible() && window->internalWinId() != 0 && Viewable(window->internalWinId()) &&
                 x11::TopLevel(Connection(), static_cast<x11::Window>(window->internalWinId())) !=
                     window->internalWinId();
        },
        30000))
        << window->objectName().toStdString() << " was not framed";
  }

  // The controls of window, and where the X server shows them: the window's
  // place on the root window, and the control's offset in it.
  std::vector<Placed> WhereShown(QWidget* window, const std::vector<QWidget*>& controls) {
    std::vector<Placed> placed;
    const std::optional<QPoint> at = XPlace(window);
    EXPECT_TRUE(at.has_value()) << "the X server does not know the window";
    if (!at) return placed;
    for (QWidget* w : controls) {
      if (w != nullptr && w->isVisible()) placed.push_back({w, QRect(*at + w->mapTo(window, QPoint()), w->size())});
    }
    return placed;
  }

  // The controls whose extents on the bus are not where the X server shows
  // them; all of them when the bus cannot be read.
  std::vector<Misplaced> Compare(QWidget* window, const std::vector<QWidget*>& controls) {
    const QMap<QString, QRect> bus = ExtentsOnTheBus();
    std::vector<Misplaced> wrong;
    for (const Placed& p : WhereShown(window, controls)) {
      // A radio button tells only of its clickable part, its circle and its
      // caption: the extents are within the control, from its corner.
      const QRect reported = bus.value(BusPath(p.widget));
      if (reported.topLeft() == p.onScreen.topLeft() && p.onScreen.contains(reported)) continue;
      QStringList native;
      for (const QWidget* w = p.widget; w != nullptr && w != window; w = w->parentWidget())
        if (w->internalWinId() != 0) native << w->objectName();
      const QWindow* handle = window->windowHandle();
      wrong.push_back({p.widget->objectName(), p.onScreen, reported, p.widget->mapToGlobal(QPoint()),
                       handle != nullptr ? handle->position() : QPoint(), native});
    }
    return wrong;
  }

  // Expects the extents on the bus to come to where the screen shows each
  // control, and to stay there. While the window manager places a new
  // window, the two may differ for a moment; a tool that finds the controls
  // elsewhere for seconds would send the player elsewhere.
  void ExpectOnTheBusWhereShown(QWidget* window, const std::vector<QWidget*>& controls) {
    WaitFramed(window);
    std::vector<Misplaced> wrong = Compare(window, controls);
    const std::vector<Misplaced> first = wrong;
    WaitFor(
        [&] {
          wrong = Compare(window, controls);
          return wrong.empty();
        },
        15000);
    EXPECT_TRUE(wrong.empty()) << window->objectName().toStdString()
                               << ": on the bus elsewhere than on the screen:" << Describe(wrong);
    if (wrong.empty() && !first.empty()) {
      std::printf("%s: on the bus elsewhere for a moment:%s\n", qPrintable(window->objectName()),
                  Describe(first).c_str());
    }
    // Still there a while later, as long as the game runs.
    Pause(1000);
    wrong = Compare(window, controls);
    EXPECT_TRUE(wrong.empty()) << window->objectName().toStdString() << ": moved on the bus later:" << Describe(wrong);
  }

  // Expects the screen to show each control where the X server puts it: its
  // own rendering is there, not a row away.
  void ExpectDrawnWhereShown(QWidget* window, const std::vector<QWidget*>& controls) {
    for (const Placed& p : WhereShown(window, controls)) {
      double same = 0;
      WaitFor(
          [&] {
            // Rendered afresh each time: a button's look follows the focus.
            const QImage own = p.widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
            const QImage shown = display_testing::ReadScreen(Connection(), x11::Root(Connection()), p.onScreen);
            same = display_testing::SameShare(own, shown);
            return same > 0.95;
          },
          10000);
      EXPECT_GT(same, 0.95) << p.widget->objectName().toStdString() << " is not drawn where the X server shows it";
    }
    if (::testing::Test::HasFailure()) {
      const std::optional<QPoint> x = XPlace(window), found = FoundOnScreen(window);
      ADD_FAILURE() << window->objectName().toStdString() << ": the X server has it at (" << x.value_or(QPoint()).x()
                    << "," << x.value_or(QPoint()).y() << "), the screen shows it "
                    << (found ? QStringLiteral("at (%1,%2)").arg(found->x()).arg(found->y()).toStdString()
                              : std::string("nowhere"));
    }
  }
};

TEST_F(A11yPositionTest, TheQuizScreenIsOnTheBusWhereItIsDrawn) {
  // The player chooses Play as soon as the game shows.
  ASSERT_TRUE(WaitFor([&] { return start()->isVisible(); }));
  Play();
  ASSERT_TRUE(WaitFor([&] { return math() != nullptr && math()->isVisible(); }));
  const MathControls& c = Controls(math());
  std::vector<QWidget*> controls{math(), c.menuBar, c.client, c.lblComment};
  for (int k = 0; k < kRowCount; ++k) {
    const auto i = static_cast<std::size_t>(k);
    for (QWidget* w : std::initializer_list<QWidget*>{c.lblNum1[i], c.lblOpcode[i], c.lblNum2[i], c.lblEqual[i],
                                                      c.txtAnswer[i], c.lblMessage[i]})
      controls.push_back(w);
  }
  ExpectOnTheBusWhereShown(math(), controls);
  // The questions' labels, which differ from row to row, are drawn there.
  std::vector<QWidget*> labels;
  for (int k = 0; k < kRowCount; ++k) labels.push_back(c.lblNum1[static_cast<std::size_t>(k)]);
  ExpectDrawnWhereShown(math(), labels);
}

TEST_F(A11yPositionTest, TheStartScreenIsOnTheBusWhereItIsDrawn) {
  ASSERT_TRUE(WaitFor([&] { return start()->isVisible(); }));
  const StartControls& c = Controls(start());
  ExpectOnTheBusWhereShown(start(), {start(), c.Frame1, c.Label1, c.frmeLevel, c.optLevel[0], c.optLevel[1],
                                     c.optLevel[2], c.cmdPlay, c.Label2});
  ExpectDrawnWhereShown(start(), {c.Label1, c.cmdPlay});
}

}  // namespace
}  // namespace tavrix::screens::testing
