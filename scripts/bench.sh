#!/usr/bin/env bash
# Builds the benchmarks (Release, a build folder of their own) and reports
# the performance budgets side by side, in one run:
#
#   - the calculation of the eight sample variants (kettle_bench): the
#     sensible-heat plain-tube sample at most 100 us, a steam case at most
#     20 us;
#   - a full saturated water-and-steam set at most 2 us, below 350 degC and in
#     region 3 above, and a pure component's full saturated set from the
#     component library at most 2 us (kettle_props_bench);
#   - the bubble point of a five-component hydrocarbon mixture at most
#     20 us, and its dew point (kettle_mixture_bench);
#   - start-up of kettle-reboiler until its windows are shown and idle, and
#     its peak memory, against a minimal Qt Widgets program (start-up at
#     most 1.25 times under Xvfb and 1.6 times offscreen, peak memory 1.3
#     times), under the offscreen platform and, when xvfb-run is there,
#     under Xvfb (kettle_startup_bench);
#   - one start-button run from the press to the table shown (at most
#     50 ms) and one detailed report into the program's own PDF printer
#     (at most 200 ms), on the real forms headless (kettle_gui_bench);
#   - a long run (an outlet search of 1.9 million passes that ends in a
#     stop) from the press to the stop's wait, the first press of a program
#     and later ones after a completed run, offscreen, under Xvfb and under
#     Xvfb with openbox, against kettle-calc rating the same case (at most
#     1.2 times kettle-calc's time; kettle_gui_bench);
#   - the peak memory of a 10^6-case kettle-calc study of the steam sample,
#     csv and jsonl to /dev/null (at most 50 MiB each: the rows stream);
#   - a 1000-case kettle-calc study in one process against 1000 single
#     calculations (at most twice, kettle_study_bench), and kettle-calc's
#     start-up on its Qt-free paths against a C program that only starts
#     (kettle_cli_startup_bench; reported as a ratio);
#   - paired in one run, each pair in turn (kettle_study_bench): a
#     100000-case steam study on one thread against the same cases rated
#     alone (their input checks and iteration, as the start button runs
#     them), at most 1.5 times in csv and 2 times in json; and the
#     100000-case sensible-heat study in csv on 15 threads at least 10
#     times as fast as on one.
#
# Every figure is a median of repeated runs. Benchmarks, not tests: the
# script reports; it fails only when a benchmark cannot run.
#
#   bash scripts/bench.sh            # STARTUP_RUNS=15 by default
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${BENCH_BUILD_DIR:-build-bench}
startup_runs=${STARTUP_RUNS:-15}

cmake --preset bench -B "$build_dir" >/dev/null
cmake --build "$build_dir" -j "$(nproc)" --target kettle_bench kettle_startup_bench kettle_gui_bench \
  kettle_study_bench kettle_cli_startup_bench kettle_props_bench kettle_mixture_bench kettle-calc kettle_calc_print

summary=$(mktemp)
trap 'rm -f "$summary" "$summary".*' EXIT

# "name value unit" of each *_median line of Google Benchmark's console
# output, the time in the benchmark's own unit.
medians() {
  awk '/_median / { name = $1; sub(/_median$/, "", name); sub(/\/min_time:.*/, "", name);
                    sub(/\/repeats:.*/, "", name); sub(/\/iterations:.*/, "", name); print name, $2, $3 }'
}

# budget NAME VALUE UNIT LIMIT: one summary row.
budget() {
  awk -v n="$1" -v v="$2" -v u="$3" -v l="$4" 'BEGIN {
    printf "  %-52s %10.2f %-3s %8s %-3s  %s\n", n, v, u, l, u, (v + 0 <= l + 0 ? "within" : "OVER BUDGET") }' \
    >>"$summary"
}
# budget_min NAME VALUE UNIT LIMIT: one summary row of a figure that must
# reach LIMIT.
budget_min() {
  awk -v n="$1" -v v="$2" -v u="$3" -v l="$4" 'BEGIN {
    printf "  %-52s %10.2f %-3s %8s %-3s  %s\n", n, v, u, ">= " l, u, (v + 0 >= l + 0 ? "within" : "OVER BUDGET") }' \
    >>"$summary"
}
# counter NAME COUNTER: the value of COUNTER on the median line of NAME.
counter() {
  awk -v n="$1" -v c="$2" 'index($1, n) == 1 && $1 ~ /_median$/ {
    for (i = 1; i <= NF; i++) if (index($i, c "=") == 1) print substr($i, length(c) + 2) }' "$summary.out"
}
# to_us VALUE UNIT
to_us() { awk -v v="$1" -v u="$2" 'BEGIN { f = u == "ns" ? 0.001 : u == "ms" ? 1000 : 1; print v * f }'; }
to_ms() { awk -v v="$1" -v u="$2" 'BEGIN { f = u == "ns" ? 1e-6 : u == "us" ? 0.001 : 1; print v * f }'; }

