#include "tests/engine/desktop_sim.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace tavrix::testing {

namespace {

const char* ScreenName(Screen s) { return FakeLayer::Name(s); }

template <class T>
void Erase(std::vector<T>& v, const T& x) {
  v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

}  // namespace

std::vector<DesktopPolicy> DesktopPolicies() {
  using R = DesktopPolicy::Reports;
  using H = DesktopPolicy::Handoff;
  std::vector<DesktopPolicy> all;
  const std::pair<R, const char*> reports[] = {
      {R::Now, "now"}, {R::Late, "late"}, {R::Merged, "merged"}, {R::LateMerged, "late-merged"}};
  for (const auto& [r, rname] : reports) {
    for (const auto& [h, hname] : {std::pair{H::Previous, "previous"}, std::pair{H::Top, "top"}}) {
      for (unsigned refuses = 0; refuses < 8; ++refuses) {
        std::string name = std::string(rname) + "/" + hname;
        if (refuses != 0) name += "/refuses";
        for (const Screen s : {Screen::Start, Screen::Quiz, Screen::About}) {
          if ((refuses >> static_cast<int>(s)) & 1u) name += std::string("-") + ScreenName(s);
        }
        all.push_back({name, r, h, refuses});
      }
    }
  }
  all.push_back({"no-window-manager", R::Now, H::None, false});
  return all;
}

std::string PlayerAction::Name() const {
  if (desktop) return PlayerAction(kind, on).Name() + "[" + desktop->name + "]";
  switch (kind) {
    case Kind::Play: return "play";
    case Kind::About: return "about";
    case Kind::Exit: return "exit";
    case Kind::Close: return "close";
    case Kind::PressClose: return "press-close";
    case Kind::Type: return "type";
    case Kind::Wrong: return "wrong";
    case Kind::Click: return std::string("click-") + ScreenName(on);
    case Kind::Taskbar: return std::string("taskbar-") + ScreenName(on);
    case Kind::CloseWindow: return std::string("close-window-") + ScreenName(on);
    case Kind::Leave: return "leave";
  }
  return "?";
}

std::optional<Screen> SimDesktop::ScreenOf(Win w) {
  if (w == kBox || w == kOther) return std::nullopt;
  return static_cast<Screen>(static_cast<int>(w));
}

SimDesktop::SimDesktop(DesktopPolicy policy) : policy_(std::move(policy)) {
  Handler("start", [this] { flow_.Start(); });
  EndStep();
}

// ---- The program's windows ----

void SimDesktop::Layer::Create(Screen s) {
  if (s == Screen::Quiz) d_.refQuizFresh_ = true;
}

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

  const Win w = WinOf(s);
  const bool mapping = !d_.mapped_[w];
  d_.Map(w);
  const bool launch = std::strcmp(d_.handler_ ? d_.handler_ : "", "start") == 0;
  const bool honoured = !(d_.policy_.Managed() && d_.policy_.Refuses(s) && mapping && !launch);
  if (s == Screen::About && !d_.refFlag_) d_.refFlag_ = "0";
  if (s == Screen::Quiz && d_.ShowingQuiz()) {
    // Play and Close: the program makes the quiz screen the active window,
    // an activation whatever the desktop then does.
    ++d_.refPending_;
    if (honoured) {
      d_.Focus(w);
    } else {
      // Refused: the player stays where the desktop has them, if that is a
      // screen of the program.
      const std::optional<Screen> at = d_.real_ ? ScreenOf(*d_.real_) : std::nullopt;
      d_.refLast_ = at ? *at : Screen::Quiz;
    }
    return;
  }
  if (honoured) d_.Focus(w);
}

void SimDesktop::Layer::Hide(Screen s) {
  if (s == Screen::Quiz && d_.refLast_ == Screen::Quiz) d_.refLast_.reset();
  d_.Unmap(WinOf(s));
}

void SimDesktop::Layer::Discard(Screen s) {
  if (s == Screen::About) d_.refFlag_.reset();
  Hide(s);
}

std::int16_t SimDesktop::Boxes::MessageBox(const std::string& /*prompt*/, std::int16_t buttons,
                                           const std::string& /*title*/) {
  {
    const auto open = d_.flow_.OpenBox();
    d_.Map(kBox);
    d_.Focus(kBox);
    // What waits is handled in the box's own event loop.
    d_.DeliverAll();
    d_.mapped_[kBox] = false;
    Erase(d_.stack_, kBox);
  }
  // The box hands the focus back to the quiz screen it belongs to.
  if (d_.real_ == kBox) {
    if (d_.mapped_[kQuiz]) {
      d_.Focus(kQuiz);
    } else {
      d_.HandOff();
    }
  }
  return buttons == rt::MB_YESNO ? rt::IDYES : rt::IDOK;
}

