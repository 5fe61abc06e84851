#!/usr/bin/env bash
# The hostile-file campaign: crafts files that claim or hold far more than any real deck,
# cardset, picture or project (hostile_files), adds special files (FIFOs without a writer,
# devices, symlink loops, folders), then runs `zeldeck info/export/make`, the game (the deck
# stored in its settings) and the deck editor (a project reopened from its recent list) on
# each. Every run must end with the expected status, within 5 seconds (the programs: until the
# window shows, or the project is read) and below 500 MB of peak memory.
#
#   hostile.sh HOSTILE_FILES ZELDECK GAME EDITOR DEFAULT_DECK
#
# Exit status 0 when every check holds, 1 otherwise, 77 (skipped) when GNU time is missing.
# The game and the editor are checked under Xvfb; without Xvfb and xdotool they are skipped.
set -uo pipefail

[ $# -eq 5 ] || { echo "usage: hostile.sh HOSTILE_FILES ZELDECK GAME EDITOR DEFAULT_DECK" >&2; exit 2; }
craft="$(realpath "$1")"
zeldeck="$(realpath "$2")"
game="$(realpath "$3")"
editor="$(realpath "$4")"
default_deck="$(realpath "$5")"

limit_seconds=5
limit_kb=500000  # 500 MB
patience=30      # a run that takes this long is stopped and fails

[ -x /usr/bin/time ] && /usr/bin/time -f %M true >/dev/null 2>&1 || { echo "SKIP: GNU time (/usr/bin/time) is missing"; exit 77; }

work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
files="$work/files"
failures=0

echo "crafting the files..."
"$craft" "$files" || { echo "FAIL: hostile_files could not craft the files"; exit 1; }
cd "$files" || exit 1
mkfifo fifo.deck fifo.jpg fifo.zdp
ln -s loop.deck loop.deck
ln -s loop.jpg loop.jpg
ln -s /dev/zero zero.deck
ln -s /dev/zero zero.jpg
ln -s /dev/urandom urandom.deck
ln -s missing.deck dangling.deck
mkdir folder.deck
for kind in fifo loop zero urandom; do
  mkdir "pictures-$kind"
  case $kind in
    fifo) mkfifo "pictures-$kind/back.jpg" ;;
    loop) ln -s back.jpg "pictures-$kind/back.jpg" ;;
    zero) ln -s /dev/zero "pictures-$kind/back.jpg" ;;
    urandom) ln -s /dev/urandom "pictures-$kind/back.bmp" ;;
  esac
done

# report NAME OK DETAIL: one line a check.
report() {
  if [ "$2" = yes ]; then
    printf 'ok    %-44s %s\n' "$1" "$3"
  else
    printf 'FAIL  %-44s %s\n' "$1" "$3"
    failures=$((failures + 1))
  fi
}

# check NAME EXPECTED_STATUS SECONDS -- COMMAND...: runs the command under GNU time and checks
# its status, its time and its peak memory.
check() {
  local name="$1" expected="$2" seconds="$3"
  shift 4
  local stats="$work/stats"
  : >"$stats"
  timeout -s KILL "$patience" /usr/bin/time -f '%e %M %x' -o "$stats" "$@" >/dev/null 2>"$work/stderr"
  local line elapsed kb status
  line="$(grep -E '^[0-9.]+ [0-9]+ -?[0-9]+$' "$stats" | tail -n 1)"
  if [ -z "$line" ]; then
    report "$name" no "did not end within ${patience} s"
    return
  fi
  read -r elapsed kb status <<<"$line"
  grep -q "terminated by signal" "$stats" && status="signal"
  local ok=yes why=""
  [ "$status" = "$expected" ] || { ok=no; why+=" (status $status, wanted $expected: $(head -c 200 "$work/stderr"))"; }
  awk -v e="$elapsed" -v l="$seconds" 'BEGIN { exit !(e < l) }' || { ok=no; why+=" (too slow)"; }
  [ "$kb" -lt "$limit_kb" ] || { ok=no; why+=" (too much memory)"; }
  report "$name" "$ok" "status $status, ${elapsed} s, $((kb / 1000)) MB$why"
}

echo "== zeldeck info"
for deck in deck-2048.deck deck-8192.deck deck-lying.deck deck-progressive.deck deck-truncated.deck \
            deck-huge-length.deck deck-sparse.deck empty.deck reko-large.RKP reko-claims.RKP \
            fifo.deck loop.deck zero.deck urandom.deck dangling.deck folder.deck; do
  check "info $deck" 1 "$limit_seconds" -- "$zeldeck" info "$deck"
done
check "info deck-large-real.deck (57 of 352 x 520)" 0 "$limit_seconds" -- "$zeldeck" info deck-large-real.deck
check "info the default deck" 0 "$limit_seconds" -- "$zeldeck" info "$default_deck"

echo "== zeldeck export"
check "export deck-large-real.deck" 0 "$limit_seconds" -- "$zeldeck" export deck-large-real.deck "$work/out1"
check "export the default deck --size 1536x1536" 0 "$limit_seconds" -- \
  "$zeldeck" export "$default_deck" "$work/out2" --size 1536x1536
rm -rf "$work/out1" "$work/out2"
for deck in deck-2048.deck deck-lying.deck fifo.deck zero.deck; do
  check "export $deck --size 4096x4096" 1 "$limit_seconds" -- "$zeldeck" export "$deck" "$work/out3" --size 4096x4096
done

