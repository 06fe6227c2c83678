#!/usr/bin/env bash
# Installs what is missing, then builds and tests with each workflow preset of
# CMakePresets.json:
#   dev      every test, display tests included (build/dev);
#   asan     the same under AddressSanitizer + UndefinedBehaviorSanitizer (build/asan);
#   fuzz     each libFuzzer target as a test, 60 s each (build/fuzz, clang);
#   release  the hardened build the package is made from, its tests (not the
#            display tests) and the .deb (build/release).
# Every stage runs even when an earlier one failed; the script fails if any did.
# This is what CI runs.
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

started=$SECONDS
failed=()
for preset in dev asan fuzz release; do
  stage_start=$SECONDS
  echo
  echo "=== $preset ($((SECONDS - started)) s)"
  if cmake --workflow --preset "$preset"; then
    echo "=== $preset passed in $((SECONDS - stage_start)) s"
  else
    echo "=== $preset FAILED after $((SECONDS - stage_start)) s"
    failed+=("$preset")
  fi
done

echo
echo "=== Finished ($((SECONDS - started)) s)"
if [ "${#failed[@]}" -gt 0 ]; then
  echo "FAILED: ${failed[*]}"
  exit 1
fi
echo "All passed."
