#!/bin/bash
# Peak memory (VmHWM, resident) of the program against Aisleriot's Klondike, both in a window
# of WIDTHxHEIGHT (default 1920x1200, a maximised window on a screen of that size), after the
# deal is shown and one card has been dragged. Not part of the test suite: needs aisleriot.
#
#   DISPLAY=:61 tests/gui/perf/peakmem.sh build/bin/ZelSolitaire [WIDTHxHEIGHT] [RUNS]
set -u
zel="$(realpath "${1:?usage: peakmem.sh PATH/TO/ZelSolitaire [WIDTHxHEIGHT] [RUNS]}")"
size="${2:-1920x1200}"
runs="${3:-3}"
width=${size%x*}
height=${size#*x}
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export NO_AT_BRIDGE=1 GSETTINGS_BACKEND=keyfile
one() { # name command...
  local name=$1
  shift
  "$@" >/dev/null 2>&1 &
  local pid=$!
  sleep 3
  # One drag across the middle of the table, so the moving layers are counted too.
  xdotool mousemove $((width / 2)) $((height / 4)) mousedown 1 sleep 0.1 \
    mousemove $((width / 2 + 80)) $((height / 2)) sleep 0.1 mouseup 1
  sleep 0.5
  local hwm
  hwm=$(awk '/^VmHWM/ {print $2}' /proc/$pid/status)
  kill $pid; wait $pid 2>/dev/null
  echo "$name size=$size peak_kib=$hwm"
}
for _ in $(seq "$runs"); do
  export HOME="$work/zel" XDG_CONFIG_HOME="$work/zel/.config"
  mkdir -p "$XDG_CONFIG_HOME/ZelSoftware"
  printf '[General]\nFirstRun=0\nCardSize=0\nGame=0\n[Windows]\nKlondike\\Width=%s\nKlondike\\Height=%s\nKlondike\\Maximized=false\n' \
    "$width" "$height" >"$XDG_CONFIG_HOME/ZelSoftware/ZelSolitaire.conf"
  one zel "$zel"
  export HOME="$work/sol" XDG_CONFIG_HOME="$work/sol/.config"
  mkdir -p "$XDG_CONFIG_HOME/glib-2.0/settings"
  printf '[org/gnome/solitaire/window-state]\nwidth=%s\nheight=%s\n' "$width" "$height" \
    >"$XDG_CONFIG_HOME/glib-2.0/settings/keyfile"
  one sol /usr/games/sol --variation klondike
done
