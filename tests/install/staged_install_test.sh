#!/bin/bash
# An installed game run by a player: install into a staging folder (DESTDIR), make the prefix
# read-only, play a recorded game into the ranking from there with HOME and the XDG folders in a
# temporary place, and find the player's settings file (the shipped defaults plus the entry) as
# the only file written; and find the texts in English under an English locale.
#   staged_install_test.sh BUILD_DIR TEST_DIR
# ORVALIS_BINDIR names the build's folder of executables under the prefix (bin, or games in the
# Debian package).
set -euo pipefail
bindir=${ORVALIS_BINDIR:-bin}
build=$(cd "$1" && pwd)
here=$(cd "$2" && pwd)
work=$(mktemp -d -t orvalis-install-XXXXXX)
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

stage=$work/stage
DESTDIR=$stage cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1 ||
  { cat "$work/install.log" >&2; fail "cmake --install"; }
prefix=$stage/usr
[ -x "$prefix/$bindir/orvalis" ] || fail "no executable in $prefix/$bindir"

desktop-file-validate "$prefix/share/applications/org.orvalis.orvalis.desktop" ||
  fail "desktop-file-validate"
grep -qx 'Exec=orvalis' "$prefix/share/applications/org.orvalis.orvalis.desktop" ||
  fail "the menu entry of an install in /usr does not start orvalis from the PATH"
# A prefix whose bin is not on the PATH: the entry names the executable by its full path, quoted
# as the Desktop Entry Specification asks when the path holds a blank.
other="$work/my games"
cmake --install "$build" --prefix "$other" >"$work/install-other.log" 2>&1 ||
  { cat "$work/install-other.log" >&2; fail "cmake --install --prefix '$other'"; }
entry="$other/share/applications/org.orvalis.orvalis.desktop"
grep -qxF "Exec=\"$other/$bindir/orvalis\"" "$entry" || fail "Exec in $other: $(grep Exec "$entry")"
desktop-file-validate "$entry" || fail "desktop-file-validate with a blank in the prefix"
appstreamcli validate --no-net "$prefix/share/metainfo/org.orvalis.orvalis.metainfo.xml" \
  >"$work/appstream.log" 2>&1 || { cat "$work/appstream.log" >&2; fail "appstreamcli validate"; }

# The player's side. Root may write into any folder, so as root the game runs as nobody.
home=$work/home
config=$work/home/config-x
data=$work/home/data-x
mkdir -p "$home" "$work/runtime" "$work/cache" "$work/out"
chmod 0700 "$work/runtime"
run_as=()
if [ "$(id -u)" = 0 ]; then
  chmod 0755 "$work"
  chown -R nobody "$home" "$work/runtime" "$work/cache" "$work/out"
  run_as=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
fi
# The player reads the recording from a folder of its own: the checkout may sit where other
# users cannot enter.
mkdir "$work/play"
cp "$here/rank_entry.txt" "$work/play/"
chmod -R a+rX "$work/play"
chmod -R a-w "$prefix"
listing() { find "$prefix" -printf '%p %s %T@ %m\n' | sort; }
listing >"$work/before"

env -i PATH=/usr/bin:/bin HOME="$home" XDG_CONFIG_HOME="$config" XDG_DATA_HOME="$data" \
  XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime" \
  QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy \
  "${run_as[@]}" "$prefix/$bindir/orvalis" --timedemo "$work/play/rank_entry.txt" \
  >"$work/out/stdout" 2>"$work/stderr" || status=$?
[ "${status:-0}" = 0 ] || { cat "$work/stderr" >&2; fail "the installed game exited with status $status"; }

listing >"$work/after"
diff -u "$work/before" "$work/after" >&2 || fail "the game changed its installed files"

written=$(cd "$home" && find . -type f | sort)
[ "$written" = "./config-x/orvalis/orvalis.INI" ] ||
  fail "expected only the settings file under HOME, found: $written"
ini=$(tr -d '\r' <"$config/orvalis/orvalis.INI")
grep -qx 'SoundOn=True' <<<"$ini" || fail "the shipped default (sound on) was not the start: $ini"
grep -qx 'Name[0-4]=INSTALL' <<<"$ini" || fail "no ranking entry for INSTALL: $ini"
[ "$(stat -c %a "$config/orvalis")" = 700 ] || fail "the new settings folder is not private"
echo "ok: $(grep -x 'Name[0-4]=INSTALL' <<<"$ini")"

# The installed catalogue: under an English locale the battle's warning is English, under C as
# designed, so the two pictures differ.
cp "$here/../e2e/demos/leave_area.txt" "$work/play/"
chmod a+r "$work/play/leave_area.txt"
for locale in C en_US.UTF-8; do
  env -i PATH=/usr/bin:/bin HOME="$home" XDG_CONFIG_HOME="$config" XDG_DATA_HOME="$data" \
    XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime" LANG=$locale \
    QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy \
    "${run_as[@]}" "$prefix/$bindir/orvalis" --mission 1 --play "$work/play/leave_area.txt" \
    --ticks 220 --settings "$work/out/$locale.INI" --screenshot "$work/out/$locale.png" \
    >/dev/null 2>"$work/stderr" || { cat "$work/stderr" >&2; fail "the game under LANG=$locale"; }
done
if cmp -s "$work/out/C.png" "$work/out/en_US.UTF-8.png"; then
  fail "the installed game shows the same texts under LANG=en_US.UTF-8 as under LANG=C"
fi
echo "ok: the installed game speaks English under LANG=en_US.UTF-8"
