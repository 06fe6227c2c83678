#include "tests/engine/desktop_sim.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

namespace tavrix::testing {

namespace {

const char* ScreenName(Screen s) { return FakeLayer::Name(s); }

template <class T>
void Erase(std::vector<T>& v, const T& x) {
  v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

}  // namespace

// ---- Desktops ----

int Desktop::Ways(Habit h) {
  switch (h) {
    case Habit::WindowManager: return 2;
    case Habit::Reports: return 4;
    case Habit::Handoff: return 2;
    case Habit::RefusesStart:
    case Habit::RefusesQuiz:
    case Habit::RefusesAbout: return 2;
    case Habit::Box: return 4;
    case Habit::FrameReport: return 3;
  }
  return 1;
}

namespace {

// The habits of the Wayland desktops, where the frame's report comes after
// the close or never; -1 for the reports' timing, now or late, and for the
// about screen's refusal.
constexpr std::array<std::int8_t, kHabits> kWayland{
    0, -1, Desktop::kHandoffTop, 0, 0, -1, Desktop::kBoxReturnNow, -1,
};

bool WaylandAllows(Habit h, int value) {
  if (h == Habit::Reports) return value == Desktop::kReportsNow || value == Desktop::kReportsLate;
  const int wayland = kWayland[static_cast<int>(h)];
  return wayland < 0 || wayland == value;
}

}  // namespace

bool Desktop::Allows(Habit h, int value) const {
  if (h == Habit::FrameReport && value != kFrameReportFirst) {
    for (int i = 0; i < kHabits; ++i) {
      if (i != static_cast<int>(h) && habit[i] >= 0 && !WaylandAllows(static_cast<Habit>(i), habit[i])) return false;
    }
    return true;
  }
  return !Decided(Habit::FrameReport) || Get(Habit::FrameReport) == kFrameReportFirst || WaylandAllows(h, value);
}

void Desktop::Decide(Habit h, int value) {
  habit[static_cast<int>(h)] = static_cast<std::int8_t>(value);
  if (h == Habit::WindowManager && value == 1) {
    habit = {1, kReportsNow, kHandoffPrevious, 0, 0, 0, kBoxReturnNow, kFrameReportFirst};
  }
  if (h == Habit::FrameReport && value != kFrameReportFirst) {
    for (int i = 0; i < kHabits; ++i) {
      if (kWayland[i] >= 0) habit[i] = kWayland[i];
    }
  }
}

bool Desktop::MeetsWith(const Desktop& other) const {
  for (int i = 0; i < kHabits; ++i) {
    if (habit[i] >= 0 && other.habit[i] >= 0 && habit[i] != other.habit[i]) return false;
  }
  return true;
}

long Desktop::Count() const {
  if (!Decided(Habit::WindowManager)) {
    Desktop managed = *this;
    managed.Decide(Habit::WindowManager, 0);
    return managed.Count() + 1;
  }
  if (Get(Habit::WindowManager) == 1) return 1;
  if (!Decided(Habit::FrameReport)) {
    long n = 0;
    for (int way = 0; way < Ways(Habit::FrameReport); ++way) {
      if (!Allows(Habit::FrameReport, way)) continue;
      Desktop decided = *this;
      decided.Decide(Habit::FrameReport, way);
      n += decided.Count();
    }
    return n;
  }
  long n = 1;
  for (int i = 1; i < kHabits; ++i) {
    if (habit[i] >= 0) continue;
    int ways = 0;
    for (int way = 0; way < Ways(static_cast<Habit>(i)); ++way) ways += Allows(static_cast<Habit>(i), way);
    n *= ways;
  }
  return n;
}

std::string Desktop::Name() const {
  if (Get(Habit::WindowManager) == 1) return "no-window-manager";
  static constexpr const char* kReports[] = {"now", "late", "merged", "late-merged"};
  static constexpr const char* kHandoff[] = {"previous", "top"};
  static constexpr const char* kBox[] = {"box-return-now", "box-return-late", "box-return-never", "box-refused"};
  std::string name = Decided(Habit::Reports) ? kReports[Get(Habit::Reports)] : "*";
  name += '/';
  name += Decided(Habit::Handoff) ? kHandoff[Get(Habit::Handoff)] : "*";
  name += '/';
  name += Decided(Habit::Box) ? kBox[Get(Habit::Box)] : "box-*";
  for (const Screen s : {Screen::Start, Screen::Quiz, Screen::About}) {
    const Habit h = static_cast<Habit>(static_cast<int>(Habit::RefusesStart) + static_cast<int>(s));
    if (!Decided(h)) continue;
    name += Get(h) ? "/refuses-" : "/lets-";
    name += ScreenName(s);
  }
  if (Decided(Habit::FrameReport) && Get(Habit::FrameReport) != kFrameReportFirst) {
    name += Get(Habit::FrameReport) == kFrameReportAfterClose ? "/frame-report-after-close" : "/frame-report-never";
  }
  return name;
}

std::string PlayerAction::Name() const {
  const std::string on = std::string("-") + ScreenName(this->on);
  switch (kind) {
    case Kind::Play: return "play";
    case Kind::Level: return "level";
    case Kind::About: return "about";
    case Kind::Exit: return "exit";
    case Kind::ExitNo: return "exit-no";
    case Kind::Close: return "close";
    case Kind::PressClose: return "press-close";
    case Kind::Type: return "type";
    case Kind::Wrong: return "wrong";
    case Kind::FinishYes: return "finish-yes";
    case Kind::FinishNo: return "finish-no";
    case Kind::Digits: return "digits";
    case Kind::Operation: return "operation";
    case Kind::Click: return "click" + on;
    case Kind::Taskbar: return "taskbar" + on;
    case Kind::AltTab: return "alt-tab" + on;
    case Kind::CloseWindow: return "close-window" + on;
    case Kind::FrameClose: return "frame-close" + on;
    case Kind::Minimise: return "minimise" + on;
    case Kind::Again: return "again";
    case Kind::Leave: return "leave";
  }
  return "?";
}

std::optional<Screen> SimDesktop::ScreenOf(Win w) {
  if (w == kBox || w == kOther) return std::nullopt;
  return static_cast<Screen>(static_cast<int>(w));
}

SimDesktop::SimDesktop(const Desktop& desktop) : desktop_(desktop) {
  Happened(Happening::Kind::Start);
  Handler("start", [this] { flow_.Start(); });
  EndStep();
}

int SimDesktop::Ask(Habit h) const {
  if (desktop_.Decided(h)) return desktop_.Get(h);
  if (!undecided_) undecided_ = h;
  return 0;
}

bool SimDesktop::Refuses(Screen s) const {
  return Managed() && Ask(static_cast<Habit>(static_cast<int>(Habit::RefusesStart) + static_cast<int>(s))) == 1;
}

bool SimDesktop::LateReports() const {
  const int r = Ask(Habit::Reports);
  return r == Desktop::kReportsLate || r == Desktop::kReportsLateMerged;
}

void SimDesktop::Happened(Happening::Kind k, Screen s) {
  Happening h{k};
  h.screen = s;
  h.step = step_;
  history_.push_back(h);
}

// ---- The program's windows ----

void SimDesktop::Layer::Show(Screen s) {
  // The handlers that show a screen, each the one it shows.
  static constexpr std::pair<const char*, Screen> kShows[] = {
      {"start", Screen::Start}, {"play", Screen::Quiz},   {"close", Screen::Quiz},
      {"exit", Screen::Start},  {"about", Screen::About},
  };
  const bool allowed = d_.handler_ != nullptr && std::any_of(std::begin(kShows), std::end(kShows), [&](const auto& k) {
                         return std::strcmp(k.first, d_.handler_) == 0 && k.second == s;
                       });
  if (!allowed) {
    d_.faults_.push_back(std::string(ScreenName(s)) + " shown " +
                         (d_.handler_ ? std::string("by ") + d_.handler_ : std::string("outside a handler")));
  }
  if (s == Screen::About && std::string_view(d_.handler_ ? d_.handler_ : "") == "about") {
    d_.Happened(Happening::Kind::AboutItem);
  }

  const Win w = WinOf(s);
  const bool mapping = !d_.mapped_[w];
  d_.Map(w);
  const bool launch = std::strcmp(d_.handler_ ? d_.handler_ : "", "start") == 0;
  if (mapping && !launch && d_.Refuses(s)) return;
  d_.Focus(w);
}

void SimDesktop::Layer::Hide(Screen s) {
  if (s == Screen::Quiz && std::strcmp(d_.handler_ ? d_.handler_ : "", "exit") == 0) {
    d_.Happened(Happening::Kind::ExitGameYes);
  }
  d_.Unmap(WinOf(s));
}

void SimDesktop::Layer::Discard(Screen s) {
  d_.Happened(Happening::Kind::ClosedFromOutside, s);
  d_.Unmap(WinOf(s));
  // Without a window manager nothing hands the focus on: the program gives
  // it to a shown quiz screen itself when the about screen goes.
  if (s == Screen::About && !d_.Managed() && d_.mapped_[kQuiz]) d_.Focus(kQuiz);
}

std::int16_t SimDesktop::Boxes::MessageBox(const std::string& prompt, std::int16_t buttons,
                                           const std::string& /*title*/) {
  const int habit = d_.Managed() ? d_.Ask(Habit::Box) : static_cast<int>(Desktop::kBoxReturnNow);
  {
    // As the game opens a box: the flow is told, and the box is modal.
    const auto open = d_.flow_.OpenBox();
    d_.Map(kBox);
    if (habit != Desktop::kBoxRefused) d_.Focus(kBox);
    // What waits is handled in the box's own event loop.
    d_.DeliverAll();
    d_.mapped_[kBox] = false;
    Erase(d_.stack_, kBox);
  }
  // The box hands the focus back to the quiz screen it belongs to (without a
  // window manager, the program does).
  if (d_.real_ == kBox) {
    if (d_.mapped_[kQuiz]) {
      if (habit == Desktop::kBoxReturnLate) d_.lateRest_ = true;
      d_.silent_ = habit == Desktop::kBoxReturnNever;
      d_.Focus(kQuiz);
      d_.silent_ = false;
    } else {
      d_.HandOff();
    }
  }
  const std::int16_t answer = buttons == rt::MB_YESNO ? d_.boxAnswer_ : rt::IDOK;
  if (prompt == kPlayAgain && answer == rt::IDYES) d_.Happened(Happening::Kind::PlayAgainYes);
  return answer;
}

// ---- The desktop ----

void SimDesktop::Map(Win w) {
  mapped_[w] = true;
  minimised_[w] = false;
  Raise(w);
}

void SimDesktop::Unmap(Win w) {
  mapped_[w] = false;
  minimised_[w] = false;
  Erase(stack_, w);
  if (real_ == w) HandOff();
}

void SimDesktop::Raise(Win w) {
  Erase(stack_, w);
  stack_.push_back(w);
}

void SimDesktop::Restore(Win w) {
  if (minimised_[w]) Map(w);
  Focus(w);
}

void SimDesktop::SetReal(std::optional<Win> w) {
  if (real_ == w) return;
  real_ = w;
  if (showing_ || unheard_) return;
  Happening h{Happening::Kind::TrulyActive};
  h.step = step_;
  h.window = w ? static_cast<Happening::Window>(static_cast<int>(*w)) : Happening::Window::None;
  history_.push_back(h);
}

void SimDesktop::Focus(Win w) {
  Raise(w);
  Erase(recent_, w);
  recent_.push_back(w);
  if (real_ == w) return;
  SetReal(w);
  const std::optional<Screen> s = ScreenOf(w);
  if (!s || silent_) return;
  const Report r{*s, step_};
  // A box's late return holds back the reports that follow it; what the
  // player does at the desktop arrives in order with whatever follows it;
  // what one step of the program sets off (a window hidden, another shown)
  // may be reported late, and merged into its last report.
  if (lateRest_) {
    late_.push_back(r);
  } else if (!inCall_) {
    held_.push_back(r);
  } else {
    const int reports = Ask(Habit::Reports);
    if (reports == Desktop::kReportsMerged || reports == Desktop::kReportsLateMerged) fresh_.clear();
    fresh_.push_back(r);
  }
}

void SimDesktop::HandOff() {
  if (Managed()) {
    if (Ask(Habit::Handoff) == Desktop::kHandoffPrevious) {
      for (auto it = recent_.rbegin(); it != recent_.rend(); ++it) {
        if (*it != real_ && mapped_[*it]) return Focus(*it);
      }
    } else {
      for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) {
        if (*it != real_) return Focus(*it);
      }
    }
  }
  SetReal(std::nullopt);
}

// ---- Reports ----

void SimDesktop::Deliver(std::vector<Report>& reports) {
  const std::vector<Report> now = std::exchange(reports, {});
  for (const Report& r : now) {
    if (flow_.State(r.screen) == ScreenState::NotCreated) continue;  // a destroyed window reports nothing
    lastReport_ = r;
    Call(std::string("R") + ScreenName(r.screen), r.step, [&] { flow_.DesktopActivated(r.screen); });
  }
}

void SimDesktop::DeliverAll() {
  held_.insert(held_.end(), fresh_.begin(), fresh_.end());
  fresh_.clear();
  Deliver(held_);
}

void SimDesktop::EndStep() {
  if (step_ > 0 && LateReports()) {
    Deliver(held_);
    held_ = std::exchange(fresh_, {});
  } else {
    DeliverAll();
  }
  // A box's late return, and what came behind it, wait for whatever comes
  // next: the player's next move, behind them, or a press from an assistive
  // technology, ahead of them.
  held_.insert(held_.end(), late_.begin(), late_.end());
  late_.clear();
  lateRest_ = false;
}

void SimDesktop::Settle() { DeliverAll(); }

// ---- The flow ----

template <class F>
void SimDesktop::Call(const std::string& what, int step, F&& f) {
  trace_ += what;
  trace_ += ' ';
  // An activation sets the operation back to times, and new questions
  // reseed the random numbers.
  Quiz* quiz = flow_.quiz();
  if (quiz) quiz->state.t_Opcode = OpAdd;
  const int reseeds = random_.reseeds;
  const bool outer = !std::exchange(inCall_, true);
  {
    const auto running = flow_.RunningHandler();
    f();
  }
  if (outer) inCall_ = false;
  quiz = flow_.quiz();
  if (quiz && quiz->state.t_Opcode == OpTimes) activations_.push_back({step, random_.reseeds != reseeds});
}

void SimDesktop::Input(Screen s) {
  // A key or a press arrives behind every report the desktop sent before it.
  DeliverAll();
  const std::string what = std::string("P") + ScreenName(s);
  // A second press in the same screen tells the flow nothing new.
  if (trace_.ends_with(what + ' ')) return;
  Call(what, step_, [&] { flow_.PlayerInput(s); });
}

void SimDesktop::Handler(const char* name, const std::function<void()>& f) {
  handler_ = name;
  // Play and Close hide a screen and show the quiz screen: the desktop may
  // pass the focus through other windows on the way, which the program never
  // sees, as its activation comes after the handler. What the handler leaves
  // truly active is what happened: the quiz screen, after the showing; or,
  // where the desktop refused it the focus, the window the player was left
  // in, before it (the showing made the quiz screen the program's active
  // screen all the same).
  const std::string_view handler = name;
  const bool shows = handler == "play" || handler == "close";
  const std::optional<Win> before = real_;
  showing_ = shows;
  Call(std::string("H") + name, step_, f);
  showing_ = false;
  handler_ = nullptr;
  if (!shows) return;
  const std::optional<Win> after = std::exchange(real_, before);
  if (after != kQuiz) SetReal(after);
  Happened(handler == "play" ? Happening::Kind::Play : Happening::Kind::Close);
  SetReal(after);
}

void SimDesktop::Mark(char work) {
  trace_ += work;
  trace_ += ' ';
}

void SimDesktop::Finish(std::int16_t answer) {
  Input(Screen::Quiz);
  boxAnswer_ = answer;
  Handler(answer == rt::IDYES ? "finish-yes" : "finish-no", [this] {
    // Each open row answered right, one Enter after another.
    Quiz& quiz = *flow_.quiz();
    for (std::int16_t i = 1; i <= kRowCount; ++i) {
      if (quiz.Row(i).State() != RowState::Open) continue;
      flow_.PlayerFocused(i);
      quiz.txtAnswer_Change(i, rt::NumberText(quiz.RightAnswer(i)));
      std::int16_t key = kKeyEnter;
      quiz.txtAnswer_KeyPress(i, key);
    }
  });
  boxAnswer_ = rt::IDYES;
}

// ---- The player ----

std::vector<PlayerAction> SimDesktop::Enabled() const {
  using K = PlayerAction::Kind;
  std::vector<PlayerAction> v;
  if (ended_) return v;
  const bool managed = Managed();
  if (real_ == kStart) {
    v.push_back({K::Play});
    v.push_back({K::Level});
  }
  const Quiz* quiz = const_cast<ScreenFlow&>(flow_).quiz();
  if (real_ == kQuiz && quiz) {
    v.push_back({K::About});
    v.push_back({K::Exit});
    v.push_back({K::ExitNo});
    v.push_back({K::Digits});
    v.push_back({K::Operation});
    if (quiz->Row(1).State() == RowState::Open) {
      v.push_back({K::Type});
      v.push_back({K::Wrong});
    }
    bool open = false;
    for (std::int16_t i = 1; i <= kRowCount; ++i) open = open || quiz->Row(i).State() == RowState::Open;
    if (open) {
      v.push_back({K::FinishYes});
      v.push_back({K::FinishNo});
    }
  }
  if (real_ == kAbout) v.push_back({K::Close});
  if (mapped_[kAbout] && real_ != kAbout) v.push_back({K::PressClose});
  const std::optional<Screen> at = real_ ? ScreenOf(*real_) : std::nullopt;
  for (const Screen s : {Screen::Start, Screen::Quiz, Screen::About}) {
    const Win w = WinOf(s);
    if (!mapped_[w] && !minimised_[w]) continue;
    const bool active = real_ == w;
    if (mapped_[w] && !active) v.push_back({K::Click, s});  // into the active window it is a press, as in the above
    if (managed && !active) {
      v.push_back({K::Taskbar, s});
      if (at) v.push_back({K::AltTab, s});
      if (mapped_[w]) v.push_back({K::FrameClose, s});
    }
    v.push_back({K::CloseWindow, s});
    if (managed && mapped_[w]) v.push_back({K::Minimise, s});
  }
  if (lastReport_ && real_ == WinOf(lastReport_->screen) &&
      flow_.State(lastReport_->screen) != ScreenState::NotCreated) {
    v.push_back({K::Again});
  }
  if (real_ != kOther) v.push_back({K::Leave});
  return v;
}

void SimDesktop::Do(const PlayerAction& a) {
  using K = PlayerAction::Kind;
  ++step_;
  trace_ += "|" + std::to_string(step_) + ' ';
  // What the player does at the desktop reaches the program as events of the
  // display server, behind the reports sent before them. Only a press from
  // an assistive technology, which comes another way, can overtake them.
  if (a.kind != K::PressClose) DeliverAll();
  switch (a.kind) {
    case K::Play:
      Input(Screen::Start);
      Handler("play", [this] { flow_.cmdPlay_Click(); });
      break;
    case K::Level:
      Input(Screen::Start);
      Handler("level", [this] { flow_.optLevel_Click(static_cast<std::int16_t>(flow_.t_Digital % 3)); });
      break;
    case K::About:
      Input(Screen::Quiz);
      Handler("about", [this] { flow_.quiz()->mmuZuzirArido_Click(0); });
      break;
    case K::Exit:
    case K::ExitNo:
      Input(Screen::Quiz);
      boxAnswer_ = a.kind == K::Exit ? rt::IDYES : rt::IDNO;
      Handler(a.kind == K::Exit ? "exit" : "exit-no", [this] { flow_.quiz()->mmuOption_Click(1); });
      boxAnswer_ = rt::IDYES;
      break;
    case K::Close:
    case K::PressClose:
      if (a.kind == K::Close) Input(Screen::About);
      Handler("close", [this] { flow_.cmdClose_Click(); });
      break;
    case K::Type:
      Input(Screen::Quiz);
      flow_.quiz()->txtAnswer_Change(1, "5");
      Mark('T');
      break;
    case K::Wrong: {
      Input(Screen::Quiz);
      Quiz& quiz = *flow_.quiz();
      quiz.txtAnswer_Change(1, rt::NumberText(quiz.RightAnswer(1) + 1));
      Mark('W');
      Handler("enter", [this] {
        std::int16_t key = kKeyEnter;
        flow_.quiz()->txtAnswer_KeyPress(1, key);
      });
      break;
    }
    case K::FinishYes: Finish(rt::IDYES); break;
    case K::FinishNo: Finish(rt::IDNO); break;
    case K::Digits:
      Input(Screen::Quiz);
      Handler("digits", [this] { flow_.quiz()->mnuDigital_Click(2); });
      break;
    case K::Operation:
      Input(Screen::Quiz);
      Handler("operation", [this] { flow_.quiz()->munOpcode_Click(OpSubtract); });
      break;
    case K::Click:
      // A window manager activates the window before the press reaches it;
      // without one the toolkit asks for the focus on the press.
      if (Managed()) {
        Focus(WinOf(a.on));
        Input(a.on);
      } else {
        Input(a.on);
        Focus(WinOf(a.on));
      }
      break;
    case K::Taskbar: Restore(WinOf(a.on)); break;
    case K::AltTab:
      // The Alt press goes to the window the player leaves.
      Input(*ScreenOf(*real_));
      Restore(WinOf(a.on));
      break;
    case K::FrameClose: {
      // The press on the frame activates the window; the release on its
      // close button comes behind that report, or ahead of it: the toolkit
      // then closes the window before it hears that the window has the
      // keyboard, and tells of it after the close, or never.
      const int report = Ask(Habit::FrameReport);
      if (report != Desktop::kFrameReportFirst) {
        // What the program's windows truly went through is what the toolkit
        // gives them: a window told of the keyboard after its close had it
        // when it went; where the toolkit never tells of it, the keyboard
        // went from the window below to none of the program's windows and
        // back, and the closed one never was the program's active window.
        // A quiz screen told after its close was gone before the program
        // heard that it was active: no activation handling of it can run,
        // and its becoming active is not what happened to the program.
        silent_ = true;
        unheard_ = report == Desktop::kFrameReportNever || a.on == Screen::Quiz;
        Focus(WinOf(a.on));
        silent_ = false;
        unheard_ = false;
        Call(std::string("X") + ScreenName(a.on), step_, [&] { flow_.ClosedFromOutside(a.on); });
        if (report == Desktop::kFrameReportAfterClose) {
          Call(std::string("L") + ScreenName(a.on), step_, [&] { flow_.DesktopActivatedBeforeClose(a.on); });
        }
        break;
      }
      Focus(WinOf(a.on));
      DeliverAll();
    }
      [[fallthrough]];
    case K::CloseWindow:
      Call(std::string("X") + ScreenName(a.on), step_, [&] { flow_.ClosedFromOutside(a.on); });
      break;
    case K::Minimise:
      mapped_[WinOf(a.on)] = false;
      minimised_[WinOf(a.on)] = true;
      Erase(stack_, WinOf(a.on));
      if (real_ == WinOf(a.on)) HandOff();
      break;
    case K::Again: {
      std::vector<Report> again{{lastReport_->screen, step_}};
      Deliver(again);
      break;
    }
    case K::Leave: Focus(kOther); break;
  }
  EndStep();
}

std::string SimDesktop::State() const {
  std::string out;
  auto put = [&](int x) {
    out += std::to_string(x);
    out += ',';
  };
  for (int w = 0; w < kWindows; ++w) put(mapped_[w] + 2 * minimised_[w]);
  out += "s";
  for (const Win w : stack_) put(w);
  out += "r";
  for (const Win w : recent_) put(w);
  out += "a";
  put(real_ ? *real_ : -1);
  for (const auto* reports : {&fresh_, &held_}) {
    out += "q";
    for (const Report& r : *reports) put(static_cast<int>(r.screen) * 100 + step_ - r.step);
  }
  out += "l";
  put(lastReport_ ? static_cast<int>(lastReport_->screen) : -1);
  put(ended_);
  out += "f";
  for (const Screen s : {Screen::Start, Screen::Quiz, Screen::About}) put(static_cast<int>(flow_.State(s)));
  put(flow_.t_Digital);
  out += flow_.txtGiveup() ? *flow_.txtGiveup() : "-";
  if (const Quiz* quiz = const_cast<ScreenFlow&>(flow_).quiz()) {
    out += "z";
    for (std::int16_t i = 1; i <= kRowCount; ++i) {
      put(static_cast<int>(quiz->Row(i).State()) + 10 * !quiz->Row(i).answer.empty());
    }
    put(quiz->state.t_Tries);
    put(quiz->state.t_Digits);
    put(quiz->lblComment.shown);
    put(flow_.quizFocus().row.value_or(0));
  }
  return out;
}

}  // namespace tavrix::testing
