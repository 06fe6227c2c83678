// Every sequence of player actions, up to a length, on every simulated
// desktop: the flow's activations against those that the activation oracle
// finds in what truly happened.
//
// Each run's whole log is compared: every activation, the action it belongs
// to, and whether it replaced the rows.
//
// The flow decides from what it is told (the calls into it), so two runs with
// the same calls get the same answer from it. Where two runs on the same
// desktop make the same calls but truly differ in a way that calls for other
// activations, the reports could not tell the flow which run it is in: it can
// be right in only one of them. Such a run is excused only when the calls
// since the last showing or hiding, up to where its activations go wrong
// (see Core), are in the
// reviewed list (ambiguous_traces.txt, each with its reason) and a twin shows
// the flow right: another run of the same calls, on a desktop with the same
// habits, whose own activations are the oracle's. The twin may take up to two
// actions more (the same calls can need more of the player's actions on one
// way than on another); it is played and checked like any run. Where none of
// those is a twin, a search of its own for that run's calls plays every run
// that leads to them, up to six actions more than the depth, and stops at the
// first twin. An ambiguity that the list does not hold fails the test until
// it is reviewed.
//
// The same calls can also come on desktops with other habits (where the focus
// goes when a window is hidden, which windows are refused the focus) with
// other truths; the flow cannot know which desktop it runs on. A twin on
// another desktop excuses only an ambiguity whose review says "across
// desktops", and the count of those is printed apart.
//
// Among the desktops are the Wayland compositors measured (mutter, kwin),
// where a press on an inactive window's frame that closes it is told to the
// program after the close or never (see Habit::FrameReport); those ways come
// only with the compositors' other habits, so the X11 desktops stay as they
// are.
//
// A desktop's habits are decided only where a run needs them, so one run
// stands for every desktop that differs from it only in habits it never met.
// A run that reaches a state met before (see Search) is checked but not
// continued; TAVRIX_FLOW_MERGE=0 continues every one.
//
// TAVRIX_FLOW_DEPTH sets the number of actions (6 unless told).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "tests/engine/desktop_sim.h"

