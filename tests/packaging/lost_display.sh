#!/usr/bin/env bash
# Starts the game on an X server of its own, waits for its window, and ends
# the server under it, as when a session ends or a remote display drops. The
# game must exit with 1 and say why, and, in a sanitizer build, leave no
# sanitizer report.
#
# usage: lost_display.sh TAVRIX
# Exits with 77 (skipped) when Xvfb or x11-utils is not installed.
source "$(dirname "${BASH_SOURCE[0]}")/../display/runner.sh"
set +eo pipefail

tavrix="$1"

fail() { echo "FAIL: $*" >&2; exit 1; }
needs Xvfb xprop xwininfo
start_work
start_xvfb
mkdir -m 700 "$work/runtime"

env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work/runtime" "$tavrix" >"$work/game.log" 2>&1 &
game_pid=$!
started+=("$game_pid")
shown=
for _ in $(seq 300); do
  # Without a window manager the game's window is a child of the root.
  if xwininfo -root -children 2>/dev/null | grep -q '"Tavrix"'; then shown=1; break; fi
  kill -0 "$game_pid" 2>/dev/null || { cat "$work/game.log" >&2; fail "the game exited before showing a window"; }
  sleep 0.1
done
[ -n "$shown" ] || fail "no window of the game appeared within 30 s"

kill "$xvfb_pid"
status=timeout
for _ in $(seq 600); do
  if ! kill -0 "$game_pid" 2>/dev/null; then
    wait "$game_pid"
    status=$?
    break
  fi
  sleep 0.1
done
cat "$work/game.log"
[ "$status" != timeout ] || fail "the game still ran 60 s after its X server ended"
[ "$status" = 1 ] || fail "the game exited with $status, not 1"
grep -q 'X11 connection broke' "$work/game.log" || fail "the game did not say that the X server went away"
if grep -q -E 'Sanitizer|runtime error:' "$work/game.log"; then fail "a sanitizer reported on the way out"; fi
echo "lost display OK"
