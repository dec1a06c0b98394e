#!/usr/bin/env bash
# Runs test suites many times over, shuffled, alone or beside busy processes, and tells which
# tests failed in which runs:
#   scripts/stress-tests.sh [-n RUNS] [-d] [-k BUSY] [-f FILTER] [-o DIR] [-C TREE] SUITE...
# Suites (each from a build that scripts/test.sh makes; build it first):
#   unit       the unit tests (build/)
#   e2e        the Linux end-to-end tests, without the soak run (build/)
#   asan-e2e   the same, built with AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/)
#   win-unit   the Windows unit, forms, Win32 layer and resources tests under Wine (build-win/)
#   win-e2e    the Windows end-to-end tests under Wine, at 96 and 144 DPI (build-win/)
#   or one invocation of a suite, by the label the table gives it (win-e2e-toy-144, win-forms)
# -n RUNS    runs of each suite (default 10); every run is shuffled with a seed of its own, which
#            the run's log and the table give (GoogleTest's --gtest_shuffle --gtest_random_seed)
# -d         every run in the default order instead, the order the test command runs (a test can
#            fail only after the one before it there)
# -k BUSY    processes kept busy beside the runs, at normal priority (default 0):
#            sh -c 'while :; do :; done'
# -f FILTER  a GoogleTest filter, to stress some tests only (--gtest_filter)
# -o DIR     where the logs go (default build/stress/<date-time>/ in this tree); every run has a
#            log of its own, which no later run overwrites
# -C TREE    run the builds of another checkout (an older one, to see a test fail as it was)
# Prints one line a run as it ends, then a table: each test (named after the invocation that ran
# it: win-e2e-toy-144/Controls.X), its runs, its failures, and the log of each failing run.
# Exits with 1 when any run failed.
set -euo pipefail
# Commands and filters are split into words, never expanded as file names.
set -f
self=$(realpath "$0")
cd "$(dirname "$self")/.."

runs=10
busy=0
filter=
out=
tree=$PWD
default_order=0
while getopts n:dk:f:o:C: option; do
  case $option in
    n) runs=$OPTARG ;;
    d) default_order=1 ;;
    k) busy=$OPTARG ;;
    f) filter=$OPTARG ;;
    o) out=$OPTARG ;;
    C) tree=$OPTARG ;;
    *) sed -n '2,24p' "$self" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[[ $# -gt 0 ]] || { sed -n '2,24p' "$self" >&2; exit 2; }

if [[ -z $out ]]; then
  out=build/stress/$(date +%Y%m%d-%H%M%S)
  # Two runners started within a second keep their logs apart too.
  [[ -e $out ]] && out=$(mktemp -d "$out-XXXX")
fi
mkdir -p "$out"
out=$(cd "$out" && pwd)
cd "$tree"
root=$PWD

# What each suite runs, one invocation a line: a label, then the command; the GoogleTest flags of
# the run go after it. The label names the log and the table's rows of that invocation.
invocations() {
  case $1 in
    unit)
      echo "unit env QT_QPA_PLATFORM=offscreen build/tests/unit_tests" ;;
    e2e)
      echo "e2e build/tests/e2e/e2e_tests --gtest_filter=-Soak.*" ;;
    asan-e2e)
      echo "asan-e2e env ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=1:abort_on_error=0:halt_on_error=1" \
           "LSAN_OPTIONS=suppressions=$root/tests/sanitizers/lsan.supp:print_suppressions=0" \
           "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 build-asan/tests/e2e/e2e_tests --gtest_filter=-Soak.*" ;;
    win-unit)
      for name in unit forms win32 resources; do
        echo "win-$name cmake/wine-run.sh --private-display build-win/tests/win32/${name}_tests.exe"
      done ;;
    win-e2e)
      for dpi in 96 144; do
        echo "win-e2e-toy-$dpi tests/e2e-win32/run-under-wine.sh --dpi $dpi build-win/tests/e2e-win32/e2e_win32_tests.exe build-win/mivoro-toy.exe"
      done ;;
    *)
      # One invocation of a suite, by its label (win-e2e-toy-144, win-forms).
      local all
      all=$(for suite in unit e2e asan-e2e win-unit win-e2e; do invocations $suite; done | awk -v label="$1" '$1 == label')
      if [[ -z $all ]]; then
        echo "stress-tests.sh: no suite named $1 (unit, e2e, asan-e2e, win-unit, win-e2e, or one of their labels)" >&2
        return 2
      fi
      echo "$all" ;;
  esac
}