namespace {

using namespace tavrix;
using namespace tavrix::testing;

constexpr int kTwinActions = 2;        // how much longer a twin may be in the search of every run
constexpr int kTwinSearchActions = 6;  // how much longer in the search of its own for one run's twin

int Depth() {
  const char* env = std::getenv("TAVRIX_FLOW_DEPTH");
  return env ? std::atoi(env) : 6;
}

// TAVRIX_FLOW_SHOWN sets how many failures are described (12 unless told).
long Shown() {
  const char* env = std::getenv("TAVRIX_FLOW_SHOWN");
  return env ? std::atol(env) : 12;
}

struct Run {
  Desktop desktop;
  std::vector<PlayerAction> actions;
};

std::string Describe(const Run& run) {
  std::string out = run.desktop.Name() + ":";
  for (const PlayerAction& a : run.actions) out += ' ' + a.Name();
  return out;
}

std::string Log(const std::vector<ExpectedActivation>& log) {
  std::string out;
  for (const ExpectedActivation& a : log) out += std::to_string(a.step) + (a.newQuestions ? "N " : "K ");
  return out.empty() ? "none" : out.substr(0, out.size() - 1);
}

// The calls alone, without the marks where each of the player's actions
// starts: what the flow is told.
std::string Calls(const std::string& trace) {
  std::istringstream in(trace);
  std::string calls;
  for (std::string token; in >> token;) {
    if (token.front() == '|') continue;
    if (!calls.empty()) calls += ' ';
    calls += token;
  }
  return calls;
}

// The trace up to the end of the player's action step.
std::string TraceTo(const std::string& trace, int step) {
  const std::string next = "|" + std::to_string(step + 1) + ' ';
  const std::size_t at = trace.find(next);
  std::string prefix = at == std::string::npos ? trace : trace.substr(0, at);
  while (!prefix.empty() && prefix.back() == ' ') prefix.pop_back();
  return prefix;
}

// Where an ambiguity comes from: the calls from the last handler that showed
// or hid a screen (the program's own doing, which the desktop's reports then
// follow) to the end of the action where the flow went wrong, without the
// handlers that move no window (a level, a menu, an answer) and the player's
// work on the rows, and with a call repeated at once written once (a report
// sent twice, a second press). The same reports after the same showing can
// follow many ways of getting there.
std::string Core(const std::string& calls) {
  static const std::set<std::string> kShowing = {"Hplay", "Hclose", "Habout", "Hexit", "Hstart"};
  std::vector<std::string> tokens;
  std::istringstream in(calls);
  for (std::string token; in >> token;) {
    if (kShowing.contains(token)) tokens.clear();
    const bool quiet = (token.front() == 'H' && !kShowing.contains(token)) || token == "T" || token == "W";
    if (!quiet && (tokens.empty() || tokens.back() != token)) tokens.push_back(token);
  }
  std::string core;
  for (const std::string& token : tokens) core += (core.empty() ? "" : " ") + token;
  return core;
}

// Whether each activation replaced the rows, in order: what the flow decides
// (the action an activation belongs to is the desktop's doing).
std::vector<bool> Kinds(const std::vector<ExpectedActivation>& log) {
  std::vector<bool> kinds;
  for (const ExpectedActivation& a : log) kinds.push_back(a.newQuestions);
  return kinds;
}

// The action at which two logs first differ.
int FirstDifference(const std::vector<ExpectedActivation>& a, const std::vector<ExpectedActivation>& b) {
  for (std::size_t i = 0;; ++i) {
    if (i == a.size() || i == b.size()) return i < a.size() ? a[i].step : i < b.size() ? b[i].step : 0;
    if (!(a[i] == b[i])) return std::min(a[i].step, b[i].step);
  }
}

// The reviewed ambiguous traces: "trace -- reason" a line.
std::map<std::string, std::string> Reviewed() {
  std::map<std::string, std::string> reviewed;
  std::ifstream in(TAVRIX_AMBIGUOUS_TRACES);
  EXPECT_TRUE(in) << TAVRIX_AMBIGUOUS_TRACES;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line.front() == '#') continue;
    const std::size_t sep = line.find(" -- ");
    EXPECT_NE(sep, std::string::npos) << "no reason given: " << line;
    if (sep == std::string::npos) continue;
    EXPECT_GT(line.size(), sep + 4) << "no reason given: " << line;
    EXPECT_TRUE(reviewed.emplace(line.substr(0, sep), line.substr(sep + 4)).second) << "listed twice: " << line;
  }
  return reviewed;
}

struct Checked {
  Run run;
  std::string trace;
  std::vector<ExpectedActivation> expected, flow;
};

// What the oracle makes of what may come next, as text: the activations it
// finds for each of a set of short continuations of the history that can be
// true, given the screens shown. Two histories with the same answers are
// taken to be judged alike from here on.
std::string OracleState(const std::vector<Happening>& history, int step, const ScreenFlow& flow) {
  using K = Happening::Kind;
  using W = Happening::Window;
  auto is = [&](W w) {
    Happening h{K::TrulyActive};
    h.window = w;
    h.step = step + 1;
    return h;
  };
  auto did = [&](K kind, Screen s = Screen::Start) {
    Happening h{kind};
    h.screen = s;
    h.step = step + 1;
    return h;
  };
  const bool start = flow.State(Screen::Start) == ScreenState::Shown;
  const bool quiz = flow.State(Screen::Quiz) == ScreenState::Shown;
  const bool about = flow.State(Screen::About) == ScreenState::Shown;
  const bool quizMade = flow.State(Screen::Quiz) != ScreenState::NotCreated;
  // Each continuation can be true from here (the oracle refuses the others).
  const std::vector<std::pair<bool, std::vector<Happening>>> probes = {
      {quiz, {is(W::Quiz)}},
      {quiz && about, {is(W::About), is(W::Quiz)}},
      {quiz && start, {is(W::Start), is(W::Quiz)}},
      {quiz, {is(W::OtherApplication), is(W::Quiz)}},
      {about, {did(K::Close), is(W::Quiz)}},
      {start, {did(K::Play), is(W::Quiz)}},
      {quiz, {did(K::ClosedFromOutside, Screen::About), is(W::Quiz)}},
      {quiz, {did(K::AboutItem), is(W::About), is(W::Quiz)}},
      {quiz, {did(K::AboutItem), is(W::About), did(K::ClosedFromOutside, Screen::About), is(W::Quiz)}},
      {quiz, {did(K::ExitGameYes), is(W::Start), did(K::Play), is(W::Quiz)}},
      {quizMade && start, {did(K::ClosedFromOutside, Screen::Quiz), did(K::Play), is(W::Quiz)}},
      {quizMade && about, {did(K::ClosedFromOutside, Screen::Quiz), did(K::Close), is(W::Quiz)}},
      {quiz && about, {did(K::PlayAgainYes), is(W::About), is(W::Quiz)}},
      {quiz, {did(K::ClosedFromOutside, Screen::Start), is(W::Quiz)}},
  };
  const std::size_t known = ExpectedActivations(history).size();
  std::string out;
  std::vector<Happening> longer;
  for (const auto& [possible, probe] : probes) {
    if (possible) {
      longer = history;
      longer.insert(longer.end(), probe.begin(), probe.end());
      const std::vector<ExpectedActivation> log = ExpectedActivations(longer);
      for (std::size_t i = known; i < log.size(); ++i) out += log[i].newQuestions ? 'N' : 'K';
    }
    out += ';';
  }
  return out;
}

