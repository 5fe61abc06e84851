#!/usr/bin/env bash
# Smoke test of the real game program under Xvfb: start it with a fresh settings folder and a
# fixed deal, wait for its window, drag a card to a place that takes it, check on screen that
# the table changed, and end the program through the Game menu with the keyboard.
#
#   smoke.sh PATH/TO/ZelSolitaire
#
# Exit status 0 on success, 77 (skipped) when Xvfb, xdotool or ImageMagick is missing.
set -uo pipefail

program="${1:?usage: smoke.sh PATH/TO/ZelSolitaire}"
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

# ---- A display of our own: the first free number from 91 on ----
start_xvfb 91 140

# ---- A fresh user: Klondike at 88 x 130, the About window already seen ----
export HOME="$work/home"
export XDG_CONFIG_HOME="$HOME/.config"
mkdir -p "$XDG_CONFIG_HOME/ZelSoftware"
settings="$XDG_CONFIG_HOME/ZelSoftware/ZelSolitaire.conf"
printf '[General]\nFirstRun=0\n' >"$settings"
export ZEL_SEED=7  # this deal has a column-to-column move (the 7 of diamonds onto the 8 of clubs)
export ZEL_UPDATE_URL="http://127.0.0.1:9/updates.txt"  # no network: fail at once
unset QT_QPA_PLATFORM

"$program" >"$work/program.log" 2>&1 &
program_pid=$!

window="$(timeout 20 xdotool search --sync --onlyvisible --name '^Zel Solitaire$' | head -n 1)"
[ -n "$window" ] || fail "no window titled \"Zel Solitaire\""
sleep 1  # the first paint, and the deal dealt (its cards fly for 0.5 s)

eval "$(xdotool getwindowgeometry --shell "$window")"  # X Y WIDTH HEIGHT
# The table lies under the menu bar: find its top as the first row of the table's black border
# below the menu (the table's own top-left pixel is black, the menu bar is not).
import -window "$window" "$work/start.png" || fail "cannot take a screenshot"
table_top=""
for y in $(seq 10 60); do
  colour="$(convert "$work/start.png" -format "%[pixel:p{0,$y}]" info: 2>/dev/null)"
  case "$colour" in
    *"(0,0,0)"* | black | "srgb(0,0,0)") table_top=$y; break ;;
  esac
done
[ -n "$table_top" ] || fail "cannot find the table in the window"

# Klondike at 88 x 130: column i at x = 6 + 94 i, y = 5, fanned 10 pixels a card; column i
# holds i + 1 cards after the deal. Foundations lie on the bottom row from the fourth slot on.
card_w=88
card_h=130
column_x() { echo $((6 + $1 * (card_w + 6))); }
top_y() { echo $((5 + $1 * 10)); }

screen_x() { echo $((X + $1)); }
screen_y() { echo $((Y + table_top + $1)); }

drag() { # drag FROM_X FROM_Y TO_X TO_Y (table pixels), in small steps as a hand would
  local fx=$1 fy=$2 tx=$3 ty=$4 i
  xdotool mousemove "$(screen_x "$fx")" "$(screen_y "$fy")"
  sleep 0.05
  xdotool mousedown 1
  for i in 1 2 3 4 5 6 7 8; do
    xdotool mousemove "$(screen_x $((fx + (tx - fx) * i / 8)))" "$(screen_y $((fy + (ty - fy) * i / 8)))"
    sleep 0.02
  done
  xdotool mouseup 1
  sleep 0.3
}

changed_pixels() { # the number of pixels in which two screenshots differ
  compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1
}

# Try column top onto column top until the table takes one of them: with the fixed deal a
# move exists, and a refused card springs back, leaving the screen as it was.
moved=""
before="$work/start.png"
for from in 0 1 2 3 4 5 6; do
  for to in 0 1 2 3 4 5 6; do
    [ "$from" = "$to" ] && continue
    drag $(($(column_x "$from") + 40)) $(($(top_y "$from") + 60)) \
         $(($(column_x "$to") + 40)) $(($(top_y "$to") + 70))
    import -window "$window" "$work/after.png"
    diff="$(changed_pixels "$before" "$work/after.png")"
    if [ "${diff:-0}" -gt 1000 ] 2>/dev/null; then moved="$from->$to"; break 2; fi
  done
done
[ -n "$moved" ] || fail "no drag changed the table"
echo "moved a card from column ${moved%->*} to column ${moved#*->} ($diff pixels changed)"

# The card stays where it went: a second screenshot a moment later shows the same table. The
# status bar below it is left out: its clock ticks once a second.
sleep 0.3
import -window "$window" "$work/later.png"
for shot in after later; do
  convert "$work/$shot.png" -gravity south -chop 0x40 "$work/$shot-table.png"
done
[ "$(changed_pixels "$work/after-table.png" "$work/later-table.png")" -eq 0 ] 2>/dev/null ||
  fail "the table kept changing after the drop"

# ---- Game > Exit with the keyboard ----
xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
xdotool key --clearmodifiers alt+g
sleep 0.3
xdotool key x
for _ in $(seq 100); do
  kill -0 "$program_pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$program_pid" 2>/dev/null; then fail "the program did not end through Game > Exit"; fi
wait "$program_pid"
status=$?
program_pid=""
[ "$status" -eq 0 ] || fail "the program ended with status $status"
grep -q '^Game=0' "$settings" || fail "closing did not write the settings"
echo "PASS"
