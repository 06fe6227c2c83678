#!/bin/bash
# Changes each decision of the activation model (and the flow's lines that
# feed it) one at a time, builds the engine's tests on a scratch copy of the
# sources and runs them: a change that no test notices is a decision no test
# holds. Run by hand, not by the test command; it takes a while.
#
#   tests/engine/mutants.sh [name...]   # all mutants, or the named ones
#
# Prints one line a mutant: "name -> killed by <program>: <test>" or
# "name -> SURVIVED". The unit tests run first; the longer programs only
# for a mutant that they let through (MUTANTS_ALL=1 runs every program for
# every mutant and names all that fail). Exit status 1 if any survived.
#
# The scratch copy is in $MUTANTS_DIR (default /tmp/tavrix-mutants): the
# working tree is never changed. Each mutant is a line of the table below:
#   name @ file @ anchor @ text @ replacement
# The text is replaced at its first occurrence at or after the first line
# holding the anchor (the function it is in); "\n" in either is a newline.
set -euo pipefail

here=$(cd "$(dirname "$0")/../.." && pwd)
scratch=${MUTANTS_DIR:-/tmp/tavrix-mutants}
src=$scratch/src
build=$scratch/build
export CMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER:-$(command -v ccache || true)}
export CCACHE_BASEDIR=$scratch CCACHE_NOHASHDIR=1