// TAVRIX_FLOW_MERGE=0 plays every sequence, with none taken as equivalent to
// another.
bool Merge() {
  const char* env = std::getenv("TAVRIX_FLOW_MERGE");
  return env == nullptr || std::string(env) != "0";
}

// For a longer run by hand:
// TAVRIX_FLOW_DESKTOP, a way for each habit in the order of Habit ("x" for
// any), plays on those desktops only: "0000012" is a window manager, reports
// at once, the focus handed to the window before, the about screen refused,
// and box returns never reported;
// TAVRIX_FLOW_ACTIONS, a list of action names ("play about exit close-window"),
// plays only the actions whose names start with one of them.
Run Root() {
  Run root;
  const char* env = std::getenv("TAVRIX_FLOW_DESKTOP");
  for (int i = 0; env != nullptr && i < kHabits && env[i] != '\0'; ++i) {
    if (env[i] != 'x') root.desktop.Decide(static_cast<Habit>(i), env[i] - '0');
  }
  return root;
}

bool Allowed(const PlayerAction& a) {
  static const std::vector<std::string> allowed = [] {
    std::vector<std::string> names;
    std::istringstream in(std::getenv("TAVRIX_FLOW_ACTIONS") ? std::getenv("TAVRIX_FLOW_ACTIONS") : "");
    for (std::string name; in >> name;) names.push_back(name);
    return names;
  }();
  return allowed.empty() || std::any_of(allowed.begin(), allowed.end(),
                                        [&](const std::string& name) { return a.Name().starts_with(name); });
}

// One run, played and checked.
struct Node {
  Run run;
  std::vector<PlayerAction> next;
  bool agrees = false;  // the flow gave the oracle's activations
  std::vector<ExpectedActivation> flow;
  std::string state;  // the desktop's, the program's and the oracle's, where the run is to go on
};

class Explorer {
 public:
  Explorer(int depth, bool merge) : depth_(depth), merge_(merge) {}

  // First the runs, where the flow and the oracle agree, continued; then the
  // runs of every trace where they differed, each kept whole.
  void Explore() {
    std::vector<Node> roots;
    Play(Root(), roots, depth_ > 0);
    for (const Node& n : roots) Search(n, depth_);
    if (!suspects_.empty()) Visit(Root());
  }

  long sequences = 0;    // runs checked
  long desktopRuns = 0;  // the same, counted once for each desktop a run stands for
  long merged = 0;       // runs not continued, as one in the same state was
  std::size_t states() const { return seen_.size(); }
  std::vector<std::string> faults;
  long faultyRuns = 0;
  // Every run of the calls of one where the flow and the oracle differ.
  std::unordered_map<std::string, std::vector<Checked>> groups;

