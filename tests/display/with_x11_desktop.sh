#!/usr/bin/env bash
# Runs a command on an X desktop of its own, as a player who uses an
# assistive tool starts it: a new Xvfb server, a D-Bus session bus with the
# accessibility bus on it and switched on (as a magnifier or a screen reader
# switches it on), then the window manager of GNOME (mutter), KDE (kwin) or
# openbox. The command starts as soon as the window manager has taken the
# screen, as a program started with the session does. The command's exit
# status is the script's.
#
#   with_x11_desktop.sh mutter|kwin|openbox [--needs TOOL]... COMMAND [ARGS...]
#
# DISPLAY and DBUS_SESSION_BUS_ADDRESS are set for the command and
# QT_QPA_PLATFORM is xcb. Needs Xvfb, xprop, dbus-daemon, dbus-send,
# at-spi-bus-launcher, the window manager and each TOOL: without one of them
# it exits with 77, the status CTest takes for a skipped test.
source "$(dirname "${BASH_SOURCE[0]}")/runner.sh"

window_manager="${1:-}"
shift || true
case "$window_manager" in
  mutter) tools=(mutter) ;;
  kwin) tools=(kwin_x11) ;;
  openbox) tools=(openbox) ;;
  *) echo "with_x11_desktop.sh: mutter, kwin or openbox, not '$window_manager'" >&2; exit 2 ;;
esac
tools+=(Xvfb xprop dbus-daemon dbus-send)
while [ "${1:-}" = --needs ]; do
  tools+=("$2")
  shift 2
done
needs "${tools[@]}"
launcher=""
for l in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher /usr/lib/*/at-spi2-core/at-spi-bus-launcher; do
  [ -x "$l" ] && { launcher="$l"; break; }
done
[ -n "$launcher" ] || { echo "skipped: at-spi-bus-launcher (at-spi2-core) is not installed"; exit 77; }
start_work

# A home of its own: the desktop's settings (dconf, kwin's configuration)
# start from their defaults and stay in the work folder.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
export XDG_CACHE_HOME="$work/home/.cache" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

start_xvfb

# The session bus, after the display: what it starts knows the display.
start_session_bus
# The accessibility bus, started as the session starts it, then switched on.
"$launcher" --launch-immediately >"$work/at-spi.log" 2>&1 &
started+=($!)
a11y_bus_up() {
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1
}
wait_until 200 a11y_bus_up || { echo "${0##*/}: the accessibility bus did not start within 20 s" >&2; exit 1; }
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
  string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null

wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
start_window_manager() {
  case "$window_manager" in
    mutter) mutter --x11 --replace --sm-disable ;;
    kwin) kwin_x11 --replace ;;
    openbox) openbox ;;
  esac
}
start_window_manager >"$work/wm.log" 2>&1 &
wm_pid=$!
started+=("$wm_pid")
wait_until 300 eval 'wm_ready || ! kill -0 "$wm_pid" 2>/dev/null' || true
wm_ready || { echo "${0##*/}: $window_manager did not take $DISPLAY within 30 s" >&2; exit 1; }
alive "$xvfb_pid" Xvfb

export QT_QPA_PLATFORM=xcb TAVRIX_A11Y_BUS=1
run_command "$@"
