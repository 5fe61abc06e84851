#!/bin/bash
# Plays one deal of a game to a win by keys alone under Xvfb, the way a keyboard player can:
# Select deal (Ctrl+G) deals the number, then H (the hint, which takes the keyboard's focus to
# its cards), Space (pick up / choose), H (the focus to the target), Space (put down / pair),
# again and again until the game says "Congratulations". Screenshots of the focus frame and the
# hint's frames are kept in OUTDIR.
#
#   play-by-keys.sh PATH/TO/ZelSolitaire GAME-TYPE LEVEL DEAL OUTDIR [ZELSOLVE]
#
# With ZELSOLVE, the solution that `zelsolve --show DEAL` prints (with the game's own bounds, so
# that it is the line the game's hints follow) says which keys each move takes: Tab for the
# stock's own moves (turn, recycle, deal, close: in Pyramid, Space on the stock's top card
# chooses it for a pair), H Space for a king that leaves alone, H Space H Space for the others.
#
# GAME-TYPE is the "Game type" menu's order (0 Klondike ... 5 Diplomat). Not part of the test
# suite: it takes a minute or more per game.
set -u
program="${1:?usage: play-by-keys.sh PATH/TO/ZelSolitaire GAME-TYPE LEVEL DEAL OUTDIR}"
type=$2
level=$3
deal=$4
out=$5
zelsolve=${6:-}
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$out"
work="$(mktemp -d)"
xvfb_pid=""
program_pid=""
fail() { echo "play-by-keys: $*" >&2; exit 1; }
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
. "$here/xvfb.sh"
start_xvfb 32 60

export HOME="$work/home"
export XDG_CONFIG_HOME="$HOME/.config"
mkdir -p "$XDG_CONFIG_HOME/ZelSoftware"
printf '[General]\nFirstRun=0\nGame=%s\nResumeGame=false\nAnimations=false\n\n[Games]\nSpider\\Level=%s\nDiplomat\\Level=%s\n' \
  "$type" "$level" "$level" >"$XDG_CONFIG_HOME/ZelSoftware/ZelSolitaire.conf"
export ZEL_UPDATE_URL="http://127.0.0.1:9/updates.txt"
unset QT_QPA_PLATFORM

"$program" >"$work/program.log" 2>&1 &
program_pid=$!
window="$(timeout 20 xdotool search --sync --onlyvisible --name '^Zel Solitaire$' | head -n 1)"
[ -n "$window" ] || fail "no window titled \"Zel Solitaire\""
sleep 1
shot() { import -window root "$out/$1.png"; }
# Without a window manager the keys go where the focus is put.
focus() { # focus NAME-PATTERN: the newest window of that name takes the keys
  local w
  w="$(timeout 5 xdotool search --sync --onlyvisible --name "$1" | tail -n 1)"
  [ -n "$w" ] && xdotool windowfocus --sync "$w"
}
# A game with levels asks first: the stored level is the preset.
if [ "$type" = 2 ] || [ "$type" = 5 ]; then
  focus ' - Zel Solitaire$' && xdotool key Return
  sleep 0.5
fi
focus '^Zel Solitaire$'

# Select deal, by keys.
xdotool key ctrl+g
focus '^Select deal' || fail "no Select deal window"
xdotool key ctrl+a
xdotool type --delay 50 "$deal"
xdotool key Return
sleep 0.5
if [ "$type" = 2 ] || [ "$type" = 5 ]; then
  focus ' - Zel Solitaire$' && xdotool key Return  # the level again
  sleep 0.5
fi
focus '^Zel Solitaire$'
sleep 6             # the background verdict
shot start
xdotool key Right
sleep 0.2
xdotool key h
sleep 0.5
shot hint
xdotool key space
sleep 0.2
xdotool key h
sleep 0.3
shot hint-target

won=""
if [ -n "$zelsolve" ]; then
  names=("Klondike" "Free Cell" "Spider" "Monte Carlo" "Pyramid" "Diplomat")
  "$zelsolve" --game "${names[$type]}" --level "$level" --show "$deal" --max-states 6000000 \
    --max-ms 5000 | grep -v '^#' >"$work/line.txt"
  xdotool key Escape  # the cards the first hint's Space took, back: the line starts afresh
  sleep 0.2
  n=0
  while read -r move; do
    n=$((n + 1))
    case "$move" in
      turn* | recycle* | deal* | close*) xdotool key Tab ;;
      remove*) xdotool key h; sleep 0.1; xdotool key space ;;
      *) xdotool key h; sleep 0.1; xdotool key space; sleep 0.1; xdotool key h; sleep 0.1; xdotool key space ;;
    esac
    sleep 0.15
    if [ "$n" = 20 ]; then shot middle; fi
  done <"$work/line.txt"
  sleep 1
  xdotool search --onlyvisible --name '^Congratulations' >/dev/null 2>&1 && won=$n
  shot end
  [ -n "$won" ] || fail "no win after the $n moves of the solution"
  echo "won after the $n moves of the solution"
  exit 0
fi
for i in $(seq 1 600); do
  xdotool key space
  sleep 0.15
  if [ "$i" = 20 ]; then shot middle; fi
  if xdotool search --onlyvisible --name '^Congratulations' >/dev/null 2>&1; then won=$i; break; fi
  xdotool key h
  sleep 0.05
done
sleep 0.5
shot end
[ -n "$won" ] || fail "no win after 600 rounds"
echo "won after $won rounds of H and Space"
