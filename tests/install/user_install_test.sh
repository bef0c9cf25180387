#!/bin/bash
# make install as a user without root (nobody, when run as root), into ~/.local with HOME in a
# scratch folder, from the user's own copy of the tracked files: with one build package missing
# it prints the apt-get line and stops before building; with all of them there it builds and
# installs, the menu entry names the full path (~/.local/bin is not on a desktop's PATH),
# gtk-launch starts the game from it on an Xvfb of the test's own, and make uninstall takes it
# all away again, refusing another PREFIX first.
#   user_install_test.sh SOURCE [JOBS]
set -euo pipefail
src=$(cd "$1" && pwd)
jobs=${2:-2}
work=$(mktemp -d -t orvalis-user-XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  wait 2>/dev/null || true
  chmod -R u+w "$work" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

home=$work/home
tree=$home/orvalis
mkdir -p "$tree" "$work/tmp"
git -C "$src" ls-files -z | while IFS= read -r -d '' f; do
  if [ -e "$src/$f" ] || [ -L "$src/$f" ]; then
    printf '%s\0' "$f"
  fi
done | tar -C "$src" --null --no-recursion --files-from=- -cf - | tar -C "$tree" -xf -
as_user=()
if [ "$(id -u)" = 0 ]; then
  chmod 0755 "$work"
  chown -R nobody:nogroup "$home" "$work/tmp"
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
fi
# The user's environment: a login's PATH, the scratch HOME; ccache's shared cache is not theirs.
user() {
  env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$home" TMPDIR="$work/tmp" LANG=C.UTF-8 \
    CCACHE_DISABLE=1 "$@"
}

# One build package missing (as dpkg-query sees it, through a copy of the package database).
missing=libsdl2-dev
mkdir "$work/dpkg"
awk -v RS= -v ORS='\n\n' -v p="$missing" '$0 !~ "(^|\n)Package: " p "\n"' /var/lib/dpkg/status \
  >"$work/dpkg/status"
if user DPKG_ADMINDIR="$work/dpkg" "${as_user[@]}" make -C "$tree" install PREFIX="$home/.local" \
  JOBS="$jobs" >"$work/missing.log" 2>&1; then
  fail "make install went on without $missing: $(cat "$work/missing.log")"
fi
grep -qx "  apt-get install $missing" "$work/missing.log" &&
  grep -q 'deps\] Error 1$' "$work/missing.log" ||
  fail "no apt-get line for $missing, or not stopped by the check: $(cat "$work/missing.log")"
grep -q sudo "$work/missing.log" && fail "make install reached for sudo: $(cat "$work/missing.log")"
[ ! -e "$home/.local" ] && [ ! -e "$tree/build" ] || fail "make install did something all the same"

# All there: it builds and installs.
user "${as_user[@]}" make -C "$tree" install PREFIX="$home/.local" JOBS="$jobs" \
  >"$work/install.log" 2>&1 || { tail -40 "$work/install.log" >&2; fail "make install"; }
exe=$home/.local/bin/orvalis
[ -x "$exe" ] || fail "no $exe"
entry=$home/.local/share/applications/org.orvalis.orvalis.desktop
grep -qx "Exec=$exe" "$entry" || fail "the menu entry does not name $exe: $(grep Exec "$entry")"
desktop-file-validate "$entry" || fail "desktop-file-validate"

# gtk-launch starts the menu entry on a display of the test's own.
user "${as_user[@]}" Xvfb -displayfd 3 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
display=:$(head -1 "$work/display")
user DISPLAY="$display" SDL_AUDIODRIVER=dummy "${as_user[@]}" gtk-launch org.orvalis.orvalis \
  >"$work/launch.log" 2>&1 || fail "gtk-launch: $(cat "$work/launch.log")"
game=""
for _ in $(seq 200); do
  for pid in $(pgrep -x orvalis || true); do
    if [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$exe" ]; then
      game=$pid
    fi
  done
  [ -n "$game" ] && break
  sleep 0.1
done
[ -n "$game" ] || fail "gtk-launch started no $exe: $(cat "$work/launch.log")"
pids+=("$game")
# Running a moment later, then closed as by a signal: it writes the player's settings file.
sleep 2
kill -0 "$game" 2>/dev/null || fail "the game launched from the menu entry ended at once"
kill -TERM "$game"
for _ in $(seq 100); do
  kill -0 "$game" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$game" 2>/dev/null && fail "the game did not close on SIGTERM"
[ -f "$home/.config/orvalis/orvalis.INI" ] || fail "the launched game wrote no settings file"

# Uninstalling from another PREFIX is refused in one line; from the same one, nothing is left.
if user "${as_user[@]}" make -C "$tree" uninstall PREFIX=/usr/local >"$work/refused.log" 2>&1; then
  fail "make uninstall PREFIX=/usr/local after an install into ~/.local went ahead"
fi
grep -qx "make uninstall: the last make install went to DESTDIR= PREFIX=$home/.local; run make uninstall DESTDIR= PREFIX=$home/.local" \
  "$work/refused.log" || fail "the refusal: $(cat "$work/refused.log")"
user "${as_user[@]}" make -C "$tree" uninstall PREFIX="$home/.local" >"$work/uninstall.log" 2>&1 ||
  { cat "$work/uninstall.log" >&2; fail "make uninstall"; }
left=$(cd "$home" && find .local -type f ! -path '.local/share/orvalis/*' 2>/dev/null || true)
[ -z "$left" ] || fail "make uninstall left: $left"
echo "ok: without $missing: $(grep -x "  apt-get install $missing" "$work/missing.log");" \
  "installed to ~/.local, launched by gtk-launch (Exec=$exe), uninstalled"