// ---- The desktop ----

void SimDesktop::Map(Win w) {
  mapped_[w] = true;
  Raise(w);
}

void SimDesktop::Unmap(Win w) {
  mapped_[w] = false;
  Erase(stack_, w);
  if (real_ == w) HandOff();
}

void SimDesktop::Raise(Win w) {
  Erase(stack_, w);
  stack_.push_back(w);
}

void SimDesktop::Focus(Win w) {
  Raise(w);
  Erase(recent_, w);
  recent_.push_back(w);
  if (real_ == w) return;
  real_ = w;
  if (const std::optional<Screen> s = ScreenOf(w)) {
    // What one step of the program sets off (a window hidden, another shown)
    // may be reported late, and merged into its last report; what the player
    // does at the desktop arrives in order with whatever follows it.
    if (!inCall_) {
      held_.push_back(*s);
    } else {
      if (policy_.reports == DesktopPolicy::Reports::Merged || policy_.reports == DesktopPolicy::Reports::LateMerged) {
        fresh_.clear();
      }
      fresh_.push_back(*s);
    }
  }
  ReferenceSees(w);
}

void SimDesktop::HandOff() {
  real_.reset();
  switch (policy_.handoff) {
    case DesktopPolicy::Handoff::Previous:
      for (auto it = recent_.rbegin(); it != recent_.rend(); ++it) {
        if (mapped_[*it]) {
          Focus(*it);
          return;
        }
      }
      break;
    case DesktopPolicy::Handoff::Top:
      if (!stack_.empty()) Focus(stack_.back());
      break;
    case DesktopPolicy::Handoff::None: break;
  }
}

// ---- Reports ----

void SimDesktop::Deliver(std::vector<Screen>& reports) {
  const std::vector<Screen> now = std::exchange(reports, {});
  for (const Screen s : now) {
    if (flow_.State(s) == ScreenState::NotCreated) continue;  // a destroyed window reports nothing
    Call(std::string("R") + ScreenName(s), [&] { flow_.DesktopActivated(s); });
  }
}

void SimDesktop::DeliverAll() {
  held_.insert(held_.end(), fresh_.begin(), fresh_.end());
  fresh_.clear();
  Deliver(held_);
}

void SimDesktop::EndStep() {
  ResolveReference();
  const bool late =
      policy_.reports == DesktopPolicy::Reports::Late || policy_.reports == DesktopPolicy::Reports::LateMerged;
  if (late) {
    Deliver(held_);
    held_ = std::exchange(fresh_, {});
  } else {
    DeliverAll();
  }
  ResolveReference();
}

void SimDesktop::Settle() {
  DeliverAll();
  ResolveReference();
}

// ---- The flow ----

template <class F>
void SimDesktop::Call(const std::string& what, F&& f) {
  trace_ += what;
  trace_ += ' ';
  Quiz* quiz = flow_.quiz();
  if (quiz) quiz->state.t_Opcode = OpAdd;  // an activation sets it back to times
  const int reseeds = random_.reseeds;
  const bool outer = !std::exchange(inCall_, true);
  {
    const auto running = flow_.RunningHandler();
    f();
  }
  if (outer) inCall_ = false;
  quiz = flow_.quiz();
  if (quiz && quiz->state.t_Opcode == OpTimes) flowLog_ += random_.reseeds != reseeds ? 'N' : 'K';
}

void SimDesktop::Input(Screen s) {
  // A key or a press arrives behind every report the desktop sent before it.
  DeliverAll();
  const std::string what = std::string("P") + ScreenName(s);
  // A second press in the same screen tells the flow nothing new.
  if (trace_.ends_with(what + ' ')) return;
  Call(what, [&] { flow_.PlayerInput(s); });
}

void SimDesktop::Handler(const char* name, const std::function<void()>& f) {
  handler_ = name;
  Call(std::string("H") + name, f);
  handler_ = nullptr;
}

void SimDesktop::Mark(char work) {
  ResolveReference();
  trace_ += work;
  trace_ += ' ';
  flowLog_ += work;
  refLog_ += work;
}

// ---- The player ----

