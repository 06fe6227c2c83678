#!/usr/bin/env bash
# The soak: every display test (build/dev) and every package test
# (build/release) run ROUNDS times, at the test command's own parallelism,
# while stress-ng keeps the machine busy (two processor hogs, a memory hog and
# a disk hog). Run it by hand before a change to a runner or to anything that
# waits; it is not part of the test command. It prints each failure's test
# name and the end of its output, then the counts, and fails if any test did.
#
#   bash tests/soak.sh [ROUNDS]      (5 unless told)
#
# Run the test command first (scripts/test.sh): the soak builds nothing and
# runs what build/dev and build/release hold. Each failed test's whole output,
# and Orca's whole debug log when the Orca test failed, are kept in
# build/soak-failures/ (emptied when a soak starts). SOAK_LABELS ("display" and
# "package" unless told) and CTEST_PARALLEL_LEVEL change what runs and how
# many at once; SOAK_NO_STRESS=1 runs without stress-ng.
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/common.sh"
cd "$ROOT"

rounds="${1:-5}"
[[ "$rounds" =~ ^[1-9][0-9]*$ ]] || { echo "usage: ${0##*/} [ROUNDS]" >&2; exit 2; }
for dir in build/dev build/release; do
  [ -f "$dir/CTestTestfile.cmake" ] || { echo "${0##*/}: no $dir: run scripts/test.sh first" >&2; exit 2; }
done

out="$(mktemp -d)"
keep="$ROOT/build/soak-failures"
rm -rf "$keep"
mkdir -p "$keep"
stress_pid=
finish() {
  if [ -n "$stress_pid" ]; then
    kill "$stress_pid" 2>/dev/null || true
    wait "$stress_pid" 2>/dev/null || true
  fi
  rm -rf "$out"
}
trap finish EXIT

if [ -z "${SOAK_NO_STRESS:-}" ]; then
  install_missing stress-ng
  # Its disk hog writes in its own folder, removed with it.
  (cd "$out" && exec stress-ng --cpu 2 --vm 1 --hdd 1 --timeout 0 --quiet) &
  stress_pid=$!
  sleep 2
  kill -0 "$stress_pid" 2>/dev/null || { echo "${0##*/}: stress-ng did not start" >&2; exit 1; }
fi

# (build folder, label) pairs: the display tests are the dev build's; the
# package tests are the release build's (the dev build runs those of them
# that need no .deb, with its own game).
runs=()
for label in ${SOAK_LABELS:-display package}; do
  case "$label" in
    package) runs+=("build/release $label" "build/dev $label") ;;
    *) runs+=("build/dev $label") ;;
  esac
done

echo "soak: $rounds rounds, $CTEST_PARALLEL_LEVEL tests at once, stress-ng $([ -n "$stress_pid" ] && echo on || echo off)"
for round in $(seq "$rounds"); do
  for run in "${runs[@]}"; do
    read -r dir label <<<"$run"
    xml="$out/$round-${dir##*/}-$label.xml"
    start=$SECONDS
    ORCA_KEEP_LOG="$keep/orca-round$round.log" \
      ctest --test-dir "$dir" -L "$label" -j "$CTEST_PARALLEL_LEVEL" --output-junit "$xml" >"$out/ctest.log" 2>&1 || true
    [ -s "$xml" ] || { echo "${0##*/}: ctest ran nothing in $dir:" >&2; tail -n 20 "$out/ctest.log" >&2; exit 1; }
    echo "round $round, $dir, $label: $((SECONDS - start)) s"
    python3 - "$xml" "$round" "$dir" "$keep" <<'PY'
import os
import sys
import xml.etree.ElementTree as ET

path, round_, folder, keep = sys.argv[1:]
for case in ET.parse(path).getroot().iter("testcase"):
    status = case.get("status", "")
    if status not in ("fail", "failed") and case.find("failure") is None:
        continue
    output = case.findtext("system-out") or ""
    whole = os.path.join(keep, f"round{round_}-{os.path.basename(folder)}-{case.get('name')}.txt")
    with open(whole, "w") as f:
        f.write(output)
    lines = output.rstrip("\n").split("\n")
    print(f"FAILED in round {round_}: {case.get('name')} ({folder}, {case.get('time')} s); its whole output is in {whole}; its end:")
    for line in lines[-40:]:
        print("    " + line)
PY
    python3 - "$xml" >>"$out/counts" <<'PY'
import sys
import xml.etree.ElementTree as ET

for case in ET.parse(sys.argv[1]).getroot().iter("testcase"):
    status = case.get("status", "")
    failed = status in ("fail", "failed") or case.find("failure") is not None
    skipped = status in ("notrun", "disabled", "skipped") or case.find("skipped") is not None
    print(case.get("name"), "failed" if failed else "skipped" if skipped else "passed")
PY
  done
done

echo
echo "soak: per test, runs passed / failed / skipped:"
sort "$out/counts" | awk '
  { key = $1; seen[key] = 1; n[key, $2]++ }
  END { for (k in seen) printf "  %-45s %3d %3d %3d\n", k, n[k, "passed"], n[k, "failed"], n[k, "skipped"] }' | sort
read -r passed failed skipped < <(awk '{ c[$2]++ } END { print c["passed"] + 0, c["failed"] + 0, c["skipped"] + 0 }' "$out/counts")
echo "$passed passed, $failed failed, $skipped skipped"
[ "$failed" -eq 0 ]
