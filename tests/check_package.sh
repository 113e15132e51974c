#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from the source tree given, twice, as a
# distribution's builder does (dpkg-buildpackage), and checks it:
#   - the two builds, made in different folders, give the same .deb files,
#     byte for byte;
#   - lintian -I --pedantic reports nothing, and every override it takes has a
#     comment above it that says why;
#   - the package depends on the libraries the program links and on what it
#     loads at run time, holds the stripped program, the menu entry, the
#     icons, the manual page and the AppStream metainfo, the program's version
#     is the package's, and
#     desktop-file-validate and appstreamcli accept them as installed.
# Usage: check_package.sh SOURCE_DIR
set -eu
source_dir=$(cd "$1" && pwd)
for tool in dpkg-buildpackage dh lintian appstreamcli desktop-file-validate; do
    command -v "$tool" >/dev/null 2>&1 || {
        echo "FAIL: $tool is not installed (tools/test.sh installs it)"
        exit 1
    }
done
fail() {
    echo "FAIL: $*"
    exit 1
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The tree's files that Git knows or would add (the build folders left out),
# built in a folder of its own each time, source package and all.
build() {
    mkdir -p "$work/$1/tagwright"
    if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        (cd "$source_dir" && git ls-files -z --cached --others --exclude-standard | xargs -0 tar -cf - --) |
            tar -C "$work/$1/tagwright" -xf -
    else
        (cd "$source_dir" && tar -cf - --exclude=./.git --exclude='./build*' --exclude='./obj-*' .) |
            tar -C "$work/$1/tagwright" -xf -
    fi
    (cd "$work/$1/tagwright" && dpkg-buildpackage -us -uc >"$work/$1.log" 2>&1) ||
        { tail -n 40 "$work/$1.log"; fail "dpkg-buildpackage failed in $1 (log above)"; }
}
build first
build second
for deb in "$work"/first/*.deb; do
    cmp "$deb" "$work/second/$(basename "$deb")" ||
        fail "$(basename "$deb") differs between two builds of the same tree"
done
changes=$(ls "$work"/first/tagwright_*.changes)
deb=$(ls "$work"/first/tagwright_*_*.deb)

# An override says why the tag is wrong here: a comment right above it (one
# comment may explain the lines that follow it).
for overrides in "$source_dir"/debian/*lintian-overrides; do
    [ -e "$overrides" ] || continue
    awk -v file="$overrides" '
        /^[ \t]*$/ { explained = 0; next }
        /^[ \t]*#/ { explained = 1; next }
        !explained { printf "FAIL: %s:%d: an override with no comment above it: %s\n", file, NR, $0; bad = 1 }
        END { exit bad }' "$overrides" || exit 1
done
tags=$(lintian -I --pedantic "$changes" 2>/dev/null) || fail "lintian failed on $(basename "$changes")"
[ -z "$tags" ] || { echo "$tags"; fail "lintian -I --pedantic reports the tags above"; }

depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libqscintilla2-qt6 libc6 qt6-qpa-plugins fonts-liberation fonts-liberation2; do
    case ", $depends" in
        *", $needed"*) ;;
        *) fail "Depends lacks $needed: $depends" ;;
    esac
done
mkdir "$work/root"
dpkg-deb -x "$deb" "$work/root"
program="$work/root/usr/bin/tagwright"
[ -x "$program" ] || fail "no program at /usr/bin/tagwright"
file_type=$(od -An -c -N4 "$program" | tr -d ' ')
[ "$file_type" = "177ELF" ] || fail "/usr/bin/tagwright is not an ELF program"
if objdump -h "$program" 2>/dev/null | grep -q '\.debug_info'; then
    fail "/usr/bin/tagwright is not stripped"
fi
version=$(dpkg-deb -f "$deb" Version)
[ "$("$program" --version)" = "tagwright $version" ] ||
    fail "the program says it is '$("$program" --version)', the package is $version"
for file in usr/share/applications/org.tagwright.tagwright.desktop usr/share/icons/hicolor/scalable/apps/tagwright.svg \
    usr/share/icons/hicolor/48x48/apps/tagwright.png usr/share/man/man1/tagwright.1.gz \
    usr/share/metainfo/org.tagwright.tagwright.metainfo.xml usr/share/doc/tagwright/copyright; do
    [ -s "$work/root/$file" ] || fail "the package has no /$file"
done
appstreamcli validate-tree --no-net "$work/root"
desktop-file-validate "$work"/root/usr/share/applications/*.desktop
echo "PASS: $(basename "$deb") builds the same twice, is lintian clean (-I --pedantic) and holds what it should"