std::vector<PlayerAction> SimDesktop::Enabled() const {
  using K = PlayerAction::Kind;
  std::vector<PlayerAction> v;
  if (ended_) return v;
  if (real_ == kStart) v.push_back({K::Play});
  if (real_ == kQuiz) {
    v.push_back({K::About});
    v.push_back({K::Exit});
    v.push_back({K::Type});
    const Quiz* quiz = const_cast<ScreenFlow&>(flow_).quiz();
    if (quiz && quiz->Row(1).State() == RowState::Open) v.push_back({K::Wrong});
  }
  if (real_ == kAbout) v.push_back({K::Close});
  if (mapped_[kAbout] && real_ != kAbout) v.push_back({K::PressClose});
  for (const Screen s : {Screen::Start, Screen::Quiz, Screen::About}) {
    if (!mapped_[WinOf(s)]) continue;
    v.push_back({K::Click, s});  // into the active window too: a press, nothing more
    if (real_ != WinOf(s) && policy_.Managed()) v.push_back({K::Taskbar, s});
    v.push_back({K::CloseWindow, s});
  }
  if (real_ != kOther) v.push_back({K::Leave});
  return v;
}

void SimDesktop::Do(const PlayerAction& a) {
  using K = PlayerAction::Kind;
  // What the player does at the desktop reaches the program as events of the
  // display server, behind the reports sent before them. Only a press from
  // an assistive technology, which comes another way, can overtake them.
  if (a.kind != K::PressClose) DeliverAll();
  const DesktopPolicy own = policy_;
  if (a.desktop) policy_ = *a.desktop;
  switch (a.kind) {
    case K::Play:
      Input(Screen::Start);
      Handler("play", [this] { flow_.cmdPlay_Click(); });
      break;
    case K::About:
      Input(Screen::Quiz);
      Handler("about", [this] { flow_.quiz()->mmuZuzirArido_Click(0); });
      break;
    case K::Exit:
      Input(Screen::Quiz);
      Handler("exit", [this] { flow_.quiz()->mmuOption_Click(1); });
      break;
    case K::Close:
    case K::PressClose:
      if (a.kind == K::Close) Input(Screen::About);
      Handler("close", [this] { flow_.cmdClose_Click(); });
      refFlag_ = std::string("1");
      break;
    case K::Type:
      Input(Screen::Quiz);
      flow_.quiz()->Row(1).answer = std::string("5");
      Mark('T');
      break;
    case K::Wrong: {
      Input(Screen::Quiz);
      Quiz& quiz = *flow_.quiz();
      quiz.Row(1).answer = rt::NumberText(quiz.RightAnswer(1) + 1);
      Mark('W');
      Handler("enter", [this] {
        std::int16_t key = kKeyEnter;
        flow_.quiz()->txtAnswer_KeyPress(1, key);
      });
      break;
    }
    case K::Click:
      // A window manager activates the window before the press reaches it;
      // without one the toolkit asks for the focus on the press.
      if (policy_.Managed()) {
        Focus(WinOf(a.on));
        Input(a.on);
      } else {
        Input(a.on);
        Focus(WinOf(a.on));
      }
      break;
    case K::Taskbar: Focus(WinOf(a.on)); break;
    case K::CloseWindow: Call(std::string("X") + ScreenName(a.on), [&] { flow_.ClosedFromOutside(a.on); }); break;
    case K::Leave: Focus(kOther); break;
  }
  EndStep();
  policy_ = own;
}

// ---- The reference ----

bool SimDesktop::ShowingQuiz() const {
  return handler_ && (std::strcmp(handler_, "play") == 0 || std::strcmp(handler_, "close") == 0);
}

void SimDesktop::ReferenceSees(Win w) {
  const std::optional<Screen> s = ScreenOf(w);
  if (!s) return;  // a message box or another application: not a screen of the program
  // Inside Play or Close, the quiz screen becoming active is the showing's
  // own activation, counted once by Show().
  if (*s == Screen::Quiz && !ShowingQuiz() && refLast_ != Screen::Quiz) ++refPending_;
  refLast_ = *s;
}

void SimDesktop::ResolveReference() {
  for (; refPending_ > 0; --refPending_) {
    if (!refFlag_) refFlag_ = "0";  // the activation creates the about screen
    const bool fresh = std::exchange(refQuizFresh_, false);
    refLog_ += fresh || *refFlag_ == "0" ? 'N' : 'K';
  }
}

}  // namespace tavrix::testing
