#!/bin/bash
# make uninstall after make install, into a staging folder (DESTDIR) that already holds other
# programs' files: every installed file goes, so does every folder the install made once it is
# empty; folders that were there before, and one still holding a file, stay. The steps are the
# Makefile's, run on this build folder.
#   uninstall_test.sh BUILD_DIR SOURCE_DIR
# ORVALIS_BINDIR and ORVALIS_DATADIR name the build's folders under the prefix (bin and
# share/orvalis, or games and share/games/orvalis in the Debian package).
set -euo pipefail
bindir=${ORVALIS_BINDIR:-bin}
datadir=${ORVALIS_DATADIR:-share/orvalis}
build=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
work=$(mktemp -d -t orvalis-uninstall-XXXXXX)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

stage=$work/stage
rec=$work/record
mkdir -p "$rec" "$stage/usr/share/man/man6" "$stage/usr/share/icons/hicolor/48x48/apps" "$stage/usr/$bindir"
touch "$stage/usr/share/man/man6/other.6.gz" "$stage/usr/$bindir/other"
before=$(cd "$stage" && find . | sort)

"$src/dist/install_record.sh" before "$rec" "$stage" /usr
DESTDIR=$stage cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1 ||
  { cat "$work/install.log" >&2; fail "cmake --install"; }
cp "$build/install_manifest.txt" "$rec/installed-files.txt"
"$src/dist/install_record.sh" after "$rec" "$stage" /usr
[ -x "$stage/usr/$bindir/orvalis" ] || fail "nothing installed"
# Something of someone else's in a folder the install made.
touch "$stage/usr/$datadir/Data/notes.txt"

# Uninstalling from another DESTDIR or PREFIX than the install's is refused in one line, and the
# record stays; the same place spelt with a trailing slash is the same.
for other in "$work/elsewhere /usr" "$stage /usr/local" " /usr"; do
  read -r other_root other_prefix <<<"$other"
  [ -n "$other_prefix" ] || { other_prefix=$other_root; other_root=""; }
  if "$src/dist/install_record.sh" check "$rec" "$other_root" "$other_prefix" 2>"$work/refusal"; then
    fail "uninstall from DESTDIR=$other_root PREFIX=$other_prefix was not refused"
  fi
  [ "$(wc -l <"$work/refusal")" = 1 ] && grep -qF "DESTDIR=$stage PREFIX=/usr;" "$work/refusal" ||
    fail "the refusal does not name the install's place in one line: $(cat "$work/refusal")"
done
[ -f "$rec/installed-to.txt" ] || fail "a refused uninstall lost the record"
"$src/dist/install_record.sh" check "$rec" "$stage/" /usr/ || fail "the same place was refused"

sed "s|^|$stage|" "$rec/installed-files.txt" | xargs -d '\n' rm -f
"$src/dist/install_record.sh" uninstall "$rec" "$stage"
rm "$rec/installed-files.txt"

after=$(cd "$stage" && find . | sort)
# The folders leading to that file stay: those the install made and the ones that were there.
kept=()
folder=./usr/$datadir/Data
while [ "$folder" != ./usr ]; do
  kept+=("$folder")
  folder=$(dirname "$folder")
done
expected=$(printf '%s\n' "$before" "${kept[@]}" ./usr/$datadir/Data/notes.txt | sort -u)
diff -u <(echo "$expected") <(echo "$after") >&2 || fail "uninstall left or took the wrong things"
[ -z "$(ls "$rec")" ] || fail "the install record was not cleared: $(ls "$rec")"
echo "ok: the staging folder is as before, with the one folder still in use"