echo "== zeldeck make (each folder holds one hostile picture as the back)"
for folder in pictures-*; do
  check "make $folder" 1 "$limit_seconds" -- "$zeldeck" make "$folder" "$work/made.deck"
done

# ---- The programs, under a display of our own ----
if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
  echo "== the game and the editor: skipped (Xvfb or xdotool is missing)"
  [ "$failures" -eq 0 ] && { echo "PASS"; exit 0; }
  echo "$failures checks failed"
  exit 1
fi
display=""
for n in $(seq 141 190); do
  [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do
    if DISPLAY=":$n" xdotool getdisplaygeometry >/dev/null 2>&1; then display=":$n"; break; fi
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$display" ] && break
  kill "$xvfb_pid" 2>/dev/null
  xvfb_pid=""
done
if [ -z "$display" ]; then
  report "a display for the programs" no "could not start Xvfb"
  exit 1
fi
export DISPLAY="$display"
export ZEL_UPDATE_URL="http://127.0.0.1:9/updates.txt"  # no network: fail at once
unset QT_QPA_PLATFORM

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Peak memory (kB) and status from GNU time's file, once the program has ended.
time_line() { grep -E '^[0-9.]+ [0-9]+ -?[0-9]+$' "$1" | tail -n 1; }

# program_check NAME PROGRAM TITLE SETTINGS [KEYS...]: starts PROGRAM with a fresh settings
# file holding SETTINGS, waits for its window titled TITLE, types KEYS into it (each a xdotool
# key name) and waits until the program is idle, then ends it. Both the time to the window and
# the time from the keys to idle must stay under the limit; memory is the peak of the run.
program_check() {
  local name="$1" program="$2" title="$3" settings="$4"
  shift 4
  local home="$work/home"
  rm -rf "$home"
  mkdir -p "$home/.config/ZelSoftware"
  printf '%s' "$settings" >"$home/.config/ZelSoftware/ZelSolitaire.conf"
  local stats="$work/stats"
  : >"$stats"
  local start
  start="$(now_ms)"
  HOME="$home" XDG_CONFIG_HOME="$home/.config" /usr/bin/time -f '%e %M %x' -o "$stats" "$program" \
    >/dev/null 2>"$work/stderr" &
  local time_pid=$!
  local window
  window="$(timeout "$patience" xdotool search --sync --onlyvisible --name "$title" 2>/dev/null | head -n 1)"
  local shown=$(($(now_ms) - start)) worked=0
  local pid
  pid="$(pgrep -P "$time_pid" | head -n 1)"
  local ok=yes why=""
  if [ -z "$window" ] || [ -z "$pid" ]; then
    ok=no
    why=" (no window within ${patience} s)"
  elif [ $# -gt 0 ]; then
    xdotool windowfocus --sync "$window" 2>/dev/null
    local key keys_start
    keys_start="$(now_ms)"
    for key in "$@"; do
      xdotool key --clearmodifiers "$key"
      sleep 0.2
    done
    # Idle: no CPU time spent for half a second.
    local before after
    after="$(awk '{ print $14 + $15 }' "/proc/$pid/stat" 2>/dev/null)"
    for _ in $(seq $((patience * 2))); do
      sleep 0.5
      before="$after"
      after="$(awk '{ print $14 + $15 }' "/proc/$pid/stat" 2>/dev/null)"
      [ "$before" = "$after" ] && break
    done
    worked=$(($(now_ms) - keys_start - 500))
  fi
  sleep 0.3
  if [ -n "$pid" ] && ! kill -0 "$pid" 2>/dev/null; then
    ok=no
    why+=" (ended by itself)"
  fi
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  sleep 0.2
  [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null
  wait "$time_pid" 2>/dev/null
  local line elapsed kb status
  line="$(time_line "$stats")"
  read -r elapsed kb status <<<"${line:-0 0 0}"
  [ "$shown" -lt $((limit_seconds * 1000)) ] && [ "$worked" -lt $((limit_seconds * 1000)) ] ||
    { ok=no; why+=" (too slow)"; }
  [ "$kb" -lt "$limit_kb" ] || { ok=no; why+=" (too much memory)"; }
  local times
  times="$(awk -v m="$shown" -v w="$worked" 'BEGIN { printf "window %.2f s", m / 1000; if (w > 0) printf ", then %.2f s", w / 1000 }')"
  report "$name" "$ok" "$times, $((kb / 1000)) MB$why"
}

echo "== the game, the stored deck one of the files"
for deck in deck-large-real.deck deck-2048.deck deck-8192.deck deck-lying.deck deck-progressive.deck \
            deck-sparse.deck reko-large.RKP fifo.deck loop.deck zero.deck urandom.deck folder.deck; do
  program_check "game with $deck" "$game" '^Zel Solitaire$' $'[General]\nFirstRun=0\nDeck='"$files/$deck"$'\n'
done

echo "== the deck editor, a project reopened from the recent list"
for project in project-jpeg.zdp project-progressive.zdp project-bmp.zdp project-fifo.zdp \
               project-zero.zdp project-loop.zdp project-sparse.zdp fifo.zdp zero.deck; do
  program_check "editor with $project" "$editor" 'Deck Editor' \
    $'[DeckEditor]\nForms\\MainWin\\RecentProjects='"$files/$project"$'\n' alt+f r Return
done

if [ "$failures" -eq 0 ]; then
  echo "PASS"
  exit 0
fi
echo "$failures checks failed"
exit 1
