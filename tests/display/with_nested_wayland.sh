#!/usr/bin/env bash
# Runs a command on a desktop's own Wayland compositor, nested inside an Xvfb
# server of its own, with a seat, so that windows are activated and given the
# keyboard as on that desktop: GNOME's mutter or KDE's kwin_wayland. The
# command's exit status is the script's.
#
#   with_nested_wayland.sh mutter|kwin [--needs TOOL]... COMMAND [ARGS...]
#
# WAYLAND_DISPLAY and XDG_RUNTIME_DIR are set for the command and
# QT_QPA_PLATFORM is wayland; DISPLAY stays set to the X server that shows
# the compositor's output, so that the player's keys and clicks can be sent
# there as real X input (xdotool) and the screen read from its root window.
# Needs Xvfb, the compositor, dbus-daemon and dbus-send, Qt's Wayland plugin
# and each TOOL: without one of them it exits with 77, the status CTest takes
# for a skipped test.
source "$(dirname "${BASH_SOURCE[0]}")/runner.sh"

compositor="$1"
shift
case "$compositor" in
  mutter) tools=(mutter) ;;
  kwin) tools=(kwin_wayland) ;;
  *) echo "with_nested_wayland.sh: mutter or kwin, not '$compositor'" >&2; exit 2 ;;
esac
tools+=(Xvfb xprop dbus-daemon dbus-send)
while [ "${1:-}" = --needs ]; do
  tools+=("$2")
  shift 2
done
needs "${tools[@]}"

# kwin_shortcuts: whether kwin's shortcuts for Alt+Tab ("Walk Through
# Windows") and Alt+F4 ("Window Close") are registered with its shortcut
# daemon. The daemon is asked only once kwin owns its name on the bus: a call
# before would have the bus start the stand-alone daemon (kglobalaccel5), and
# kwin, which finds its name taken, would bind no shortcut.
kwin_shortcuts() {
  local owned names
  owned="$(dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.kde.kglobalaccel 2>/dev/null)" || return 1
  grep -q 'boolean true' <<<"$owned" || return 1
  names="$(dbus-send --session --print-reply --dest=org.kde.kglobalaccel /component/kwin \
    org.kde.kglobalaccel.Component.shortcutNames 2>/dev/null)" || return 1
  grep -q '"Walk Through Windows"' <<<"$names" && grep -q '"Window Close"' <<<"$names"
}

needs_qt_wayland
start_work

start_xvfb

export XDG_RUNTIME_DIR="$work"
chmod 700 "$XDG_RUNTIME_DIR"
socket="wayland-tavrix"
# One output of 1024x768 in a window on the X server, no Xwayland. The
# compositor gets a session bus of its own; both are ended with the runner.
start_session_bus
if [ "$compositor" = mutter ]; then
  MUTTER_DEBUG_DUMMY_MODE_SPECS=1024x768 \
    mutter --nested --wayland --no-x11 --wayland-display="$socket" >"$work/compositor.log" 2>&1 &
else
  # Debian gives kwin_wayland a file capability (CAP_SYS_RESOURCE), which a
  # container may refuse to grant at exec: a copy runs without it.
  cp "$(command -v kwin_wayland)" "$work/kwin_wayland"
  # Its global shortcuts are on, as on a KDE desktop, where Alt+Tab and
  # Alt+F4 are kwin's: it runs the shortcut daemon (kglobalaccel) inside
  # itself, on the runner's session bus. Its settings (kwinrc, and the
  # shortcuts in kglobalshortcutsrc, which it writes at start) are in a folder
  # of the runner's own: the user's do not change what the command sees, and
  # runs at the same time share none. With kwin's Breeze decoration
  # (kwin-style-breeze) it draws the windows' frames, as on a KDE desktop;
  # without it, none.
  mkdir "$work/config"
  XDG_CONFIG_HOME="$work/config" "$work/kwin_wayland" --x11-display "$DISPLAY" --socket "$socket" \
    --width 1024 --height 768 --no-lockscreen >"$work/compositor.log" 2>&1 &
fi
compositor_pid=$!
started+=("$compositor_pid")
# The socket is in the runner's own folder: whoever listens there is the
# compositor the runner started.
wait_until 300 eval 'test -S "$work/$socket" || ! kill -0 "$compositor_pid" 2>/dev/null' || true
test -S "$work/$socket" || { echo "${0##*/}: $compositor made no Wayland socket within 30 s" >&2; exit 1; }
# kwin registers its shortcuts a moment after it makes its socket: the
# command starts once Alt+Tab and Alt+F4 are there.
if [ "$compositor" = kwin ]; then
  wait_until 300 eval 'kwin_shortcuts || ! kill -0 "$compositor_pid" 2>/dev/null' || true
  kwin_shortcuts || { echo "${0##*/}: kwin registered no Alt+Tab and Alt+F4 within 30 s" >&2; exit 1; }
fi
unset DBUS_SESSION_BUS_ADDRESS
alive "$compositor_pid" "$compositor"
alive "$xvfb_pid" Xvfb

export WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland
run_command "$@"
