// The game: the screen flow over its Qt windows, and the one way into the
// engine. Data goes one way: the screens report what the player does, the
// engine decides and writes its records, and the windows are redrawn from the
// records, writing only what changed.
//
// A key typed in an answer box, from the toolkit to the widget:
//   1. QtWindowLayer::eventFilter (window_layer.cpp) sees the press first and
//      tells the flow where the player is: ScreenFlow::PlayerInput.
//   2. AnswerBox::keyPressEvent (answer_box.cpp) hands its character code to
//      QuizScreen::AnswerKeyPress (quiz_screen.cpp), which runs, through
//      Game::RunQuiz and Run below, Quiz::txtAnswer_KeyPress (engine/quiz.cpp)
//      and then lets the box handle the code the quiz left. The quiz writes
//      its rows, moves its focus and selection (records of the flow:
//      ScreenFlow::FocusRecord), and may ask a question in a message box
//      (ModalBoxes below). Text the box takes comes back the same way as
//      QuizScreen::AnswerTextChanged -> Quiz::txtAnswer_Change.
//   3. The outermost handler returns: the flow's deferred-event queue
//      delivers the focus losses and activations it raised (the completion
//      check, Quiz::txtAnswer_LostFocus; a screen's activation).
//   4. Refresh() draws the records: the start screen's level, and
//      QuizScreen::Redraw -> frmMath::Redraw for the rows, the score line,
//      the focus and the selection.
//
// Refresh() runs when the outermost handler has returned, and before a
// message box opens (the player sees the screen as it stands while the box
// waits). Nothing the windows do while they are drawn is reported back: a box
// whose text or focus matches the records has nothing to tell.
#pragma once

#include <functional>

#include "engine/flow.h"
#include "runtime/runtime.h"
#include "screens/quiz_screen.h"
#include "screens/window_layer.h"

namespace tavrix::screens {

class Game final : private GameHost {
 public:
  // boxes shows the message boxes; the windows are brought up to date with
  // the records before each one.
  Game(rt::Random& random, rt::MessageBoxes& boxes);
  ~Game() override;
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // Program start: the start screen.
  void Start();

  // Runs a handler of the flow or its quiz, then, once the outermost handler
  // has returned, brings the windows up to date.
  void Run(const std::function<void()>& handler);
  // The same for a handler of the quiz; nothing runs without a quiz screen.
  void RunQuiz(const std::function<void(Quiz&)>& handler) override;
  // Brings the windows up to date with the records.
  void Refresh();

  // For tests, which drive and inspect the flow and the windows.
  ScreenFlow& flow() { return flow_; }
  QtWindowLayer& layer() { return layer_; }

 private:
  // The message boxes as the engine sees them: the windows are brought up to
  // date before a box opens, and the queue knows while one is open.
  class ModalBoxes final : public rt::MessageBoxes {
   public:
    ModalBoxes(Game& game, rt::MessageBoxes& inner) : game_(game), inner_(inner) {}
    std::int16_t MessageBox(const std::string& prompt, std::int16_t buttons, const std::string& title) override;

   private:
    Game& game_;
    rt::MessageBoxes& inner_;
  };

  // GameHost
  ScreenState State(Screen s) const override { return flow_.State(s); }
  const Quiz* CurrentQuiz() const override { return flow_.quiz(); }
  const QuizFocus& CurrentFocus() const override { return flow_.quizFocus(); }
  void RunFlow(const std::function<void(ScreenFlow&)>& handler) override;
  // May be the quiz screen's activation: the windows then show its rows.
  void PlayerInput(Screen s) override {
    Run([&] { flow_.PlayerInput(s); });
  }
  void FocusTakenFrom(std::int16_t row) override;
  void PlayerFocused(std::int16_t row) override { flow_.PlayerFocused(row); }

  QuizScreen quizScreen_;
  QtWindowLayer layer_;
  ModalBoxes boxes_;
  ScreenFlow flow_;
};

}  // namespace tavrix::screens
