// Every sequence of player actions, up to a length, on every simulated
// desktop: the flow's activations against those the really active window
// gives.
//
// The flow decides from what it is told (the trace), so two runs with the
// same trace get the same answer from it. Where the reference gives the same
// activations for every run with that trace, the flow must give them too.
// Where the runs differ, the reports could not tell the flow which run it is
// in: then it must give the activations of one of them, and of those the
// ones that replace the rows least often (a lost activation keeps questions
// on screen, a wrong one destroys the player's work).
//
// TAVRIX_FLOW_DEPTH sets the length (6 unless told).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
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
  return env ? std::atoi(env) : 6;
}

struct Run {
  std::size_t policy;
  std::vector<PlayerAction> actions;
};

struct Outcome {
  std::string log;  // the reference's activations
  long runs = 0;
  Run example;
};

struct Group {
  std::string flow;  // the flow's activations, the same for every run
  bool flowVaries = false;
  Run flowExample;
  std::vector<Outcome> outcomes;
};

long NewQuestions(const std::string& log) { return std::count(log.begin(), log.end(), 'N'); }

class Explorer {
 public:
  Explorer(std::vector<DesktopPolicy> policies, int depth) : policies_(std::move(policies)), depth_(depth) {}

  void Explore() {
    for (std::size_t p = 0; p < policies_.size(); ++p) {
      Run run{p, {}};
      Visit(run);
    }
  }

  const std::vector<DesktopPolicy>& policies() const { return policies_; }
  const std::unordered_map<std::string, Group>& groups() const { return groups_; }
  const std::map<std::string, long>& runsPerPolicy() const { return runsPerPolicy_; }
  const std::vector<std::string>& faults() const { return faults_; }
  long faultyRuns() const { return faultyRuns_; }

  std::string Describe(const Run& run) const {
    std::ostringstream out;
    out << policies_[run.policy].name << ":";
    for (const PlayerAction& a : run.actions) out << ' ' << a.Name();
    return out.str();
  }

 private:
  void Visit(Run& run) {
    SimDesktop sim(policies_[run.policy]);
    for (const PlayerAction& a : run.actions) sim.Do(a);
    const std::vector<PlayerAction> next = sim.Enabled();
    sim.Settle();
    Record(run, sim);
    if (static_cast<int>(run.actions.size()) >= depth_) return;
    for (const PlayerAction& a : next) {
      run.actions.push_back(a);
      Visit(run);
      run.actions.pop_back();
    }
  }

  void Record(const Run& run, const SimDesktop& sim) {
    ++runsPerPolicy_[policies_[run.policy].name];
    if (!sim.faults().empty()) ++faultyRuns_;
    for (const std::string& f : sim.faults()) {
      if (faults_.size() < 10) faults_.push_back(Describe(run) + ": " + f);
    }
    auto [it, added] = groups_.try_emplace(sim.trace());
    Group& g = it->second;
    if (added) {
      g.flow = sim.flowLog();
      g.flowExample = run;
    } else if (g.flow != sim.flowLog()) {
      g.flowVaries = true;
    }
    auto o = std::find_if(g.outcomes.begin(), g.outcomes.end(),
                          [&](const Outcome& x) { return x.log == sim.referenceLog(); });
    if (o == g.outcomes.end()) {
      g.outcomes.push_back({sim.referenceLog(), 0, run});
      o = g.outcomes.end() - 1;
    }
    ++o->runs;
  }

  std::vector<DesktopPolicy> policies_;
  int depth_;
  std::unordered_map<std::string, Group> groups_;
  std::map<std::string, long> runsPerPolicy_;
  std::vector<std::string> faults_;
  long faultyRuns_ = 0;
};

TEST(FlowOnDesktops, EverySequenceGivesTheActivationsOfTheActiveWindow) {
  Explorer explorer(DesktopPolicies(), Depth());
  explorer.Explore();

  long runs = 0, failed = 0, ambiguousRuns = 0, ambiguousTraces = 0;
  std::vector<std::string> shown;
  for (const auto& [trace, g] : explorer.groups()) {
    long groupRuns = 0;
    for (const Outcome& o : g.outcomes) groupRuns += o.runs;
    runs += groupRuns;
    if (g.flowVaries) {
      ADD_FAILURE() << "the flow answered one trace in two ways: " << explorer.Describe(g.flowExample) << "\n  trace "
                    << trace;
    }
    long fewest = NewQuestions(g.outcomes.front().log);
    for (const Outcome& o : g.outcomes) fewest = std::min(fewest, NewQuestions(o.log));
    const bool ambiguous = g.outcomes.size() > 1;
    const bool chosen = std::any_of(g.outcomes.begin(), g.outcomes.end(),
                                    [&](const Outcome& o) { return o.log == g.flow && NewQuestions(o.log) == fewest; });
    if (ambiguous) {
      ++ambiguousTraces;
      ambiguousRuns += groupRuns;
    }
    for (const Outcome& o : g.outcomes) {
      if (o.log == g.flow || (ambiguous && chosen)) continue;
      failed += o.runs;
      if (shown.size() <
          static_cast<std::size_t>(std::getenv("TAVRIX_FLOW_SHOW") ? std::atoi(std::getenv("TAVRIX_FLOW_SHOW")) : 12)) {
        std::ostringstream why;
        why << explorer.Describe(o.example) << "\n    flow " << g.flow << ", reference " << o.log;
        if (ambiguous) {
          why << " (the same trace elsewhere gives";
          for (const Outcome& other : g.outcomes) {
            if (&other != &o) why << ' ' << other.log << " in " << explorer.Describe(other.example);
          }
          why << ')';
        }
        why << "\n    trace " << trace;
        shown.push_back(why.str());
      }
    }
  }

  std::ostringstream summary;
  summary << runs << " sequences of up to " << Depth() << " actions on " << explorer.policies().size() << " desktops:";
  for (const auto& [name, n] : explorer.runsPerPolicy()) summary << ' ' << name << '=' << n;
  summary << "; " << ambiguousTraces << " traces (" << ambiguousRuns
          << " sequences) that the reports cannot tell apart; " << failed << " sequences gave other activations; "
          << explorer.faultyRuns() << " showed a screen outside its handlers";
  std::cout << summary.str() << '\n';
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(explorer.faultyRuns(), 0);
  for (const std::string& s : shown) ADD_FAILURE() << s;
  for (const std::string& f : explorer.faults()) ADD_FAILURE() << f;
}

}  // namespace