echo "== calculation of the eight sample variants (kettle_bench)"
"$build_dir/bench/kettle_bench" --benchmark_filter='^Calculation/' >"$summary.out"
cat "$summary.out"
medians <"$summary.out" >"$summary.calc"
while read -r name value unit; do
  us=$(to_us "$value" "$unit")
  case $name in
    Calculation/sensible/plain/engineering) budget "$name" "$us" us 100 ;;
    Calculation/steam/*) budget "$name" "$us" us 20 ;;
    *) awk -v n="$name" -v v="$us" 'BEGIN { printf "  %-52s %10.2f us   (no budget of its own)\n", n, v }' >>"$summary" ;;
  esac
done <"$summary.calc"
rm -f "$summary.calc"

# microsecond_budgets TITLE BINARY PREFIX ROW...: BINARY's medians in
# microseconds, each a budget row where a ROW "NAME|label|limit" names it,
# else a row "PREFIX: NAME" without a budget.
microsecond_budgets() {
  local title=$1 binary=$2 prefix=$3 name value unit us row n label limit found
  shift 3
  echo "== $title ($binary)"
  "$build_dir/bench/$binary" >"$summary.out"
  cat "$summary.out"
  while read -r name value unit; do
    us=$(to_us "$value" "$unit")
    found=
    for row in "$@"; do
      IFS='|' read -r n label limit <<<"$row"
      if [ "$n" = "$name" ]; then
        budget "$label" "$us" us "$limit"
        found=1
      fi
    done
    [ -n "$found" ] ||
      awk -v n="$prefix: $name" -v v="$us" 'BEGIN { printf "  %-52s %10.2f us   (no budget of its own)\n", n, v }' >>"$summary"
  done < <(medians <"$summary.out")
}
microsecond_budgets "water tables and the component library" kettle_props_bench water \
  "SaturatedSet|water: full saturated set|2" \
  "SaturatedSetRegion3|water: full saturated set, region 3|2" \
  "ComponentSaturatedSet|component library: full saturated set|2"
microsecond_budgets mixtures kettle_mixture_bench mixture \
  "BubblePointFive|mixture: bubble point of five components|20"

startup() {
  local label=$1
  shift
  echo "== start-up, $label (kettle_startup_bench)"
  "$@" "$build_dir/bench/perf/kettle_startup_bench" --runs "$startup_runs" | tee "$summary.startup"
  # The budgets are the benchmark's own (by platform), read from its lines.
  budget "start-up to shown and idle, ratio ($label)" \
    "$(awk '/start-up ratio/ { print $3 }' "$summary.startup")" x \
    "$(awk '/start-up ratio/ { print $6 }' "$summary.startup")"
  budget "peak memory, ratio ($label)" \
    "$(awk '/peak memory ratio/ { print $4 }' "$summary.startup")" x \
    "$(awk '/peak memory ratio/ { print $7 }' "$summary.startup")"
  awk -v l="$label" '/minimal Qt|kettle-reboiler/ {
      n = $0; sub(/ +[0-9.]+ ms.*/, "", n); sub(/^ +/, "", n)
      printf "  %-52s %10.1f ms   peak RSS %.1f MB\n", n " (" l ")", $(NF-5), $(NF-1) }' \
    "$summary.startup" >>"$summary"
  rm -f "$summary.startup"
}
startup offscreen env QT_QPA_PLATFORM=offscreen
if command -v xvfb-run >/dev/null; then
  startup Xvfb env -u QT_QPA_PLATFORM xvfb-run -a -s "-screen 0 1280x1024x24"
fi

echo "== the forms headless (kettle_gui_bench)"
QT_QPA_PLATFORM=offscreen "$build_dir/bench/perf/kettle_gui_bench" \
  --benchmark_filter='^(StartButtonRun|DetailedReport)' >"$summary.out"
