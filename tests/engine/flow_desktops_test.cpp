// Every sequence of player actions, up to a length, on every simulated
// desktop: the flow's activations against those that the activation oracle
// finds in what truly happened.
//
// Each run's whole log is compared: every activation, the action it belongs
// to, and whether it replaced the rows.
//
// The flow decides from what it is told (the trace), so two runs with the same
// trace get the same answer from it. Where two runs on the same desktop have
// the same trace but different true histories that call for different
// activations, the reports could not tell the flow which run it is in: it can
// be right in only one of them. Such a trace is excused only when it is in
// the reviewed list (ambiguous_traces.txt, each with its reason) and the flow
// gives exactly the activations of a twin: another run of the same trace, on
// a desktop with the same habits, checked here too. A trace that the list does
// not hold fails the test until it is reviewed.
//
// A desktop's habits are decided only where a run needs them, so one run
// stands for every desktop that differs from it only in habits it never met.
//
// TAVRIX_FLOW_DEPTH sets the number of actions (5 unless told).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "tests/engine/desktop_sim.h"

namespace {

using namespace tavrix;
using namespace tavrix::testing;

int Depth() {
  const char* env = std::getenv("TAVRIX_FLOW_DEPTH");
  return env ? std::atoi(env) : 5;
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

// The trace up to the end of the player's action step.
std::string TraceTo(const std::string& trace, int step) {
  const std::string next = "|" + std::to_string(step + 1) + ' ';
  const std::size_t at = trace.find(next);
  std::string prefix = at == std::string::npos ? trace : trace.substr(0, at);
  while (!prefix.empty() && prefix.back() == ' ') prefix.pop_back();
  return prefix;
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
    reviewed[line.substr(0, sep)] = line.substr(sep + 4);
  }
  return reviewed;
}

struct Checked {
  Run run;
  std::string trace;
  std::vector<ExpectedActivation> expected, flow;
};

class Explorer {
 public:
  explicit Explorer(int depth) : depth_(depth) {}

  // First every run, keeping the traces where the flow and the oracle
  // differ; then the runs of those traces again, each kept whole.
  void Explore() {
    Run run;
    Visit(run);
    if (suspects_.empty()) return;
    second_ = true;
    Visit(run);
  }

  long sequences = 0;    // runs checked
  long desktopRuns = 0;  // the same, counted once for each desktop a run stands for
  std::vector<std::string> faults;
  long faultyRuns = 0;
  // Every run of a trace where the flow and the oracle differ.
  std::unordered_map<std::string, std::vector<Checked>> groups;

 private:
  void Visit(Run& run) {
    SimDesktop sim(run.desktop);
    for (const PlayerAction& a : run.actions) sim.Do(a);
    const std::vector<PlayerAction> next = sim.Enabled();
    sim.Settle();
    if (const std::optional<Habit> h = sim.undecided()) {
      for (int way = 0; way < Desktop::Ways(*h); ++way) {
        Run decided = run;
        decided.desktop.Decide(*h, way);
        Visit(decided);
      }
      return;
    }
    if (second_) {
      // A trace only grows: no run under this one has a suspect trace.
      const auto it = suspects_.lower_bound(sim.trace());
      if (it == suspects_.end() || !it->starts_with(sim.trace())) return;
      if (suspects_.contains(sim.trace())) {
        groups[sim.trace()].push_back({run, sim.trace(), ExpectedActivations(sim.history()), sim.activations()});
      }
    } else {
      Check(run, sim);
    }
    if (static_cast<int>(run.actions.size()) >= depth_) return;
    for (const PlayerAction& a : next) {
      run.actions.push_back(a);
      Visit(run);
      run.actions.pop_back();
    }
  }

  void Check(const Run& run, const SimDesktop& sim) {
    ++sequences;
    desktopRuns += run.desktop.Count();
    if (!sim.faults().empty()) ++faultyRuns;
    for (const std::string& f : sim.faults()) {
      if (faults.size() < 10) faults.push_back(Describe(run) + ": " + f);
    }
    if (sim.activations() != ExpectedActivations(sim.history())) suspects_.insert(sim.trace());
  }

  int depth_;
  bool second_ = false;
  std::set<std::string> suspects_;
};

TEST(FlowOnDesktops, EverySequenceGivesTheActivationsOfWhatTrulyHappened) {
  const int depth = Depth();
  Explorer explorer(depth);
  explorer.Explore();
  const std::map<std::string, std::string> reviewed = Reviewed();

  struct Ambiguity {
    long runs = 0;
    std::string example;
  };
  std::map<std::string, Ambiguity> ambiguous;  // by the trace up to where the twins part
  long failed = 0;
  std::vector<std::string> shown;
  auto fail = [&](const std::string& why) {
    ++failed;
    if (static_cast<long>(shown.size()) < Shown()) shown.push_back(why);
  };
  for (const auto& [trace, runs] : explorer.groups) {
    for (const Checked& r : runs) {
      if (r.flow != runs.front().flow) {
        fail("the flow answered one trace in two ways: " + Describe(r.run) + " and " + Describe(runs.front().run) +
             "\n    trace " + trace);
      }
      if (r.flow == r.expected) continue;
      const auto twin = std::find_if(runs.begin(), runs.end(), [&](const Checked& t) {
        return t.run.desktop.MeetsWith(r.run.desktop) && t.expected == r.flow && t.flow == r.flow;
      });
      std::ostringstream why;
      why << Describe(r.run) << "\n    flow " << Log(r.flow) << ", oracle " << Log(r.expected);
      if (twin == runs.end()) {
        for (const Checked& other : runs) {
          if (&other != &r) why << "\n    same trace: " << Describe(other.run) << ", oracle " << Log(other.expected);
        }
        why << "\n    trace " << trace;
        fail(why.str());
        continue;
      }
      const std::string origin = TraceTo(trace, FirstDifference(r.expected, twin->expected));
      Ambiguity& a = ambiguous[origin];
      ++a.runs;
      if (a.example.empty()) {
        a.example = why.str() + "\n    twin " + Describe(twin->run) + ", oracle " + Log(twin->expected);
      }
    }
  }

  long newAmbiguous = 0;
  for (const auto& [origin, a] : ambiguous) {
    if (reviewed.contains(origin)) continue;
    ++newAmbiguous;
    failed += a.runs;
    if (static_cast<long>(shown.size()) < Shown()) {
      shown.push_back("a trace the reports cannot tell apart, not reviewed:\n" + origin + " -- ?\n    " + a.example);
    }
  }
  long excused = 0;
  for (const auto& [origin, a] : ambiguous) excused += reviewed.contains(origin) ? a.runs : 0;
  for (const auto& [trace, reason] : reviewed) {
    if (!ambiguous.contains(trace)) std::cout << "reviewed trace not met at depth " << depth << ": " << trace << '\n';
  }

  std::cout << explorer.sequences << " sequences of up to " << depth << " actions (" << explorer.desktopRuns
            << " counted on each of the " << Desktop{}.Count() << " desktops they stand for); " << ambiguous.size()
            << " traces the reports cannot tell apart (" << ambiguous.size() - newAmbiguous << " reviewed, "
            << newAmbiguous << " new), excusing " << excused << " sequences; " << failed
            << " sequences gave other activations; " << explorer.faultyRuns << " showed a screen outside its handlers"
            << std::endl;
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(explorer.faultyRuns, 0);
  for (const std::string& s : shown) ADD_FAILURE() << s;
  for (const std::string& f : explorer.faults) ADD_FAILURE() << f;
}

}  // namespace
