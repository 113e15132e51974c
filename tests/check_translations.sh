#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the program's texts as a translator's tools see them: lupdate finds
# every tr() call in a context it knows (it warns of one it cannot place, such
# as a file's own tr() wrapper or a class without Q_OBJECT), files texts under
# every context that tr() looks in at run time, and the English plural forms
# in data/translations/tagwright_en.ts cover every message that names a
# count, word for word as the sources have it now.
# Usage: check_translations.sh LUPDATE SOURCE_DIR
set -eu
lupdate=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$source"
folders="app core platform ui"

# shellcheck disable=SC2086 # the folders are meant to split into words
"$lupdate" -silent -I . -locations none $folders -ts "$work/all.ts" 2>"$work/warnings"
if [ -s "$work/warnings" ]; then
    echo "FAIL: lupdate cannot place these texts:"
    cat "$work/warnings"
    exit 1
fi
grep -q '<source>' "$work/all.ts" || { echo "FAIL: lupdate found no text at all"; exit 1; }
# A context that tr() looks in at run time (the argument of
# Q_DECLARE_TR_FUNCTIONS) is one that lupdate files texts under.
# shellcheck disable=SC2086,SC2013 # the folders split into words; a context is one word
for context in $(grep -rhoE 'Q_DECLARE_TR_FUNCTIONS\([A-Za-z_:]+\)' $folders | sed 's/.*(\(.*\))/\1/' | sort -u); do
    grep -q "<name>$context</name>" "$work/all.ts" || {
        echo "FAIL: tr() looks in the context $context, which lupdate files no text under"
        exit 1
    }
done

english=data/translations/tagwright_en.ts
cp "$english" "$work/en.ts"
# shellcheck disable=SC2086
"$lupdate" -silent -I . -pluralonly -no-obsolete -locations none -target-language en $folders \
    -ts "$work/en.ts" 2>"$work/warnings"
if ! cmp -s "$english" "$work/en.ts"; then
    echo "FAIL: $english is not what the sources' plural messages need (lupdate would change it so):"
    diff -u "$english" "$work/en.ts" || true
    exit 1
fi
if grep -q 'type="unfinished"' "$english" || grep -q '<numerusform></numerusform>' "$english"; then
    echo "FAIL: $english leaves a plural message without its English forms"
    exit 1
fi
echo "PASS: lupdate places every text, and $english gives every plural message its English forms"
