#include "screens/message_boxes.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include "screens/text.h"
#include "screens/x11.h"

namespace tavrix::screens {

namespace {

// Dresses the box as the desktop draws a dialog: a title bar with no
// minimise or maximise button, a close button only where closing answers
// the box (OK), and the prompt with equal margins on both sides.
void DressAsDialog(QMessageBox& box, bool yesNo) {
  Qt::WindowFlags flags = box.windowFlags();
  flags &= ~(Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint);
  flags |= Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (!yesNo) flags |= Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint;
  box.setWindowFlags(flags);

  // Without an icon the box keeps an empty column on the prompt's left: the
  // prompt takes that column too.
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  if (grid == nullptr || label == nullptr) return;
  for (int i = grid->count() - 1; i >= 0; --i) {
    int row = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(i, &row, &column, &rows, &columns);
    QLayoutItem* item = grid->itemAt(i);
    if (row == 0 && column == 0 && item->spacerItem() != nullptr) delete grid->takeAt(i);
  }
  int row = 0, column = 0, rows = 0, columns = 0;
  grid->getItemPosition(grid->indexOf(label), &row, &column, &rows, &columns);
  if (column == 0) return;
  grid->removeWidget(label);
  grid->addWidget(label, row, 0, rows, column + columns);
}

// Whether the desktop can be asked to restore a minimised window and to give
// a window the keyboard. On X it can. A Wayland compositor has no request to
// restore a window, and grants an activation only to a token it trusts
// (mutter 43 refuses the ones Qt asks for): there a box shown anew is the
// one way back to the front with the keyboard.
bool DesktopRestoresWindows() { return !QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

// A box with Yes and No is answered by one of them and nothing else: Qt
// would take Escape or a close from the frame for No. A box with OK may be
// closed either way, which answers OK.
//
// The box waits for its answer in front of the game, with the keyboard:
// - minimised (openbox keeps a minimise button on every dialog and takes the
//   game's window with it; Qt's own title bar on Wayland has one too), it
//   comes straight back, with the game's window; maximised, it is restored;
// - when another window of the game takes the keyboard (a click on the quiz
//   where the desktop does not hand it to the box), the box takes it back.
// Where the desktop cannot be asked for either, the box ends unanswered and
// is shown again (ShowAgain()).
class GameMessageBox final : public QMessageBox, public x11::LosesItsWindow {
 public:
  GameMessageBox(const QString& title, const QString& prompt, bool yesNo, QWidget* owner)
      : QMessageBox(QMessageBox::NoIcon, title, prompt, yesNo ? (Yes | No) : Ok, owner) {
    DressAsDialog(*this, yesNo);
    winId();  // its window, to watch from the start
    connect(windowHandle(), &QWindow::windowStateChanged, this, [this](Qt::WindowState state) {
      if (state == Qt::WindowMinimized) {
        QTimer::singleShot(0, this, [this] { BringBack(/*minimised=*/true); });
      } else if (state == Qt::WindowMaximized || state == Qt::WindowFullScreen) {
        QTimer::singleShot(0, this, [this] { showNormal(); });
      }
    });
    focusWatch_ = connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focus) {
      if (focus != nullptr && focus != windowHandle() && isVisible())
        QTimer::singleShot(0, this, [this] { BringBack(/*minimised=*/false); });
    });
  }

  // The focus its own window's end moves is not the box's business: the
  // watch ends before the widget is taken apart.
  ~GameMessageBox() override { disconnect(focusWatch_); }

  // Its native window was destroyed from outside: the box ends as its close
  // would end it.
  bool Destroyed() const { return destroyed_; }
  void WindowDestroyedFromOutside() override {
    destroyed_ = true;
    // Hidden while it still has its window: only hiding a modal window lifts
    // its block on the others, and without it the game's windows would go
    // on ignoring keys and clicks.
    done(0);
    destroy(true, true);
  }
  // It ended without an answer, to be shown again.
  bool ShowAgain() const { return showAgain_; }

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    if (YesNo() && e->matches(QKeySequence::Cancel)) {
      e->accept();
      return;
    }
    QMessageBox::keyPressEvent(e);
  }
  void closeEvent(QCloseEvent* e) override {
    if (YesNo() && clickedButton() == nullptr) {
      e->ignore();
      return;
    }
    QMessageBox::closeEvent(e);
  }

 private:
  bool YesNo() const { return button(QMessageBox::Yes) != nullptr; }
  // Back in front of the game with the keyboard, if it still waits and was
  // minimised or has not got the keyboard. (A minimised window may still
  // hold the keyboard for a moment, and a Wayland compositor does not tell
  // the widget that it is minimised.)
  void BringBack(bool minimised) {
    if (!isVisible() || destroyed_ || showAgain_) return;
    if (!minimised && QGuiApplication::focusWindow() == windowHandle()) return;
    if (!DesktopRestoresWindows()) {
      showAgain_ = true;
      done(0);
      return;
    }
    if (QWidget* owner = parentWidget(); owner != nullptr && owner->isMinimized()) owner->showNormal();
    if (minimised) showNormal();
    raise();
    x11::GiveInputFocus(this);
  }

  bool destroyed_ = false;
  bool showAgain_ = false;
  QMetaObject::Connection focusWatch_;
};

// The window the box belongs to: the active one, or else a shown window of
// the game, so that the desktop keeps the box with it.
QWidget* Owner() {
  if (QWidget* active = QApplication::activeWindow()) return active;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->isVisible() && w->windowType() == Qt::Window) return w;
  }
  return nullptr;
}

}  // namespace

std::int16_t QtMessageBoxes::MessageBox(const std::string& prompt, std::int16_t buttons, const std::string& title) {
  const bool yesNo = buttons == rt::MB_YESNO;
  const QPointer<QWidget> opener = Owner();
  std::int16_t result = rt::IDOK;
  // A box destroyed from outside is answered as its close would answer it;
  // a Yes/No box, which closing cannot answer, is shown again, and so is a
  // box that ended to come back to the front.
  for (bool again = true; again;) {
    GameMessageBox box(FromUtf8(title.empty() ? rt::kAppTitle : std::string_view(title)), FromUtf8(prompt), yesNo,
                       opener.data());
    box.setObjectName(QStringLiteral("MessageBox"));
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(yesNo ? QMessageBox::Yes : QMessageBox::Ok);
    for (QAbstractButton* b : box.buttons()) b->setIcon(QIcon());  // plain buttons, like the rest of the game
    const int answer = box.exec();
    again = (yesNo && box.Destroyed()) || box.ShowAgain();
    if (again) continue;
    if (yesNo) result = answer == QMessageBox::Yes ? rt::IDYES : rt::IDNO;
  }
  // The window that opened the box gets the keyboard back, also where no
  // window manager hands the focus on.
  if (opener != nullptr && opener->isVisible()) x11::GiveInputFocus(opener);
  return result;
}

}  // namespace tavrix::screens
