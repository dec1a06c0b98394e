#!/usr/bin/env bash
# Measures the performance goals of the program on a private Xvfb and prints one table: goal,
# figure, target, whether it holds. Builds in build-bench; takes about ten minutes. Figures are
# only meaningful on an otherwise idle machine: the load average is printed with them. The raw
# figures, and what each benchmark wrote on standard error, are kept in build-bench/bench-results/.
# A wait that runs out fails the run, naming the step and what it waited for.
#   bench/run.sh            everything
#   STEPS="tick pace" ...   only some of: tick wine cpu idle pace startup micro proxy breakdown
#                           (wine: the tick bench built for Windows, in build-win-bench, under
#                           Wine on the same Xvfb, beside the tick step's figures)
#   TICK_SECONDS=10 ...     seconds of recording timed per list length (default 10)
#   CPU_ROUNDS=3 ...        rounds of the CPU comparison (default 3, at least 2)
#   PATH_POSITIONS=1000 ... positions of the pointer path the CPU comparison drives, one every
#                           10 ms (default 1000)
#   PLAY_SECONDS=10 ...     seconds of playback timed in each round (default 10)
#   IDLE_SECONDS=30 ...     seconds of doing nothing timed (default 30)
#   PROXY_POSITIONS=500 ... positions of the path recorded behind the delaying proxy (default 500)
#   BREAKDOWN_SECONDS=5 ... seconds of recording counted by callgrind per list length (default 5)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-bench
tick_seconds=${TICK_SECONDS:-10}
rounds=${CPU_ROUNDS:-3}
path_positions=${PATH_POSITIONS:-1000}
play_seconds=${PLAY_SECONDS:-10}
idle_seconds=${IDLE_SECONDS:-30}
proxy_positions=${PROXY_POSITIONS:-500}
breakdown_seconds=${BREAKDOWN_SECONDS:-5}
steps=${STEPS:-tick wine cpu idle pace startup micro proxy breakdown}
for step in $steps; do
  [[ " tick wine cpu idle pace startup micro proxy breakdown " == *" $step "* ]] || { echo "bench/run.sh: no step $step" >&2; exit 2; }
done
[[ $rounds -ge 2 ]] || { echo "bench/run.sh: CPU_ROUNDS must be 2 or more" >&2; exit 2; }

"$root/scripts/setup-debian.sh" build test bench
need() {
  for tool; do
    command -v "$tool" >/dev/null || { echo "bench/run.sh: $tool is missing (scripts/setup-debian.sh bench installs it)" >&2; exit 1; }
  done
}
need Xvfb xdotool strace
[[ " $steps " == *" breakdown "* ]] && need valgrind callgrind_annotate python3
[[ " $steps " == *" wine "* ]] && need x86_64-w64-mingw32-g++-posix wine wineserver
if [[ " $steps " == *" cpu "* ]]; then
  need cnee dbus-run-session gdbus
  # The accessibility bus's launcher sits outside PATH, where at-spi2-core puts it.
  for spi_launcher in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
    [[ -x $spi_launcher ]] && break
  done
  [[ -x $spi_launcher ]] || { echo "bench/run.sh: at-spi-bus-launcher is missing (at-spi2-core)" >&2; exit 1; }
  /usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null ||
    { echo "bench/run.sh: Python's AT-SPI bindings are missing (python3-gi, gir1.2-atspi-2.0)" >&2; exit 1; }
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIVORO_TESTS=ON -DMIVORO_BENCH=ON >/dev/null
cmake --build "$build" -j2 --target mivoro-toy micro-bench tick-bench minimal-window startup-time \
  pointer-path pointer-observer xtest-tap mivoro_probe delay-proxy >/dev/null
# The tick bench for Windows, cross-built with mingw-w64.
build_win=$root/build-win-bench
if [[ " $steps " == *" wine "* ]]; then
  cmake -S "$root" -B "$build_win" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DMIVORO_TESTS=OFF -DMIVORO_BENCH=ON >/dev/null
  cmake --build "$build_win" -j2 --target tick-bench >/dev/null
fi

