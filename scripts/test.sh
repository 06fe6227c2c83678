#!/usr/bin/env bash
# Installs what is missing, then builds and tests the stages of the workflow
# presets of CMakePresets.json:
#   dev      every test, display tests included (build/dev);
#   asan     the same under AddressSanitizer + UndefinedBehaviorSanitizer (build/asan);
#   release  the hardened build the package is made from, its tests (not the
#            display tests) and the .deb (build/release);
#   fuzz     each libFuzzer target as a test, 60 s each (build/fuzz, clang).
# The stages go in two lanes: one builds them in that order (configure, build
# and, for release, the package), the other tests each once it is built and
# the tests of the one before have ended. So the next stage compiles while
# the display tests of the last one mostly wait on their displays; the lane
# that compiles runs at the lowest priority (nice 19), so that the tests get
# the processor when they want it. The fuzzers, which keep every core busy,
# run last and alone. Each stage's output is printed whole, in order, once it
# is done. Every stage runs even when an earlier one failed; the script fails
# if any did. This is what CI runs.
#
#   test.sh --quick
#
# is the loop between two edits: in build/dev, it builds only the programs of
# the runtime's, the engine's and the offscreen screen tests and runs those
# tests (the quick workflow preset); no display, sanitizer, fuzz or package.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_missing "${PLAY_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
use_ccache
cd "$ROOT"

if [ "${1:-}" = --quick ]; then
  exec cmake --workflow --preset quick
elif [ "$#" -gt 0 ]; then
  echo "usage: ${0##*/} [--quick]" >&2
  exit 2
fi

# The steps of each stage's workflow preset, in two lanes. A lane writes a
# stage's output to $logs/STAGE.build or .test and then its exit status to
# .built or .tested.
stages=(dev asan release fuzz)
logs="$ROOT/build/test-logs"
rm -rf "$logs"
mkdir -p "$logs"

make_stage() {
  local preset="$1"
  cmake --preset "$preset" && cmake --build --preset "$preset" || return
  if [ "$preset" = release ]; then cpack --preset "$preset"; fi
}
build_lane() {
  local preset status
  for preset in "${stages[@]}"; do
    status=0
    make_stage "$preset" >"$logs/$preset.build" 2>&1 || status=$?
    echo "$status $(date +%s)" >"$logs/$preset.built"
  done
}
# wait_for FILE [PID]: until FILE is there (a lane's word); fails when the
# lane PID ended without writing it.
wait_for() {
  while [ ! -s "$1" ]; do
    if [ -n "${2:-}" ] && ! kill -0 "$2" 2>/dev/null && [ ! -s "$1" ]; then
      echo "${0##*/}: a lane ended without writing ${1##*/}" >&2
      return 1
    fi
    sleep 1
  done
}
test_lane() {
  local preset status built
  for preset in "${stages[@]}"; do
    wait_for "$logs/$preset.built"
    read -r built _ <"$logs/$preset.built"
    status=0
    if [ "$built" -eq 0 ]; then
      ctest --preset "$preset" >"$logs/$preset.test" 2>&1 || status=$?
    else
      echo "not tested: the build failed" >"$logs/$preset.test"
      status=1
    fi
    echo "$status $(date +%s)" >"$logs/$preset.tested"
  done
}

started=$SECONDS
epoch="$(date +%s)"
nice -n 19 bash -c "$(declare -p ROOT logs stages); $(declare -f make_stage build_lane); build_lane" &
builder=$!
test_lane &
tester=$!
trap 'kill "$builder" "$tester" 2>/dev/null || true' EXIT

failed=()
for preset in "${stages[@]}"; do
  echo
  echo "=== $preset: build"
  wait_for "$logs/$preset.built" "$builder" || echo "1 $(date +%s)" >"$logs/$preset.built"
  cat "$logs/$preset.build" 2>/dev/null || true
  read -r status at <"$logs/$preset.built"
  echo "=== $preset: built ($((at - epoch)) s from the start, status $status); its tests:"
  wait_for "$logs/$preset.tested" "$tester" || echo "1 $(date +%s)" >"$logs/$preset.tested"
  cat "$logs/$preset.test" 2>/dev/null || true
  read -r status at <"$logs/$preset.tested"
  if [ "$status" -eq 0 ]; then
    echo "=== $preset passed ($((at - epoch)) s from the start)"
  else
    echo "=== $preset FAILED ($((at - epoch)) s from the start, status $status)"
    failed+=("$preset")
  fi
done
wait "$builder" "$tester" || true
trap - EXIT

echo
echo "=== Finished ($((SECONDS - started)) s)"
if [ "${#failed[@]}" -gt 0 ]; then
  echo "FAILED: ${failed[*]}"
  exit 1
fi
echo "All passed."