read -r -d '' table <<'EOF' || true
shown-read-never   @ engine/activation.h   @ bool IsShown(      @ == ScreenState::Shown;                    @ == ScreenState::Shown && false;
box-closed-never   @ engine/activation.h   @ void BoxClosed(    @ boxReturn_ = !returnsUnreported_;          @
shown-read-made    @ engine/activation.h   @ bool IsShown(      @ == ScreenState::Shown;                    @ != ScreenState::NotCreated;
hidden-keeps-active@ engine/activation.cpp @ ::Hidden(          @ active_.reset();                           @
hidden-always-none @ engine/activation.cpp @ ::Hidden(          @ if (active_ == s) {                        @ if (true) {
closed-no-wait-end @ engine/activation.cpp @ ::Closed(          @ if (wait_) {                               @ if (false) {
closed-no-reported @ engine/activation.cpp @ ::Closed(          @ if (wait_->reported) active_ = wait_->reported; @
closed-always-rep  @ engine/activation.cpp @ ::Closed(          @ if (wait_->reported) active_ = wait_->reported; @ active_ = wait_->reported;
closed-keeps-wait  @ engine/activation.cpp @ ::Closed(          @ wait_.reset();                             @
show-any-screen    @ engine/activation.cpp @ ::AfterShow(       @ s != Screen::Quiz ||                       @
show-hidden        @ engine/activation.cpp @ ::AfterShow(       @ || !IsShown(s)                             @
show-keeps-wait    @ engine/activation.cpp @ ::AfterShow(       @ wait_.reset();                             @
show-never-waits   @ engine/activation.cpp @ ::AfterShow(       @ if (active_ != s && (active_ || !heard_)) wait_ = Wait{}; @
show-always-waits  @ engine/activation.cpp @ ::AfterShow(       @ if (active_ != s && (active_ || !heard_)) wait_ = Wait{}; @ wait_ = Wait{};
show-waits-inverted@ engine/activation.cpp @ ::AfterShow(       @ if (active_ != s && (active_ || !heard_)) wait_ = Wait{}; @ if (active_ == s) wait_ = Wait{};
show-keeps-active  @ engine/activation.cpp @ ::AfterShow(       @ active_ = s;                               @
show-no-activation @ engine/activation.cpp @ ::AfterShow(       @ return true;                               @ return false;
box-return-never   @ engine/activation.cpp @ ::Reported(        @ if (std::exchange(boxReturn_, false) && s == Screen::Quiz) return false; @
box-return-any     @ engine/activation.cpp @ ::Reported(        @ && s == Screen::Quiz) return false;        @ ) return false;
box-return-kept    @ engine/activation.cpp @ ::Reported(        @ std::exchange(boxReturn_, false)           @ boxReturn_
report-hidden      @ engine/activation.cpp @ ::Reported(        @ if (!IsShown(s)) {                         @ if (false) {
stale-never        @ engine/activation.cpp @ ::Reported(        @ wait_->stale = true;                       @
stale-ignored      @ engine/activation.cpp @ ::Reported(        @ } else if (!wait_->stale) {                @ } else {
report-never-waits @ engine/activation.cpp @ ::Reported(        @ if (!wait_) return BecomeActive(s);        @ return BecomeActive(s);
wait-quiz-held     @ engine/activation.cpp @ ::Reported(        @ if (s == Screen::Quiz) {                   @ if (false) {
wait-any-ends      @ engine/activation.cpp @ ::Reported(        @ if (s == Screen::Quiz) {                   @ if (true) {
wait-not-held      @ engine/activation.cpp @ ::Reported(        @ wait_->reported = s;                       @
press-takes-reported@ engine/activation.cpp @ ::Pressed(        @ const bool moved = wait_->reported.has_value(); @ const bool moved = wait_->reported.has_value();\n    if (moved) s = *wait_->reported;
press-box-below-shown@ engine/activation.cpp @ ::Pressed(       @ if (std::exchange(boxReturn_, false)) returnsUnreported_ = true;\n  if (!IsShown(s)) return false; @ if (!IsShown(s)) return false;\n  if (std::exchange(boxReturn_, false)) returnsUnreported_ = true;
press-hidden-ends-wait@ engine/activation.cpp @ ::Pressed(      @ if (!IsShown(s)) return false;             @ if (!IsShown(s)) {\n    wait_.reset();\n    return false;\n  }
stale-keeps-reported@ engine/activation.cpp @ ::Reported(       @ wait_->reported.reset();                   @
heard-never        @ engine/activation.cpp @ ::Reported(        @ heard_ = true;                             @
heard-kept-at-hide @ engine/activation.cpp @ ::Hidden(          @ heard_ = false;                            @
heard-ignored      @ engine/activation.cpp @ ::AfterShow(       @ (active_ || !heard_)                       @ true
passed-over-ignored@ engine/activation.cpp @ ::Reported(        @ if (passedOver_[Index(s)]) {               @ if (false) {
handoff-any-burst  @ engine/activation.cpp @ ::Reported(        @ handOff_->afterReturn &&                   @
handoff-never      @ engine/activation.cpp @ ::Hidden(          @ handOff_ = HandOff{states_};               @
passed-kept-active @ engine/activation.cpp @ ::BecomeActive(    @ passedOver_[Index(s)] = false;             @
passed-kept-shown  @ engine/activation.cpp @ ::AfterShow(       @ passedOver_[Index(s)] = false;             @
left-never         @ engine/activation.cpp @ ::Pressed(         @ if (s != Screen::Quiz) left_ = s;          @
left-ignored       @ engine/activation.cpp @ ::Pressed(         @ if (left_ == s) return false;              @
left-kept-on-press @ engine/activation.cpp @ ::Pressed(         @ left_.reset();\n  return BecomeActive(s); @ return BecomeActive(s);
left-kept-on-report@ engine/activation.cpp @ ::Reported(        @ left_.reset();                             @
press-keeps-box    @ engine/activation.cpp @ ::Pressed(         @ if (std::exchange(boxReturn_, false))      @ if (boxReturn_)
returns-never-learnt@ engine/activation.cpp @ ::Pressed(        @ returnsUnreported_ = true;                 @ {}
returns-learnt-unused@ engine/activation.h  @ void BoxClosed(    @ boxReturn_ = !returnsUnreported_;          @ boxReturn_ = true;
press-hidden       @ engine/activation.cpp @ ::Pressed(         @ if (!IsShown(s)) return false;             @
press-keeps-wait   @ engine/activation.cpp @ ::Pressed(         @ wait_.reset();                             @
press-always-moves @ engine/activation.cpp @ ::Pressed(         @ if (!moved) {                              @ if (false) {
press-never-moves  @ engine/activation.cpp @ ::Pressed(         @ if (!moved) {                              @ if (true) {
press-moved-invert @ engine/activation.cpp @ ::Pressed(         @ if (!moved) {                              @ if (moved) {
press-no-activation@ engine/activation.cpp @ ::Pressed(         @ return BecomeActive(s);                    @ BecomeActive(s);\n  return false;
become-any-screen  @ engine/activation.cpp @ ::BecomeActive(    @ s == Screen::Quiz &&                       @
become-always      @ engine/activation.cpp @ ::BecomeActive(    @ && active_ != s                            @
become-inverted    @ engine/activation.cpp @ ::BecomeActive(    @ active_ != s;                              @ active_ == s;
become-keeps-active@ engine/activation.cpp @ ::BecomeActive(    @ active_ = s;                               @
flow-box-presses   @ engine/flow.cpp       @ ::PlayerInput(     @ if (events_.BoxOpen()) return;             @
flow-new-keeps-flag@ engine/flow.cpp       @ ::Activate(        @ if (std::exchange(quizNew_, false) && quiz.Row(1).State() == RowState::Blank) quiz.NewQuiz(); @
flow-new-always    @ engine/flow.cpp       @ ::Activate(        @  && quiz.Row(1).State() == RowState::Blank @
EOF

# The scratch copy: the tracked files as they are in the working tree when
# the script starts (kept in $orig, so that edits meanwhile change nothing).
orig=$scratch/orig
rm -rf "$orig"
mkdir -p "$src" "$orig"
(cd "$here" && git ls-files -z --cached --others --exclude-standard | grep -zv '^build/' |
  xargs -0 tar cf - 2>/dev/null) | tar xf - -C "$orig"
# Only what differs is copied: its new time stamp makes the build take it.
(cd "$orig" && find . -type f -print0) | while IFS= read -r -d '' f; do
  cmp -s "$orig/$f" "$src/$f" || { mkdir -p "$(dirname "$src/$f")" && cp "$orig/$f" "$src/$f"; }
done
# The files that mutants change are copied anew in any case: a run broken
# off may have left one changed and then restored under its old time stamp.
for f in $(echo "$table" | awk -F'@' '{ gsub(/ /, "", $2); print $2 }' | sort -u); do cp "$orig/$f" "$src/$f"; done
programs=$(grep -oP 'add_executable\(\K\w+' "$src/tests/engine/CMakeLists.txt" | sort -u |
  awk '$0 == "tavrix_engine_tests" { print "0 " $0; next } { print "1 " $0 }' | sort | cut -d' ' -f2)
if [[ ! -f $build/build.ninja ]]; then
  cmake -S "$src" -B "$build" -G Ninja -DTAVRIX_BUILD_SCREENS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=OFF >/dev/null
fi

# Replaces the text after the anchor; fails when either is missing.
mutate() {
  python3 - "$@" <<'PY'
import sys
path, anchor, text, repl = sys.argv[1:5]
text = text.replace("\\n", "\n"); repl = repl.replace("\\n", "\n")
s = open(path).read()
a = s.find(anchor)
if a < 0: sys.exit(f"{path}: no anchor {anchor!r}")
a = s.rfind("\n", 0, a) + 1
i = s.find(text, a)
if i < 0: sys.exit(f"{path}: no {text!r} after {anchor!r}")
open(path, "w").write(s[:i] + repl + s[i + len(text):])
PY
}

# What a failing run of a program says, to tell one failure from another.
fingerprint() { grep -E '^\[  FAILED  \]|^  Which is|gave other activations' "$1" | sort -u || true; }

build_and_run() {  # prints the killers, empty when none
  local killers=""
  for p in $programs; do
    # Each program is built when its turn comes: most mutants never need
    # the longer ones.
    if ! cmake --build "$build" --target "$p" >"$scratch/log" 2>&1; then
      killers+="${killers:+; }(does not build: $p)"
      [[ ${MUTANTS_ALL:-0} == 1 ]] || break
      continue
    fi
    local out=$scratch/$p.out
    set +e
    timeout 900 "$build/tests/engine/$p" --gtest_brief=1 >"$out" 2>&1
    local rc=$?
    set -e
    # A program that fails on the unchanged sources kills a mutant only by
    # failing otherwise.
    if [[ $rc -ne 0 && -f $scratch/$p.base ]] && [[ "$(fingerprint "$out")" == "$(cat "$scratch/$p.base")" ]]; then
      rc=0
    fi
    if [[ $rc -ne 0 ]]; then
      local failed
      failed=$(grep -oP '^\[  FAILED  \] \K[^ ,]+' "$out" | sort -u | head -3 | paste -sd' ' - || true)
      [[ $rc -eq 124 ]] && failed="timed out"
      [[ -z $failed ]] && failed="exit $rc$( ((rc > 128)) && echo " (signal $((rc - 128)))")"
      killers+="${killers:+; }$p: $failed"
      [[ ${MUTANTS_ALL:-0} == 1 ]] || break
    fi
  done
  echo "$killers"
}

# The unchanged sources must build; a program that fails on them is noted,
# and judged by whether a mutant makes it fail otherwise.
rm -f "$scratch"/*.base
base=$(MUTANTS_ALL=1 build_and_run)
if [[ $base == *"does not build"* ]]; then
  echo "the unchanged sources do not build: $base" >&2
  exit 2
fi
for p in $programs; do
  if [[ $base == *"$p:"* ]]; then
    fingerprint "$scratch/$p.out" >"$scratch/$p.base"
    echo "note: $p fails on the unchanged sources; a mutant kills by failing otherwise" >&2
  fi
done

survivors=0
while IFS='@' read -r name file anchor text repl; do
  name=$(echo "$name" | xargs)
  [[ -z $name ]] && continue
  if [[ $# -gt 0 && " $* " != *" $name "* ]]; then continue; fi
  file=$(echo "$file" | xargs)
  anchor=$(echo "$anchor" | sed 's/^ *//; s/ *$//')
  text=$(echo "$text" | sed 's/^ *//; s/ *$//')
  repl=$(echo "$repl" | sed 's/^ *//; s/ *$//')
  cp "$orig/$file" "$src/$file"
  trap 'cp "$orig/$file" "$src/$file"' EXIT
  mutate "$src/$file" "$anchor" "$text" "$repl"
  killers=$(build_and_run)
  cp "$orig/$file" "$src/$file"
  trap - EXIT
  if [[ -n $killers ]]; then
    printf '%-20s -> killed by %s\n' "$name" "$killers"
  else
    printf '%-20s -> SURVIVED\n' "$name"
    survivors=$((survivors + 1))
  fi
done <<<"$table"
[[ $survivors -eq 0 ]]
