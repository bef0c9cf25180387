#!/bin/bash
# Two fresh clones of the current commit, in folders of different names and depths, each
# packaged with make deb, give bit-identical packages.
#   reproducible_deb_test.sh REPOSITORY [JOBS]
set -euo pipefail
repo=$(cd "$1" && pwd)
jobs=${2:-2}
work=$(mktemp -d /tmp/orvalis-repro-XXXXXX)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

commit=$(git -C "$repo" rev-parse HEAD)
debs=()
for dir in a/clone b/another/clone-with-a-longer-name; do
  git clone -q --no-checkout "$repo" "$work/$dir"
  git -C "$work/$dir" checkout -q --detach "$commit"
  log=$work/$(tr / - <<<"$dir").log
  make -C "$work/$dir" deb JOBS="$jobs" >"$log" 2>&1 || { tail -40 "$log" >&2; fail "make deb in $dir"; }
  debs+=("$(ls "$work/$dir"/build-deb/package/orvalis_*.deb)")
done

if ! cmp -s "${debs[0]}" "${debs[1]}"; then
  # Name the members that differ, to start the search.
  for deb in "${debs[@]}"; do
    mkdir -p "$deb.x" && dpkg-deb -R "$deb" "$deb.x"
  done
  diff -rq "${debs[0]}.x" "${debs[1]}.x" >&2 || true
  fail "the two packages differ: ${debs[*]}"
fi
echo "ok: $(basename "${debs[0]}") is the same from both clones ($(sha256sum <"${debs[0]}" | cut -c1-16))"
