#!/usr/bin/env bash
# The time from a key press to the next window's content on screen, in Tavrix
# and in the least Qt program that does the same (bench/floor/floor_next.cpp):
#   play   Enter on the start screen's Play button, to the quiz screen drawn
#          (once the start screen has been shown for a second);
#          in the floor, Enter in its first window, to its second window drawn;
#   wrong  then a wrong answer (999: no EASY question has it) and Enter, to
#          the message box drawn; in the floor, the same keys in the second
#          window's answer box, to its message box drawn.
# Each time is taken with tavrix_content (bench/content.cpp): the screen read
# over the new window until the picture settles, from the key's press, sent
# with the X test extension. Play is timed twice in Tavrix: as it runs, with
# the quiz screen's faces loaded while the start screen waits, and with that
# switched off (TAVRIX_NO_WARMUP=1); for both, the resident memory once the
# quiz has been shown for a second is read too, which the faces loaded
# earlier must not raise. Runs are interleaved and paired, the order turning
# from run to run; the results are the medians of the paired ratios.
#
#   bash bench/transitions.sh [RUNS]
#
# Installs, builds and starts its display as bench/common.sh says.
RUNS="${1:-21}"
source "$(dirname "${BASH_SOURCE[0]}")/common.sh" "$@"
FLOOR="$BUILD/bench/floor/tavrix_floor_next"

# content EXE KEY...: the milliseconds from the last key's press to the next
# window's content, and the program's resident kB then
content() { "$CONTENT" "$@" | awk '{ print $2, $5 }'; }
play() { content "$1" Return; }
cold() { TAVRIX_NO_WARMUP=1 content "$1" Return; }
wrong() { content "$1" Return 9 9 9 Return | awk '{ print $1 }'; }

play "$FLOOR" >/dev/null; play "$TAVRIX" >/dev/null   # warm the caches
echo "fonts: $(fc-list | wc -l) in fc-list; load: $(uptime | sed 's/.*load/load/')"
printf '%4s %11s %11s %11s %11s %11s %11s %11s\n' run floor_play tavrix_play cold_play floor_wrong tavrix_wrong \
  tavrix_kB cold_kB
results=()
for i in $(seq "$RUNS"); do
  if (( i % 2 )); then
    fp=$(play "$FLOOR"); tp=$(play "$TAVRIX"); np=$(cold "$TAVRIX"); fw=$(wrong "$FLOOR"); tw=$(wrong "$TAVRIX")
  else
    np=$(cold "$TAVRIX"); tp=$(play "$TAVRIX"); fp=$(play "$FLOOR"); tw=$(wrong "$TAVRIX"); fw=$(wrong "$FLOOR")
  fi
  read -r fp _ <<<"$fp"; read -r tp tkb <<<"$tp"; read -r np nkb <<<"$np"
  printf '%4d %11s %11s %11s %11s %11s %11s %11s\n' "$i" "$fp" "$tp" "$np" "$fw" "$tw" "$tkb" "$nkb"
  results+=("$fp $tp $fw $tw $np $tkb $nkb")
done
echo "median paired ratio, Play to the quiz drawn:       tavrix/floor $(ratio 2 1)  without the faces loaded ahead/floor $(ratio 5 1)"
echo "median paired ratio, wrong answer to the box drawn: tavrix/floor $(ratio 4 3)"
echo "median paired ratio, resident memory once the quiz is shown: tavrix/without the faces loaded ahead $(ratio 6 7)"
echo "median times: Play $(column 1) ms floor, $(column 2) ms tavrix, $(column 5) ms without the faces loaded ahead;" \
  "wrong answer $(column 3) ms floor, $(column 4) ms tavrix"
echo "load after: $(uptime | sed 's/.*load/load/')"