cat "$summary.out"
medians <"$summary.out" >"$summary.gui"
while read -r name value unit; do
  ms=$(to_ms "$value" "$unit")
  case $name in
    StartButtonRun/*) budget "$name" "$ms" ms 50 ;;
    DetailedReport*) budget "$name" "$ms" ms 200 ;;
  esac
done <"$summary.gui"
rm -f "$summary.gui" "$summary.out"

echo "== a long run in the window program against kettle-calc (kettle_gui_bench)"
long_run=("$build_dir/bench/perf/kettle_gui_bench" --benchmark_filter='^(LongRun|KettleCalc)/')
# with_manager MANAGER COMMAND...: COMMAND on the display of DISPLAY once the
# window manager MANAGER has taken it.
with_manager() {
  local manager=$1 pid status=0
  shift
  "$manager" --sm-disable >/dev/null 2>&1 &
  pid=$!
  until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do sleep 0.1; done
  "$@" || status=$?
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  return "$status"
}
long_runs() {
  local label=$1
  shift
  echo "-- $label"
  "$@" >"$summary.long"
  cat "$summary.long"
  medians <"$summary.long" | awk -v l="$label" '{ print l "|" $0 }' >>"$summary.longs"
}
long_runs offscreen env QT_QPA_PLATFORM=offscreen "${long_run[@]}"
if command -v xvfb-run >/dev/null; then
  # The benchmark chooses offscreen unless a platform is named.
  xvfb=(env QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24")
  long_runs Xvfb "${xvfb[@]}" "${long_run[@]}"
  if command -v openbox >/dev/null && command -v xprop >/dev/null; then
    long_runs "Xvfb + openbox" "${xvfb[@]}" bash -c "$(declare -f with_manager); with_manager openbox \"\$@\"" \
      with_manager "${long_run[@]}"
  fi
fi
calc_ms=$(awk -F'|' '$1 == "offscreen" && $2 ~ /^KettleCalc/ { split($2, f, " "); print f[2] }' "$summary.longs")
while IFS='|' read -r label row; do
  read -r name value unit <<<"$row"
  case $name in
    LongRun/*)
      ms=$(to_ms "$value" "$unit")
      budget "$name, $label, to kettle-calc" \
        "$(awk -v v="$ms" -v c="$calc_ms" 'BEGIN { print v / c }')" x 1.2
      ;;
  esac
done <"$summary.longs"
awk -v c="$calc_ms" 'BEGIN { printf "  %-52s %10.1f ms   (the same case, the whole process)\n", "KettleCalc/long-run", c }' >>"$summary"
rm -f "$summary.long" "$summary.longs"

echo "== a kettle-calc study in one process (kettle_study_bench)"
"$build_dir/bench/kettle_study_bench" >"$summary.out"
cat "$summary.out"
budget "Study/100000-steam-csv-1-thread, ratio to rating alone" \
  "$(counter Study/100000-steam-csv-1-thread-to-rating ratio)" x 1.5
budget "Study/100000-steam-json-1-thread, ratio to rating alone" \
  "$(counter Study/100000-steam-json-1-thread-to-rating ratio)" x 2
budget_min "Study/100000-sensible-csv, 15 threads to 1 (speed-up)" \
  "$(counter Study/100000-sensible-csv-15-threads-to-1 speedup)" x 10
single=$(medians <"$summary.out" | awk '$1 ~ /single-calculations/ { print $2 }')
medians <"$summary.out" | awk '$1 ~ /case-vary/' | while read -r name value unit; do
  budget "$name, ratio to 1000 single calculations" \
    "$(awk -v v="$value" -v s="$single" 'BEGIN { print v / s }')" x 2
done
rm -f "$summary.out"

echo "== peak memory of a 10^6-case kettle-calc study ($build_dir/cli/kettle-calc)"
"$build_dir/cli/kettle-calc" --sample steam >"$summary.case"
# peak_kib COMMAND...: the peak resident set of one run of COMMAND, in KiB,
# its output dropped.
peak_kib() {
  python3 -c 'import resource, subprocess, sys
subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, check=True)
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)' "$@"
}
for format in csv jsonl; do
  peaks=()
  for _ in 1 2 3; do
    peaks+=("$(peak_kib "$build_dir/cli/kettle-calc" --format "$format" \
      --vary TL=1000:1999:1 --vary Nt=1:1000:1 "$summary.case")")
  done
  echo "  $format: ${peaks[*]} KiB"
  budget "Study/1000000-case-$format, peak memory" \
    "$(printf '%s\n' "${peaks[@]}" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] / 1024 }')" \
    MiB 50
done
rm -f "$summary.case"

echo "== kettle-calc start-up against a C program that only starts (kettle_cli_startup_bench)"
"$build_dir/bench/perf/kettle_cli_startup_bench" >"$summary.out"
cat "$summary.out"
# Each pair run back to back: the ratio is the median of the pairs'.
awk '/kettle-calc.*_median/ {
    n = $1; sub(/\/repeats:.*/, "", n); sub(/\/manual_time/, "", n)
    r = ""; e = ""
    for (i = 1; i <= NF; i++) {
      if ($i ~ /^ratio=/) { r = substr($i, 7) }
      if ($i ~ /^empty_ms=/) { e = substr($i, 10) }
    }
    printf "  %-52s %10s x   (%.2f ms against %s ms, paired)\n", n ", ratio to the empty program", r, $2, e }' \
  "$summary.out" >>"$summary"
rm -f "$summary.out"

echo
echo "== budgets (medians)                                      measured        budget"
cat "$summary"
