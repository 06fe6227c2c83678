#!/usr/bin/env bash
# Instruction counts of Play, from Enter on the start screen's Play button to
# the quiz screen painted, of Tavrix with the quiz's faces made ready while
# the start screen waits, of Tavrix without (TAVRIX_NO_WARMUP=1), and of the
# floor's same step (bench/floor/floor_next.cpp: Enter in its first window to
# its second window painted), under callgrind: the key is pressed once the
# program's first window is painted and its event loop has waited a while,
# and the count covers the press to the next window painted
# (bench/play_profile.cpp, preloaded). Unlike times, the counts are the same
# from run to run, on a busy machine too.
#
#   bash bench/profile_play.sh [OUT_DIR]
#
# Prints each count and keeps the callgrind files in OUT_DIR
# (build/bench/profile unless told), for callgrind_annotate --inclusive=yes.
# Installs valgrind, builds and starts its display as bench/common.sh says.
BENCH_NEEDS=valgrind
source "$(dirname "${BASH_SOURCE[0]}")/common.sh" "$@"
OUT="${1:-$BUILD/profile}"

mkdir -p "$OUT"
# profile NAME EXE [VAR=VALUE...]
profile() {
  local name="$1" exe="$2"
  shift 2
  env "$@" LD_PRELOAD="$BUILD/bench/libtavrix_play_profile.so" \
    valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$OUT/$name.callgrind" "$exe" \
    >/dev/null 2>"$OUT/$name.log"
  printf '%-24s %14s instructions\n' "$name" "$(awk '/Collected :/ { print $NF }' "$OUT/$name.log")"
}
profile play_floor "$BUILD/bench/floor/tavrix_floor_next"
profile play_tavrix "$TAVRIX"
profile play_tavrix_no_warmup "$TAVRIX" TAVRIX_NO_WARMUP=1
