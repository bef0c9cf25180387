#!/bin/bash
# Builds the Debian package from a build folder that make deb configured for it (the game in
# /usr/games, its data in /usr/share/games/orvalis): installs into a staging root, strips the
# executable as Debian's tools do, adds the package's changelog and control files, and packs it
# with every file dated SOURCE_DATE_EPOCH, owned by root and with fixed modes, so the same
# sources give the same bytes in any folder on any machine.
#   build_deb.sh BUILD_DIR OUT_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
: "${SOURCE_DATE_EPOCH:?must be set (make deb takes the time of the last commit)}"
fail() { echo "build_deb.sh: $*" >&2; exit 1; }

root=$build/deb-root
rm -rf "$root"
DESTDIR=$root cmake --install "$build" --prefix /usr >"$build/deb-install.log" ||
  { cat "$build/deb-install.log" >&2; fail "cmake --install failed"; }
exe=$root/usr/games/orvalis
[ -x "$exe" ] || fail "no usr/games/orvalis in $build (configure it as make deb does)"
strip --remove-section=.comment --remove-section=.note "$exe"
gzip -9n -c "$here/changelog.Debian" >"$root/usr/share/doc/orvalis/changelog.Debian.gz"
install -D -m 0644 "$here/lintian-overrides" "$root/usr/share/lintian/overrides/orvalis"

version=$(dpkg-parsechangelog -l "$here/changelog.Debian" -S Version)
arch=$(dpkg --print-architecture)
# The libraries the executable links, at the versions their shlibs files ask for.
shlibs_dir=$build/deb-shlibs
rm -rf "$shlibs_dir" && mkdir -p "$shlibs_dir/debian" && touch "$shlibs_dir/debian/control"
shlibs=$(cd "$shlibs_dir" && dpkg-shlibdeps -O "$exe" 2>/dev/null | sed -n 's/^shlibs:Depends=//p')
[ -n "$shlibs" ] || fail "dpkg-shlibdeps found no libraries"

# Fixed modes whatever the umask: folders and the executable 0755, all else 0644.
find "$root" -type d -exec chmod 0755 {} +
find "$root" -type f -exec chmod 0644 {} +
chmod 0755 "$exe"
# Installed-Size as dpkg counts it: KiB per file rounded up, one per folder.
size=$(find "$root" -mindepth 1 \( -type f -printf '%s\n' -o -printf '0\n' \) |
  awk '{ total += int(($1 + 1023) / 1024); if ($1 == 0) total += 1 } END { print total }')

mkdir -p "$root/DEBIAN"
(cd "$root" && find usr -type f -print0 | LC_ALL=C sort -z | xargs -0 md5sum) >"$root/DEBIAN/md5sums"
cat >"$root/DEBIAN/control" <<CONTROL
Package: orvalis
Version: $version
Architecture: $arch
Maintainer: Orvalis developers <orvalis@example.org>
Installed-Size: $size
Depends: $shlibs, qt6-qpa-plugins, fonts-ipafont-gothic
Recommends: qt6-translations-l10n
Suggests: qt6-wayland
Section: games
Priority: optional
Homepage: https://orvalis.example.org/
Description: space shooter in twelve missions
 Fly a fighter through a large star field, fight seven kinds of enemy craft
 over twelve missions, watch the story scenes between the missions and keep
 your place in the top-5 ranking. Keyboard or game controller.
 .
 Qt loads its X11 platform plugin at run time (qt6-qpa-plugins), and every
 text is set in the IPA Gothic font, Japanese captions included.
CONTROL
chmod 0644 "$root/DEBIAN/md5sums" "$root/DEBIAN/control"
find "$root" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +

deb=$out/orvalis_${version}_${arch}.deb
dpkg-deb --root-owner-group -Zxz --build "$root" "$deb" >/dev/null
echo "$deb"
