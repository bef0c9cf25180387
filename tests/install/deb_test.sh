#!/bin/bash
# The package make deb built, as a Debian reviewer and a player meet it: lintian (pedantic, the
# few tags the package overrides say why), the metainfo and desktop entry validators, the files
# in Debian's places for a game, and the game played from them by an unprivileged player.
#   deb_test.sh PACKAGE_DIR TEST_DIR
set -euo pipefail
debs=("$1"/orvalis_*.deb)
here=$(cd "$2" && pwd)
[ "${#debs[@]}" = 1 ] && [ -f "${debs[0]}" ] || { echo "FAIL: not one orvalis_*.deb in $1" >&2; exit 1; }
deb=$(cd "$(dirname "${debs[0]}")" && pwd)/$(basename "${debs[0]}")
work=$(mktemp -d /tmp/orvalis-deb-XXXXXX)
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# Errors and warnings fail; info and pedantic tags too, unless the package overrides them with
# its reason (dist/lintian-overrides).
lintian --fail-on error,warning,info,pedantic --pedantic --info "$deb" >"$work/lintian.log" 2>&1 ||
  { cat "$work/lintian.log" >&2; fail "lintian"; }

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
expect_file() {
  grep -qx "$1" <<<"$contents" || fail "the package lacks $1"
}
expect_file ./usr/games/orvalis
data=./usr/share/games/orvalis
for f in main1.bmp kotomiOP.bmp snd7.wav snd11.wav VC1.kbe VC6.kbe; do
  expect_file "$data/Data/$f"
done
grep -q '\.generated' <<<"$contents" && fail "the build's stamp file went into the package"
expect_file $data/default.INI
expect_file ./usr/share/applications/org.orvalis.orvalis.desktop
expect_file ./usr/share/metainfo/org.orvalis.orvalis.metainfo.xml
expect_file ./usr/share/man/man6/orvalis.6.gz
expect_file ./usr/share/locale/en/LC_MESSAGES/orvalis.mo
for f in copyright changelog.gz changelog.Debian.gz screenshots/title.png screenshots/battle.png; do
  expect_file "./usr/share/doc/orvalis/$f"
done
for size in 16 22 24 32 48 64 128 256; do
  expect_file "./usr/share/icons/hicolor/${size}x${size}/apps/org.orvalis.orvalis.png"
done
grep -Eq '^\./usr/(local|bin)/' <<<"$contents" && fail "a game installs in /usr/games"

[ "$(dpkg-deb -f "$deb" Package)" = orvalis ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section"
[[ "$(dpkg-deb -f "$deb" Version)" =~ ^[0-9.]+-[0-9]+$ ]] || fail "no Debian revision in the version"
depends=$(dpkg-deb -f "$deb" Depends)
names=$(tr ',' '\n' <<<"$depends" | awk '{print $1}')
for dep in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libsdl2-2.0-0 \
           qt6-qpa-plugins fonts-ipafont-gothic; do
  grep -Fqx "$dep" <<<"$names" || fail "Depends lacks $dep: $depends"
done
grep -q 'qt6-translations-l10n' <<<"$(dpkg-deb -f "$deb" Recommends)" || fail "Recommends"

dpkg-deb -x "$deb" "$work/root"
usr=$work/root/usr
desktop-file-validate "$usr/share/applications/org.orvalis.orvalis.desktop" >"$work/desktop.log" 2>&1 &&
  [ ! -s "$work/desktop.log" ] || { cat "$work/desktop.log" >&2; fail "desktop-file-validate"; }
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

# The player: the game unpacked from the package finds its data beside /usr/games and starts
# from the shipped defaults; it plays into the ranking and writes only the player's settings.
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
chmod -R a+rX "$work/play"
chmod -R a-w "$usr"
env -i PATH=/usr/bin:/bin HOME="$home" XDG_RUNTIME_DIR="$work/runtime" \
  QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy \
  "${run_as[@]}" "$usr/games/orvalis" --timedemo "$work/play/rank_entry.txt" \
  >"$work/out/stdout" 2>"$work/stderr" || status=$?
[ "${status:-0}" = 0 ] || { cat "$work/stderr" >&2; fail "the packaged game exited with status $status"; }
ini=$(tr -d '\r' <"$home/.config/orvalis/orvalis.INI") || fail "no settings file for the player"
grep -qx 'SoundOn=True' <<<"$ini" || fail "the shipped default (sound on) was not the start: $ini"
grep -qx 'Name[0-4]=INSTALL' <<<"$ini" || fail "no ranking entry for INSTALL: $ini"
echo "ok: $(basename "$deb"), lintian clean, Depends: $depends"