  // A twin for a run of these calls that none of the runs above is: a run
  // of the same calls whose activations are the oracle's, on a desktop
  // decided as `from` is as far as it goes, of up to maxActions actions.
  // Only the runs whose calls lead to these are played; one that reaches a
  // state met before with as many actions left is not continued.
  std::optional<Checked> FindTwin(const std::string& calls, const Desktop& from, int maxActions) {
    Run root;
    root.desktop = from;
    std::optional<Checked> twin;
    std::unordered_map<std::size_t, int> seen;
    TwinSearch(root, calls, maxActions, seen, twin);
    return twin;
  }

 private:
  // Plays the run, deciding the desktop's habits as it needs them: where the
  // run needs one that its desktop has not decided, it is played again for
  // each way instead. `then` gets each run played on a desktop decided as far
  // as it needs, with the trace that every longer run's trace starts with, and
  // the actions the player can take next.
  template <class F>
  void Played(const Run& run, F&& then) {
    SimDesktop sim(run.desktop);
    for (const PlayerAction& a : run.actions) sim.Do(a);
    const std::string grows = sim.trace();
    std::vector<PlayerAction> next = sim.Enabled();
    std::erase_if(next, [](const PlayerAction& a) { return !Allowed(a); });
    sim.Settle();
    if (const std::optional<Habit> h = sim.undecided()) {
      for (int way = 0; way < Desktop::Ways(*h); ++way) {
        if (!run.desktop.Allows(*h, way)) continue;
        Run decided = run;
        decided.desktop.Decide(*h, way);
        Played(decided, then);
      }
      return;
    }
    then(run, sim, grows, std::move(next));
  }

  // Plays and checks the run: a node for each way its desktop goes.
  void Play(const Run& run, std::vector<Node>& out, bool goesOn) {
    Played(run, [&](const Run& played, const SimDesktop& sim, const std::string&, std::vector<PlayerAction> next) {
      ++sequences;
      desktopRuns += played.desktop.Count();
      if (!sim.faults().empty()) ++faultyRuns;
      for (const std::string& f : sim.faults()) {
        if (faults.size() < 10) faults.push_back(Describe(played) + ": " + f);
      }
      const bool agrees = sim.activations() == ExpectedActivations(sim.history());
      if (!agrees) suspects_.insert(Calls(sim.trace()));
      std::string state;
      if (goesOn && merge_ && agrees) {
        state = sim.State() + "o" + OracleState(sim.history(), static_cast<int>(played.actions.size()), sim.flow());
      }
      out.push_back({played, std::move(next), agrees, sim.activations(), std::move(state)});
    });
  }

  // Continues a run whose activations were right by budget actions more.
  // Where another run reached the same state (the desktop's, the program's,
  // and the oracle's), and each next action gave the same answers from the
  // flow after it, the two are taken to go on alike, and this one stops.
  void Search(const Node& n, int budget) {
    if (budget == 0 || !n.agrees) return;
    std::vector<Node> next;
    for (const PlayerAction& a : n.next) {
      Run longer = n.run;
      longer.actions.push_back(a);
      Play(longer, next, budget > 1);
    }
    if (merge_) {
      const int at = static_cast<int>(n.run.actions.size());
      std::string key = n.run.desktop.Name() + '#' + n.state;
      for (const Node& k : next) {
        key += '#' + k.run.actions.back().Name() + '@' + k.run.desktop.Name() + (k.agrees ? '=' : '!');
        for (std::size_t i = n.flow.size(); i < k.flow.size(); ++i) {
          key += std::to_string(k.flow[i].step - at) + (k.flow[i].newQuestions ? 'N' : 'K');
        }
      }
      const auto [it, added] = seen_.try_emplace(std::hash<std::string>{}(key), budget);
      if (!added) {
        if (it->second >= budget) {
          ++merged;
          return;
        }
        it->second = budget;
      }
    }
    for (const Node& k : next) Search(k, budget - 1);
  }

  // The runs whose calls lead to those of one where the flow and the oracle
  // differed, every one of them, and up to kTwinActions longer.
  void Visit(const Run& run) {
    Played(run, [&](const Run& played, const SimDesktop& sim, const std::string& grows,
                    const std::vector<PlayerAction>& next) {
      const std::string calls = Calls(grows);
      const auto it = suspects_.lower_bound(calls);
      if (it == suspects_.end() || !it->starts_with(calls)) return;
      if (suspects_.contains(Calls(sim.trace()))) {
        groups[Calls(sim.trace())].push_back(
            {played, sim.trace(), ExpectedActivations(sim.history()), sim.activations()});
      }
      if (static_cast<int>(played.actions.size()) >= depth_ + kTwinActions) return;
      for (const PlayerAction& a : next) {
        Run longer = played;
        longer.actions.push_back(a);
        Visit(longer);
      }
    });
  }

