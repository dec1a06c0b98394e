#!/usr/bin/env bash
# Measures the performance goals of the program and prints one table (goal, figure, target,
# whether it holds); a full run writes it, with the date and the machine, to docs/PERFORMANCE.md
# (from bench/PERFORMANCE.md.in). Builds in build-bench; takes about eight minutes. The machine
# may be shared and busy: figures are ratios to a floor or a peer measured in the same run. The
# steps that drive the program are bench-steps (bench/steps/) on the end-to-end tests' harness,
# each on a private Xvfb: a wait that runs out fails the step and the run, saying what it waited
# for and what it saw. Raw figures and logs are kept in build-bench/bench-results/.
#   bench/run.sh               everything
#   QUICK=1 bench/run.sh       every step, briefly, to check that the bench works
#   STEPS="tick pace" ...      only some of: tick wine cpu idle pace startup micro proxy breakdown
#   MIVORO_PROGRAM_BINARY=...  the program measured (default: the one built in build-bench)
#   MIVORO_PEER_BINARY=...     another build of it, measured beside it in the same rounds
#   TICK_SECONDS CPU_ROUNDS PATH_POSITIONS PLAY_SECONDS IDLE_SECONDS PROXY_POSITIONS
#   BREAKDOWN_SECONDS          lengthen or shorten the steps (the defaults are below)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-bench
quick=${QUICK:-}
all_steps="tick wine cpu idle pace startup micro proxy breakdown"
steps=${STEPS:-$all_steps}
either() { if [[ -n $quick ]]; then echo "$2"; else echo "$1"; fi; }
tick_seconds=${TICK_SECONDS:-$(either 3 2)} rounds=${CPU_ROUNDS:-3} path_positions=${PATH_POSITIONS:-$(either 400 200)}
play_seconds=${PLAY_SECONDS:-$(either 5 2)} idle_seconds=${IDLE_SECONDS:-$(either 10 3)}
proxy_positions=${PROXY_POSITIONS:-$(either 300 100)} breakdown_seconds=${BREAKDOWN_SECONDS:-$(either 3 1)}
delays=$(either "0 10 25 50 100 150" "0 50") startup_runs=$(either 7 3) tick_lengths=$(either "0 1000000 10000000" "0 1000000")
for step in $steps; do
  [[ " $all_steps " == *" $step "* ]] || { echo "bench/run.sh: no step $step" >&2; exit 2; }
done
[[ $rounds -ge 2 ]] || { echo "bench/run.sh: CPU_ROUNDS must be 2 or more" >&2; exit 2; }
program=$(realpath -m "${MIVORO_PROGRAM_BINARY:-$build/mivoro-toy}")
peer=${MIVORO_PEER_BINARY:+$(realpath "$MIVORO_PEER_BINARY")}
subjects=program${peer:+ peer}
binary() { if [[ $1 == peer ]]; then echo "$peer"; else echo "$program"; fi; }
label() { if [[ $1 == peer ]]; then echo " (peer)"; fi; }

"$root/scripts/setup-debian.sh" build test bench
for tool in Xvfb xdotool strace cnee dbus-run-session gdbus valgrind callgrind_annotate python3; do
  command -v "$tool" >/dev/null || { echo "bench/run.sh: $tool is missing (scripts/setup-debian.sh bench)" >&2; exit 1; }
done
for spi_launcher in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
  [[ -x $spi_launcher ]] && break
done
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIVORO_TESTS=ON -DMIVORO_BENCH=ON >/dev/null
cmake --build "$build" -j2 --target mivoro-toy micro-bench tick-bench bench-steps >/dev/null
build_win=$root/build-win-bench
if [[ " $steps " == *" wine "* ]]; then
  cmake -S "$root" -B "$build_win" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DMIVORO_TESTS=OFF -DMIVORO_BENCH=ON >/dev/null
  cmake --build "$build_win" -j2 --target tick-bench >/dev/null
fi

