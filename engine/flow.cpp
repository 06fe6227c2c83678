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
  // Play and Close: the quiz screen's activation, once they have returned,
  // whatever the desktop then does.
  if (s == Screen::Quiz) events_.Post(DeferredEvents::Event::Activated(s));
}

void ScreenFlow::HideScreen(Screen s) {
  if (State(s) != ScreenState::Shown) return;
  StateOf(s) = ScreenState::Hidden;
  if (active_ == s) active_.reset();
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

void ScreenFlow::Activated(Screen s, bool byDesktop) {
  // The quiz screen given the focus back by a message box, whatever came
  // between (Exit Game hid it, Close showed it again) is no activation.
  if (byDesktop && std::exchange(boxReturn_, false) && s == Screen::Quiz) return;
  // A window that is not shown (the window manager may still activate a
  // window that was just hidden) is not activated.
  if (State(s) != ScreenState::Shown) return;
  if (!byDesktop) {
    const bool moved = active_ != s;
    BecomeActive(s, true);
    wait_.reset();
    if (moved) wait_ = Wait{};
  } else if (!wait_) {
    BecomeActive(s);
  } else if (s == Screen::Quiz) {
    wait_.reset();
  } else {
    wait_->held = s;
  }
}

void ScreenFlow::PlayerInput(Screen s) {
  // Keys and clicks in a message box are not in a screen.
  if (events_.BoxOpen()) return;
  // The desktop reported the return from a box before anything the player
  // does next, or never will.
  boxReturn_ = false;
  if (State(s) != ScreenState::Shown) return;
  const auto running = RunningHandler();
  if (wait_) {
    wait_.reset();
    active_ = s;
  } else {
    BecomeActive(s);
  }
}

void ScreenFlow::BecomeActive(Screen s, bool force) {
  const bool activation = s == Screen::Quiz && (force || active_ != Screen::Quiz);
  active_ = s;
  if (!activation) return;
  quiz_->Form_Activate();
  // A new quiz screen has no rows to keep: whatever the flag says, it opens
  // with questions. (A flag of "1" can reach it when the screen was closed
  // from its frame and made again by the about screen's Close.)
  if (std::exchange(quizNew_, false) && quiz_->Row(1).State() == RowState::Blank) quiz_->NewQuiz();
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
    case DeferredEvents::Event::Kind::Activated: Activated(e.screen, e.byDesktop); break;
    case DeferredEvents::Event::Kind::Closed: ClosedFromFrame(e.screen); break;
  }
}

void ScreenFlow::ClosedFromFrame(Screen s) {
  if (State(s) == ScreenState::NotCreated) return;
  // A close is the player's (or the desktop's on the player's behalf): the
  // desktop is no longer on its way to the quiz screen that Play or Close
  // showed, and the screen it reported last is the active one.
  if (wait_) {
    if (wait_->held) active_ = wait_->held;
    wait_.reset();
  }
  StateOf(s) = ScreenState::NotCreated;
  if (active_ == s) active_.reset();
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
  // Where the focus goes now is the desktop's to say: closing the active
  // about screen hands it to the quiz screen on most desktops, and its
  // report is then the activation.
}

}  // namespace tavrix
