#!/bin/bash
# make deb: the package holds the game, its data, desktop entry, icons, metainfo and man page,
# installs under /usr and depends on what the game loads.
#   deb_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d /tmp/orvalis-deb-XXXXXX)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack could not build the package"; }
debs=("$work"/orvalis_*.deb)
[ -f "${debs[0]}" ] || fail "no orvalis_*.deb in $(ls "$work")"
deb=${debs[0]}

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
expect_file() {
  grep -qx "$1" <<<"$contents" || fail "the package lacks $1"
}
expect_file ./usr/bin/orvalis
for f in main1.bmp kotomiOP.bmp snd7.wav snd11.wav VC1.kbe VC6.kbe; do
  expect_file "./usr/share/orvalis/Data/$f"
done
[ "$(grep -c '^\./usr/share/orvalis/Data/.' <<<"$contents")" -eq "$(ls "$build/Data" | wc -l)" ] ||
  fail "the package's Data folder differs from the built one"
grep -q '\.generated' <<<"$contents" && fail "the build's stamp file went into the package"
expect_file ./usr/share/orvalis/default.INI
expect_file ./usr/share/applications/org.orvalis.Orvalis.desktop
expect_file ./usr/share/metainfo/org.orvalis.Orvalis.metainfo.xml
expect_file ./usr/share/man/man6/orvalis.6.gz
for size in 16 22 24 32 48 64 128 256; do
  expect_file "./usr/share/icons/hicolor/${size}x${size}/apps/org.orvalis.Orvalis.png"
done
grep -q '^\./usr/local' <<<"$contents" && fail "a package installs under /usr, not /usr/local"

[ "$(dpkg-deb -f "$deb" Package)" = orvalis ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section"
[ "$(dpkg-deb -f "$deb" Architecture)" = "$(dpkg --print-architecture)" ] || fail "architecture"
depends=$(dpkg-deb -f "$deb" Depends)
names=$(tr ',' '\n' <<<"$depends" | awk '{print $1}')
for dep in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libsdl2-2.0-0 \
           qt6-qpa-plugins fonts-ipafont-gothic; do
  grep -Fqx "$dep" <<<"$names" || fail "Depends lacks $dep: $depends"
done
grep -q 'qt6-translations-l10n' <<<"$(dpkg-deb -f "$deb" Recommends)" || fail "Recommends"

# What the package installs is what a desktop accepts, and the man page names /usr.
dpkg-deb -x "$deb" "$work/root"
desktop-file-validate "$work/root/usr/share/applications/org.orvalis.Orvalis.desktop"
appstreamcli validate --no-net "$work/root/usr/share/metainfo/org.orvalis.Orvalis.metainfo.xml" \
  >"$work/appstream.log" 2>&1 || { cat "$work/appstream.log" >&2; fail "appstreamcli"; }
zcat "$work/root/usr/share/man/man6/orvalis.6.gz" | grep -q '/usr/share/orvalis/Data/' ||
  fail "the man page does not name /usr/share/orvalis/Data/"
file "$work/root/usr/bin/orvalis" | grep -q ', stripped' ||
  fail "the packaged executable keeps its debug information"
echo "ok: $(basename "$deb"), Depends: $depends"