  void TwinSearch(const Run& run, const std::string& target, int maxActions, std::unordered_map<std::size_t, int>& seen,
                  std::optional<Checked>& twin) {
    Played(run, [&](const Run& played, const SimDesktop& sim, const std::string& grows,
                    const std::vector<PlayerAction>& next) {
      if (twin) return;
      const std::string calls = Calls(grows);
      if (!target.starts_with(calls)) return;
      const std::vector<ExpectedActivation> expected = ExpectedActivations(sim.history());
      if (Calls(sim.trace()) == target && sim.activations() == expected) {
        twin = Checked{played, sim.trace(), expected, sim.activations()};
        return;
      }
      const int actions = static_cast<int>(played.actions.size());
      if (actions >= maxActions) return;
      const std::string key = played.desktop.Name() + '#' + std::to_string(calls.size()) + '#' + sim.State() + 'o' +
                              OracleState(sim.history(), actions, sim.flow()) + '#' + Log(sim.activations()) + '#' +
                              Log(expected);
      const auto [it, added] = seen.try_emplace(std::hash<std::string>{}(key), maxActions - actions);
      if (!added) {
        if (it->second >= maxActions - actions) return;
        it->second = maxActions - actions;
      }
      for (const PlayerAction& a : next) {
        Run longer = played;
        longer.actions.push_back(a);
        TwinSearch(longer, target, maxActions, seen, twin);
        if (twin) return;
      }
    });
  }

  int depth_;
  bool merge_;
  std::set<std::string> suspects_;
  std::unordered_map<std::size_t, int> seen_;  // a state's hash, and the most actions it was continued by
};

