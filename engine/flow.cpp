#include "engine/flow.h"

#include <utility>

namespace tavrix {

ScreenFlow::ScreenFlow(rt::Services services, WindowLayer& layer) : rt_(services), layer_(layer) {}

void ScreenFlow::Start() { ShowScreen(Screen::Start); }

void ScreenFlow::Create(Screen s) {
  layer_.Create(s);
  StateOf(s) = ScreenState::Hidden;
  switch (s) {
    case Screen::Start:
      optLevel_Click(0);  // load handling selects EASY
      break;
    case Screen::Quiz:
      focus_.record = {};
      quiz_.emplace(rt_, focus_, static_cast<QuizHost&>(*this));
      quizNew_ = true;
      break;
    case Screen::About: txtGiveup_.emplace("0"); break;
  }
}

void ScreenFlow::Need(Screen s) {
  if (State(s) == ScreenState::NotCreated) Create(s);
}

void ScreenFlow::ShowScreen(Screen s) {
  Need(s);
  StateOf(s) = ScreenState::Shown;
  layer_.Show(s);
  // What the showing activates, once the handler has returned.
  events_.Post(DeferredEvents::Event::Activated(s));
}

void ScreenFlow::HideScreen(Screen s) {
  if (State(s) != ScreenState::Shown) return;
  StateOf(s) = ScreenState::Hidden;
  activation_.Hidden(s);
  layer_.Hide(s);
}

void ScreenFlow::optLevel_Click(std::int16_t index) { t_Digital = static_cast<std::int16_t>(index + 1); }

void ScreenFlow::cmdPlay_Click() {
  if (t_Digital == 0) t_Digital = 1;
  HideScreen(Screen::Start);
  ShowScreen(Screen::Quiz);
}

void ScreenFlow::cmdClose_Click() {
  HideScreen(Screen::About);
  ShowScreen(Screen::Quiz);
  WriteResumeFlag("1");
}

std::int16_t ScreenFlow::ReadDigital() {
  Need(Screen::Start);
  return t_Digital;
}

std::string ScreenFlow::ReadResumeFlag() {
  Need(Screen::About);
  return *txtGiveup_;
}

void ScreenFlow::WriteResumeFlag(const std::string& flag) {
  Need(Screen::About);
  txtGiveup_ = flag;
}

void ScreenFlow::PlayerInput(Screen s) {
  // Keys and clicks in a message box are not in a screen.
  if (events_.BoxOpen()) return;
  const auto running = RunningHandler();
  if (activation_.Pressed(s)) Activate();
}

void ScreenFlow::Activate() {
  Quiz& quiz = quiz_.value();
  quiz.Form_Activate();
  // A new quiz screen has no rows to keep: whatever the flag says, it opens
  // with questions. (A flag of "1" can reach it when the screen was closed
  // from its frame and made again by the about screen's Close.) This departs
  // from the activation handling's own rule, under which any flag but "0"
  // leaves the rows as they are, here blank: the first activation of every
  // quiz screen is taken as the first Play's, which always shows questions.
  if (std::exchange(quizNew_, false) && quiz.Row(1).State() == RowState::Blank) quiz.NewQuiz();
}

void ScreenFlow::FocusRecord::SetFocus(std::int16_t row) {
  if (record.row && *record.row != row) events_.Post(DeferredEvents::Event::FocusLost(*record.row));
  record.row = row;
}

void ScreenFlow::FocusRecord::SetSelection(std::int16_t row, int start, int length) {
  record.selection = {row, start, length, record.selection.number + 1};
}

void ScreenFlow::Deliver(const DeferredEvents::Event& e) {
  switch (e.kind) {
    case DeferredEvents::Event::Kind::FocusLost:
      if (!quiz_) break;
      quiz_->txtAnswer_LostFocus(e.row);
      // Every row blanked: the focus left the rows with their boxes.
      if (focus_.record.row && !quiz_->Row(*focus_.record.row).answerShown) focus_.record.row.reset();
      break;
    case DeferredEvents::Event::Kind::Activated:
      if (e.byDesktop ? activation_.Reported(e.screen) : activation_.AfterShow(e.screen)) Activate();
      break;
    case DeferredEvents::Event::Kind::Closed: ClosedFromFrame(e.screen); break;
    case DeferredEvents::Event::Kind::ActiveAtClose:
      if (State(e.screen) == ScreenState::NotCreated) activation_.ActiveAtClose(e.screen);
      break;
  }
}

void ScreenFlow::ClosedFromFrame(Screen s) {
  if (State(s) == ScreenState::NotCreated) return;
  StateOf(s) = ScreenState::NotCreated;
  activation_.Closed(s);
  switch (s) {
    case Screen::Start: t_Digital = 0; break;
    case Screen::Quiz:
      quiz_.reset();
      focus_.record = {};
      break;
    case Screen::About: txtGiveup_.reset(); break;
  }
  layer_.Discard(s);

  // A program whose screens are all hidden could never be reached again.
  const bool anyShown = State(Screen::Start) == ScreenState::Shown || State(Screen::Quiz) == ScreenState::Shown ||
                        State(Screen::About) == ScreenState::Shown;
  if (!anyShown) layer_.Quit();
}

}  // namespace tavrix
