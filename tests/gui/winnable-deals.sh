#!/bin/bash
# Looks at Options > Winnable deals only, the verdict panel and the hint in one game under
# Xvfb: the setting is stored for GAME-TYPE at LEVEL, the program starts (its first deal takes
# a proved number), F2 deals again, H asks for a hint; a screenshot after each step goes to
# OUTDIR (start.png, again.png, hint.png), and the deal numbers to standard output.
#
#   winnable-deals.sh PATH/TO/ZelSolitaire GAME-TYPE LEVEL OUTDIR
#
# Not part of the test suite.
set -u
program="${1:?usage: winnable-deals.sh PATH/TO/ZelSolitaire GAME-TYPE LEVEL OUTDIR}"
type=$2
level=$3
out=$4
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$out"
work="$(mktemp -d)"
xvfb_pid=""
program_pid=""
fail() { echo "winnable-deals: $*" >&2; exit 1; }
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
. "$here/xvfb.sh"
start_xvfb 32 60

names=("Klondike" "Free Cell" "Spider" "Monte Carlo" "Pyramid" "Diplomat")
name="${names[$type]}"
suffix=""
if [ "$type" = 2 ] || [ "$type" = 5 ]; then suffix=$level; fi
export HOME="$work/home"
export XDG_CONFIG_HOME="$HOME/.config"
mkdir -p "$XDG_CONFIG_HOME/ZelSoftware"
printf '[General]\nFirstRun=0\nGame=%s\nResumeGame=false\nAnimations=false\n\n[Games]\n%s\\Level=%s\n%s\\WinnableOnly%s=true\n' \
  "$type" "$name" "$level" "$name" "$suffix" >"$XDG_CONFIG_HOME/ZelSoftware/ZelSolitaire.conf"
export ZEL_UPDATE_URL="http://127.0.0.1:9/updates.txt"
unset QT_QPA_PLATFORM

focus() {
  local w
  w="$(timeout 5 xdotool search --sync --onlyvisible --name "$1" | tail -n 1)"
  [ -n "$w" ] && xdotool windowfocus --sync "$w"
}
level_dialog() {
  if [ "$type" = 2 ] || [ "$type" = 5 ]; then
    focus ' - Zel Solitaire$' && xdotool key Return
    sleep 0.3
  fi
}
"$program" >"$work/program.log" 2>&1 &
program_pid=$!
timeout 20 xdotool search --sync --onlyvisible --name '^Zel Solitaire$' >/dev/null || fail "no window"
sleep 1
level_dialog
focus '^Zel Solitaire$'
sleep 6
import -window root "$out/start.png"
xdotool key F2
level_dialog
focus '^Zel Solitaire$'
sleep 6
import -window root "$out/again.png"
xdotool key Right h
sleep 1
import -window root "$out/hint.png"