TEST(FlowOnDesktops, EverySequenceGivesTheActivationsOfWhatTrulyHappened) {
  const int depth = Depth();
  Explorer explorer(depth, Merge());
  explorer.Explore();
  const std::map<std::string, std::string> reviewed = Reviewed();

  struct Ambiguity {
    long runs = 0;
    long deeper = 0;      // runs whose twin only a search of its own found
    bool across = false;  // some run's only twins are on desktops with other habits
    bool exampleAcross = false;
    std::string example;
  };
  std::map<std::string, Ambiguity> ambiguous;  // by the calls since the last handler, up to where the flow went wrong
  // The searches of their own for a twin: by the calls and the desktop they
  // start from ("*" for any).
  std::map<std::pair<std::string, std::string>, std::optional<Checked>> deeper;
  constexpr std::string_view kAcross = "across desktops: ";
  long failed = 0;
  std::vector<std::string> shown;
  auto fail = [&](const std::string& why) {
    ++failed;
    if (static_cast<long>(shown.size()) < Shown()) shown.push_back(why);
  };
  for (const auto& [calls, runs] : explorer.groups) {
    for (const Checked& r : runs) {
      if (Kinds(r.flow) != Kinds(runs.front().flow)) {
        fail("the flow answered the same calls in two ways: " + Describe(r.run) + " and " + Describe(runs.front().run) +
             "\n    calls " + calls);
      }
      if (r.flow == r.expected || static_cast<int>(r.run.actions.size()) > depth) continue;
      const std::string origin = Core(Calls(TraceTo(r.trace, FirstDifference(r.flow, r.expected))));
      const auto review = reviewed.find(origin);
      const bool acrossReviewed = review != reviewed.end() && review->second.starts_with(kAcross);
      // A twin on a desktop with the same habits; failing that, on another
      // desktop, which excuses only where the review says so. Where the runs
      // of every sequence hold none, a search of its own looks further.
      const Checked* twin = nullptr;
      bool across = false;
      bool deeperTwin = false;
      for (const Checked& t : runs) {
        if (t.flow == t.expected && t.run.desktop.MeetsWith(r.run.desktop)) {
          twin = &t;
          break;
        }
      }
      if (twin == nullptr && (acrossReviewed || review == reviewed.end())) {
        for (const Checked& t : runs) {
          if (t.flow == t.expected) {
            twin = &t;
            across = true;
            break;
          }
        }
      }
      if (twin == nullptr) {
        const int longest = depth + kTwinSearchActions;
        auto found = deeper.find({calls, r.run.desktop.Name()});
        if (found == deeper.end()) {
          found =
              deeper.emplace(std::pair{calls, r.run.desktop.Name()}, explorer.FindTwin(calls, r.run.desktop, longest))
                  .first;
        }
        if (!found->second) {
          found = deeper.find({calls, "*"});
          if (found == deeper.end())
            found = deeper.emplace(std::pair{calls, "*"}, explorer.FindTwin(calls, Root().desktop, longest)).first;
          across = true;
        }
        if (found->second) {
          twin = &*found->second;
          deeperTwin = true;
          if (Kinds(twin->flow) != Kinds(r.flow)) {
            fail("the flow answered the same calls in two ways: " + Describe(r.run) + " and " + Describe(twin->run) +
                 "\n    calls " + calls);
          }
        }
      }
      std::ostringstream why;
      why << Describe(r.run) << "\n    flow " << Log(r.flow) << ", oracle " << Log(r.expected);
      if (twin == nullptr) {
        for (const Checked& other : runs) {
          if (&other != &r) why << "\n    same calls: " << Describe(other.run) << ", oracle " << Log(other.expected);
        }
        why << "\n    trace " << r.trace;
        fail(why.str());
        continue;
      }
      Ambiguity& a = ambiguous[origin];
      ++a.runs;
      a.deeper += deeperTwin;
      a.across = a.across || across;
      if (a.example.empty() || (across && !a.exampleAcross)) {
        a.exampleAcross = across;
        a.example = why.str() + "\n    twin " + Describe(twin->run) + ", oracle " + Log(twin->expected) +
                    "\n    calls " + calls;
      }
    }
  }

  // A reviewed ambiguity whose twins are on desktops with other habits says
  // so: the flow cannot tell from the same calls which desktop it runs on.
  long newAmbiguous = 0, excused = 0, twinsDeeper = 0, acrossDesktops = 0;
  for (const auto& [origin, a] : ambiguous) {
    const auto it = reviewed.find(origin);
    if (it != reviewed.end() && (!a.across || it->second.starts_with(kAcross))) {
      excused += a.runs;
      twinsDeeper += a.deeper;
      acrossDesktops += a.across;
      continue;
    }
    ++newAmbiguous;
    failed += a.runs;
    // The lines for the list, to review.
    std::cout << "not reviewed: " << origin << " -- " << (a.across ? kAcross : "") << "?\n    " << a.example << '\n';
    if (static_cast<long>(shown.size()) < Shown()) {
      shown.push_back("calls the reports cannot tell apart, not reviewed:\n" + origin + " -- " +
                      std::string(a.across ? kAcross : "") + "?\n    " + a.example);
    }
  }
  for (const auto& [calls, reason] : reviewed) {
    if (!ambiguous.contains(calls)) std::cout << "reviewed, not met at depth " << depth << ": " << calls << '\n';
  }

  std::cout << explorer.sequences << " sequences of up to " << depth << " actions (" << explorer.desktopRuns
            << " counted on each of the " << Desktop{}.Count() << " desktops they stand for; " << explorer.merged
            << " not continued, being in one of " << explorer.states() << " states met before); " << ambiguous.size()
            << " ambiguities (calls the reports cannot tell apart: " << ambiguous.size() - newAmbiguous << " reviewed, "
            << acrossDesktops << " of them across desktops; " << newAmbiguous << " new), excusing " << excused
            << " sequences (" << twinsDeeper << " by a twin longer than " << depth + kTwinActions
            << " actions, found by a search of its own); " << failed << " sequences gave other activations; "
            << explorer.faultyRuns << " showed a screen outside its handlers" << std::endl;
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(explorer.faultyRuns, 0);
  for (const std::string& s : shown) ADD_FAILURE() << s;
  for (const std::string& f : explorer.faults) ADD_FAILURE() << f;
}

}  // namespace
