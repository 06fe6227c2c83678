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
// Two runs may need a different number of actions to tell the flow the same
// thing (a press in a window the desktop refused, where another desktop
// activated it at once), and a desktop does not always act alike: timing
// decides whether a toolkit merges or delays its reports, and whether
// focus-stealing prevention lets a window have the focus. So the runs with
// the same trace as a checked one that differs from its reference are looked
// for among sequences up to two actions longer, one step of which may go as
// on another desktop.
//
// TAVRIX_FLOW_DEPTH sets the length checked (6 unless told).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "tests/engine/desktop_sim.h"

namespace {

using namespace tavrix;
using namespace tavrix::testing;

constexpr int kTwinActions = 2;  // how much longer a twin may be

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

// Where the runs with one trace differ, the flow could not tell them apart:
// it must give the activations of one of them, and of those the ones that
// replace the rows least often.
bool ChoseTheKeepingOne(const Group& g) {
  if (g.outcomes.size() < 2) return false;
  long fewest = NewQuestions(g.outcomes.front().log);
  for (const Outcome& o : g.outcomes) fewest = std::min(fewest, NewQuestions(o.log));
  return std::any_of(g.outcomes.begin(), g.outcomes.end(),
                     [&](const Outcome& o) { return o.log == g.flow && NewQuestions(o.log) == fewest; });
}

// The checked runs whose activations the flow got wrong.
bool Failed(const Group& g, const Outcome& o) { return o.runs > 0 && o.log != g.flow && !ChoseTheKeepingOne(g); }

class Explorer {
 public:
  Explorer(std::vector<DesktopPolicy> policies, int depth) : policies_(std::move(policies)), depth_(depth) {
    // The desktops one way away from each: other reports, the other handoff,
    // one screen refused or let have the focus.
    using R = DesktopPolicy::Reports;
    using H = DesktopPolicy::Handoff;
    for (const DesktopPolicy& p : policies_) {
      std::vector<DesktopPolicy>& near = neighbours_.emplace_back();
      if (!p.Managed()) continue;
      for (const R r : {R::Now, R::Late, R::Merged, R::LateMerged}) {
        if (r != p.reports) near.push_back(p), near.back().reports = r;
      }
      near.push_back(p), near.back().handoff = p.handoff == H::Previous ? H::Top : H::Previous;
      for (unsigned bit = 1; bit < 8; bit <<= 1) near.push_back(p), near.back().refuses ^= bit;
      for (DesktopPolicy& n : near) n.name = "another way";
    }
  }

  // The checked runs first, then their twins: on the same desktops, then
  // with one step as on another desktop. Twins are looked for only where
  // they could excuse a failure.
  void Explore() {
    for (const Round round : {Round::Checked, Round::Twins, Round::TwinsElsewhere}) {
      round_ = round;
      FindSuspects();
      if (round != Round::Checked && suspects_.empty()) break;
      for (std::size_t p = 0; p < policies_.size(); ++p) {
        Run run{p, {}};
        Visit(run);
      }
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
    const bool twins = round_ != Round::Checked;
    if (twins && !LeadsToASuspect(sim.trace())) return;  // a trace only grows
    const std::vector<PlayerAction> next = sim.Enabled();
    sim.Settle();
    if (!twins) {
      Record(run, sim);
    } else if (static_cast<int>(run.actions.size()) > depth_) {
      AddTwin(run, sim);
    }
    if (static_cast<int>(run.actions.size()) >= depth_ + (twins ? kTwinActions : 0)) return;
    // Looking for twins, one step may go as on a desktop that differs in one
    // of its ways.
    const bool deviate =
        round_ == Round::TwinsElsewhere && std::none_of(run.actions.begin(), run.actions.end(),
                                                        [](const PlayerAction& a) { return a.desktop != nullptr; });
    for (const PlayerAction& a : next) {
      run.actions.push_back(a);
      Visit(run);
      for (std::size_t k = 0; deviate && k < neighbours_[run.policy].size(); ++k) {
        run.actions.back().desktop = &neighbours_[run.policy][k];
        Visit(run);
      }
      run.actions.pop_back();
    }
  }

  void FindSuspects() {
    suspects_.clear();
    for (const auto& [trace, group] : groups_) {
      const auto& g = group;  // a lambda cannot capture a structured binding before clang 16
      if (std::any_of(g.outcomes.begin(), g.outcomes.end(), [&](const Outcome& o) { return Failed(g, o); })) {
        suspects_.push_back(trace);
      }
    }
    std::sort(suspects_.begin(), suspects_.end());
  }

  bool LeadsToASuspect(const std::string& trace) const {
    const auto it = std::lower_bound(suspects_.begin(), suspects_.end(), trace);
    return it != suspects_.end() && it->starts_with(trace);
  }

  // A longer run whose trace is that of a checked one: another way the same
  // reports come about.
  void AddTwin(const Run& run, const SimDesktop& sim) {
    const auto it = groups_.find(sim.trace());
    if (it == groups_.end()) return;
    Group& g = it->second;
    if (g.flow != sim.flowLog()) g.flowVaries = true;
    if (std::none_of(g.outcomes.begin(), g.outcomes.end(),
                     [&](const Outcome& x) { return x.log == sim.referenceLog(); })) {
      g.outcomes.push_back({sim.referenceLog(), 0, run});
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
  std::vector<std::vector<DesktopPolicy>> neighbours_;
  int depth_;
  enum class Round { Checked, Twins, TwinsElsewhere } round_ = Round::Checked;
  std::vector<std::string> suspects_;  // sorted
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
    const bool ambiguous = g.outcomes.size() > 1;
    if (ambiguous) {
      ++ambiguousTraces;
      ambiguousRuns += groupRuns;
    }
    for (const Outcome& o : g.outcomes) {
      if (!Failed(g, o)) continue;
      failed += o.runs;
      if (shown.size() < 12) {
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
