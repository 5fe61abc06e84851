# Sourced by the scripts that start a program under Xvfb (tests/gui/*.sh, the package check).
# They define `work` (a scratch folder), `xvfb_pid` (killed by their cleanup) and `fail`.

# start_xvfb FIRST LAST: a display of our own, the first free number from FIRST to LAST,
# 1280 x 1024; sets xvfb_pid and exports DISPLAY, or fails.
start_xvfb() {
  local n display=""
  for n in $(seq "$1" "$2"); do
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
  [ -n "$display" ] || fail "could not start Xvfb"
  export DISPLAY="$display"
}
