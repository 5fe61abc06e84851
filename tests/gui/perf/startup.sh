#!/bin/bash
# Start-up against Aisleriot's Klondike, alternating, warm (one unmeasured run of each first):
# time until the window has finished painting the first deal, CPU time and peak memory, at
# card size 88 x 130 and 176 x 260 (Aisleriot's window sized so that its cards come out about
# as large). Not part of the test suite: needs libxdamage-dev and aisleriot.
#
#   DISPLAY=:61 tests/gui/perf/startup.sh build/bin/ZelSolitaire [RUNS]
#
# Each line: map_ms (first window mapped), painted_ms (last damage before 700 ms of quiet),
# cpu_ms and maxrss_kib of the process (wait4).
set -u
here="$(cd "$(dirname "$0")" && pwd)"
zel="$(realpath "${1:?usage: startup.sh PATH/TO/ZelSolitaire [RUNS]}")"
runs="${2:-5}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cc -O2 -o "$work/paintwatch" "$here/paintwatch.c" -lX11 -lXdamage || exit 1
export NO_AT_BRIDGE=1 GSETTINGS_BACKEND=keyfile
setup_zel() { # card size index
  export HOME="$work/zel" XDG_CONFIG_HOME="$work/zel/.config"
  mkdir -p "$XDG_CONFIG_HOME/ZelSoftware"
  printf '[General]\nFirstRun=0\nCardSize=%s\nGame=0\n' "$1" >"$XDG_CONFIG_HOME/ZelSoftware/ZelSolitaire.conf"
}
setup_sol() { # window width height
  export HOME="$work/sol" XDG_CONFIG_HOME="$work/sol/.config"
  mkdir -p "$XDG_CONFIG_HOME/glib-2.0/settings"
  printf '[org/gnome/solitaire/window-state]\nwidth=%s\nheight=%s\n' "$1" "$2" >"$XDG_CONFIG_HOME/glib-2.0/settings/keyfile"
}
watch() { "$work/paintwatch" 700 10000 "$@" 2>/dev/null; }
for size in 88x130 176x260; do
  if [ $size = 88x130 ]; then index=0; sw=740; sh=560; else index=6; sw=1330; sh=1000; fi
  setup_zel $index; watch "$zel" >/dev/null
  setup_sol $sw $sh; watch /usr/games/sol --variation klondike >/dev/null
  for _ in $(seq "$runs"); do
    setup_zel $index; echo "zel $size $(watch "$zel")"
    setup_sol $sw $sh; echo "sol $size $(watch /usr/games/sol --variation klondike)"
  done
done