work=$(mktemp -d) results=$build/bench-results xvfb=
rm -rf "$results" && mkdir -p "$results"
cleanup() {
  [[ -d $work/wine-prefix ]] && { WINEPREFIX=$work/wine-prefix wineserver -k 2>/dev/null || true; }
  [[ -n $xvfb ]] && { kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null || true; }
  rm -rf "$work"
}
trap cleanup EXIT
step=setup loads=() rows=()
fail() { echo "bench/run.sh: $step: $*" >&2; exit 1; }
say() { echo "[$SECONDS s] $*" >&2; loads+=("$(cut -d' ' -f1 /proc/loadavg)"); }
# Runs a step of bench-steps; each figure it gives ("name value") is added to $work/TAG.name.
# A step that fails fails the run, with what the step saw. The screen reader's bus needs a
# session bus of its own.
drive() {
  local tag=$1 name=$2 log=$work/drive.log out=$work/figures under=() key figure
  shift 2
  [[ $name == CpuAccessible ]] && under=(dbus-run-session --)
  : >"$out"
  "${under[@]}" "$build/bench/steps/bench-steps" "$name" out="$out" "$@" >"$log" 2>&1 || {
    cat "$log" >>"$results/$step.log"
    sed -n '/Failure$/,/^\[  FAILED  \]/p' "$log" | head -60 >&2
    fail "$name $* failed; no figure is taken from it (its log: $results/$step.log)"
  }
  cat "$log" >>"$results/$step.log" && sed "s/^/$tag $name: /" "$out" >>"$results/figures.txt"
  while read -r key figure; do echo "$figure" >>"$work/$tag.$key"; done <"$out"
}
got() { tail -1 "$work/$1"; }
value() { awk -v k="$1" '$1 == k { $1 = ""; print substr($0, 2) }' "$2"; }
row() { rows+=("$1|$2|$3|$4"); }
median() { sort -n | awk '{ v[NR] = $1 } END { printf "%.2f", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0) ? a / b : 0 }'; }
each() { paste -sd/ "$@" | sed 's|/| / |g'; }
holds() { awk -v v="$1" -v a="$2" -v b="$3" 'BEGIN { print (v >= a && v <= b) ? "yes" : "no" }'; }
# Each round's figure over the same round's in another file (the floor's, the peer's).
per_round() { paste -d' ' "$work/$1" "$work/$2" | awk '{ printf "%.2f\n", ($2 > 0) ? $1 / $2 : 0 }'; }
# A CPU figure: the median and each round, and the median of each round's ratio to the floor.
cpu_figure() { echo "$(median <"$work/$1") ms/s ($(each "$work/$1")); $(per_round "$1" cpu.floor | median) × floor"; }
# The peer's figure beside the program's, and the program's over the peer's, round by round.
beside_peer() {
  if [[ -n $peer ]]; then echo "; peer: $(cpu_figure "cpu-peer.$1"); program / peer $(per_round "cpu-program.$1" "cpu-peer.$1" | median) ($(per_round "cpu-program.$1" "cpu-peer.$1" | each))"; fi
}
# The tick bench and the Wine step run on a desktop of this script's own.
desktop() {
  [[ -n $xvfb ]] && return 0
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" 2>"$results/xvfb.log" &
  xvfb=$!
  for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
  [[ -s $work/display ]] || fail "Xvfb names no display within 10 s"
  export DISPLAY=:$(head -1 "$work/display") XDG_RUNTIME_DIR=$work QT_LOGGING_RULES="*.debug=false"
  unset WAYLAND_DISPLAY QT_QPA_PLATFORM DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS
}

