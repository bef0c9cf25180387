#!/bin/bash
# The packages make deb built, as a Debian reviewer and a player meet them: lintian on the source
# and the binaries (pedantic, info tags shown; every override says why), the files of orvalis and
# orvalis-data in Debian's places for a game, the packages installed into a scratch root by dpkg,
# the metainfo and desktop entry validators there, the package's own autopkgtest run against that
# installation, and the game played from it by an unprivileged player.
#   deb_test.sh PACKAGE_DIR TEST_DIR
set -euo pipefail
out=$(cd "$1" && pwd)
here=$(cd "$2" && pwd)
work=$(mktemp -d -t orvalis-deb-XXXXXX)
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
one() {  # the one file in the package folder matching a pattern
  local found=("$out"/$1)
  [ "${#found[@]}" = 1 ] && [ -f "${found[0]}" ] || fail "not one $1 in $out"
  echo "${found[0]}"
}
changes=$(one 'orvalis_*.changes')
game_deb=$(one 'orvalis_*.deb')
data_deb=$(one 'orvalis-data_*_all.deb')
dsc=$(one 'orvalis_*.dsc')
# The source package unpacked, as autopkgtest and a distribution's builders meet it.
src=$work/source
dpkg-source --no-check -x "$dsc" "$src" >"$work/unpack.log" 2>&1 ||
  { cat "$work/unpack.log" >&2; fail "dpkg-source -x"; }

