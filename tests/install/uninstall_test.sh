#!/bin/bash
# make uninstall after make install, into a staging folder (DESTDIR) that already holds other
# programs' files: every installed file goes, so does every folder the install made once it is
# empty; folders that were there before, and one still holding a file, stay. The steps are the
# Makefile's, run on this build folder.
#   uninstall_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
work=$(mktemp -d /tmp/orvalis-uninstall-XXXXXX)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

stage=$work/stage
rec=$work/record
mkdir -p "$rec" "$stage/usr/share/man/man6" "$stage/usr/share/icons/hicolor/48x48/apps" "$stage/usr/bin"
touch "$stage/usr/share/man/man6/other.6.gz" "$stage/usr/bin/other"
before=$(cd "$stage" && find . | sort)

"$src/dist/install_record.sh" before "$rec" "$stage" /usr
DESTDIR=$stage cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1 ||
  { cat "$work/install.log" >&2; fail "cmake --install"; }
cp "$build/install_manifest.txt" "$rec/installed-files.txt"
"$src/dist/install_record.sh" after "$rec" "$stage" /usr
[ -x "$stage/usr/bin/orvalis" ] || fail "nothing installed"
# Something of someone else's in a folder the install made.
touch "$stage/usr/share/orvalis/Data/notes.txt"

sed "s|^|$stage|" "$rec/installed-files.txt" | xargs -d '\n' rm -f
"$src/dist/install_record.sh" uninstall "$rec" "$stage"
rm "$rec/installed-files.txt"

after=$(cd "$stage" && find . | sort)
expected=$(printf '%s\n' "$before" ./usr/share/orvalis ./usr/share/orvalis/Data \
  ./usr/share/orvalis/Data/notes.txt | sort)
diff -u <(echo "$expected") <(echo "$after") >&2 || fail "uninstall left or took the wrong things"
[ -z "$(ls "$rec")" ] || fail "the install record was not cleared: $(ls "$rec")"
echo "ok: the staging folder is as before, with the one folder still in use"