# Goals 1 and 2: the tick period at lengths of the list, resident memory per entry; tick-bench
# for Windows under Wine too: the Win32 program's own tick on Wine's X11 driver, not Windows.
ticks() {
  local name=$1 what=$2 entries run t target=${target:-}
  shift 2 && desktop
  for entries in $tick_lengths; do
    say "Tick period$what with $entries entries in the list (3 runs)..."
    for run in 1 2 3; do
      timeout $((tick_seconds + 180)) "$@" "$entries" "$tick_seconds" >"$results/$name-$entries-$run.txt" 2>>"$results/$name.log" ||
        fail "$name $entries ended with status $?"
    done
    # Of the three runs, the one with the median 99th percentile.
    t=$(for run in 1 2 3; do echo "$(value interval_p99_ms "$results/$name-$entries-$run.txt") $run"; done | sort -n | sed -n '2s/.* //p')
    t=$results/$name-$entries-$t.txt
    row "1. tick interval$what, list of $(printf "%'d" "$entries") (median run of 3)" \
        "median $(value interval_median_ms "$t") ms, mean $(value interval_mean_ms "$t") ms, p99 $(value interval_p99_ms "$t") ms, max $(value interval_max_ms "$t") ms ($(value ticks "$t") ticks); CPU a tick: $([[ -z $what ]] && echo "$(value tick_cpu_median_us "$t") µs in the recorder, ")$(value cpu_per_tick_us "$t") µs in the process" \
        "${target:-median 10, p99 <= 12 ms}" "${target:+-}$([[ -z $target ]] && awk -v m="$(value interval_median_ms "$t")" -v p="$(value interval_p99_ms "$t")" 'BEGIN { print (m >= 9.5 && m <= 10.5 && p <= 12) ? "yes" : "no" }')"
  done
  row "2. resident memory per entry$what, $(printf "%'d" "$entries")" \
      "$(value rss_bytes_per_entry "$t") B (store reserves $(value store_bytes_per_entry "$t") B; filled in $(value prefill_seconds "$t") s)" \
      "${target:-<= 32 B}" "${target:+-}$([[ -z $target ]] && holds "$(value rss_bytes_per_entry "$t")" 0 32)"
}
tick() { ticks tick "" "$build/bench/tick-bench"; }
wine() {
  export WINEPREFIX=$work/wine-prefix
  # (Wine counts a thread's CPU too coarsely for one tick: the process's only.)
  target="(figure; Wine is not Windows)" ticks wine-tick " under Wine" "$root/cmake/wine-run.sh" "$build_win/bench/tick-bench.exe"
  wineserver -k 2>/dev/null || true
  unset WINEPREFIX
}
# Goal 3: CPU under one scripted input (a row, one position every 10 ms), in interleaved rounds.
cpu() {
  local round s path=(positions="$path_positions" play-seconds="$play_seconds") last="$((12 + path_positions - 1)),600"
  for round in $(seq "$rounds"); do
    say "CPU under the pointer path, round $round of $rounds..."
    drive cpu CpuFloor "${path[@]}" && drive cpu CpuCnee "${path[@]}"
    for s in $subjects; do drive "cpu-$s" CpuProgram program="$(binary $s)" "${path[@]}"; done
    drive cpu CpuMoveFloor "${path[@]}"
    for s in $subjects; do
      drive "cpu-$s" CpuAccessible program="$(binary $s)" spi-launcher="$spi_launcher" reader="$root/bench/accessible-list.py" "${path[@]}"
    done
  done
  row "3. CPU, floor: a Qt window whose precise 10 ms timer does nothing, under the path ($(printf "%'d" "$path_positions") positions, one every 10 ms; $rounds rounds)" \
      "$(median <"$work/cpu.floor") ms/s ($(each "$work/cpu.floor")); 1.00 × floor" "(figure)" "-"
  row "3. CPU, peer: GNU Xnee \`cnee --record --mouse\` recording the same path" "$(cpu_figure cpu.cnee); it recorded $(each "$work/cpu.cnee_moves") moves" "(figure)" "-"
  row "3. CPU while recording the same path (started from the keyboard)" \
      "$(cpu_figure cpu-program.recording), $(per_round cpu-program.recording cpu.cnee | median) × cnee$(beside_peer recording)" "<= 1.2 × floor, below cnee" \
      "$(awk -v r="$(per_round cpu-program.recording cpu.floor | median)" -v c="$(per_round cpu-program.recording cpu.cnee | median)" 'BEGIN { print (r <= 1.2 && c < 1) ? "yes" : "no" }')"
  row "3. CPU, floor of playback: the floor's window moving the pointer along the row through XTest at every tick ($play_seconds s)" "$(cpu_figure cpu.move_floor)" "(figure)" "-"
  row "3. CPU while playing back that recording in a loop ($play_seconds s; the pointer seen moving along the row in every round)" \
      "$(cpu_figure cpu-program.playback), $(per_round cpu-program.playback cpu.move_floor | median) × the floor of playback$(beside_peer playback)" \
      "<= 1.3 × floor" "$(holds "$(per_round cpu-program.playback cpu.floor | median)" 0 1.3)"
  row "3. CPU while recording the same path, with a screen reader's bus (AT-SPI)" \
      "$(cpu_figure cpu-program.accessible); the bus's own processes $(median <"$work/cpu-program.accessible_bus") ms/s ($(each "$work/cpu-program.accessible_bus")) more$(beside_peer accessible)" \
      "(figure, beside the one without)" "-"
  paste -d' ' "$work"/cpu-program.read_{entries,first,middle,last} >"$work/read"
  row "3. the list read through the screen reader's bus after recording (entries, first, middle, last)" "$(paste -sd';' "$work/read" | sed 's/;/; /g')" \
      "at least $path_positions entries, first 12,600, last $last" \
      "$(awk -v n="$path_positions" -v z="$last" '!($1 >= n && $2 == "12,600" && $4 == z) { bad = 1 } END { print (NR && !bad) ? "yes" : "no" }' "$work/read")"
}
# Goal 3: CPU while idle, then the poll and timer calls strace sees in 10 s.
idle() {
  local s
  for s in $subjects; do
    say "CPU of the $s, $idle_seconds s idle..."
    drive "idle-$s" Idle program="$(binary $s)" idle-seconds="$idle_seconds"
    row "3. CPU while idle ($idle_seconds s)$(label $s)" \
        "$(got idle-$s.idle_percent) % ($(got idle-$s.idle_ms) ms); then in 10 s: $(got idle-$s.idle_calls) poll/timer calls, $(got idle-$s.idle_timed) of them with a timeout or setting a timer (strace -f)" \
        "0, no timer" "$(awk -v c="$(got idle-$s.idle_percent)" -v n="$(got idle-$s.idle_timed)" 'BEGIN { print (c < 0.05 && n == 0) ? "yes" : "no" }')"
  done
}
# Goal 4: playback's length against the recording's, and the positions it reproduces.
pace() {
  local s p
  for s in $subjects; do
    say "Playback pace of the $s..."
    drive "pace-$s" Pace program="$(binary $s)" && p=pace-$s
    row "4. playback length / recording length$(label $s)" \
        "$(got $p.ratio) ($(got $p.playback_ms) ms / $(got $p.recording_ms) ms; $(got $p.entries) entries)" "1.00 ± 0.02" "$(holds "$(got $p.ratio)" 0.98 1.02)"
    row "4. positions reproduced, in order$(label $s)" "$(got $p.same) of $(got $p.distinct) (observer saw $(got $p.played) moves)" "all" \
        "$([[ $(got $p.same) == "$(got $p.distinct)" && $(got $p.played) == "$(got $p.distinct)" ]] && echo yes || echo no)"
  done
}
# A display that answers late: entries a second, the window's start, and the first entry.
proxy() {
  local d s first
  for d in $delays; do
    say "Recording behind a proxy delaying each way by $d ms..."
    for s in $subjects; do
      drive "proxy-$s" Proxy program="$(binary $s)" delay="$d" positions="$proxy_positions"
      case $d in 0 | 50 | 100 | 150) got "proxy-$s.first_entry_ms" >>"$work/first-$s" ;; esac
      ((d > 50)) || drive "timer-$s" Proxy program="$(binary $s)" delay="$d" refuse=2 positions="$proxy_positions"
    done
  done
  for s in $subjects; do
    row "entries a second while recording over a proxy delaying each direction by ${delays// / \/ } ms ($proxy_positions positions, one every 10 ms)$(label $s)" \
        "$(each "$work/proxy-$s.entries_per_second"); window shown after $(each "$work/proxy-$s.window_shown_s") s; paced by a timer with a round trip a tick (the clock's connection refused), up to 50 ms: $(each "$work/timer-$s.entries_per_second")" \
        "100 ± 2 at every delay" "$(awk '$1 < 98 || $1 > 102 { bad = 1 } END { print bad ? "no" : "yes" }' "$work/proxy-$s.entries_per_second")"
  done
  first=$(printf '%s\n' $delays | grep -x -E '0|50|100|150' | each)
  row "time from the click on Jdi to the first entry, the display $first ms away each way" \
      "$(each "$work/first-program") ms${peer:+; peer: $(each "$work/first-peer") ms; program / peer $(per_round first-program first-peer | each)}" "(figure)" "-"
}
# Goal 5: exec to the main window mapped, beside a minimal Qt Widgets window built alike.
startup() {
  say "Start-up..."
  drive startup Startup program="$program" ${peer:+peer="$peer"} runs="$startup_runs"
  row "5. start-up: exec to window mapped (median of $startup_runs)" \
      "$(got startup.program_ms) ms ($(got startup.program_runs))${peer:+; peer $(got startup.peer_ms) ms, program / peer $(ratio "$(got startup.program_ms)" "$(got startup.peer_ms)")}; minimal Qt window $(got startup.minimal_ms) ms; ratio $(ratio "$(got startup.program_ms)" "$(got startup.minimal_ms)")" \
      "(figure; floor = minimal window)" "-"
}
# The pure pieces of a tick, for reference.
micro() {
  say "Micro-benchmarks (Google Benchmark)..."
  "$build/bench/micro-bench" --benchmark_out="$results/micro.json" --benchmark_out_format=json >"$results/micro.txt" 2>"$results/micro.log"
  figure() { awk -v n="$1" '$1 == n { print $2, $3 }' "$results/micro.txt"; }
  add() { for n in 0 1000000 10000000; do figure "BM_ListBoxAdd$1/$n/iterations:$2" | cut -d' ' -f1; done | each; }
  row "micro: list box append, 0 / 1 M / 10 M" "$(add "" 10000) ns; with its events handled: $(add AndUpdate 2000) ns" "same at every length" "-"
  row "micro: write / read an entry" "PositionText $(figure BM_PositionText), EntryCoordinate x+y $(figure BM_EntryCoordinate/position)" "(figure)" "-"
}
# Where a tick's time goes: callgrind's instructions, and the system calls strace counts.
breakdown() {
  local entries b s calls
  for entries in 0 1000000; do
    say "Instructions of a recording tick, $entries entries in the list (callgrind, $breakdown_seconds s)..."
    desktop && rm -f "$work"/callgrind.out* && b=$results/breakdown-$entries.txt
    valgrind --tool=callgrind --dump-instr=no --callgrind-out-file="$work/callgrind.out" \
      "$build/bench/tick-bench" "$entries" "$breakdown_seconds" >"$results/breakdown-tick-$entries.txt" 2>>"$results/breakdown.log"
    [[ -s $work/callgrind.out.1 ]] || fail "callgrind wrote no profile of the recording"
    /usr/bin/python3 "$root/bench/callgrind-breakdown.py" "$work/callgrind.out.1" >"$b"
    row "where a recording tick goes, list of $(printf "%'d" "$entries"): instructions a tick (callgrind, $(value ticks "$b") ticks)" \
        "$(value instructions_loop "$b") in the event loop: the recorder's handler $(value instructions_recorder "$b") (of which the list's append $(value instructions_append "$b")), the view's update and paint $(value instructions_paint "$b"), the clock's reply and the loop's own work $(value instructions_rest "$b")" \
        "(figure)" "-"
  done
  say "System calls a tick: floor, recording, playback (strace)..."
  drive calls SyscallsFloor positions="$path_positions" && calls="floor: $(got calls.floor)"
  for s in $subjects; do
    drive "calls-$s" SyscallsProgram program="$(binary $s)" positions="$path_positions" play-seconds="$play_seconds"
    calls+="; recording$(label $s): $(got calls-$s.recording); playback$(label $s): $(got calls-$s.playback)"
  done
  row "system calls a tick (strace -f -c; floor and recording under the path, $(printf "%'d" "$path_positions") ticks; playback $play_seconds s)" "$calls" "(figure)" "-"
}

for step in $steps; do "$step"; done
step=report
{
  echo "Measured $(date -u '+%Y-%m-%d %H:%M UTC') on $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'),"
  echo "Debian $(cat /etc/debian_version), Qt $(qtpaths6 --qt-version 2>/dev/null || echo 6), Xvfb; load average before each step: ${loads[*]}."
  echo "The program built from commit $(git -C "$root" describe --always --dirty)${MIVORO_PROGRAM_BINARY:+ (measured: $program)}${peer:+; the peer: $peer}${quick:+ (QUICK=1: too short to mean anything)}."
  echo && echo "| goal | figure | target | holds |" && echo "|---|---|---|---|"
  for r in "${rows[@]}"; do echo "| ${r//|/ | } |"; done
} >"$results/table.md"
awk -v table="$results/table.md" '/^@TABLE@$/ { while ((getline line < table) > 0) print line; next } { print }' \
  "$root/bench/PERFORMANCE.md.in" >"$results/PERFORMANCE.md"
cat "$results/table.md"
if [[ $steps == "$all_steps" && -z $quick ]]; then
  cp "$results/PERFORMANCE.md" "$root/docs/PERFORMANCE.md" && echo "Written to docs/PERFORMANCE.md." >&2
else
  echo "Not a full run: docs/PERFORMANCE.md is left as it was; this run's is in $results/." >&2
fi
