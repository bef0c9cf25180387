#!/bin/bash
# What make install adds beyond its files, so that make uninstall can take it away again: the
# folders the install made, and the desktop caches it created; and the caches refreshed both ways.
#   install_record.sh before RECORD_DIR ROOT            (before installing: the folders there)
#   install_record.sh after RECORD_DIR ROOT PREFIX      (after: made folders, caches refreshed)
#   install_record.sh check RECORD_DIR ROOT PREFIX      (before uninstalling: the same place?)
#   install_record.sh uninstall RECORD_DIR ROOT         (after removing the files)
# ROOT is DESTDIR (may be empty); the caches are only refreshed for a real installation. The
# record names the DESTDIR and PREFIX it was made for; uninstalling from another pair is refused.
set -euo pipefail
step=$1 record=$2 root=$3 prefix=${4:-}
# /usr/local/ and /usr/local are the same place.
trim() {
  local p=$1
  while [ "$p" != / ] && [ "${p%/}" != "$p" ]; do p=${p%/}; done
  printf '%s' "$p"
}
caches=(share/icons/hicolor/icon-theme.cache share/applications/mimeinfo.cache)

refresh() {
  [ -z "$root" ] || return 0
  local icons=$prefix/share/icons/hicolor apps=$prefix/share/applications
  if [ -d "$icons" ] && command -v gtk-update-icon-cache >/dev/null; then
    gtk-update-icon-cache -q -t -f "$icons" || true
  fi
  if [ -d "$apps" ] && command -v update-desktop-database >/dev/null; then
    update-desktop-database -q "$apps" || true
  fi
}

case $step in
before)
  {
    find "$root$prefix" -type d 2>/dev/null || true
    dir=$root$prefix
    while [ "$dir" != / ] && [ "$dir" != . ]; do
      dir=$(dirname "$dir")
      [ -d "$dir" ] && echo "$dir"
    done
  } | LC_ALL=C sort -u >"$record/folders-before.txt"
  for c in "${caches[@]}"; do
    [ -e "$root$prefix/$c" ] || echo "$prefix/$c"
  done >"$record/caches-before-missing.txt"
  ;;
after)
  # Every folder above an installed file, up to the prefix, that was not there before.
  sed "s|^|$root|" "$record/installed-files.txt" | while read -r file; do
    dir=$(dirname "$file")
    while [ "${#dir}" -gt "${#root}" ] && [ "$dir" != / ]; do
      echo "$dir"
      dir=$(dirname "$dir")
    done
  done | LC_ALL=C sort -u | LC_ALL=C comm -23 - "$record/folders-before.txt" |
    sed "s|^$root||" | sort -r >"$record/installed-folders.txt"
  refresh
  # The caches this install brought into being are its own to remove.
  while read -r c; do
    [ -e "$root$c" ] && echo "$c"
  done <"$record/caches-before-missing.txt" >"$record/installed-caches.txt"
  printf 'DESTDIR=%s\nPREFIX=%s\n' "$(trim "$root")" "$(trim "$prefix")" >"$record/installed-to.txt"
  rm -f "$record/folders-before.txt" "$record/caches-before-missing.txt"
  ;;
check)
  [ -f "$record/installed-to.txt" ] || exit 0
  was_root=$(sed -n 's/^DESTDIR=//p' "$record/installed-to.txt")
  was_prefix=$(sed -n 's/^PREFIX=//p' "$record/installed-to.txt")
  if [ "$was_root" != "$(trim "$root")" ] || [ "$was_prefix" != "$(trim "$prefix")" ]; then
    echo "make uninstall: the last make install went to DESTDIR=$was_root PREFIX=$was_prefix;" \
      "run make uninstall DESTDIR=$was_root PREFIX=$was_prefix" >&2
    exit 1
  fi
  ;;
uninstall)
  # The prefix of that install (check made sure PREFIX names it).
  [ -f "$record/installed-to.txt" ] && prefix=$(sed -n 's/^PREFIX=//p' "$record/installed-to.txt")
  refresh
  # A cache the install created goes when nothing else is left beside it.
  if [ -f "$record/installed-caches.txt" ]; then
    while read -r c; do
      others=$(find "$root$(dirname "$c")" -mindepth 1 ! -path "$root$c" -print -quit 2>/dev/null || true)
      [ -n "$others" ] || rm -f "$root$c"
    done <"$record/installed-caches.txt"
  fi
  # Deepest first; a folder that still holds something (a player's or another program's) stays.
  if [ -f "$record/installed-folders.txt" ]; then
    while read -r dir; do
      rmdir "$root$dir" 2>/dev/null || true
    done <"$record/installed-folders.txt"
  fi
  rm -f "$record/installed-folders.txt" "$record/installed-caches.txt" "$record/installed-to.txt"
  ;;
*)
  echo "install_record.sh: unknown step $step" >&2
  exit 2
  ;;
esac