# Check every suite before the first run: a missing build shows at once, not after an hour.
for suite in "$@"; do
  invocations "$suite" >/dev/null
  while read -r label command; do
    for word in $command; do
      case $word in
        build*/*) [[ -e $word ]] || { echo "stress-tests.sh: $word is missing: build it first (see scripts/test.sh)" >&2; exit 2; } ;;
      esac
    done
  done < <(invocations "$suite")
done

# The busy processes, and the run going on, end with the runner however it ends.
pids=()
current=
finish() {
  for pid in "${pids[@]}" $current; do
    kill "$pid" 2>/dev/null || true
  done
}
trap finish EXIT
trap 'exit 130' INT TERM HUP
for ((i = 0; i < busy; i++)); do
  sh -c 'while :; do :; done' &
  pids+=($!)
done

results=$out/results.txt  # test, log, outcome (ok/failed): one line a test a run
: >"$results"
printf 'logs in %s; %d run(s) of each of: %s; %d busy process(es) beside; load average %s\n' \
  "$out" "$runs" "$*" "$busy" "$(cut -d' ' -f1-3 /proc/loadavg)"
failed_runs=0
for ((run = 1; run <= runs; run++)); do
  for suite in "$@"; do
    while read -r label command; do
      if [[ $default_order -eq 1 ]]; then
        seed=-
        log=$out/$label-run$run-default-order.log
        flags=(--gtest_color=no)
      else
        seed=$((RANDOM % 99999 + 1))
        log=$out/$label-run$run-seed$seed.log
        flags=(--gtest_shuffle --gtest_random_seed=$seed --gtest_color=no)
      fi
      [[ -n $filter ]] && flags+=("--gtest_filter=$filter")
      # A filter given here replaces the suite's own; the suite's stays otherwise.
      words=($command)
      if [[ -n $filter ]]; then
        kept=()
        for word in "${words[@]}"; do [[ $word == --gtest_filter=* ]] || kept+=("$word"); done
        words=("${kept[@]}")
      fi
      started=$(date +%s)
      {
        printf '# %s\n# run %d of %d, seed %s, %d busy process(es), load average %s, %s\n' \
          "${words[*]} ${flags[*]}" "$run" "$runs" "$seed" "$busy" "$(cut -d' ' -f1-3 /proc/loadavg)" "$(date -u +%FT%TZ)"
      } >"$log"
      status=0
      timeout -k 30 3600 "${words[@]}" "${flags[@]}" >>"$log" 2>&1 &
      current=$!
      wait "$current" || status=$?
      current=
      took=$(($(date +%s) - started))
      # Every test's outcome, from GoogleTest's own lines; a test that started and never ended
      # (a crash, the time limit) failed.
      awk -v logfile="$log" -v status="$status" -v label="$label" '
        { sub(/\r$/, "") }
        /^\[ RUN      \] / { running = label "/" $4; next }
        /^\[       OK \] / && running != "" { print running, logfile, "ok"; running = ""; next }
        /^\[  SKIPPED \] / && running != "" { print running, logfile, "skipped"; running = ""; next }
        /^\[  FAILED  \] / && running != "" { print running, logfile, "failed"; running = ""; failures++; next }
        END {
          if (running != "") print running, logfile, "failed"
          else if (status != 0 && failures == 0) print label "/(exit-status-" status ")", logfile, "failed"
        }
' "$log" >>"$results"
      outcome=passed
      if [[ $status -ne 0 ]]; then
        outcome="FAILED (exit $status)"
        failed_runs=$((failed_runs + 1))
      fi
      printf '%-22s run %2d seed %5s  %4d s  %s\n' "$label" "$run" "$seed" "$took" "$outcome"
    done < <(invocations "$suite")
  done
done

echo
printf '%-100s %5s %8s  %s\n' test runs failures "logs of failing runs"
awk '
  $3 != "skipped" { runs[$1]++ }
  $3 == "failed" { failures[$1]++; logs[$1] = logs[$1] " " $2 }
  END {
    for (test in runs) printf "%-100s %5d %8d %s\n", test, runs[test], failures[test], logs[test]
  }
' "$results" | sort -k3,3nr -k1,1
echo
printf '%d failing run(s); load average now %s; logs in %s\n' "$failed_runs" "$(cut -d' ' -f1-3 /proc/loadavg)" "$out"
[[ $failed_runs -eq 0 ]]
