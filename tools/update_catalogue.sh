#!/bin/bash
# Collects the player's texts from the sources into po/orvalis.pot, the template every
# translation starts from, and brings each po/<language>.po up to date with it.
#   tools/update_catalogue.sh           rewrite po/orvalis.pot when its texts changed, merge it
#                                       into every PO file (new texts untranslated, changed ones
#                                       marked fuzzy for the translator)
#   tools/update_catalogue.sh --check   only tell whether po/orvalis.pot is current (status 1
#                                       and the difference when not); nothing is written
# The texts: in C++, every Tr("..."), TrIn("context", "..."), N_("...") and NC_("context",
# "..."); in the page's script, T("..."); in the page itself, every element marked data-tr (its
# text on one line, no markup inside). A comment starting "TRANSLATORS:" just before a text goes
# with it.
set -euo pipefail
cd "$(dirname "$0")/.."
check=false
[ "${1:-}" = --check ] && check=true

work=$(mktemp -d "${TMPDIR:-/tmp}/orvalis-pot-XXXXXX")
trap 'rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8

# The page's marked elements, as a PO file xgettext reads like the sources.
page=src/web/shell.html
{
  printf 'msgid ""\nmsgstr "Content-Type: text/plain; charset=UTF-8\\n"\n'
  { grep -noP 'data-tr[^>]*>\K[^<]+' "$page" || true; } | while IFS=: read -r line text; do
    text=${text//\\/\\\\}
    text=${text//\"/\\\"}
    printf '\n#: %s:%s\nmsgid "%s"\nmsgstr ""\n' "$page" "$line" "$text"
  done
} >"$work/page.po"

common=(--from-code=UTF-8 --add-comments=TRANSLATORS: --add-location=file --keyword=
        --package-name=orvalis --copyright-holder="Orvalis developers"
        --msgid-bugs-address=https://orvalis.example.org/bugs/)
find src -name '*.cpp' -o -name '*.h' | sort >"$work/cpp-files"
echo "$work/page.po" >>"$work/cpp-files"
xgettext "${common[@]}" --keyword=Tr --keyword=TrIn:1c,2 --keyword=N_ \
  --keyword=NC_:1c,2 --files-from="$work/cpp-files" --output="$work/orvalis.pot"
find src -name '*.js' | sort >"$work/js-files"
xgettext "${common[@]}" --language=JavaScript --keyword=T --join-existing \
  --files-from="$work/js-files" --output="$work/orvalis.pot"
# The page's texts are named by the page, not the scratch file they passed through.
sed -i -e "s|^#: $work/page.po|#: $page|" \
  -e '1s|.*|# The player'"'"'s texts of Orvalis, collected from its sources by tools/update_catalogue.sh.|' \
  -e '2s|.*|# Copyright (C) the Orvalis developers|' "$work/orvalis.pot"

pot=po/orvalis.pot
same() { diff -q <(grep -v '^"POT-Creation-Date:' "$1") <(grep -v '^"POT-Creation-Date:' "$2") >/dev/null; }
if $check; then
  if [ -f "$pot" ] && same "$work/orvalis.pot" "$pot"; then
    exit 0
  fi
  echo "$pot is not current with the sources: run tools/update_catalogue.sh" >&2
  diff -u <(grep -v '^"POT-Creation-Date:' "$pot" 2>/dev/null) \
    <(grep -v '^"POT-Creation-Date:' "$work/orvalis.pot") >&2 || true
  exit 1
fi
if [ -f "$pot" ] && same "$work/orvalis.pot" "$pot"; then
  echo "$pot is current"
else
  cp "$work/orvalis.pot" "$pot"
  echo "$pot rewritten"
fi
for po in po/*.po; do
  [ -e "$po" ] || continue
  msgmerge --quiet --update --backup=none "$po" "$pot"
  echo "$po merged"
done
