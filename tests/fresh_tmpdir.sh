#!/bin/bash
# Runs a command (the test suite) with TMPDIR set to a fresh, empty folder of its own, and fails
# when anything is left there afterwards: every test removes what it made, also when it fails. A
# failed suite keeps the folder with what is left in it (a live-fuzz failure's evidence).
#   fresh_tmpdir.sh COMMAND [ARG...]
set -uo pipefail
tmp=$(mktemp -d -t orvalis-suite-XXXXXX) || exit 1
# Open to all as /tmp is: some tests play as an unprivileged user.
chmod 1777 "$tmp"
TMPDIR=$tmp "$@"
status=$?
left=$(cd "$tmp" && find . -mindepth 1 -maxdepth 2 | LC_ALL=C sort)
if [ -z "$left" ]; then
  rmdir "$tmp"
  exit $status
fi
echo "The tests left these in their TMPDIR, $tmp:" >&2
head -40 <<<"$left" >&2
if [ "$status" = 0 ]; then
  echo "FAIL: a test did not remove what it made" >&2
  chmod -R u+w "$tmp" && rm -rf "$tmp"
  exit 1
fi
echo "(kept, as the suite failed)" >&2
exit $status
