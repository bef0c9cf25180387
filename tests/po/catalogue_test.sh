#!/bin/bash
# The catalogue of the player's texts (po/), checked as a translator's tools would:
#   catalogue_test.sh valid SOURCE_DIR     msgfmt --check on the template and every PO file
#   catalogue_test.sh current SOURCE_DIR   po/orvalis.pot holds exactly the texts of the sources
#   catalogue_test.sh complete SOURCE_DIR  every text has its English translation: none missing,
#                                          none marked fuzzy, none left in Japanese
# A failure names the texts.
set -euo pipefail
mode=$1
cd "$2"
export LC_ALL=C.UTF-8
work=$(mktemp -d "${TMPDIR:-/tmp}/orvalis-po-XXXXXX")
trap 'rm -rf "$work"' EXIT

case $mode in
valid)
  status=0
  # The template's header is a template's: its formats and domain are checked.
  if ! msgfmt --check-format --check-domain --output-file=/dev/null po/orvalis.pot; then
    echo "po/orvalis.pot: msgfmt fails" >&2
    status=1
  fi
  for po in po/*.po; do
    if ! msgfmt --check --output-file=/dev/null "$po"; then
      echo "$po: msgfmt --check fails" >&2
      status=1
    fi
  done
  exit $status
  ;;
current)
  # Not exec: the trap above must still remove the scratch folder.
  tools/update_catalogue.sh --check
  ;;
complete)
  # en.po against the template: a text it lacks comes out untranslated.
  msgmerge --quiet --no-fuzzy-matching --no-wrap po/en.po po/orvalis.pot -o "$work/en.po"
  texts() { grep '^msgid ' | grep -v '^msgid ""$' | sed 's/^msgid //' || true; }
  missing=$(msgattrib --untranslated --no-obsolete --no-wrap "$work/en.po" | texts)
  fuzzy=$(msgattrib --only-fuzzy --no-obsolete --no-wrap "$work/en.po" | texts)
  # Translated, but still in Japanese: kana, kanji or full-width forms in the English text.
  japanese=$(msgattrib --translated --no-fuzzy --no-obsolete --no-wrap "$work/en.po" |
    awk '/^msgid /{id=substr($0, 7)} /^msgstr /{print id "\t" substr($0, 8)}' |
    grep -P '\t.*[\x{3000}-\x{30FF}\x{4E00}-\x{9FFF}\x{FF01}-\x{FF9F}]' | cut -f1 || true)
  status=0
  report() {
    if [ -n "$2" ]; then
      echo "po/en.po: $1:" >&2
      printf '  %s\n' "$2" >&2
      status=1
    fi
  }
  report "no English translation for" "$missing"
  report "the English translation is marked fuzzy (to be checked) for" "$fuzzy"
  report "the English translation is still Japanese for" "$japanese"
  exit $status
  ;;
*)
  echo "usage: catalogue_test.sh valid|current|complete SOURCE_DIR" >&2
  exit 2
  ;;
esac
