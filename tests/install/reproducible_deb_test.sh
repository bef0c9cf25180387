#!/bin/bash
# Packages built in folders of different names and depths, under another umask, time zone and
# locale, are bit-identical: the source package and every binary package. The builds here leave
# the tests out (DEB_BUILD_OPTIONS=nocheck), which changes nothing installed; given the folder of
# a build that ran them (make test passes make deb-check's), one build here is compared with it.
#   reproducible_deb_test.sh SOURCE [JOBS [REFERENCE_DIR]]
set -euo pipefail
src=$(cd "$1" && pwd)
jobs=${2:-2}
work=$(mktemp -d -t orvalis-repro-XXXXXX)
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

build() {  # build OUT_DIR UMASK TIME_ZONE LOCALE
  mkdir -p "$1"
  (umask "$2" && TZ=$3 LC_ALL=$4 DEB_BUILD_OPTIONS=nocheck \
    bash "$src/dist/build_deb.sh" "$src" "$1" "$jobs") >"$1.log" 2>&1 ||
    { tail -40 "$1.log" >&2; fail "building in $1"; }
}

if [ -n "${3:-}" ]; then
  first=$(cd "$3" && pwd)
else
  first=$work/a/out
  build "$first" 022 UTC C.UTF-8
fi
second=$work/b/another/folder-with-a-longer-name/out
build "$second" 002 Pacific/Kiritimati C

files() { (cd "$1" && ls -- *.deb *.dsc *.orig.tar.xz *.debian.tar.xz) | LC_ALL=C sort; }
[ "$(files "$first")" = "$(files "$second")" ] ||
  fail "the two builds made different files: $(files "$first") / $(files "$second")"
differ=()
for f in $(files "$first"); do
  cmp -s "$first/$f" "$second/$f" || differ+=("$f")
done
if [ "${#differ[@]}" != 0 ]; then
  # Name the members that differ, to start the search.
  for f in "${differ[@]}"; do
    if [[ "$f" == *.deb ]]; then
      for dir in "$first" "$second"; do
        mkdir -p "$work/x/$dir" && dpkg-deb -R "$dir/$f" "$work/x/$dir/$f"
      done
      diff -rq "$work/x/$first/$f" "$work/x/$second/$f" >&2 || true
    fi
  done
  fail "these differ between $first and $second: ${differ[*]}"
fi
echo "ok: the same from both folders: $(files "$first" | while read -r f; do
  printf '%s %s; ' "$f" "$(sha256sum <"$first/$f" | cut -c1-12)"; done)"
