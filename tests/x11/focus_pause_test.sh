#!/bin/bash
# Losing the focus to another program pauses a battle, like minimising; the pause is recorded as
# the P release it stands for, so the recording replays into the pause. [FocusPause] On=False in
# the settings file keeps the battle running. The window carries the program icon. Runs on an X
# server of its own (Xvfb).
#   focus_pause_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d /tmp/orvalis-focus-XXXXXX)
xvfb=
game=
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

for tool in Xvfb xdotool xwininfo xprop; do
  command -v "$tool" >/dev/null || fail "$tool is missing (make deps installs it)"
done
# A free display number of our own.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 50); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { cat "$work/xvfb.log" >&2; fail "Xvfb did not start"; }
export DISPLAY=":$(cat "$work/display")"
root=$(xwininfo -root | awk '/Window id/ {print $4}')

# Plays mission 1 in a real window, gives it the focus, then takes the focus away, and ends the
# program with SIGTERM (a normal close). Prints the recording's tick lines.
play() {
  local settings=$1 recording=$2
  QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR="$work" \
    "$build/orvalis" --mission 1 --record "$recording" --settings "$settings" \
    >"$work/game.log" 2>&1 &
  game=$!
  local window=
  for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --name '^Orvalis$' 2>/dev/null | head -1) || true
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || { cat "$work/game.log" >&2; fail "no game window appeared"; }
  xprop -id "$window" _NET_WM_ICON >"$work/icon.txt"
  for size in 16 32 48 128; do
    grep -q "Icon ($size x $size)" "$work/icon.txt" || fail "the window has no $size px icon"
  done
  xdotool windowfocus --sync "$window"
  sleep 0.5
  xdotool windowfocus "$root"
  sleep 0.5
  kill -TERM "$game"
  wait "$game" || fail "the game ended with status $? after SIGTERM"
  game=
}

play "$work/on.INI" "$work/paused.txt"
grep -qx 'P' "$work/paused.txt" || fail "no pause recorded: $(grep -v '^#' "$work/paused.txt")"
grep -q 'FocusPause' "$work/on.INI" || fail "the settings file lacks [FocusPause]"
# The recording replays into the pause.
ticks=$(awk '!/^#/ { n = 1; if ($NF ~ /^\*/) n = substr($NF, 2); t += n } END { print t }' \
  "$work/paused.txt")
QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR="$work" "$build/orvalis" \
  --play "$work/paused.txt" --ticks "$ticks" --dump-state "$work/replay.json" \
  --settings "$work/replay.INI" 2>>"$work/game.log"
grep -q '"GameState": *3' "$work/replay.json" || fail "the replay does not end paused"

printf '[FocusPause]\r\nOn=False\r\n' >"$work/off.INI"
play "$work/off.INI" "$work/running.txt"
grep -q '^P' "$work/running.txt" && fail "paused although [FocusPause] On=False"
echo "ok"
