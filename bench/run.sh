#!/usr/bin/env bash
# Measures the performance goals of the program on a private Xvfb and prints one table: goal,
# figure, target, whether it holds. Builds in build-bench; takes about eight minutes (the CPU
# figures take fixed windows of 30 s). Figures are only meaningful on an otherwise idle machine: the load
# average is printed with them.
#   bench/run.sh            everything
#   STEPS="tick pace" ...   only some of: tick cpu pace startup micro
#   TICK_SECONDS=10 ...     seconds of recording timed per list length (default 10)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-bench
tick_seconds=${TICK_SECONDS:-10}
steps=${STEPS:-tick cpu pace startup micro}

"$root/scripts/setup-debian.sh" build test
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIVORO_TESTS=ON -DMIVORO_BENCH=ON >/dev/null
cmake --build "$build" -j2 --target mivoro-toy micro-bench tick-bench minimal-window startup-time \
  pointer-path pointer-observer xtest-tap mivoro_probe >/dev/null

work=$(mktemp -d)
results=$build/bench-results
mkdir -p "$results"
pids=()
cleanup() {
  # Last started first: the X server goes after its clients.
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A private X server: -displayfd names a free display once the server listens.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
export DISPLAY=:$(head -1 "$work/display")
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
export QT_LOGGING_RULES="*.debug=false" XDG_RUNTIME_DIR=$work

load() { cut -d' ' -f1 /proc/loadavg; }
loads=()
rows=()
row() { rows+=("$(printf '%s|%s|%s|%s' "$1" "$2" "$3" "$4")"); }
holds() { awk -v v="$1" -v t="$2" 'BEGIN { print (v <= t) ? "yes" : "no" }'; }
value() { awk -v k="$1" '$1 == k { print $2 }' "$2"; }
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# CPU time of all threads of a process, in nanoseconds (utime and stime in /proc/PID/stat count
# in steps of 10 ms, too coarse for an idle program).
cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{ sum += $1 } END { printf "%d", sum }'; }
# Per cent of one core, and milliseconds, between two readings over a number of seconds.
share() { awk -v a="$1" -v b="$2" -v s="$3" 'BEGIN { printf "%.2f", 100 * (b - a) / 1e9 / s }'; }
spent() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", (b - a) / 1e6 }'; }

# The program's main window and the centre of one of its controls, in root coordinates; the
# controls sit at fixed places in the client area (no window manager: no frame).
start_program() {
  "$@" &
  app=$!
  pids+=("$app")
  window=$(xdotool search --sync --onlyvisible --name '^Mivoro toy$' | head -1)
  eval "$(xdotool getwindowgeometry --shell "$window")"
  left=$X top=$Y
}
click_at() { xdotool mousemove "$((left + $1))" "$((top + $2))" click 1; }
jdi() { click_at 165 20; }          # Button1, "Jdi"
zastav_jdeni() { click_at 165 52; } # Button2, "Zastav jdění"
stop_program() { kill "$app"; wait "$app" 2>/dev/null || true; }

# Goals 1 and 2: tick period at three lengths of the list, and resident memory per entry.
tick() {
  for entries in 0 1000000 10000000; do
    echo "Tick period with $entries entries in the list (3 runs)..." >&2
    loads+=("$(load)")
    for run in 1 2 3; do
      "$build/bench/tick-bench" "$entries" "$tick_seconds" >"$results/tick-$entries-$run.txt" 2>/dev/null
    done
    # Of three runs, the one with the median 99th percentile: one busy moment of another
    # program on the machine should not make the figure.
    t=$(for run in 1 2 3; do echo "$(value interval_p99_ms "$results/tick-$entries-$run.txt") $results/tick-$entries-$run.txt"; done |
        sort -n | sed -n 2p | cut -d' ' -f2)
    row "1. tick interval, list of $(printf "%'d" "$entries") (median run of 3)" \
        "median $(value interval_median_ms "$t") ms, mean $(value interval_mean_ms "$t") ms, p99 $(value interval_p99_ms "$t") ms, max $(value interval_max_ms "$t") ms ($(value ticks "$t") ticks); CPU a tick: $(value tick_cpu_median_us "$t") µs in the recorder, $(value cpu_per_tick_us "$t") µs in all" \
        "median 10, p99 <= 12 ms" \
        "$(awk -v m="$(value interval_median_ms "$t")" -v p="$(value interval_p99_ms "$t")" 'BEGIN { print (m >= 9.5 && m <= 10.5 && p <= 12) ? "yes" : "no" }')"
  done
  t=$(ls "$results"/tick-10000000-*.txt | head -1)
  row "2. resident memory per entry, 10 M" \
      "$(value rss_bytes_per_entry "$t") B (store reserves $(value store_bytes_per_entry "$t") B; 10 M filled in $(value prefill_seconds "$t") s)" \
      "<= 32 B" "$(holds "$(value rss_bytes_per_entry "$t")" 32)"
}

# Goal 3: CPU of the real program while recording for 30 s, and while idle for 30 s, with the
# timer and poll calls it makes while idle counted by strace.
cpu() {
  echo "CPU of the program, 30 s idle and 30 s recording..." >&2
  start_program "$build/mivoro-toy"
  sleep 5
  loads+=("$(load)")
  idle_before=$(cpu_ns "$app")
  sleep 30
  idle_after=$(cpu_ns "$app")
  # (Qt flushes its pixmap cache once, 30 s after the window was created: a millisecond or two
  # in this window.) Then what the program asks of the kernel while idle: a poll with a timeout,
  # or a timer set, would be a timer; a poll that waits without one is not.
  strace -f -qq -e trace=timerfd_settime,poll,ppoll -p "$app" -o "$work/idle.strace" 2>/dev/null &
  tracer=$!
  pids+=("$tracer")
  sleep 10
  kill -INT "$tracer"; wait "$tracer" 2>/dev/null || true
  cp "$work/idle.strace" "$results/"
  idle_calls=$(grep -c -e 'poll(' -e 'timerfd_settime(' "$results/idle.strace" || true)
  idle_timed=$(grep -c -E -e 'timerfd_settime\(' -e 'poll\(.*\], [0-9]+, [0-9]' "$results/idle.strace" || true)
  loads+=("$(load)")
  jdi
  record_before=$(cpu_ns "$app")
  sleep 30
  zastav_jdeni
  record_after=$(cpu_ns "$app")
  stop_program
  record_cpu=$(share "$record_before" "$record_after" 30)
  idle_cpu=$(share "$idle_before" "$idle_after" 30)
  row "3. CPU while recording (30 s, 100 ticks/s)" "$record_cpu % of one core ($(spent "$record_before" "$record_after") ms)" "<= 1 %" "$(holds "$record_cpu" 1)"
  row "3. CPU while idle (30 s)" \
      "$idle_cpu % ($(spent "$idle_before" "$idle_after") ms); then in 10 s: $idle_calls poll/timer calls, $idle_timed of them with a timeout or setting a timer (strace -f)" \
      "0, no timer" \
      "$(awk -v c="$idle_cpu" -v n="$idle_timed" 'BEGIN { print (c < 0.05 && n == 0) ? "yes" : "no" }')"

  # The floor: what waking up 100 times a second costs a Qt program that does nothing else.
  "$build/bench/minimal-window" --tick &
  floor=$!
  pids+=("$floor")
  sleep 2
  floor_before=$(cpu_ns "$floor")
  sleep 30
  floor_after=$(cpu_ns "$floor")
  kill "$floor"; wait "$floor" 2>/dev/null || true
  row "3. floor: a Qt window whose 10 ms timer does nothing (30 s)" \
      "$(share "$floor_before" "$floor_after" 30) % of one core ($(spent "$floor_before" "$floor_after") ms)" "(figure)" "-"
}

# Goal 4: record about 1,000 entries while a steady hand (pointer-path, XTest moves) takes the
# pointer along a row of 480 distinct positions, one every 20 ms, then play them back; the
# pointer observer times the moves of both. Recording's length: between the moves to the first
# and the last of those positions that the list holds, as the observer saw the hand make them;
# playback's: between the moves to the same two positions made by the player. The list is read
# through the end-to-end tests' probe, once playback is over.
pace() {
  echo "Playback pace..." >&2
  "$build/tests/e2e/pointer-observer" >"$work/observer.txt" &
  pids+=($!)
  for _ in $(seq 50); do grep -q ready "$work/observer.txt" 2>/dev/null && break; sleep 0.1; done
  # The probe lists the entries only once the gate file exists: listing them at every change
  # would load the program while it records and plays.
  start_program env LD_PRELOAD="$build/tests/e2e/libmivoro_probe.so" MIVORO_PROBE_OUT="$work/probe.txt" \
    MIVORO_PROBE_ENTRIES_WHILE="$work/list-entries" "$build/mivoro-toy"
  probe_shows() { grep -q -- "$1" "$work/probe.txt" 2>/dev/null; }
  loads+=("$(load)")
  jdi
  "$build/bench/pointer-path" 100 600 480 20
  "$build/tests/e2e/xtest-tap" key k
  for _ in $(seq 100); do probe_shows "control Button3 .* enabled=1" && break; sleep 0.1; done
  sleep 0.5
  xdotool mousemove "$((left + 341))" "$((top + 20))"   # Button3, "Pusť to"
  sleep 0.5
  boundary=$(wc -l <"$work/observer.txt")
  xdotool click 1
  for _ in $(seq 100); do probe_shows "control Button3 .* enabled=0" && break; sleep 0.1; done
  for _ in $(seq 600); do probe_shows "control Button3 .* enabled=1" && break; sleep 0.1; done
  touch "$work/list-entries"
  for _ in $(seq 100); do
    listed=$(grep -c '^entry ' "$work/probe.txt" || true)
    [[ $listed -gt 0 && $listed == "$(awk '$1 == "accessible-entries" { print $3 }' "$work/probe.txt")" ]] && break
    sleep 0.1
  done
  stop_program
  awk -v boundary="$boundary" '
    FNR == NR { if ($1 == "entry") { entries++; if ($2 != last) wanted[++distinct] = $2; last = $2 } next }
    { at = $3 "," $4 }
    FNR <= boundary { if ($2 == "move" && !(at in recorded)) recorded[at] = $1; next }
    $2 == "press" { playing = 1 }
    # (The observer tells a move before the press it saw the pointer moved at: the click itself.)
    playing && $2 == "move" { seen[++played] = at; if (!(at in replayed)) replayed[at] = $1 }
    END {
      same = 0
      while (same < distinct && same < played && wanted[same + 1] == seen[same + 1]) same++
      for (i = 1; i <= distinct; i++) if (wanted[i] ~ /,600$/ && (wanted[i] in recorded)) { if (!first) first = wanted[i]; last = wanted[i] }
      rec = recorded[last] - recorded[first]; play = replayed[last] - replayed[first]
      printf "entries %d\ndistinct %d\nplayed %d\nsame %d\nrecording_ms %d\nplayback_ms %d\nratio %.4f\n",
        entries, distinct, played, same, rec, play, (rec > 0 ? play / rec : 0)
    }' "$work/probe.txt" "$work/observer.txt" >"$results/pace.txt"
  cp "$work/observer.txt" "$work/probe.txt" "$results/"
  p=$results/pace.txt
  row "4. playback length / recording length" \
      "$(value ratio "$p") ($(value playback_ms "$p") ms / $(value recording_ms "$p") ms; $(value entries "$p") entries)" "1.00 ± 0.02" \
      "$(awk -v r="$(value ratio "$p")" 'BEGIN { print (r >= 0.98 && r <= 1.02) ? "yes" : "no" }')"
  row "4. positions reproduced, in order" "$(value same "$p") of $(value distinct "$p") (observer saw $(value played "$p") moves)" "all" \
      "$([[ $(value same "$p") == "$(value distinct "$p")" && $(value played "$p") == "$(value distinct "$p")" ]] && echo yes || echo no)"
}

# Goal 5: exec to the main window mapped, beside a minimal Qt Widgets window built alike.
startup() {
  echo "Start-up..." >&2
  loads+=("$(load)")
  for _ in $(seq 7); do
    "$build/bench/startup-time" "Mivoro toy" "$build/mivoro-toy" >>"$work/startup-program.txt"
    "$build/bench/startup-time" "Minimal window" "$build/bench/minimal-window" >>"$work/startup-minimal.txt"
  done
  program_ms=$(median <"$work/startup-program.txt")
  minimal_ms=$(median <"$work/startup-minimal.txt")
  row "5. start-up: exec to window mapped (median of 7)" \
      "$program_ms ms; minimal Qt window $minimal_ms ms; ratio $(awk -v a="$program_ms" -v b="$minimal_ms" 'BEGIN { printf "%.2f", a / b }')" \
      "(figure; floor = minimal window)" "-"
}

# The pure pieces of a tick, for reference.
micro() {
  echo "Micro-benchmarks (Google Benchmark)..." >&2
  loads+=("$(load)")
  "$build/bench/micro-bench" --benchmark_out="$results/micro.json" --benchmark_out_format=json >"$results/micro.txt" 2>/dev/null
  figure() { awk -v n="$1" '$1 == n { print $2, $3 }' "$results/micro.txt"; }
  row "micro: list box append, 0 / 1 M / 10 M" \
      "$(figure BM_ListBoxAdd/0/iterations:10000 | cut -d' ' -f1) / $(figure BM_ListBoxAdd/1000000/iterations:10000 | cut -d' ' -f1) / $(figure BM_ListBoxAdd/10000000/iterations:10000 | cut -d' ' -f1) ns; with its events handled: $(figure BM_ListBoxAddAndUpdate/0/iterations:2000 | cut -d' ' -f1) / $(figure BM_ListBoxAddAndUpdate/1000000/iterations:2000 | cut -d' ' -f1) / $(figure BM_ListBoxAddAndUpdate/10000000/iterations:2000 | cut -d' ' -f1) ns" \
      "same at every length" "-"
  row "micro: write / read an entry" \
      "PositionText $(figure BM_PositionText), EntryCoordinate x+y $(figure BM_EntryCoordinate/position)" "(figure)" "-"
}

for step in $steps; do "$step"; done

{
  echo
  echo "Measured $(date -u +%Y-%m-%d) on $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'),"
  echo "Debian $(cat /etc/debian_version), Qt $(qtpaths6 --qt-version 2>/dev/null || echo 6), Xvfb; load average before each step: ${loads[*]}"
  echo
  echo "| goal | figure | target | holds |"
  echo "|---|---|---|---|"
  for r in "${rows[@]}"; do echo "| ${r//|/ | } |"; done
} | tee "$results/table.md"
