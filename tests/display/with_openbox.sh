#!/usr/bin/env bash
# Runs a command on a display of its own: a new Xvfb server with openbox as
# its window manager, so that windows are mapped, framed and activated as on
# a desktop. The command's exit status is the script's.
#
#   with_openbox.sh [--needs TOOL]... [--no-window-manager | --focus-new-off] COMMAND [ARGS...]
#
# DISPLAY is set for the command and QT_QPA_PLATFORM is xcb. Needs Xvfb,
# openbox and xprop (x11-utils), and each TOOL the command needs: without one
# of them it exits with 77, the status CTest takes for a skipped test. With
# --no-window-manager the display has no window manager at all: nobody frames
# the windows or hands the focus on. With --focus-new-off openbox runs with
# the configuration it would read by default, but with <focusNew>no</focusNew>:
# a window that appears is not given the focus (focus-stealing prevention).
source "$(dirname "${BASH_SOURCE[0]}")/runner.sh"

tools=(Xvfb xprop)
window_manager=openbox
focus_new=yes
while :; do
  case "${1:-}" in
    --needs) tools+=("$2"); shift 2 ;;
    --no-window-manager) window_manager=""; shift ;;
    --focus-new-off) focus_new=no; shift ;;
    *) break ;;
  esac
done
[ -n "$window_manager" ] && tools+=("$window_manager")
needs "${tools[@]}"
start_work

start_xvfb

# The configuration openbox reads when told none: the user's, else the
# first of the system's.
default_config() {
  local dir
  local IFS=:
  for dir in "${XDG_CONFIG_HOME:-${HOME:-}/.config}" ${XDG_CONFIG_DIRS:-/etc/xdg}; do
    [ -r "$dir/openbox/rc.xml" ] && { echo "$dir/openbox/rc.xml"; return 0; }
  done
  return 1
}
openbox_args=()
if [ -n "$window_manager" ] && [ "$focus_new" = no ]; then
  rc="$(default_config)" || { echo "skipped: no openbox rc.xml to start from"; exit 77; }
  sed 's|<focusNew>[^<]*</focusNew>|<focusNew>no</focusNew>|' "$rc" >"$work/rc.xml"
  grep -q '<focusNew>no</focusNew>' "$work/rc.xml" || { echo "$rc has no <focusNew> setting" >&2; exit 1; }
  openbox_args=(--config-file "$work/rc.xml")
fi

# openbox runs its --startup command once it manages new windows as a
# desktop does. It takes the screen (_NET_SUPPORTING_WM_CHECK) earlier, and a
# window mapped in between is taken as one found at its start: framed, but
# never given the focus. The command waits for openbox's own word.
running="$work/openbox-running"
wm_ready() { [ -e "$running" ]; }
if [ -n "$window_manager" ]; then
  openbox "${openbox_args[@]}" --startup "touch $running" >"$work/openbox.log" 2>&1 &
  wm_pid=$!
  started+=("$wm_pid")
  wait_until 300 eval 'wm_ready || ! kill -0 "$wm_pid" 2>/dev/null' || true
  wm_ready || { echo "${0##*/}: openbox did not start within 30 s on $DISPLAY" >&2; exit 1; }
  alive "$xvfb_pid" Xvfb
fi

export QT_QPA_PLATFORM=xcb
run_command "$@"
