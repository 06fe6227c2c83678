// The quiz screen between the engine and its window: it draws the quiz's
// records, the focus and selection included, and tells the flow what the
// player does in the answer boxes (keys, typed text, focus moves).
//
// Data goes one way. The window follows the records; what it reports back is
// only the player's doing: a box whose text or focus already matches the
// records has nothing to tell, so drawing them raises nothing. Focus changes
// of the window while the flow holds it hidden are not the player's either:
// a desktop may still activate a window that was just hidden, and Qt then
// moves its focus on to the next box. They are ignored, and the next drawing
// puts the focus back on the recorded row.
#pragma once

#include <QPointer>
#include <cstdint>
#include <functional>

#include "engine/quiz.h"
#include "screens/answer_box.h"
#include "screens/frm_math.h"
#include "screens/game_host.h"

namespace tavrix::screens {

class QuizScreen final : private QuizInput {
 public:
  explicit QuizScreen(GameHost& host) : host_(host) {}

  // Where the window's answer boxes report.
  QuizInput& Input() { return *this; }
  // The window it draws and hears, which the window layer owns; null once
  // the window is closed: nothing reaches the quiz from it any more.
  void Shows(frmMath* window);

  // Shows the records: the rows and the score line, then the focus and the
  // selection.
  void Redraw(const Quiz& quiz, const QuizFocus& focus);

 private:
  const Quiz* quiz() const { return window_ ? host_.CurrentQuiz() : nullptr; }
  bool shown() const { return host_.State(Screen::Quiz) == ScreenState::Shown; }

  // QuizInput
  void AnswerKeyPress(std::int16_t row, std::int16_t code,
                      const std::function<void(std::int16_t code, bool locked)>& boxHandles) override;
  void AnswerFocusIn(std::int16_t row) override;
  void AnswerFocusOut(std::int16_t row, Qt::FocusReason reason) override;
  void AnswerTextChanged(std::int16_t row, const QString& text) override;

  GameHost& host_;
  QPointer<frmMath> window_;
  std::uint32_t selectionMade_ = 0;  // the number of the last selection made in window_
};

}  // namespace tavrix::screens
