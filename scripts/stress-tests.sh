#!/usr/bin/env bash
# Runs test suites many times over, shuffled, alone or beside busy processes, on all cores or on a
# few, and tells which tests failed in which runs:
#   scripts/stress-tests.sh [-n RUNS] [-d] [-j JOBS] [-k BUSY] [-c CORES] [-f FILTER] [-o DIR] [-C TREE] SUITE...
# What a suite runs is what CTest runs in the build trees of scripts/test.sh (build them first):
# each CTest test is one invocation, its command, environment and folder as
# `ctest --show-only=json-v1` gives them. A suite is
#   TREE[:REGEX]  the tests of a build tree (build, build-asan, build-win) whose names match the
#                 regular expression (all of them without one): build-win:e2e-win32-mivoro-toy-144
#   all           what scripts/test.sh runs: build, build-asan without the soak run, build-win
#   unit          build:^unit$            e2e        build:^e2e-
#   asan-e2e      build-asan:^e2e-        win-unit   build-win:^(unit|forms|win32|resources)$
#   win-e2e       build-win:^e2e-win32-
# -n RUNS    runs of each suite (default 10); every run of a GoogleTest program is shuffled with a
#            seed of its own, which the run's log and the table give (GoogleTest's
#            --gtest_shuffle --gtest_random_seed); other tests run as they are
# -d         every run in the default order instead, the order the test command runs (a test can
#            fail only after the one before it there)
# -j JOBS    invocations at a time (default 1), as `ctest -j` runs them
# -k BUSY    processes kept busy beside the runs, at normal priority (default 0):
#            sh -c 'while :; do :; done'
# -c CORES   the runs and the busy processes on these cores only (taskset): a number N, the
#            first N cores, or a list of them as taskset takes it (2,3 or 4-7)
# -f FILTER  a GoogleTest filter, to stress some tests only (--gtest_filter, replacing the test's)
# -o DIR     where the logs go (default build/stress/<date-time>/ in this tree); every run has a
#            log of its own, which no later run overwrites
# -C TREE    run the builds of another checkout (an older one, to see a test fail as it was)
# Prints one line a run as it ends, then a table: each test (named after the invocation that ran
# it: build-win/e2e-win32-mivoro-toy-144/Controls.X), its runs, its failures, and the log of each
# failing run. Exits with 1 when any run failed.
set -euo pipefail
# Commands and filters are split into words, never expanded as file names.
set -f
self=$(realpath "$0")
cd "$(dirname "$self")/.."

runs=10
jobs=1
busy=0
cores=
filter=
out=
tree=$PWD
default_order=0
while getopts n:dj:k:c:f:o:C: option; do
  case $option in
    n) runs=$OPTARG ;;
    d) default_order=1 ;;
    j) jobs=$OPTARG ;;
    k) busy=$OPTARG ;;
    c) cores=$OPTARG ;;
    f) filter=$OPTARG ;;
    o) out=$OPTARG ;;
    C) tree=$OPTARG ;;
    *) sed -n '2,32p' "$self" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[[ $# -gt 0 ]] || { sed -n '2,32p' "$self" >&2; exit 2; }

if [[ -z $out ]]; then
  out=build/stress/$(date +%Y%m%d-%H%M%S)
  # Two runners started within a second keep their logs apart too.
  [[ -e $out ]] && out=$(mktemp -d "$out-XXXX")
fi
mkdir -p "$out"
out=$(cd "$out" && pwd)
cd "$tree"
root=$PWD

# What each suite runs, one invocation a line: a label (TREE/TEST, which names the log and the
# table's rows), a tab, and the command, quoted for the shell: into the test's folder, its
# environment, its command. A GoogleTest program's line ends in " #gtest" (the run's flags go
# after it).
invocations() {
  local tree regex=
  case $1 in
    all) invocations build; invocations 'build-asan:^(?!soak$)'; invocations build-win; return ;;
    unit) invocations 'build:^unit$'; return ;;
    e2e) invocations 'build:^e2e-'; return ;;
    asan-e2e) invocations 'build-asan:^e2e-'; return ;;
    win-unit) invocations 'build-win:^(unit|forms|win32|resources)$'; return ;;
    win-e2e) invocations 'build-win:^e2e-win32-'; return ;;
  esac
  tree=${1%%:*}
  [[ $1 == *:* ]] && regex=${1#*:}
  if [[ ! -f $tree/CTestTestfile.cmake ]]; then
    echo "stress-tests.sh: $tree is no built tree here (see scripts/test.sh), or $1 no suite" >&2
    return 2
  fi
  ctest --test-dir "$tree" --show-only=json-v1 | python3 -c '
import json, re, shlex, sys
tree, regex, replaced = sys.argv[1], sys.argv[2], sys.argv[3] == "1"
found = 0
for test in json.load(sys.stdin)["tests"]:
    properties = {p["name"]: p["value"] for p in test.get("properties", [])}
    # A fixture made for the others (the Wine prefix) is made again by them when missing.
    if "FIXTURES_SETUP" in properties or not re.search(regex, test["name"]):
        continue
    found += 1
    command = test["command"]
    gtest = any(re.search(r"_tests(\.exe)?$", word) for word in command)
    if gtest and replaced:
        command = [word for word in command if not word.startswith("--gtest_filter=")]
    words = ["env"] + properties.get("ENVIRONMENT", []) + command
    print(tree + "/" + test["name"] + "\tcd " + shlex.quote(properties.get("WORKING_DIRECTORY", tree)) + " && " +
          " ".join(shlex.quote(word) for word in words) + (" #gtest" if gtest else ""))
if not found:
    sys.exit(f"stress-tests.sh: no test of {tree} matches {regex!r}")
' "$tree" "${regex:-.}" "$([[ -n $filter ]] && echo 1 || echo 0)"
}

