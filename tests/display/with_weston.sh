#!/usr/bin/env bash
# Runs a command on a Wayland display of its own: a headless weston, which
# has no seat and so never activates a window by itself. The command's exit
# status is the script's.
#
#   with_weston.sh COMMAND [ARGS...]
#
# WAYLAND_DISPLAY and XDG_RUNTIME_DIR are set for the command, DISPLAY is
# unset, QT_QPA_PLATFORM is wayland and QT_IM_MODULE is none. Needs weston and
# Qt's Wayland plugin (qt6-wayland): without them it exits with 77, the status
# CTest takes for a skipped test.
source "$(dirname "${BASH_SOURCE[0]}")/runner.sh"

needs weston
needs_qt_wayland
start_work

export XDG_RUNTIME_DIR="$work"
chmod 700 "$XDG_RUNTIME_DIR"
socket="wayland-tavrix"
weston --backend=headless-backend.so --socket="$socket" --idle-time=0 >"$work/weston.log" 2>&1 &
weston_pid=$!
started+=("$weston_pid")
# The socket is in the runner's own folder: whoever listens there is the
# weston the runner started.
wait_until 200 eval 'test -S "$work/$socket" || ! kill -0 "$weston_pid" 2>/dev/null' || true
test -S "$work/$socket" || { echo "${0##*/}: weston made no Wayland socket within 20 s" >&2; exit 1; }
alive "$weston_pid" weston

export WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland
# Qt's Wayland text input dereferences the seat's input device on every key
# event; a compositor without a seat has none, so the keys that a test sends
# itself would crash it. No input method, no text input.
export QT_IM_MODULE=none
# Nothing outside: no X display, no session bus.
unset DISPLAY DBUS_SESSION_BUS_ADDRESS
run_command "$@"
