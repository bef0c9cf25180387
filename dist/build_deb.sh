#!/bin/bash
# Builds the source package and the binary packages as a distribution would: copies the files git
# tracks in SOURCE into OUT_DIR/orvalis-VERSION, makes the upstream tarball from them (without
# debian/), and runs dpkg-buildpackage there. Everything is dated by the newest debian/changelog
# entry, owned by root and sorted, so the same files give the same packages in any folder.
#   build_deb.sh SOURCE OUT_DIR [JOBS]
# DEB_BUILD_OPTIONS and DEB_BUILD_PROFILES are passed on (nocheck leaves the tests out).
set -euo pipefail
src=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
jobs=${3:-2}
fail() { echo "build_deb.sh: $*" >&2; exit 1; }
# The folders the copy makes (and dpkg-source packs into the .debian.tar.xz) get their modes from
# the umask: the same packages whatever the caller's.
umask 022

changelog=$src/debian/changelog
version=$(dpkg-parsechangelog -l "$changelog" -S Version)
upstream=${version%-*}
epoch=$(dpkg-parsechangelog -l "$changelog" -S Timestamp)
[ -n "$upstream" ] && [ -n "$epoch" ] || fail "cannot read $changelog"

# A copy of the tracked files as they are in the work tree (uncommitted changes included).
list=$(mktemp -t orvalis-files-XXXXXX)
trap 'rm -f "$list"' EXIT
git -C "$src" ls-files -z | while IFS= read -r -d '' f; do
  if [ -e "$src/$f" ] || [ -L "$src/$f" ]; then
    printf '%s\0' "$f"
  fi
done >"$list"
[ -s "$list" ] || fail "git lists no files in $src"
# Links are followed: debian/changelog and debian/copyright, links in the repository to the one
# dist/changelog.Debian and dist/copyright, are plain files in the source package.
pack() {  # pack GREP_ARGS...: the tracked files grep lets through, as a reproducible tar
  grep -z "$@" "$list" | tar -C "$src" --null --no-recursion --sort=name --files-from=- -h \
    --transform "s|^|orvalis-$upstream/|S" --mtime="@$epoch" --owner=0 --group=0 --numeric-owner \
    --mode='go=u,go-w' --format=gnu -cf -
}

tree=$out/orvalis-$upstream
# The results of an earlier build go first (dpkg-buildpackage writes beside the tree).
find "$out" -mindepth 1 -maxdepth 1 \( -name "orvalis-$upstream" -o -name 'orvalis_*' \
  -o -name 'orvalis-data_*' -o -name 'orvalis-dbgsym_*' \) -exec rm -rf {} +
pack '^' | tar -C "$out" -xf -
pack -v '^debian/' | xz -T1 -9 -c >"$out/orvalis_$upstream.orig.tar.xz"

export SOURCE_DATE_EPOCH=$epoch
export DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:+$DEB_BUILD_OPTIONS }parallel=$jobs"
if [[ " $DEB_BUILD_OPTIONS " == *" nocheck "* ]]; then
  export DEB_BUILD_PROFILES="${DEB_BUILD_PROFILES:+$DEB_BUILD_PROFILES }nocheck"
fi
# A developer's rebuilds reuse earlier compiles through ccache when it is there (CMake takes the
# launcher from the environment; debian/rules knows nothing of it). The compiled files are the
# same either way: make test compares a build here with one in a fresh folder, where nothing is
# cached for its paths.
if command -v ccache >/dev/null; then
  export CMAKE_CXX_COMPILER_LAUNCHER=ccache
fi
# A build needs no network: where a network namespace of its own can be had (as root), it runs in
# one with none.
offline=()
if unshare --net true 2>/dev/null; then
  offline=(unshare --net)
fi
(cd "$tree" && "${offline[@]}" dpkg-buildpackage -us -uc) >"$out/build.log" 2>&1 ||
  { tail -60 "$out/build.log" >&2; fail "dpkg-buildpackage failed (all of it in $out/build.log)"; }
echo "built ${offline:+without network }in $out: $(cd "$out" && echo *.changes *.deb)"