# Check every suite before the first run: a missing build shows at once, not after an hour.
declare -A lines_of=()
for suite in "$@"; do
  lines_of[$suite]=$(invocations "$suite") || exit 2
done

pin=()
if [[ $cores =~ ^[0-9]+$ ]]; then
  pin=(taskset -c "0-$((cores - 1))")
elif [[ -n $cores ]]; then
  pin=(taskset -c "$cores")
fi
# The busy processes, and the runs going on, end with the runner however they end.
pids=()
declare -A running=()  # pid: "label log seed run started"
finish() {
  for pid in "${pids[@]}" "${!running[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
}
trap finish EXIT
trap 'exit 130' INT TERM HUP
for ((i = 0; i < busy; i++)); do
  "${pin[@]}" sh -c 'while :; do :; done' &
  pids+=($!)
done

results=$out/results.txt  # test, log, outcome (ok/failed): one line a test a run
: >"$results"
where=${cores:+on cores $cores}
printf 'logs in %s; %d run(s) of each of: %s; %d busy process(es) beside; %s; load average %s\n' \
  "$out" "$runs" "$*" "$busy" "${where:-on all cores}" "$(cut -d' ' -f1-3 /proc/loadavg)"
failed_runs=0
# Reads a finished run's log: every test's outcome, from GoogleTest's own lines; a test that
# started and never ended (a crash, the time limit) failed.
record() {
  local pid=$1 status=$2 label log seed run started outcome
  read -r label log seed run started <<<"${running[$pid]}"
  unset "running[$pid]"
  awk -v logfile="$log" -v status="$status" -v label="$label" '
    { sub(/\r$/, "") }
    /^\[ RUN      \] / { running = label "/" $4; seen = 1; next }
    /^\[       OK \] / && running != "" { print running, logfile, "ok"; running = ""; next }
    /^\[  SKIPPED \] / && running != "" { print running, logfile, "skipped"; running = ""; next }
    /^\[  FAILED  \] / && running != "" { print running, logfile, "failed"; running = ""; failures++; next }
    END {
      if (running != "") print running, logfile, "failed"
      else if (status != 0 && failures == 0) print label "/(exit-status-" status ")", logfile, "failed"
      else if (status == 0 && !seen) print label "/(whole)", logfile, "ok"
    }
' "$log" >>"$results"
  outcome=passed
  if [[ $status -ne 0 ]]; then
    outcome="FAILED (exit $status)"
    failed_runs=$((failed_runs + 1))
  fi
  printf '%-40s run %2d seed %5d  %4d s  %s\n' "$label" "$run" "$seed" "$(($(date +%s) - started))" "$outcome"
}
# Waits until fewer than $1 runs go on.
drain() {
  local pid status
  while [[ ${#running[@]} -ge $1 && ${#running[@]} -gt 0 ]]; do
    status=0
    wait -n -p pid "${!running[@]}" || status=$?
    record "$pid" "$status"
  done
}
for ((run = 1; run <= runs; run++)); do
  for suite in "$@"; do
    while IFS=$'\t' read -r label command; do
      drain "$jobs"
      seed=$((RANDOM % 99999 + 1))
      log=$out/${label//\//_}-run$run-seed$seed.log
      flags=
      if [[ $command == *" #gtest" ]]; then
        command=${command% #gtest}
        flags="--gtest_color=no"
        [[ $default_order -eq 1 ]] || flags+=" --gtest_shuffle --gtest_random_seed=$seed"
        [[ -z $filter ]] || flags+=" --gtest_filter=$(printf '%q' "$filter")"
      fi
      printf '# %s %s\n# run %d of %d, seed %d, %d busy process(es)%s, load average %s, %s\n' \
        "$command" "$flags" "$run" "$runs" "$seed" "$busy" "${cores:+ on cores $cores}" \
        "$(cut -d' ' -f1-3 /proc/loadavg)" "$(date -u +%FT%TZ)" >"$log"
      set +f
      "${pin[@]}" timeout -k 30 3600 bash -c "$command $flags" >>"$log" 2>&1 &
      set -f
      running[$!]="$label $log $seed $run $(date +%s)"
    done <<<"${lines_of[$suite]}"
  done
done
drain 1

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
