#!/usr/bin/env bash
# Resume test of the real game program under Xvfb: deal a fixed Klondike deal, move a card,
# let the clock run, quit through the Game menu, start again without the fixed deal, and find
# the same table, the same time and moves in the status bar, and the move in the undo history
# (Ctrl+Z shows the deal as it was dealt, Ctrl+Y the moved card again).
#
#   resume.sh PATH/TO/ZelSolitaire
#
# Exit status 0 on success, 77 (skipped) when Xvfb, xdotool or ImageMagick is missing.
set -uo pipefail

program="${1:?usage: resume.sh PATH/TO/ZelSolitaire}"
for tool in Xvfb xdotool import compare convert; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

work="$(mktemp -d)"
xvfb_pid=""
program_pid=""
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  # ZEL_GUI_KEEP=FOLDER keeps the screenshots for a look.
  [ -n "${ZEL_GUI_KEEP:-}" ] && mkdir -p "$ZEL_GUI_KEEP" && cp "$work"/*.png "$ZEL_GUI_KEEP"/
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }
# shellcheck source=tests/gui/xvfb.sh
source "$(dirname "$0")/xvfb.sh"

# ---- A display of our own: the first free number from 141 on (smoke.sh takes 91 on) ----
start_xvfb 141 190

# ---- A fresh user: Klondike at 88 x 130, the About window already seen ----
export HOME="$work/home"
export XDG_CONFIG_HOME="$HOME/.config"
export XDG_DATA_HOME="$HOME/.local/share"
mkdir -p "$XDG_CONFIG_HOME/ZelSoftware"
settings="$XDG_CONFIG_HOME/ZelSoftware/ZelSolitaire.conf"
save="$XDG_DATA_HOME/ZelSoftware/ZelSolitaire/Klondike.save"
printf '[General]\nFirstRun=0\n' >"$settings"
export ZEL_UPDATE_URL="http://127.0.0.1:9/updates.txt"  # no network: fail at once
unset QT_QPA_PLATFORM

window=""
start_program() {
  "$program" >>"$work/program.log" 2>&1 &
  program_pid=$!
  window="$(timeout 20 xdotool search --sync --onlyvisible --name '^Zel Solitaire$' | head -n 1)"
  [ -n "$window" ] || fail "no window titled \"Zel Solitaire\""
  sleep 0.7  # the first paint
  eval "$(xdotool getwindowgeometry --shell "$window")"  # X Y WIDTH HEIGHT
}

quit_program() {
  xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
  xdotool key --clearmodifiers ctrl+q
  for _ in $(seq 100); do
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$program_pid" 2>/dev/null && fail "the program did not end through Ctrl+Q"
  wait "$program_pid"
  local status=$?
  program_pid=""
  [ "$status" -eq 0 ] || fail "the program ended with status $status"
}

shot() { import -window "$window" "$1" || fail "cannot take a screenshot"; }
# The table (below the menu bar, above the status bar) and the status bar's clock panel.
table_part() { convert "$1" -crop "${WIDTH}x$((HEIGHT - table_top - 24))+0+${table_top}" +repage "$2"; }
clock_part() { convert "$1" -crop "260x16+$((WIDTH - 260))+$((HEIGHT - 18))" +repage "$2"; }
changed_pixels() { compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1; }
same() { [ "$(changed_pixels "$1" "$2")" = "0" ]; }

# ---- First run: the fixed deal, one move ----
ZEL_SEED=7 start_program
shot "$work/dealt.png"
table_top=""
for y in $(seq 10 60); do
  colour="$(convert "$work/dealt.png" -format "%[pixel:p{0,$y}]" info: 2>/dev/null)"
  case "$colour" in
    *"(0,0,0)"* | black | "srgb(0,0,0)") table_top=$y; break ;;
  esac
done
[ -n "$table_top" ] || fail "cannot find the table in the window"
table_part "$work/dealt.png" "$work/dealt-table.png"

# Klondike at 88 x 130: column i at x = 6 + 94 i, y = 5, fanned 10 pixels a card.
column_x() { echo $((6 + $1 * 94)); }
top_y() { echo $((5 + $1 * 10)); }
drag() { # drag FROM_X FROM_Y TO_X TO_Y (table pixels)
  local fx=$1 fy=$2 tx=$3 ty=$4 i
  xdotool mousemove $((X + fx)) $((Y + table_top + fy))
  sleep 0.05
  xdotool mousedown 1
  for i in 1 2 3 4 5 6 7 8; do
    xdotool mousemove $((X + fx + (tx - fx) * i / 8)) $((Y + table_top + fy + (ty - fy) * i / 8))
    sleep 0.02
  done
  xdotool mouseup 1
  sleep 0.3
}
moved=""
for from in 0 1 2 3 4 5 6; do
  for to in 0 1 2 3 4 5 6; do
    [ "$from" = "$to" ] && continue
    drag $(($(column_x "$from") + 40)) $(($(top_y "$from") + 60)) \
         $(($(column_x "$to") + 40)) $(($(top_y "$to") + 70))
    shot "$work/moved.png"
    table_part "$work/moved.png" "$work/moved-table.png"
    same "$work/dealt-table.png" "$work/moved-table.png" || { moved="$from->$to"; break 2; }
  done
done
[ -n "$moved" ] || fail "no drag changed the table"
echo "moved a card from column ${moved%->*} to column ${moved#*->}"

# Let the clock pass a few seconds, then quit just after it ticked, so that the time shown is
# the time kept.
sleep 2.2
shot "$work/tick.png"
clock_part "$work/tick.png" "$work/clock-before.png"
for _ in $(seq 40); do
  shot "$work/tick.png"
  clock_part "$work/tick.png" "$work/clock-now.png"
  if ! same "$work/clock-before.png" "$work/clock-now.png"; then break; fi
done
quit_program
cp "$work/clock-now.png" "$work/clock-kept.png"
[ -s "$save" ] || fail "closing kept no game in progress ($save)"
echo "kept $(stat -c %s "$save") bytes"

# ---- Second run, without the fixed deal: the same game ----
start_program
shot "$work/resumed.png"
table_part "$work/resumed.png" "$work/resumed-table.png"
same "$work/moved-table.png" "$work/resumed-table.png" ||
  fail "the resumed table differs from the table left ($(changed_pixels "$work/moved-table.png" "$work/resumed-table.png") pixels)"
clock_part "$work/resumed.png" "$work/clock-resumed.png"
same "$work/clock-kept.png" "$work/clock-resumed.png" || fail "the resumed time or moves differ"
sleep 1.2  # the clock waits for the first press on a card
shot "$work/waited.png"
clock_part "$work/waited.png" "$work/clock-waited.png"
same "$work/clock-kept.png" "$work/clock-waited.png" || fail "the clock ran before a card was pressed"

# The undo history came along: Ctrl+Z shows the deal, Ctrl+Y the move again.
xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
xdotool key --clearmodifiers ctrl+z
sleep 0.4
shot "$work/undone.png"
table_part "$work/undone.png" "$work/undone-table.png"
same "$work/dealt-table.png" "$work/undone-table.png" || fail "Ctrl+Z did not bring back the deal"
xdotool key --clearmodifiers ctrl+y
sleep 0.4
shot "$work/redone.png"
table_part "$work/redone.png" "$work/redone-table.png"
same "$work/moved-table.png" "$work/redone-table.png" || fail "Ctrl+Y did not make the move again"
quit_program
grep -q '^ResumeGame=true' "$settings" || fail "closing did not keep the resume option"
echo "PASS"
