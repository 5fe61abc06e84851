#!/usr/bin/env bash
# Checks the Debian package as a user's machine would see it:
#   check-package.sh BUILD_DIR VERSION ARCH
# builds zel-solitaire_VERSION_ARCH.deb from the built BUILD_DIR into a scratch folder, checks
# its dependencies and contents, validates the desktop files and the AppStream metadata, unpacks
# it into a scratch root and starts the game from there under Xvfb: its window must appear and
# it must have taken the unpacked data folder for its own.
# Exit status 0 on success, 77 (skipped) when a tool it needs is missing.
set -uo pipefail

build="${1:?usage: check-package.sh BUILD_DIR VERSION ARCH}"
version="${2:?}"
arch="${3:?}"
for tool in cpack dpkg-deb dpkg-shlibdeps desktop-file-validate appstreamcli Xvfb xdotool import convert; do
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
source "$(dirname "$0")/../tests/gui/xvfb.sh"

# ---- The package, from the build as it stands ----
cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { tail -n 30 "$work/cpack.log"; fail "cpack could not build the package"; }
deb="$work/out/zel-solitaire_${version}_${arch}.deb"
[ -f "$deb" ] || fail "cpack made no $(basename "$deb")"
echo "package: $(basename "$deb"), $(($(stat -c %s "$deb") / 1024)) KiB"

# ---- Its dependencies, found by dpkg-shlibdeps ----
depends="$(dpkg-deb -f "$deb" Depends)"
echo "depends: $depends"
for library in libqt6core6 libqt6gui6 libqt6widgets6 libqt6svg6 libjpeg62-turbo libgif7 libpng16-16 libc6; do
  [[ "$depends" == *"$library"* ]] || fail "Depends lacks $library"
done
[[ "$depends" != *zelsolitaire* ]] || fail "Depends names the package's own library"

# ---- Its contents ----
dpkg-deb --contents "$deb" | sed -E 's/^([^ ]+ +){5}//; s/ -> .*$//; s|^\./|/|' >"$work/contents"
expected=(
  /usr/bin/ZelSolitaire /usr/bin/DeckEditor /usr/bin/zeldeck /usr/bin/zelsolve
  /usr/lib/libZelSolitaire.so.1 /usr/lib/libZelUpdate.so.1
  /usr/share/zelsolitaire/Decks/Fernhollow.deck
  /usr/share/applications/zelsolitaire.desktop /usr/share/applications/zeldeckeditor.desktop
  /usr/share/metainfo/zelsolitaire.metainfo.xml /usr/share/metainfo/zeldeckeditor.metainfo.xml
  /usr/share/man/man6/ZelSolitaire.6.gz /usr/share/man/man6/DeckEditor.6.gz /usr/share/man/man1/zeldeck.1.gz /usr/share/man/man1/zelsolve.1.gz
  /usr/share/zelsolitaire/translations/zelsolitaire_de.qm /usr/share/zelsolitaire/translations/deckeditor_de.qm
)
for rules in Klondike "Free Cell" Spider "Monte Carlo" Pyramid Diplomat; do
  expected+=("/usr/share/zelsolitaire/Rules/$rules.txt" "/usr/share/zelsolitaire/Rules/de/$rules.txt")
done
for size in 16 22 24 32 48 64 128 256 512; do
  expected+=("/usr/share/icons/hicolor/${size}x${size}/apps/zelsolitaire.png")
done
for file in "${expected[@]}"; do
  grep -qxF "$file" "$work/contents" || fail "the package lacks $file"
done
if grep -E '^/usr/(include|lib/cmake)|/tests?/|\.a$' "$work/contents"; then
  fail "the package holds files a user does not need"
fi

# ---- Unpacked into a scratch root ----
root="$work/root"
dpkg -x "$deb" "$root" || fail "dpkg -x failed"
desktop-file-validate "$root"/usr/share/applications/*.desktop || fail "desktop-file-validate"
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml >"$work/appstream.log" 2>&1 ||
  { cat "$work/appstream.log"; fail "appstreamcli validate"; }
for page in "$root"/usr/share/man/man*/*.gz; do
  gzip -t "$page" && zcat "$page" | head -n 1 | grep -q '^\.TH ' || fail "$page is no manual page"
done
for program in ZelSolitaire DeckEditor zeldeck; do
  ldd "$root/usr/bin/$program" >"$work/ldd.log" 2>&1
  grep -q 'not found' "$work/ldd.log" && { cat "$work/ldd.log"; fail "$program misses libraries"; }
  grep -q "$root/usr/bin/../lib/libZelSolitaire.so.1" "$work/ldd.log" ||
    { cat "$work/ldd.log"; fail "$program does not take the card library beside it"; }
done
"$root/usr/bin/zeldeck" info "$root/usr/share/zelsolitaire/Decks/Fernhollow.deck" | grep -q '^card size: 176x260$' ||
  fail "zeldeck cannot read the packaged deck"

# ---- The game, started from the scratch root ----
start_xvfb 141 190
export HOME="$work/home"
export XDG_CONFIG_HOME="$HOME/.config"
mkdir -p "$XDG_CONFIG_HOME/ZelSoftware"
printf '[General]\nFirstRun=0\n' >"$XDG_CONFIG_HOME/ZelSoftware/ZelSolitaire.conf"
export ZEL_UPDATE_URL="http://127.0.0.1:9/updates.txt"  # no network: fail at once
unset QT_QPA_PLATFORM LD_LIBRARY_PATH

(cd / && exec "$root/usr/bin/ZelSolitaire") >"$work/game.log" 2>&1 &
program_pid=$!
window="$(timeout 20 xdotool search --sync --onlyvisible --name '^Zel Solitaire$' | head -n 1)"
[ -n "$window" ] || { cat "$work/game.log"; fail "the packaged game shows no window"; }
# The game works in its data folder: it must be the unpacked one.
[ "$(readlink "/proc/$program_pid/cwd")" = "$root/usr/share/zelsolitaire" ] ||
  fail "the game took $(readlink "/proc/$program_pid/cwd") for its data folder"
sleep 0.5  # the first paint
import -window "$window" "$work/game.png" || fail "cannot take a screenshot"
# Dealt cards from the packaged deck give the table thousands of colours; empty cards some two hundred (the menu's text).
colours="$(convert "$work/game.png" -format '%k' info:)"
[ "$colours" -gt 2000 ] || fail "the table shows $colours colours: no cards from the packaged deck"
echo "game: window up, data folder $root/usr/share/zelsolitaire, $colours colours on the table"
echo "package check passed"
