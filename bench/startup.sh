#!/usr/bin/env bash
# Start-up time and memory of Tavrix against two floor programs: the least Qt
# Widgets program that shows one window (bench/floor/floor.cpp, which draws no
# text and so never loads a font), and the least one that shows a label with
# text in a window of the start screen's size (floor_label.cpp, which pays for
# the font database as every program that shows words does).
#
# For each run: the time from exec to the window manager taking on the
# program's first window (openbox adds it to _NET_CLIENT_LIST when it is
# mapped), the resident memory one second later, the processor time it uses
# from two to four seconds after the start (none, once it waits for the
# player, when nothing is left running), and, in a start of its own,
# the time from exec to the window's content on the screen (tavrix_content:
# the screen read over the window until it settles). Runs are interleaved and
# paired, the order turning from run to run; the results are the medians of
# the paired ratios tavrix / label floor and tavrix / empty floor.
#
#   bash bench/startup.sh [RUNS]
#
# Installs, builds and starts its display as bench/common.sh says.
RUNS="${1:-21}"
source "$(dirname "${BASH_SOURCE[0]}")/common.sh" "$@"
FLOOR="$BUILD/bench/floor/tavrix_floor"
LABEL="$BUILD/bench/floor/tavrix_floor_label"

# ticks PID: the processor time the process has used, in clock ticks
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# measure EXE: prints "<milliseconds to first window> <VmRSS kB one second
# later> <clock ticks used from two to four seconds after the start>"
measure() {
  local exe="$1" before line t0 t1 pid spy rss idle
  exec 3< <(exec xprop -spy -root _NET_CLIENT_LIST 2>/dev/null)
  spy=$!
  read -r -t 10 -u 3 before || before=""
  t0=$EPOCHREALTIME
  "$exe" >/dev/null 2>&1 &
  pid=$!
  while read -r -t 20 -u 3 line; do
    [ "$line" != "$before" ] && break
  done
  t1=$EPOCHREALTIME
  sleep 1
  rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status")
  sleep 1
  idle=$(ticks "$pid")
  sleep 2
  idle=$(( $(ticks "$pid") - idle ))
  kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true
  kill "$spy" 2>/dev/null; exec 3<&-
  awk -v a="$t0" -v b="$t1" -v r="$rss" -v i="$idle" 'BEGIN { printf "%.1f %d %d\n", (b - a) * 1000, r, i }'
}

# content EXE: prints the milliseconds from exec to the first window's content
content() { "$CONTENT" "$1" | awk '{ print $2 }'; }

measure "$FLOOR" >/dev/null; measure "$LABEL" >/dev/null; measure "$TAVRIX" >/dev/null   # warm the caches
echo "fonts: $(fc-list | wc -l) in fc-list; load: $(uptime | sed 's/.*load/load/')"
printf '%4s %9s %9s %9s %9s %9s %9s %10s %10s %10s %5s %5s %5s\n' run empty_ms label_ms tavrix_ms empty_kB label_kB \
  tavrix_kB empty_cont label_cont tavrix_cont e_idl l_idl t_idl
declare -A m c
results=()
for i in $(seq "$RUNS"); do
  # Each of the three goes first, second and third in turn.
  case $(( i % 3 )) in
    1) order=(FLOOR LABEL TAVRIX) ;;
    2) order=(LABEL TAVRIX FLOOR) ;;
    0) order=(TAVRIX FLOOR LABEL) ;;
  esac
  for p in "${order[@]}"; do m[$p]=$(measure "${!p}"); done
  for p in "${order[@]}"; do c[$p]=$(content "${!p}"); done
  read -r fms fkb fidle <<<"${m[FLOOR]}"; read -r lms lkb lidle <<<"${m[LABEL]}"
  read -r tms tkb tidle <<<"${m[TAVRIX]}"
  printf '%4d %9s %9s %9s %9s %9s %9s %10s %10s %10s %5s %5s %5s\n' "$i" "$fms" "$lms" "$tms" "$fkb" "$lkb" "$tkb" \
    "${c[FLOOR]}" "${c[LABEL]}" "${c[TAVRIX]}" "$fidle" "$lidle" "$tidle"
  results+=("$fms $lms $tms $fkb $lkb $tkb ${c[FLOOR]} ${c[LABEL]} ${c[TAVRIX]} $fidle $lidle $tidle")
done
echo "median paired ratio, start-up time:             tavrix/label $(ratio 3 2)  tavrix/empty $(ratio 3 1)"
echo "median paired ratio, resident memory:           tavrix/label $(ratio 6 5)  tavrix/empty $(ratio 6 4)"
echo "median paired ratio, time to content on screen: tavrix/label $(ratio 9 8)  tavrix/empty $(ratio 9 7)"
echo "median time to content on screen: empty floor $(column 7) ms, label floor $(column 8) ms, tavrix $(column 9) ms"
echo "median resident memory: empty floor $(column 4) kB, label floor $(column 5) kB, tavrix $(column 6) kB"
# most A: the largest number in column A of $results
most() { printf '%s\n' "${results[@]}" | awk -v a="$1" '$a > m { m = $a } END { print m + 0 }'; }
echo "clock ticks used from 2 to 4 s after start, most in a run: empty floor $(most 10), label floor $(most 11)," \
  "tavrix $(most 12)"
echo "load after: $(uptime | sed 's/.*load/load/')"
