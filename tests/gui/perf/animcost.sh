#!/bin/bash
# CPU cost of one animation frame, for the program and the X server together. The program
# replays the same deal DEALS times (Ctrl+R), once with Options > Animations off and once on;
# each deal is dealt anew either way, and with animations on its cards fly for 0.5 s. The
# difference between the two runs, divided by the frames the program drew (it reports them
# with ZEL_TRACE_ANIMATION), is the cost of a frame. CPU is summed over all threads from
# /proc/PID/task/*/schedstat. Not part of the test suite.
#
#   DISPLAY=:61 tests/gui/perf/animcost.sh build/bin/ZelSolitaire [GAME [CARDSIZE [DEALS]]]
#
# GAME is the stored game number (0 Klondike, 2 Spider), CARDSIZE the stored size index
# (6: 176 x 260). The screen must hold the window (at least 1400 x 1100 for Spider at 176 x 260).
set -u
zel="$(realpath "${1:?usage: animcost.sh PATH/TO/ZelSolitaire [GAME [CARDSIZE [DEALS]]]}")"
game="${2:-0}"
size="${3:-6}"
deals="${4:-20}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export NO_AT_BRIDGE=1 ZEL_TRACE_ANIMATION=1 ZEL_SEED=7
xserver=$(pgrep -o -f "Xvfb $DISPLAY\b")
[ -n "$xserver" ] || { echo "no Xvfb on $DISPLAY"; exit 1; }
cpu_ns() {
  local t sum=0 a b c
  for t in /proc/$1/task/*/schedstat; do read -r a b c <"$t"; sum=$((sum + a)); done
  echo $sum
}
run() { # animations(true|false): prints "CPU_NS FRAMES"
  export HOME="$work/$1" XDG_CONFIG_HOME="$work/$1/.config"
  mkdir -p "$XDG_CONFIG_HOME/ZelSoftware"
  printf '[General]\nFirstRun=0\nCardSize=%s\nGame=%s\nAnimations=%s\n' "$size" "$game" "$1" \
    >"$XDG_CONFIG_HOME/ZelSoftware/ZelSolitaire.conf"
  "$zel" >/dev/null 2>"$work/$1.log" &
  local pid=$! window i
  window="$(timeout 20 xdotool search --sync --onlyvisible --name '^Zel Solitaire$' | head -n 1)"
  sleep 2
  xdotool windowfocus --sync "$window" 2>/dev/null
  sleep 0.3
  local p0 x0 p1 x1
  p0=$(cpu_ns $pid); x0=$(cpu_ns "$xserver")
  for i in $(seq "$deals"); do
    xdotool key --clearmodifiers ctrl+r
    sleep 0.8
  done
  p1=$(cpu_ns $pid); x1=$(cpu_ns "$xserver")
  kill $pid; wait $pid 2>/dev/null
  local frames
  frames=$(awk '/^ZEL_ANIMATION_FRAMES/ {n += $2} END {print n + 0}' "$work/$1.log")
  echo "$((p1 - p0 + x1 - x0)) $frames $((p1 - p0)) $((x1 - x0))"
}
read -r off _ offp offx < <(run false)
read -r on frames onp onx < <(run true)
echo "game=$game size=$size deals=$deals"
echo "animations off: program_ms=$((offp / 1000000)) xserver_ms=$((offx / 1000000))"
echo "animations on:  program_ms=$((onp / 1000000)) xserver_ms=$((onx / 1000000)) frames=$frames"
if [ "$frames" -gt 0 ]; then
  echo "per frame: program+xserver_us=$(((on - off) / frames / 1000)) program_us=$(((onp - offp) / frames / 1000)) xserver_us=$(((onx - offx) / frames / 1000))"
fi
