# What the display runners share (sourced by with_openbox.sh, with_orca.sh,
# with_x11_desktop.sh, with_nested_wayland.sh, with_weston.sh and the package
# tests that start a display): the check for their tools, a work folder
# removed with whatever they started, starting a server and making sure it is
# the runner's own and ready before the command runs, and, when the command
# fails, the end of every log the runner's servers wrote.
set -euo pipefail

# needs TOOL...: exits with 77, the status CTest takes for a skipped test,
# naming the first TOOL that is not installed.
needs() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
  done
}

# needs_qt_wayland: exits with 77 when Qt's Wayland plugin (qt6-wayland) is
# not installed.
needs_qt_wayland() {
  local p
  for p in /usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so /usr/lib*/qt6/plugins/platforms/libqwayland-generic.so; do
    [ -f "$p" ] && return 0
  done
  echo "skipped: Qt's Wayland plugin (qt6-wayland) is not installed"
  exit 77
}

# start_work: a work folder of the runner's own, in $work; at exit, the
# processes whose ids the runner adds to $started are ended and the folder
# is removed. A runner that exits with a failure (not 0, not 77) first prints
# the end of each log in its folder (the servers', the window manager's, the
# screen reader's), so that a rare failure can be explained from its one run.
started=()
start_work() {
  work="$(mktemp -d)"
  trap 'runner_cleanup $?' EXIT
}
runner_cleanup() {
  local status="${1:-0}" pid log
  if [ "$status" -ne 0 ] && [ "$status" -ne 77 ]; then
    for log in "$work"/*.log "$work"/*.out; do
      [ -s "$log" ] || continue
      echo "--- the end of ${log##*/} (${0##*/}, exit status $status):" >&2
      tail -n 60 "$log" >&2
    done
  fi
  for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
  # What has not ended 5 s after TERM is killed: Orca can hang in its own
  # shutdown, and the test would wait for it until its time limit.
  for pid in "${started[@]}"; do
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null || true
  done
  wait 2>/dev/null || true
  rm -rf "$work"
}

# start_xvfb: an Xvfb server of the runner's own, ended with it, on a display
# number it picks itself (its process id in $xvfb_pid); DISPLAY is set to it
# once it takes connections. Needs xprop.
#
# -noreset: an X server resets when its last client leaves, and drops every
# client whose connection it had accepted but not yet set up. The runner's
# own probe below is the first client: without -noreset, a window manager or
# a game that connected in the moment the probe left was dropped at once
# ("cannot open display" on a busy machine). With it, the server keeps
# whoever connects.
start_xvfb() {
  mkfifo "$work/displayfd"
  Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$work/displayfd" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  started+=("$xvfb_pid")
  local number
  read -r -t 20 number <"$work/displayfd" || { echo "${0##*/}: Xvfb gave no display number within 20 s" >&2; exit 1; }
  export DISPLAY=":$number"
  # The number can come before the server takes connections: wait for it.
  wait_until 200 xprop -root >/dev/null 2>&1 ||
    { echo "${0##*/}: Xvfb on $DISPLAY took no connection within 20 s" >&2; exit 1; }
  alive "$xvfb_pid" Xvfb
  owns_display "$xvfb_pid" "$number" ||
    { echo "${0##*/}: display $DISPLAY listens on sockets that are not this runner's Xvfb's ($xvfb_pid)" >&2; exit 1; }
}

# owns_display PID NUMBER: whether the sockets that listen for X display
# NUMBER (the abstract one and the one in /tmp/.X11-unix) are all open in
# process PID, and there is one at least. Xvfb -displayfd makes no lock
# file: the sockets are what tell which server a display number reaches.
owns_display() {
  local pid="$1" number="$2" inode listening=0
  for inode in $(awk -v name="/tmp/.X11-unix/X$number" \
                   '$6 == "01" && ($8 == name || $8 == "@" name) { print $7 }' /proc/net/unix); do
    listening=1
    find "/proc/$pid/fd" -lname "socket:\[$inode\]" 2>/dev/null | grep -q . || return 1
  done
  [ "$listening" -eq 1 ]
}

# alive PID NAME: fails with one line when the server PID (NAME) has ended.
alive() {
  kill -0 "$1" 2>/dev/null || { echo "${0##*/}: $2 ($1) has ended" >&2; exit 1; }
}

# start_session_bus: a D-Bus session bus of the runner's own, ended with it,
# named by DBUS_SESSION_BUS_ADDRESS: what runs on the display reaches neither
# the session bus of the desktop the tests were started from nor another
# test's. Without dbus-daemon, what runs has no session bus at all.
start_session_bus() {
  unset DBUS_SESSION_BUS_ADDRESS
  command -v dbus-daemon >/dev/null || return 0
  local bus
  bus="$(dbus-daemon --session --fork --print-address=1 --print-pid=1)"
  started+=("$(sed -n 2p <<<"$bus")")
  DBUS_SESSION_BUS_ADDRESS="$(sed -n 1p <<<"$bus")"
  export DBUS_SESSION_BUS_ADDRESS
}

# wait_until TENTHS COMMAND...: runs COMMAND every tenth of a second until it
# succeeds, for at most TENTHS tries; fails if it never did.
wait_until() {
  local tries="$1"
  shift
  for _ in $(seq "$tries"); do
    "$@" && return 0
    sleep 0.1
  done
  "$@"
}

# run_command COMMAND...: runs the command the runner was given; exits with
# its status.
run_command() {
  local status=0
  "$@" || status=$?
  exit "$status"
}
