# What the display runners share (sourced by with_openbox.sh, with_orca.sh,
# with_x11_desktop.sh and with_weston.sh): the check for their tools, a work folder removed with
# whatever they started, and waiting for a server to come up.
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
# is removed.
started=()
start_work() {
  work="$(mktemp -d)"
  trap runner_cleanup EXIT
}
runner_cleanup() {
  local pid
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
start_xvfb() {
  mkfifo "$work/displayfd"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/displayfd" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  started+=("$xvfb_pid")
  local number
  read -r -t 20 number <"$work/displayfd" || { echo "Xvfb did not start:" >&2; cat "$work/xvfb.log" >&2; exit 1; }
  export DISPLAY=":$number"
  # The number can come before the server takes connections: wait for it.
  wait_until 100 xprop -root >/dev/null 2>&1 || true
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
