#include "screens/quiz_screen.h"

#include <QApplication>

namespace tavrix::screens {

void QuizScreen::Shows(frmMath* window) {
  window_ = window;
  selectionMade_ = 0;
}

void QuizScreen::Redraw(const Quiz& quiz, const QuizFocus& focus) {
  if (!window_) return;
  window_->Redraw(quiz, focus.row);
  // The box holds its text before the selection is made in it.
  if (focus.selection.number != selectionMade_) {
    selectionMade_ = focus.selection.number;
    window_->SelectAnswer(focus.selection.row, focus.selection.start, focus.selection.length);
  }
}

void QuizScreen::AnswerKeyPress(std::int16_t row, std::int16_t code,
                                const std::function<void(std::int16_t code, bool locked)>& boxHandles) {
  if (quiz() == nullptr) {
    boxHandles(code, false);
    return;
  }
  // One handler: the key press, then the box handling the code it left.
  // The focus move or message box it leads to waits for the end of the
  // handler, and so does the focus loss it raised.
  host_.RunQuiz([&](Quiz& q) {
    q.txtAnswer_KeyPress(row, code);
    boxHandles(code, q.Row(row).locked);
  });
}

void QuizScreen::AnswerFocusIn(std::int16_t row) {
  if (quiz() == nullptr || !shown() || host_.CurrentFocus().row == row) return;
  host_.PlayerFocused(row);
}

void QuizScreen::AnswerFocusOut(std::int16_t row, Qt::FocusReason reason) {
  if (quiz() == nullptr || !shown()) return;
  switch (reason) {
    case Qt::MouseFocusReason:
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
    case Qt::OtherFocusReason: break;
    default: return;  // a message box, a popup or another window took the focus
  }
  const QWidget* now = QApplication::focusWidget();
  if (now == nullptr || now->window() != window_) return;
  // The window following the records: the quiz's own move, heard as it made it.
  if (const auto* box = qobject_cast<const AnswerBox*>(now); box != nullptr && host_.CurrentFocus().row == box->row())
    return;
  // The player moved the focus within the quiz screen.
  host_.FocusTakenFrom(row);
}

void QuizScreen::AnswerTextChanged(std::int16_t row, const QString& text) {
  const Quiz* q = quiz();
  if (q == nullptr) return;
  std::string typed = text.toStdString();
  if (q->Row(row).answer == typed) return;  // the window drawing the record
  host_.RunQuiz([&](Quiz& quiz) { quiz.txtAnswer_Change(row, std::move(typed)); });
}

}  // namespace tavrix::screens
