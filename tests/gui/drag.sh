#!/usr/bin/env bash
# A drag looks the same on the screen whether its steps go straight to the window (the way
# the table shows them on X11) or through Qt's paint events (ZEL_NO_DIRECT_DRAW=1): the same
# deal, the same press and moves in both, and screenshots of the window compared pixel by
# pixel: while the card lies over other piles (a pile framed as the target, the shadow over
# cards, and a window that covered the card's first place and went away), while it hangs
# past the table's left edge, and after a refused drop has glided back. After the refused
# drop the table looks as it did before the press: the release repaints all the drag showed.
# Then a drop that is taken, and a click on the stock after it, look the same both ways: on
# X11 the drag holds the pointer itself from its first step to the release, and the release
# and the next click reach the game as they do through Qt.
#
#   drag.sh PATH/TO/ZelSolitaire
#
# Exit status 0 on success, 77 (skipped) when Xvfb, xdotool or ImageMagick is missing.
set -uo pipefail

program="${1:?usage: drag.sh PATH/TO/ZelSolitaire}"
for tool in Xvfb xdotool import compare; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

work="$(mktemp -d)"
xvfb_pid=""
program_pid=""
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }
# shellcheck source=tests/gui/xvfb.sh
source "$(dirname "$0")/xvfb.sh"

start_xvfb 141 190
export ZEL_SEED=7
export ZEL_UPDATE_URL="http://127.0.0.1:9/updates.txt"  # no network: fail at once
unset QT_QPA_PLATFORM

# shots MODE: runs the program, drags, and leaves MODE-before.png, MODE-over.png, MODE-edge.png,
# MODE-back.png.
# Klondike at 88 x 130 with this deal: column i at x = 6 + 94 i, y = 5 below the menu; the
# seven of diamonds tops the first column and would go onto the eight of clubs atop the last,
# whose face-up card lies 60 pixels lower.
shots() {
  local mode=$1 window x y i
  export HOME="$work/$mode"
  export XDG_CONFIG_HOME="$HOME/.config"
  mkdir -p "$XDG_CONFIG_HOME/ZelSoftware"
  printf '[General]\nFirstRun=0\n' >"$XDG_CONFIG_HOME/ZelSoftware/ZelSolitaire.conf"
  "$program" >"$work/$mode.log" 2>&1 &
  program_pid=$!
  window="$(timeout 20 xdotool search --sync --onlyvisible --name '^Zel Solitaire$' | head -n 1)"
  [ -n "$window" ] || fail "$mode: no window titled \"Zel Solitaire\""
  xdotool windowmove --sync "$window" 0 0
  sleep 1.5  # the deal has landed
  import -window "$window" "$work/$mode-before.png" || fail "$mode: cannot take a screenshot"
  x=$((6 + 44))
  y=$((25 + 5 + 65))
  xdotool mousemove "$x" "$y"
  sleep 0.1
  xdotool mousedown 1
  # Right over the other columns onto the last, a few pixels at a time.
  for i in $(seq 40); do
    xdotool mousemove $((x + i * 94 * 6 / 40)) $((y + i * 2))
    sleep 0.01
  done
  sleep 0.4
  # A window over the first column, where the card lay, and gone again: the table shows that
  # part anew (Qt shows what it holds for the window). Left out without xmessage.
  if command -v xmessage >/dev/null; then
    xmessage -geometry 200x150+0+60 "over the table" >/dev/null 2>&1 &
    local cover=$!
    sleep 0.5
    kill "$cover"
    wait "$cover" 2>/dev/null
    sleep 0.4
  fi
  import -window "$window" "$work/$mode-over.png" || fail "$mode: cannot take a screenshot"
  # Back left, on past the table's left edge.
  for i in $(seq 40); do
    xdotool mousemove $((x + 94 * 6 - i * 15)) $((y + 80 + i * 2))
    sleep 0.01
  done
  sleep 0.4
  import -window "$window" "$work/$mode-edge.png"
  xdotool mouseup 1
  sleep 0.8  # the refused card glides back
  import -window "$window" "$work/$mode-back.png"
  # Again, onto the eight of clubs this time: the drop is taken.
  xdotool mousemove "$x" "$y"
  sleep 0.1
  xdotool mousedown 1
  for i in $(seq 40); do
    xdotool mousemove $((x + i * 94 * 6 / 40)) $((y + i * 2 + i * 60 / 40))
    sleep 0.01
  done
  xdotool mouseup 1
  sleep 0.8
  import -window "$window" "$work/$mode-dropped.png"
  # The first click after the drag turns the stock (bottom left) as any other would.
  xdotool mousemove 50 400 click 1
  sleep 0.8
  import -window "$window" "$work/$mode-turned.png"
  kill "$program_pid"
  wait "$program_pid" 2>/dev/null
  program_pid=""
}

shots direct
ZEL_NO_DIRECT_DRAW=1 shots painted
for shot in before over edge back dropped turned; do
  # The status bar is left out: its clock ticks once a second.
  for mode in direct painted; do
    convert "$work/$mode-$shot.png" -gravity south -chop 0x40 "$work/$mode-$shot-table.png"
  done
  diff="$(compare -metric AE "$work/direct-$shot-table.png" "$work/painted-$shot-table.png" null: 2>&1 | cut -d' ' -f1)"
  [ "$diff" = 0 ] || fail "the '$shot' screenshots differ in $diff pixels"
done
for mode in direct painted; do
  diff="$(compare -metric AE "$work/$mode-before-table.png" "$work/$mode-back-table.png" null: 2>&1 | cut -d' ' -f1)"
  [ "$diff" = 0 ] || fail "$mode: after the refused drop the table differs from before the drag in $diff pixels"
done
# The drag did move the card: the screenshots while dragging differ from the one after it;
# the taken drop and the click after it changed the table.
differs() {  # FIRST SECOND WHAT
  local pixels
  pixels="$(compare -metric AE "$work/direct-$1-table.png" "$work/direct-$2-table.png" null: 2>&1 | cut -d' ' -f1)"
  [ "${pixels:-0}" -gt 1000 ] 2>/dev/null || fail "$3 ($pixels pixels)"
}
differs over back "the drag did not move the card"
differs back dropped "the drop onto the eight of clubs was not taken"
differs dropped turned "the click after the drag did not turn the stock"
echo "PASS"