work=$(mktemp -d)
results=$build/bench-results
mkdir -p "$results"
# The processes this script started and has not ended yet, in the order it started them.
pids=()
forget() {
  local keep=() p
  for p in "${pids[@]}"; do [[ $p == "$1" ]] || keep+=("$p"); done
  pids=("${keep[@]}")
}
# Ends one of them (and waits for it, when it is this shell's child).
end() {
  kill "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
  forget "$1"
}
# Wine's prefix, once the wine step has made one; its session runs until ended.
wine_prefix=
cleanup() {
  [[ -n $wine_prefix ]] && { WINEPREFIX=$wine_prefix wineserver -k 2>/dev/null || true; }
  # Last started first: the X server goes after its clients.
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The step running now; what the benchmarks of a step write on standard error is kept beside
# the figures, in $results/STEP.stderr.
step=setup
fail() { echo "bench/run.sh: $step: $* (what the benchmarks wrote is in $results/)" >&2; exit 1; }
# Runs a command every 0.1 s until it succeeds; when the seconds run out the whole run fails,
# naming the step and what it waited for, so that no figure comes from partial data.
wait_until() {
  local seconds=$1 what=$2 tries
  shift 2
  for ((tries = seconds * 10; tries > 0; tries--)); do
    "$@" && return 0
    sleep 0.1
  done
  fail "timed out after $seconds s waiting until $what"
}
ended() { ! kill -0 "$1" 2>/dev/null; }

# A private X server: -displayfd names a free display once the server listens.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" 2>"$results/xvfb.stderr" &
pids+=($!)
wait_until 10 "Xvfb names its display" test -s "$work/display"
display=$(head -1 "$work/display")
export DISPLAY=:$display
# No session bus and no accessibility unless a measurement brings its own.
unset WAYLAND_DISPLAY QT_QPA_PLATFORM DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS QT_LINUX_ACCESSIBILITY_ALWAYS_ON QT_ACCESSIBILITY
export QT_LOGGING_RULES="*.debug=false" XDG_RUNTIME_DIR=$work

load() { cut -d' ' -f1 /proc/loadavg; }
loads=()
rows=()
row() { rows+=("$(printf '%s|%s|%s|%s' "$1" "$2" "$3" "$4")"); }
holds() { awk -v v="$1" -v t="$2" 'BEGIN { print (v <= t) ? "yes" : "no" }'; }
value() { awk -v k="$1" '$1 == k { print $2 }' "$2"; }
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# CPU time of all threads of some processes, in nanoseconds (utime and stime in /proc/PID/stat
# count in steps of 10 ms, too coarse for an idle program).
cpu_ns() {
  local pid
  for pid; do cat /proc/"$pid"/task/*/schedstat 2>/dev/null || true; done | awk '{ sum += $1 } END { printf "%d", sum }'
}
now_ns() { date +%s%N; }
# Per cent of one core, and milliseconds, between two readings over a number of seconds.
share() { awk -v a="$1" -v b="$2" -v s="$3" 'BEGIN { printf "%.2f", 100 * (b - a) / 1e9 / s }'; }
spent() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", (b - a) / 1e6 }'; }
# Milliseconds of CPU per second of wall time (10 ms/s is 1 % of one core), from nanoseconds.
per_second() { awk -v c="$1" -v w="$2" 'BEGIN { printf "%.2f\n", c / 1e6 / (w / 1e9) }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0) ? a / b : 0 }'; }
# The descendants of a process (for the processes of a D-Bus session).
descendants() {
  local child
  for child in $(ps -o pid= --ppid "$1"); do echo "$child"; descendants "$child"; done
}

# A window's top-left corner in root coordinates (no window manager: no frame); waits at most
# 20 s for it to show.
find_window() {
  window=$(timeout 60 xdotool search --sync --onlyvisible --name "$1" | head -1) ||
    fail "timed out after 60 s waiting until a window named $1 shows"
  eval "$(xdotool getwindowgeometry --shell "$window")"
  left=$X top=$Y
}
# The program's main window and the centre of one of its controls, in root coordinates; the
# controls sit at fixed places in the client area (app/MainForm.cpp).
start_program() {
  "$@" 2>>"$results/$step.stderr" &
  app=$!
  pids+=("$app")
  find_window '^Mivoro toy$'
}
click_at() { xdotool mousemove "$((left + $1))" "$((top + $2))" click 1; }
jdi() { click_at 165 20; }          # Button1, "Jdi"
pust_to() { click_at 341 20; }      # Button3, "Pusť to"
dokola() { click_at 144 152; }      # CheckBox2, "Pouštět dokola": its box
# Recording started from the keyboard, so that no click of the pointer is part of what is
# measured or recorded: the window takes the focus, which is on the list, and Tab brings it to
# Jdi, which the space bar presses.
jdi_from_keyboard() {
  xdotool windowfocus --sync "$window"
  "$build/tests/e2e/xtest-tap" key Tab
  "$build/tests/e2e/xtest-tap" key space
}
stop_program() { end "$app"; }
# Waits at most 10 s for a process to end by itself.
await_end() {
  wait_until 10 "$2 ends" ended "$1"
  end "$1"
}

# The scripted input of the CPU comparison: a steady hand (pointer-path, XTest moves from one
# process) takes the pointer along a row, one pixel every 10 ms, from path_x, path_y.
path_x=12 path_y=600
path_end=$((path_x + path_positions - 1)),$path_y
# Milliseconds of CPU per second that the given processes spend while the path runs.
cpu_during_path() {
  local before after start finish
  before=$(cpu_ns "$@") start=$(now_ns)
  "$build/bench/pointer-path" "$path_x" "$path_y" "$path_positions" 10
  finish=$(now_ns) after=$(cpu_ns "$@")
  per_second $((after - before)) $((finish - start))
}
# ... and while they are left alone for a number of seconds.
cpu_during_sleep() {
  local before after start finish pid=$1 seconds=$2
  before=$(cpu_ns "$pid") start=$(now_ns)
  sleep "$seconds"
  finish=$(now_ns) after=$(cpu_ns "$pid")
  per_second $((after - before)) $((finish - start))
}
settle() { xdotool mousemove "$path_x" "$path_y"; sleep 1; }

# One round of the CPU comparison: each subject in turn, under the same path.
cpu_floor_round() {
  "$build/bench/minimal-window" --tick 2>>"$results/$step.stderr" &
  local floor=$!
  pids+=("$floor")
  find_window '^Minimal window$'
  settle
  cpu_during_path "$floor" >>"$work/cpu-floor.txt"
  end "$floor"
}
# The least playback can cost: the floor's window moving the pointer along the recorded row at
# every tick, through XTest, without other input, for as long as playback is timed.
cpu_move_floor_round() {
  "$build/bench/minimal-window" --move "$path_x" "$path_y" "$path_positions" 2>>"$results/$step.stderr" &
  local floor=$!
  pids+=("$floor")
  find_window '^Minimal window$'
  sleep 1
  cpu_during_sleep "$floor" "$play_seconds" >>"$work/cpu-move-floor.txt"
  end "$floor"
}
cpu_cnee_round() {
  # The whole screen's pointer motion and buttons, to a file, until it is ended.
  cnee --record --mouse --events-to-record -1 --data-to-record -1 --seconds-to-record -1 \
    --out-file "$work/cnee.xns" --err-file "$results/cnee.log" 2>>"$results/cnee.log" &
  local cnee=$!
  pids+=("$cnee")
  settle
  kill -0 "$cnee" 2>/dev/null || fail "cnee did not start"
  cpu_during_path "$cnee" >>"$work/cpu-cnee.txt"
  sleep 0.5
  end "$cnee"
  # What it recorded: lines of numbers whose second field is the event type, MotionNotify 6.
  awk -F, '$1 ~ /^[0-9]+$/ && $2 == 6 { n++ } END { print n + 0 }' "$work/cnee.xns" >>"$work/cnee-moves.txt"
}
# The program records the path, then plays the recording back in a loop, without other input.
cpu_program_round() {
  start_program "$build/mivoro-toy"
  settle
  jdi_from_keyboard
  sleep 0.2
  cpu_during_path "$app" >>"$work/cpu-program.txt"
  "$build/tests/e2e/xtest-tap" key k
  sleep 0.5
  dokola
  pust_to
  sleep 1
  cpu_during_sleep "$app" "$play_seconds" >>"$work/cpu-playback.txt"
  # The player was at work: the pointer stays on the recorded row and moves along it (looked at
  # for a second: the recording holds still moments at its start and end, under one second).
  local seen
  seen=$(for _ in 1 2 3 4 5 6; do xdotool getmouselocation | cut -d' ' -f1-2; sleep 0.2; done |
         awk -v y="y:$path_y" '$2 != y { off = 1 } { at[$1] = 1 } END { print (!off && length(at) > 1) ? "yes" : "no" }')
  echo "$seen" >>"$work/playback-seen.txt"
  stop_program
}
# The same recording with a screen reader's bus present: a D-Bus session whose accessibility
# bus (at-spi-bus-launcher, with a screen reader announced) the program joins, as Qt does when a
# screen reader runs. Afterwards the list is read through that bus.
cpu_accessible_round() {
  rm -f "$work/bus" "$work/a11y.pid"
  # shellcheck disable=SC2016
  dbus-run-session -- bash -c '
    "$1" --launch-immediately --a11y=1 --screen-reader=1 &
    gdbus wait --session --timeout 10 org.a11y.Bus || { echo "bench/run.sh: the accessibility bus did not start" >&2; exit 1; }
    echo "$DBUS_SESSION_BUS_ADDRESS" >"$2"
    echo $$ >"$3"
    exec env QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$4"' bus "$spi_launcher" "$work/bus" "$work/a11y.pid" "$build/mivoro-toy" \
    >>"$results/a11y.log" 2>&1 &
  local session=$!
  pids+=("$session")
  find_window '^Mivoro toy$'
  app=$(cat "$work/a11y.pid")
  pids+=("$app")
  # The bus's own processes: the session's and the accessibility bus's daemons, the launcher, and
  # the registry (which the accessibility bus starts, as a child of no one here).
  local address bus registry before bus_before start finish after bus_after
  address=$(cat "$work/bus")
  bus=$(descendants "$session" | grep -v -x "$app" | tr '\n' ' ')
  registry=$(DBUS_SESSION_BUS_ADDRESS=$address gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
               --method org.a11y.Bus.GetAddress | sed -E "s/^\('(.*)',\)$/\1/")
  registry=$(gdbus call --address "$registry" --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
               --method org.freedesktop.DBus.GetConnectionUnixProcessID org.a11y.atspi.Registry | sed -E 's/^\(uint32 ([0-9]+),\)$/\1/')
  [[ $registry =~ ^[0-9]+$ ]] || { echo "bench/run.sh: no AT-SPI registry on the accessibility bus" >&2; exit 1; }
  bus+=" $registry"
  echo "$bus" >>"$work/accessible-bus-pids.txt"
  settle
  jdi_from_keyboard
  sleep 0.2
  # shellcheck disable=SC2086
  before=$(cpu_ns "$app") bus_before=$(cpu_ns $bus) start=$(now_ns)
  "$build/bench/pointer-path" "$path_x" "$path_y" "$path_positions" 10
  # shellcheck disable=SC2086
  finish=$(now_ns) after=$(cpu_ns "$app") bus_after=$(cpu_ns $bus)
  per_second $((after - before)) $((finish - start)) >>"$work/cpu-accessible.txt"
  per_second $((bus_after - bus_before)) $((finish - start)) >>"$work/cpu-accessible-bus.txt"
  "$build/tests/e2e/xtest-tap" key k
  sleep 0.5
  DBUS_SESSION_BUS_ADDRESS=$address timeout 60 /usr/bin/python3 "$root/bench/accessible-list.py" "$app" \
    >"$work/accessible-list.txt" 2>>"$results/a11y.log" ||
    fail "the list could not be read through the screen reader's bus within 60 s"
  local entries first middle last
  entries=$(value entries "$work/accessible-list.txt") first=$(value first "$work/accessible-list.txt")
  middle=$(value middle "$work/accessible-list.txt") last=$(value last "$work/accessible-list.txt")
  echo "${entries:-0} ${first:--} ${middle:--} ${last:--}" >>"$work/accessible-read.txt"
  # The program is not this shell's child: the session ends when it has, with its daemons.
  stop_program
  await_end "$session" "the D-Bus session, with the program"
}

# Goal 3: CPU under one scripted input, side by side in one run: the floor, a general X event
# recorder (GNU Xnee's cnee), the program recording, the program playing back, and the program
# recording with a screen reader's bus present; in interleaved rounds, medians reported.
cpu() {
  rm -f "$work"/cpu-*.txt "$work"/cnee-moves.txt "$work"/playback-seen.txt "$work"/accessible-*.txt "$results/a11y.log" "$results/cnee.log"
  for round in $(seq "$rounds"); do
    echo "CPU under the pointer path, round $round of $rounds..." >&2
    loads+=("$(load)")
    cpu_floor_round
    cpu_cnee_round
    cpu_program_round
    cpu_move_floor_round
    cpu_accessible_round
  done
  cp "$work"/cpu-*.txt "$work"/cnee-moves.txt "$work"/playback-seen.txt "$work"/accessible-*.txt "$results/"
  each() { paste -sd/ "$work/$1" | sed 's|/| / |g'; }
  # Each round's figure over that round's floor: steadier than the medians while the load drifts.
  rounds_ratio() { paste -d' ' "$work/$1" "$work/cpu-floor.txt" | awk '{ printf "%.2f\n", ($2 > 0) ? $1 / $2 : 0 }' | paste -sd/ | sed 's|/| / |g'; }
  floor=$(median <"$work/cpu-floor.txt" | xargs printf "%.2f")
  cnee=$(median <"$work/cpu-cnee.txt" | xargs printf "%.2f")
  program=$(median <"$work/cpu-program.txt" | xargs printf "%.2f")
  playback=$(median <"$work/cpu-playback.txt" | xargs printf "%.2f")
  move_floor=$(median <"$work/cpu-move-floor.txt" | xargs printf "%.2f")
  accessible=$(median <"$work/cpu-accessible.txt" | xargs printf "%.2f")
  bus_ms=$(median <"$work/cpu-accessible-bus.txt" | xargs printf "%.2f")
  local path
  path="$(printf "%'d" "$path_positions") positions, one every 10 ms"
  row "3. CPU, floor: a Qt window whose precise 10 ms timer does nothing, under the path ($path; median of $rounds rounds)" \
      "$floor ms/s ($(each cpu-floor.txt)); 1.00 × floor" "(figure)" "-"
  row "3. CPU, peer: GNU Xnee \`cnee --record --mouse\` recording the same path" \
      "$cnee ms/s ($(each cpu-cnee.txt)); $(ratio "$cnee" "$floor") × floor (each round: $(rounds_ratio cpu-cnee.txt)); it recorded $(each cnee-moves.txt) moves" "(figure)" "-"
  row "3. CPU while recording the same path (started from the keyboard)" \
      "$program ms/s ($(each cpu-program.txt)); $(ratio "$program" "$floor") × floor (each round: $(rounds_ratio cpu-program.txt)), $(ratio "$program" "$cnee") × cnee" \
      "<= 1.2 × floor, below cnee" \
      "$(awk -v p="$program" -v f="$floor" -v c="$cnee" 'BEGIN { print (p <= 1.2 * f && p < c) ? "yes" : "no" }')"
  row "3. CPU, floor of playback: the floor's window moving the pointer along the row through XTest at every tick ($play_seconds s, no other input)" \
      "$move_floor ms/s ($(each cpu-move-floor.txt)); $(ratio "$move_floor" "$floor") × floor (each round: $(rounds_ratio cpu-move-floor.txt))" "(figure)" "-"
  row "3. CPU while playing back that recording in a loop ($play_seconds s, no other input)" \
      "$playback ms/s ($(each cpu-playback.txt)); $(ratio "$playback" "$floor") × floor (each round: $(rounds_ratio cpu-playback.txt)), $(ratio "$playback" "$move_floor") × the floor of playback; pointer seen moving along the row: $(each playback-seen.txt)" \
      "<= 1.3 × floor" \
      "$(awk -v p="$playback" -v f="$floor" 'BEGIN { print (p <= 1.3 * f) ? "yes" : "no" }')"
  row "3. CPU while recording the same path, with a screen reader's bus (AT-SPI)" \
      "$accessible ms/s ($(each cpu-accessible.txt)); $(ratio "$accessible" "$floor") × floor (each round: $(rounds_ratio cpu-accessible.txt)); without the bus $program ms/s; the bus's own processes $bus_ms ms/s ($(each cpu-accessible-bus.txt)) more" \
      "(figure, beside the one without)" "-"
  row "3. the list read through the screen reader's bus after recording (entries, first, middle, last)" \
      "$(paste -sd';' "$work/accessible-read.txt" | sed 's/;/; /g')" \
      "at least $(printf "%'d" "$path_positions") entries, first $path_x,$path_y, last $path_end" \
      "$(awk -v n="$path_positions" -v first="$path_x,$path_y" -v last="$path_end" \
           '!($1 >= n && $2 == first && $4 == last) { bad = 1 } END { print (NR > 0 && !bad) ? "yes" : "no" }' "$work/accessible-read.txt")"
}

# Goal 3: CPU while idle, from 5 s after start, and the timer and poll calls the program makes
# then, counted by strace.
idle() {
  echo "CPU of the program, $idle_seconds s idle..." >&2
  start_program "$build/mivoro-toy"
  sleep 5
  loads+=("$(load)")
  idle_before=$(cpu_ns "$app")
  sleep "$idle_seconds"
  idle_after=$(cpu_ns "$app")
  # (Qt flushes its pixmap cache once, 30 s after the window was created: a millisecond or two
  # in this window.) Then what the program asks of the kernel while idle: a poll with a timeout,
  # or a timer set, would be a timer; a poll that waits without one is not.
  strace -f -qq -e trace=timerfd_settime,poll,ppoll -p "$app" -o "$work/idle.strace" 2>/dev/null &
  tracer=$!
  pids+=("$tracer")
  sleep 10
  kill -INT "$tracer"; wait "$tracer" 2>/dev/null || true
  forget "$tracer"
  stop_program
  cp "$work/idle.strace" "$results/"
  idle_calls=$(grep -c -e 'poll(' -e 'timerfd_settime(' "$results/idle.strace" || true)
  idle_timed=$(grep -c -E -e 'timerfd_settime\(' -e 'poll\(.*\], [0-9]+, [0-9]' "$results/idle.strace" || true)
  idle_cpu=$(share "$idle_before" "$idle_after" "$idle_seconds")
  row "3. CPU while idle ($idle_seconds s)" \
      "$idle_cpu % ($(spent "$idle_before" "$idle_after") ms); then in 10 s: $idle_calls poll/timer calls, $idle_timed of them with a timeout or setting a timer (strace -f)" \
      "0, no timer" \
      "$(awk -v c="$idle_cpu" -v n="$idle_timed" 'BEGIN { print (c < 0.05 && n == 0) ? "yes" : "no" }')"
}

# Of three runs (PREFIX-1.txt to PREFIX-3.txt), the one with the median 99th percentile: one busy
# moment of another program on the machine should not make the figure.
median_run() {
  local run
  for run in 1 2 3; do echo "$(value interval_p99_ms "$1-$run.txt") $1-$run.txt"; done | sort -n | sed -n 2p | cut -d' ' -f2
}

# Goals 1 and 2: tick period at three lengths of the list, and resident memory per entry.
tick_measured=
tick() {
  tick_measured=yes
  for entries in 0 1000000 10000000; do
    echo "Tick period with $entries entries in the list (3 runs)..." >&2
    loads+=("$(load)")
    for run in 1 2 3; do
      "$build/bench/tick-bench" "$entries" "$tick_seconds" >"$results/tick-$entries-$run.txt" 2>"$results/tick-$entries-$run.stderr"
    done
    t=$(median_run "$results/tick-$entries")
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

# The tick bench built for Windows, under Wine on the same Xvfb, in a Wine prefix of its own, at
# the same lengths of the list: the Win32 program's own 10 ms tick (the component layer's periodic
# tick), on Wine's X11 driver rather than on Windows. Beside it the tick step's figures, from this
# run or, when the step was left out, from the last run that measured them.
wine() {
  local entries run t linux
  wine_prefix=$work/wine-prefix
  export WINEPREFIX=$wine_prefix
  for entries in 0 1000000 10000000; do
    echo "Tick period under Wine with $entries entries in the list (3 runs)..." >&2
    loads+=("$(load)")
    for run in 1 2 3; do
      timeout $((tick_seconds + 180)) "$root/cmake/wine-run.sh" "$build_win/bench/tick-bench.exe" "$entries" "$tick_seconds" \
        >"$results/wine-tick-$entries-$run.txt" 2>"$results/wine-tick-$entries-$run.stderr" ||
        fail "tick-bench.exe with $entries entries ended with status $?"
    done
    t=$(median_run "$results/wine-tick-$entries")
    linux="Linux: not measured yet (STEPS=tick)"
    if [[ -s $results/tick-$entries-3.txt ]]; then
      linux=$(median_run "$results/tick-$entries")
      linux="Linux (X server's clock): mean $(value interval_mean_ms "$linux") ms, p99 $(value interval_p99_ms "$linux") ms, CPU a tick $(value cpu_per_tick_us "$linux") µs"
      [[ -n $tick_measured ]] || linux+=" (an earlier run)"
    fi
    row "1. tick interval under Wine, list of $(printf "%'d" "$entries") (Win32 program's own 10 ms tick; Wine's X11 driver on Xvfb, not Windows; median run of 3)" \
        "mean $(value interval_mean_ms "$t") ms, p99 $(value interval_p99_ms "$t") ms (median $(value interval_median_ms "$t") ms, max $(value interval_max_ms "$t") ms; $(value ticks "$t") ticks), CPU a tick $(value cpu_per_tick_us "$t") µs (the process's, from GetProcessTimes: Wine's count of a thread's CPU is too coarse for one tick); $linux" \
        "(figure, beside Linux)" "-"
  done
  t=$(ls "$results"/wine-tick-10000000-*.txt | head -1)
  row "2. resident memory per entry under Wine, 10 M (working set)" \
      "$(value rss_bytes_per_entry "$t") B (store reserves $(value store_bytes_per_entry "$t") B; 10 M filled in $(value prefill_seconds "$t") s)" \
      "(figure)" "-"
  wineserver -k 2>/dev/null || true
  unset WINEPREFIX
  wine_prefix=
}

# Goal 4: record about 1,000 entries while a steady hand (pointer-path, XTest moves) takes the
# pointer along a row of 480 distinct positions, one every 20 ms, then play them back; the
# pointer observer times the moves of both. Recording's length: between the moves to the first
# and the last of those positions that the list holds, as the observer saw the hand make them;
# playback's: between the moves to the same two positions made by the player. The list is read
# through the end-to-end tests' probe, once playback is over.
pace() {
  echo "Playback pace..." >&2
  "$build/tests/e2e/pointer-observer" >"$work/observer.txt" 2>>"$results/$step.stderr" &
  pids+=($!)
  wait_until 5 "the pointer observer is ready" grep -q ready "$work/observer.txt"
  # The probe lists the entries only once the gate file exists: listing them at every change
  # would load the program while it records and plays.
  start_program env LD_PRELOAD="$build/tests/e2e/libmivoro_probe.so" MIVORO_PROBE_OUT="$work/probe.txt" \
    MIVORO_PROBE_ENTRIES_WHILE="$work/list-entries" "$build/mivoro-toy"
  probe_shows() { grep -q -- "$1" "$work/probe.txt" 2>/dev/null; }
  loads+=("$(load)")
  jdi
  "$build/bench/pointer-path" 100 600 480 20
  "$build/tests/e2e/xtest-tap" key k
  wait_until 10 "the recording stops (Pusť to enabled)" probe_shows "control Button3 .* enabled=1"
  sleep 0.5
  xdotool mousemove "$((left + 341))" "$((top + 20))"   # Button3, "Pusť to"
  sleep 0.5
  boundary=$(wc -l <"$work/observer.txt")
  xdotool click 1
  wait_until 10 "the playback starts (Pusť to disabled)" probe_shows "control Button3 .* enabled=0"
  wait_until 60 "the playback ends (Pusť to enabled)" probe_shows "control Button3 .* enabled=1"
  touch "$work/list-entries"
  all_listed() {
    local listed
    listed=$(grep -c '^entry ' "$work/probe.txt" || true)
    [[ $listed -gt 0 && $listed == "$(awk '$1 == "accessible-entries" { print $3 }' "$work/probe.txt")" ]]
  }
  wait_until 10 "the probe lists every entry" all_listed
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

# Entries a second while recording on a display that answers late: the program behind the
# delaying proxy (bench/DelayProxy.cpp, built with the end-to-end tests), on the same Xvfb,
# records a path of proxy_positions positions, one every 10 ms; the entries at the path's
# positions before its last one, over the time the path took to get there. Beside it the same
# with the clock's connection refused (the proxy closes the program's second connection), so
# that a timer paces the recording, with a round trip a tick.
#   proxy_round DELAY REFUSE FILE: one recording; its entries a second are added to FILE in $work,
#   and the seconds from start to the window showing to FILE.open.
proxy_round() {
  local delay=$1 refuse=$2 proxy entries started
  "$build/tests/e2e/delay-proxy" "$delay" "/tmp/.X11-unix/X$display" ${refuse:+"$refuse"} >"$work/proxy-display" &
  proxy=$!
  pids+=("$proxy")
  for _ in $(seq 50); do [[ -s $work/proxy-display ]] && break; sleep 0.1; done
  [[ -s $work/proxy-display ]] || { echo "bench/run.sh: the delaying proxy did not start" >&2; exit 1; }
  rm -f "$work/probe.txt" "$work/list-entries"
  # Over TCP the program keeps the toolkit from shared memory itself.
  started=$(date +%s.%N)
  start_program env DISPLAY="$(head -1 "$work/proxy-display")" \
    LD_PRELOAD="$build/tests/e2e/libmivoro_probe.so" MIVORO_PROBE_OUT="$work/probe.txt" \
    MIVORO_PROBE_ENTRIES_WHILE="$work/list-entries" "$build/mivoro-toy"
  awk -v a="$started" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f\n", b - a }' >>"$work/$3.open"
  probe_shows() { grep -q -- "$1" "$work/probe.txt" 2>/dev/null; }
  for _ in $(seq 100); do probe_shows "control Button1 .* enabled=1" && break; sleep 0.1; done
  xdotool mousemove "$((proxy_x - 1))" "$path_y"
  sleep 0.5
  jdi
  for _ in $(seq 200); do probe_shows "control Button1 .* enabled=0" && break; sleep 0.1; done
  sleep 0.5
  "$build/bench/pointer-path" "$proxy_x" "$path_y" "$proxy_positions" 10
  sleep 0.5
  "$build/tests/e2e/xtest-tap" key k
  for _ in $(seq 200); do probe_shows "control Button3 .* enabled=1" && break; sleep 0.1; done
  touch "$work/list-entries"
  for _ in $(seq 100); do
    listed=$(grep -c '^entry ' "$work/probe.txt" || true)
    [[ $listed -gt 0 && $listed == "$(awk '$1 == "accessible-entries" { print $3 }' "$work/probe.txt")" ]] && break
    sleep 0.1
  done
  entries=$(awk -F'[ ,]' -v x="$proxy_x" -v n="$proxy_positions" -v y="$path_y" \
              '$1 == "entry" && $3 == y && $2 >= x && $2 < x + n - 1 { c++ } END { print c + 0 }' "$work/probe.txt")
  cp "$work/probe.txt" "$results/proxy-$delay-$([[ -n $refuse ]] && echo timer || echo clock).txt"
  stop_program
  end "$proxy"
  awk -v c="$entries" -v n="$proxy_positions" 'BEGIN { printf "%.1f\n", c / ((n - 1) / 100) }' >>"$work/$3"
}
proxy() {
  proxy_x=12
  rm -f "$work"/proxy-clock.txt* "$work"/proxy-timer.txt*
  local clock timer opened delay
  # The timer's round trip a tick is shown up to 50 ms each way; past that it only gets slower.
  for delay in 0 10 25 50 100 150; do
    echo "Recording behind a proxy delaying each way by $delay ms..." >&2
    loads+=("$(load)")
    proxy_round "$delay" "" proxy-clock.txt
    ((delay > 50)) || proxy_round "$delay" 2 proxy-timer.txt
  done
  cp "$work"/proxy-clock.txt* "$work"/proxy-timer.txt* "$results/"
  mapfile -t clock <"$work/proxy-clock.txt"
  mapfile -t timer <"$work/proxy-timer.txt"
  mapfile -t opened <"$work/proxy-clock.txt.open"
  row "entries a second while recording over a proxy delaying each direction by 0 / 10 / 25 / 50 / 100 / 150 ms ($(printf "%'d" "$proxy_positions") positions, one every 10 ms)" \
      "$(IFS=/; echo "${clock[*]}" | sed 's|/| / |g'); window shown after $(IFS=/; echo "${opened[*]}" | sed 's|/| / |g') s; paced by a timer with a round trip a tick (the clock's connection refused), up to 50 ms: $(IFS=/; echo "${timer[*]}" | sed 's|/| / |g')" \
      "100 ± 2 at every delay" \
      "$(printf '%s\n' "${clock[@]}" | awk '$1 < 98 || $1 > 102 { bad = 1 } END { print bad ? "no" : "yes" }')"
}

# Where a tick's time goes. Instructions: tick-bench's recording (the real window and X11
# desktop, the X server's clock) counted by callgrind, a tick's share in the event loop and in its
# parts (bench/callgrind-breakdown.py), with an empty list and with a million entries. System
# calls: strace counts those of the program recording the CPU comparison's path and then playing
# it back in a loop, and of the floor under the same path, per tick (100 a second).
syscalls_per_tick() {
  # strace -c's table: calls in the 4th column, errors (when any) in the 5th, the call last.
  awk -v ticks="$2" '$NF == "poll" || $NF == "recvmsg" || $NF == "writev" || $NF == "read" || $NF == "write" {
                       n[$NF] = $4; if (NF == 6) e[$NF] = $5 }
                     END { printf "poll %.2f, recvmsg %.2f (%.2f finding nothing), writev %.2f, read %.2f, write %.2f",
                             n["poll"] / ticks, n["recvmsg"] / ticks, e["recvmsg"] / ticks, n["writev"] / ticks,
                             n["read"] / ticks, n["write"] / ticks }' "$1"
}
# Counts the system calls of a process (all its threads) while a command runs.
strace_during() {
  local pid=$1 out=$2 tracer
  shift 2
  strace -f -c -p "$pid" -o "$out" 2>/dev/null &
  tracer=$!
  pids+=("$tracer")
  sleep 0.5
  "$@"
  kill -INT "$tracer"
  wait "$tracer" 2>/dev/null || true
  forget "$tracer"
}
breakdown() {
  local entries b
  for entries in 0 1000000; do
    echo "Instructions of a recording tick, $entries entries in the list (callgrind, $breakdown_seconds s)..." >&2
    loads+=("$(load)")
    rm -f "$work"/callgrind.out*
    valgrind --tool=callgrind --dump-instr=no --callgrind-out-file="$work/callgrind.out" \
      "$build/bench/tick-bench" "$entries" "$breakdown_seconds" >"$results/breakdown-tick-$entries.txt" 2>>"$results/$step.stderr"
    [[ -s $work/callgrind.out.1 ]] || fail "callgrind wrote no profile of the recording"
    /usr/bin/python3 "$root/bench/callgrind-breakdown.py" "$work/callgrind.out.1" >"$results/breakdown-$entries.txt"
    b=$results/breakdown-$entries.txt
    row "where a recording tick goes, list of $(printf "%'d" "$entries"): instructions a tick (callgrind, $(value ticks "$b") ticks)" \
        "$(value instructions_loop "$b") in the event loop: the recorder's handler $(value instructions_recorder "$b") (of which the list's append $(value instructions_append "$b")), the view's update and paint $(value instructions_paint "$b"), the clock's reply and the loop's own work $(value instructions_rest "$b")" \
        "(figure)" "-"
  done
  echo "System calls a tick: floor, recording, playback (strace)..." >&2
  loads+=("$(load)")
  local ticks=$path_positions
  "$build/bench/minimal-window" --tick 2>>"$results/$step.stderr" &
  local floor=$!
  pids+=("$floor")
  find_window '^Minimal window$'
  settle
  strace_during "$floor" "$results/syscalls-floor.txt" "$build/bench/pointer-path" "$path_x" "$path_y" "$path_positions" 10
  end "$floor"
  start_program "$build/mivoro-toy"
  settle
  jdi_from_keyboard
  sleep 0.2
  strace_during "$app" "$results/syscalls-recording.txt" "$build/bench/pointer-path" "$path_x" "$path_y" "$path_positions" 10
  "$build/tests/e2e/xtest-tap" key k
  sleep 0.5
  dokola
  pust_to
  sleep 1
  strace_during "$app" "$results/syscalls-playback.txt" sleep "$play_seconds"
  stop_program
  row "system calls a tick (strace -f -c; floor and recording under the path, $(printf "%'d" "$path_positions") ticks; playback $play_seconds s)" \
      "floor: $(syscalls_per_tick "$results/syscalls-floor.txt" "$ticks"); recording: $(syscalls_per_tick "$results/syscalls-recording.txt" "$ticks"); playback: $(syscalls_per_tick "$results/syscalls-playback.txt" "$((play_seconds * 100))")" \
      "(figure)" "-"
}

# Goal 5: exec to the main window mapped, beside a minimal Qt Widgets window built alike.
startup() {
  echo "Start-up..." >&2
  loads+=("$(load)")
  for _ in $(seq 7); do
    "$build/bench/startup-time" "Mivoro toy" "$build/mivoro-toy" >>"$work/startup-program.txt" 2>>"$results/$step.stderr"
    "$build/bench/startup-time" "Minimal window" "$build/bench/minimal-window" >>"$work/startup-minimal.txt" 2>>"$results/$step.stderr"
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
  "$build/bench/micro-bench" --benchmark_out="$results/micro.json" --benchmark_out_format=json >"$results/micro.txt" 2>"$results/micro.stderr"
  figure() { awk -v n="$1" '$1 == n { print $2, $3 }' "$results/micro.txt"; }
  row "micro: list box append, 0 / 1 M / 10 M" \
      "$(figure BM_ListBoxAdd/0/iterations:10000 | cut -d' ' -f1) / $(figure BM_ListBoxAdd/1000000/iterations:10000 | cut -d' ' -f1) / $(figure BM_ListBoxAdd/10000000/iterations:10000 | cut -d' ' -f1) ns; with its events handled: $(figure BM_ListBoxAddAndUpdate/0/iterations:2000 | cut -d' ' -f1) / $(figure BM_ListBoxAddAndUpdate/1000000/iterations:2000 | cut -d' ' -f1) / $(figure BM_ListBoxAddAndUpdate/10000000/iterations:2000 | cut -d' ' -f1) ns" \
      "same at every length" "-"
  row "micro: write / read an entry" \
      "PositionText $(figure BM_PositionText), EntryCoordinate x+y $(figure BM_EntryCoordinate/position)" "(figure)" "-"
}

for step in $steps; do
  : >"$results/$step.stderr"
  "$step"
done
step=report

{
  echo
  echo "Measured $(date -u +%Y-%m-%d) on $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'),"
  echo "Debian $(cat /etc/debian_version), Qt $(qtpaths6 --qt-version 2>/dev/null || echo 6), Xvfb; load average before each step: ${loads[*]}"
  echo
  echo "| goal | figure | target | holds |"
  echo "|---|---|---|---|"
  for r in "${rows[@]}"; do echo "| ${r//|/ | } |"; done
} | tee "$results/table.md"