# An override is allowed only with its reason: a comment right above it.
for file in "$src"/debian/*lintian-overrides "$src"/debian/source/lintian-overrides; do
  [ -f "$file" ] || continue
  awk -v file="$file" '/^#/ { reason = 1; next } /^[[:space:]]*$/ { reason = 0; next }
    !reason { print "FAIL: " file ": no reason above: " $0; bad = 1 } END { exit bad }' "$file" >&2 ||
    fail "a lintian override without its reason"
done
# Errors, warnings, info and pedantic tags all fail, on the source package and every binary one.
# The one exception: the override of the false "spelling" found in machine code may go unused,
# since whether the scan meets those bytes changes with the compiled code.
# Lintian's scratch files go in the test's own folder.
TMPDIR=$work lintian --pedantic --display-info --fail-on error "$changes" \
  >"$work/lintian.log" 2>&1 || { cat "$work/lintian.log" >&2; fail "lintian"; }
if grep -E '^[EWIPX]: ' "$work/lintian.log" |
  grep -Ev '^I: orvalis: unused-override spelling-error-in-binary ' >&2; then
  fail "lintian tags"
fi
grep -qw source <<<"$(sed -n 's/^Architecture: //p' "$changes")" ||
  fail "the .changes holds no source package"

contents() { dpkg-deb -c "$1" | awk '{print $6}'; }
game_files=$(contents "$game_deb")
data_files=$(contents "$data_deb")
expect_file() {  # expect_file LISTING PATH
  grep -qx "$2" <<<"$1" || fail "no $2 in its package"
}
expect_file "$game_files" ./usr/games/orvalis
data=./usr/share/games/orvalis
for f in main1.bmp kotomiOP.bmp snd7.wav snd11.wav VC1.kbe VC6.kbe; do
  expect_file "$data_files" "$data/Data/$f"
done
expect_file "$data_files" $data/default.INI
expect_file "$data_files" ./usr/share/locale/en/LC_MESSAGES/orvalis.mo
grep -q '\.generated' <<<"$data_files" && fail "the build's stamp file went into the package"
grep -q "^$data/" <<<"$game_files" && fail "the data is in the Architecture: any package"
expect_file "$game_files" ./usr/share/applications/org.orvalis.orvalis.desktop
expect_file "$game_files" ./usr/share/metainfo/org.orvalis.orvalis.metainfo.xml
expect_file "$game_files" ./usr/share/man/man6/orvalis.6.gz
for size in 16 22 24 32 48 64 128 256; do
  expect_file "$game_files" "./usr/share/icons/hicolor/${size}x${size}/apps/org.orvalis.orvalis.png"
done
for f in copyright changelog.gz changelog.Debian.gz screenshots/title.png screenshots/battle.png; do
  expect_file "$game_files" "./usr/share/doc/orvalis/$f"
done
for f in copyright changelog.gz changelog.Debian.gz; do
  expect_file "$data_files" "./usr/share/doc/orvalis-data/$f"
done
grep -Eq '^\./usr/(local|bin)/' <<<"$game_files$data_files" && fail "a game installs in /usr/games"

field() { dpkg-deb -f "$1" "$2"; }
[ "$(field "$game_deb" Section)" = games ] || fail "section"
[ "$(field "$game_deb" Architecture)" = "$(dpkg --print-architecture)" ] || fail "orvalis architecture"
[ "$(field "$data_deb" Architecture)" = all ] || fail "orvalis-data is not Architecture: all"
version=$(field "$game_deb" Version)
[[ "$version" =~ ^[0-9.]+-[0-9]+$ ]] || fail "no Debian revision in the version $version"
depends=$(field "$game_deb" Depends)
names=$(tr ',' '\n' <<<"$depends" | awk '{print $1}')
for dep in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libsdl2-2.0-0 libx11-6 \
           libxrandr2 fonts-ipafont-gothic orvalis-data; do
  grep -Fqx "$dep" <<<"$names" || fail "Depends lacks $dep: $depends"
done
# Debian 12's xcb platform plugin is in libqt6gui6; qt6-qpa-plugins holds none.
grep -Fqx qt6-qpa-plugins <<<"$names" && fail "Depends names qt6-qpa-plugins: $depends"
grep -Fq "orvalis-data (= $version)" <<<"$depends" || fail "orvalis-data is not tied to $version"
grep -q 'qt6-translations-l10n' <<<"$(field "$game_deb" Recommends)" || fail "Recommends"

# Installed by dpkg into a scratch root (the libraries it depends on are this machine's).
root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
dpkg --root="$root" --log=/dev/null --force-depends --force-not-root -i "$data_deb" "$game_deb" \
  >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log" >&2; fail "dpkg -i into a scratch root"; }
usr=$root/usr
desktop-file-validate "$usr/share/applications/org.orvalis.orvalis.desktop" >"$work/desktop.log" 2>&1 &&
  [ ! -s "$work/desktop.log" ] || { cat "$work/desktop.log" >&2; fail "desktop-file-validate"; }
grep -qx 'Exec=orvalis' "$usr/share/applications/org.orvalis.orvalis.desktop" ||
  fail "the menu entry does not start orvalis from the PATH"
# AppStream 0.16 (Debian 12) does not know <developer> yet, which AppStream 1.0 reads in place of
# <developer_name>: the metainfo carries both, and that one note is expected.
appstreamcli validate --pedantic --no-net "$usr/share/metainfo/org.orvalis.orvalis.metainfo.xml" \
  >"$work/appstream.log" 2>&1 || { cat "$work/appstream.log" >&2; fail "appstreamcli"; }
findings=$(grep -E '^[EWIP]: ' "$work/appstream.log" | grep -v ': unknown-tag developer$' || true)
[ -z "$findings" ] || { cat "$work/appstream.log" >&2; fail "appstreamcli: $findings"; }
zcat "$usr/share/man/man6/orvalis.6.gz" | grep -q '/usr/share/games/orvalis/Data/' ||
  fail "the man page does not name /usr/share/games/orvalis/Data/"
for shot in title battle; do
  file "$usr/share/doc/orvalis/screenshots/$shot.png" | grep -q 'PNG image data, 1264 x 906' ||
    fail "the $shot screenshot is not the window's picture enlarged 2x"
done

# The package's autopkgtest, run from the unpacked source as autopkgtest runs it, against the game
# installed in the scratch root: autopkgtest itself needs a testbed (a container or a virtual
# machine) that this machine cannot make offline.
mkdir "$work/autopkgtest"
(cd "$src" && ORVALIS_GAME=$usr/games/orvalis AUTOPKGTEST_TMP=$work/autopkgtest \
  debian/tests/play-recordings) >"$work/autopkgtest.log" 2>&1 ||
  { cat "$work/autopkgtest.log" >&2; fail "debian/tests/play-recordings"; }

# The player: the installed game finds its data beside /usr/games and starts from the shipped
# defaults; it plays into the ranking and writes only the player's settings.
home=$work/home
mkdir -p "$home" "$work/runtime" "$work/out"
chmod 0700 "$work/runtime"
run_as=()
if [ "$(id -u)" = 0 ]; then
  chmod 0755 "$work"
  chown -R nobody "$home" "$work/runtime" "$work/out"
  run_as=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
fi
# The player reads the recording from a folder of its own: the checkout may sit where other
# users cannot enter.
mkdir "$work/play"
cp "$here/rank_entry.txt" "$work/play/"
chmod -R a+rX "$work/play" "$root"
chmod -R a-w "$usr"
env -i PATH=/usr/bin:/bin HOME="$home" XDG_RUNTIME_DIR="$work/runtime" \
  QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy \
  "${run_as[@]}" "$usr/games/orvalis" --timedemo "$work/play/rank_entry.txt" \
  >"$work/out/stdout" 2>"$work/stderr" || status=$?
[ "${status:-0}" = 0 ] || { cat "$work/stderr" >&2; fail "the packaged game exited with status $status"; }
ini=$(tr -d '\r' <"$home/.config/orvalis/orvalis.INI") || fail "no settings file for the player"
grep -qx 'SoundOn=True' <<<"$ini" || fail "the shipped default (sound on) was not the start: $ini"
grep -qx 'Name[0-4]=INSTALL' <<<"$ini" || fail "no ranking entry for INSTALL: $ini"
echo "ok: $(basename "$changes"): lintian clean; $(grep -c . "$work/autopkgtest.log") recordings" \
  "replayed; Depends: $depends"
