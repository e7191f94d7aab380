#!/usr/bin/env bash
# "Open with" on a staged install: `cmake --install` of the build into a scratch DESTDIR,
# the type database and the desktop entries' index made there as a package's triggers
# make them, then asked as a desktop asks (gio, with XDG_DATA_DIRS pointing there): pattern
# files of every format have the Life pattern type, by their content whatever their name,
# life is the application that opens it, and files that are no pattern keep their types.
#   open_with_test.sh BUILD_DIR APP_ID MIME_TYPE
set -u
build=$1
id=$2
type=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

source "$(dirname "$0")/../support/check.sh"

stage=$work/stage
DESTDIR=$stage cmake --install "$build" --prefix /usr >"$work/install.txt" 2>&1 ||
    { cat "$work/install.txt"; echo "FAILED: cmake --install into a staged tree"; exit 1; }
share=$stage/usr/share
check "the type is installed for shared-mime-info as $id.xml" test -s "$share/mime/packages/$id.xml"
# Told where it is looked for, so that any output is about the file.
XDG_DATA_DIRS=$share:/usr/share update-mime-database "$share/mime" >"$work/update.txt" 2>&1
status=$?
check "update-mime-database reads it without a complaint" \
    eval '[[ $status -eq 0 && ! -s "$work/update.txt" ]] || { cat "$work/update.txt"; false; }'
entry=$share/applications/$id.desktop
check "the desktop entry is valid" desktop-file-validate "$entry"
check "the desktop entry opens the type" grep -qx "MimeType=$type;" "$entry"
check "the desktop entry hands life the file" grep -qx 'Exec=life %f' "$entry"
check "the metainfo file lists the type" grep -q "<mediatype>$type</mediatype>" "$share/metainfo/$id.metainfo.xml"
update-desktop-database "$share/applications"

# The system's own database beside it, merged as a package's files are into /usr/share/mime.
merged=$work/merged/share
mkdir -p "$merged/mime/packages"
cp /usr/share/mime/packages/*.xml "$share/mime/packages/$id.xml" "$merged/mime/packages/"
XDG_DATA_DIRS=$merged update-mime-database "$merged/mime"

# A desktop's view: nothing of this machine's user, no virtual file system; the staged
# programs on PATH, as /usr/games is for a user (the entry's TryExec looks there).
export XDG_DATA_HOME=$work/no-user-data XDG_CONFIG_HOME=$work/no-user-config GIO_USE_VFS=local
export PATH=$stage/usr/games:$PATH
# type_in DIRS FILE: the content type gio gives FILE with XDG_DATA_DIRS=DIRS.
type_in() { XDG_DATA_DIRS=$1 gio info -a standard::content-type "$2" 2>/dev/null | sed -n 's/^ *standard::content-type: //p'; }
staged=$share:/usr/share           # an install in a prefix of its own, looked in first
package=$merged                    # the package's, one database with the system's types
is_life() {
    local dirs=$1 file=$2 got
    got=$(type_in "$dirs" "$file")
    [[ "$got" == "$type" ]] || { echo "  ($(basename "$file") is '$got')"; return 1; }
}
is_not_life() {
    local dirs=$1 file=$2 expected=$3 got
    got=$(type_in "$dirs" "$file")
    [[ "$got" == "$expected" ]] || { echo "  ($(basename "$file") is '$got', not '$expected')"; return 1; }
}

# Each sample under a name with its usual extension and under one without any, where the
# content alone decides.
samples=$work/samples
mkdir -p "$samples"
sample() {  # sample NAME EXTENSION CONTENT
    printf '%b' "$3" >"$samples/$1.$2"
    printf '%b' "$3" >"$samples/$1"
}
sample rle-named rle '#N Glider\n#O Richard K. Guy\nx = 3, y = 3, rule = B3/S23\nbob$2bo$3o!\n'
sample rle-commented rle '#C The smallest spaceship\nx = 3, y = 3\nbo$2bo$3o!\n'
sample rle-header-first rle 'x = 3, y = 1, rule = B3/S23\n3o!\n'
sample rle-compact rle 'x=3,y=1\n3o!\n'
sample rle-bom-crlf rle '\xef\xbb\xbfx = 3, y = 1\r\n3o!\r\n'
sample plaintext cells '!Name: Glider\n!\n.O.\n..O\nOOO\n'
sample life105 lif '#Life 1.05\n#D A glider\n#N\n#P -1 -1\n.*.\n..*\n***\n'
sample life106 lif '#Life 1.06\n0 -1\n1 0\n-1 1\n0 1\n1 1\n'
for file in "$samples"/*; do
    name=$(basename "$file")
    check "$name has the Life pattern type (own prefix)" is_life "$staged" "$file"
    check "$name has the Life pattern type (package)" is_life "$package" "$file"
done

# What is no pattern keeps its type: a bitmap named .rle (the system's RLE image type),
# plain text, a shell script, a text file that begins with an x.
printf '\x52\xcc\x00\x00\x00\x00\x40\x01\xc8\x00\x02\x08\x03\x00\x00\x00' >"$samples/bitmap.rle"
printf 'Shopping: bread, milk\n' >"$work/notes"
printf 'Shopping: bread, milk\n' >"$work/notes.txt"
printf '#!/bin/sh\necho hello\n' >"$work/hello"
printf 'xterm settings\n' >"$work/xterm-notes"
check "a bitmap named .rle stays an RLE image (package)" is_not_life "$package" "$samples/bitmap.rle" image/rle
check "plain text stays plain text" is_not_life "$package" "$work/notes" text/plain
check "a .txt file stays plain text" is_not_life "$staged" "$work/notes.txt" text/plain
check "a shell script stays a shell script" is_not_life "$staged" "$work/hello" application/x-shellscript
check "text that begins with an x stays plain text" is_not_life "$staged" "$work/xterm-notes" text/plain

# The application a desktop offers first for the type, and under "Open with".
default_app() { XDG_DATA_DIRS=$staged gio mime "$type" 2>/dev/null | sed -n 's/^Default application for .*: //p'; }
check "life is the default application for the type" test "$(default_app)" = "$id.desktop"
check "and one of those registered for it" eval 'XDG_DATA_DIRS=$staged gio mime "$type" | grep -qx "[[:space:]]*$id.desktop"'

echo "open with: $passed passed, $failed failed"
[[ $failed -eq 0 ]]
