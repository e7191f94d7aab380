#!/usr/bin/env bash
# The Debian package end to end: builds a Release tree, makes the package with cpack,
# installs it with apt, runs what it installed, looks for its files where a desktop
# looks for them, and removes it again. It installs software, so it runs only as root.
#   tests/package/package_test.sh
set -euo pipefail
if [[ $(id -u) -ne 0 ]]; then
    echo "package test skipped: needs root (it installs and removes the package with apt-get)"
    exit 0
fi
cd "$(dirname "$0")/../.."
# One at a time on a machine: two runs would install and remove the one package under
# each other.
exec 9>/var/lock/life-package-test.lock
flock 9
scripts/install-deps package

package=life
apt_get=(apt-get -o DPkg::Lock::Timeout=900 -y -qq)
installed() { dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; }
gone() { ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -Eq "^(install|deinstall) "; }
# A package of ours left by an earlier run that was stopped between install and purge
# goes; one of the same name that is not ours is left alone.
ours() { dpkg-query -L "$package" 2>/dev/null | grep -q '/share/applications/localhost\.jeudelavie\.Life\.desktop$'; }
if installed || ! gone; then
    if ! ours; then
        echo "package test: a package named $package that is not this one is installed; remove it first" >&2
        exit 1
    fi
    echo "package test: removing the $package package an earlier run left installed"
    "${apt_get[@]}" purge "$package" >/dev/null
fi

build=build/package
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DLIFE_TESTS=OFF -DLIFE_BENCH=OFF >/dev/null
cmake --build "$build" -j6 >/dev/null
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB >/dev/null)
debs=("$PWD/$build"/*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || { echo "package test: cpack made no single .deb" >&2; exit 1; }
deb=${debs[0]}

source tests/support/check.sh

# The other way in that docs/using.md gives: cmake --install, here into a scratch prefix.
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT  # until the fuller cleanup below takes over
cmake --install "$build" --prefix "$prefix" >/dev/null
for file in games/life games/life-script share/applications/localhost.jeudelavie.Life.desktop \
    share/metainfo/localhost.jeudelavie.Life.metainfo.xml share/icons/hicolor/48x48/apps/localhost.jeudelavie.Life.png \
    share/mime/packages/localhost.jeudelavie.Life.xml \
    share/man/man6/life.6.gz share/man/man6/life-script.6.gz share/life/patterns/gosper-glider-gun.rle; do
    check "cmake --install puts $file under the prefix" test -s "$prefix/$file"
done
check "the program cmake --install put there runs" eval '"$prefix/games/life-script" --version | grep -q "^life-script "'

version=$(dpkg-deb -f "$deb" Version)
depends=$(dpkg-deb -f "$deb" Depends)
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes, installed size $(dpkg-deb -f "$deb" Installed-Size) KiB"
echo "Depends: $depends"

work=$(mktemp -d)
cleanup() {
    rm -rf "$work" "$prefix"
    if installed; then "${apt_get[@]}" purge "$package" >/dev/null || true; fi
}
trap cleanup EXIT

# Every shared library the packaged binaries load brings its package into Depends, with
# the least version that has what they use.
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
dpkg-deb -x "$deb" "$work/unpacked"
needed=$(for binary in "$work"/unpacked/usr/games/*; do
    readelf -d "$binary" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p'
done | sort -u)
# With the version its symbols need, or bare where every symbol used is older than the
# library's versioning (libX11's error handlers are).
depends_on() { [[ -n $1 && ( ", $depends" == *", $1 (>= "* || ", $depends," == *", $1,"* ) ]]; }
check "the packaged binaries load shared libraries" test -n "$needed"
for library in $needed; do
    owner=$(dpkg-query -S "*/$multiarch/$library" 2>/dev/null | sed -n 's/^\([^:,]*\)[:,].*/\1/p' | head -n 1)
    check "Depends names ${owner:-the package of $library} (for $library)" depends_on "$owner"
done

# Debian's checks of the package: a package in section games keeps its programs in
# /usr/games, or lintian says it holds no game.
lintian --tag-display-limit 0 "$deb" >"$work/lintian.txt" 2>&1 || true
sed 's/^/  lintian: /' "$work/lintian.txt"
check "lintian ran on the package" grep -q . <(lintian --version)
# Its tags, one a line ("W: life: TAG detail...").
tags=$(sed -n 's/^[EWIPXO]: [^ ]*: \([^ ]*\).*/\1/p' "$work/lintian.txt")
check "lintian gives no tag on games and their section" eval '! grep -q "games" <<<"$tags"'

DEBIAN_FRONTEND=noninteractive "${apt_get[@]}" --no-install-recommends install "$deb" >/dev/null
check "apt-get installs the package" installed

# The programs in /usr/games, by their full paths: root's PATH has no /usr/games.
check "life is installed in /usr/games" test -x /usr/games/life
check "life-script is installed in /usr/games" test -x /usr/games/life-script
check "life --version names the package's version" test "$(/usr/games/life --version)" = "life $version"
check "life-script --version names the package's version" \
    test "$(/usr/games/life-script --version)" = "life-script $version"

# A scenario: stop the title, dump the menu's screen, click "fin".
cat >"$work/menu.txt" <<'EOF'
poll 40
mouse 0 0 1
poll 1
mouse 0 0 0
poll 1
dump menu.raw
poll 2
mouse 320 194 1
poll 2
mouse 320 194 0
poll 2
EOF
status=0
(cd "$work" && /usr/games/life-script menu.txt >out.txt 2>err.txt) || status=$?
check "the installed life-script runs to fin with status 0" test "$status" -eq 0
check "the dump holds the 64,000 bytes of the screen" test "$(stat -c %s "$work/menu.raw" 2>/dev/null)" = 64000
# The menu fills the field with colour 6; pixel (0, 0) is the dump's first byte.
check "the dump shows the menu's field" test "$(od -An -tu1 -N1 "$work/menu.raw" 2>/dev/null | tr -d ' ')" = 6

# The library of patterns, where the installed life finds it.
check "the package holds the library of patterns" test -s /usr/share/life/patterns/gosper-glider-gun.rle
check "the installed life lists the library" eval '/usr/games/life --patterns | grep -qx gosper-glider-gun'

# Where a desktop looks: the entry names the id every other file is named after.
entries=$(dpkg -L "$package" | grep -E '^/usr/share/applications/[^/]+\.desktop$' || true)
check "one desktop entry in /usr/share/applications" test "$(wc -w <<<"$entries")" -eq 1
id=$(basename "$entries" .desktop)
entry=/usr/share/applications/$id.desktop
check "the desktop entry is valid" desktop-file-validate "$entry"
check "the desktop entry starts life with the file it opens" grep -qx 'Exec=life %f' "$entry"
check "the desktop entry's icon is named after its id" grep -qx "Icon=$id" "$entry"
check "the desktop entry is a game and a simulation" grep -qx 'Categories=Game;Simulation;' "$entry"
metainfo=/usr/share/metainfo/$id.metainfo.xml
check "the metainfo file is in /usr/share/metainfo" test -f "$metainfo"
check "the metainfo file launches the desktop entry" grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo"
check "the metainfo file's release is the package's version" grep -q "<release version=\"$version\"" "$metainfo"
# "Open with": the package's triggers put the type in the system's database and the entry
# in the desktop's index. gio asks as a desktop would, with /usr/games on PATH as a user
# has it (the entry's TryExec looks there) and nothing of root's own.
type=$(sed -n 's/^MimeType=\([^;]*\);$/\1/p' "$entry")
check "the desktop entry names one type it opens" test -n "$type"
check "the package holds that type for shared-mime-info" grep -q "<mime-type type=\"$type\">" "/usr/share/mime/packages/$id.xml"
printf '#N Glider\nx = 3, y = 3, rule = B3/S23\nbob$2bo$3o!\n' >"$work/glider.rle"
as_desktop() { env PATH=/usr/games:$PATH XDG_DATA_HOME="$work/none" XDG_CONFIG_HOME="$work/none" GIO_USE_VFS=local "$@"; }
content_type() { as_desktop gio info -a standard::content-type "$1" 2>/dev/null | sed -n 's/^ *standard::content-type: //p'; }
check "an RLE file has the type once installed" test "$(content_type "$work/glider.rle")" = "$type"
check "life is the default application for it" \
    eval 'as_desktop gio mime "$type" 2>/dev/null | grep -qx "Default application for .*: $id.desktop"'
for size in 16 24 32 48 64 128 256; do
    icon=/usr/share/icons/hicolor/${size}x${size}/apps/$id.png
    check "a ${size}x${size} icon in the hicolor theme" grep -q "PNG image data, $size x $size," <(file "$icon")
done

# Manual pages, unless this machine's dpkg is told to leave them out (minimal images).
if grep -qs '^path-exclude=/usr/share/man' /etc/dpkg/dpkg.cfg /etc/dpkg/dpkg.cfg.d/*; then
    echo "note: dpkg here excludes /usr/share/man; the pages are checked in the package instead"
    for page in life life-script; do
        check "the package holds the $page(6) page" grep -q "\./usr/share/man/man6/$page\.6\.gz$" <(dpkg-deb -c "$deb")
    done
else
    for page in life life-script; do
        check "man finds $page(6) in /usr/share/man/man6" test "$(man -w 6 "$page")" = "/usr/share/man/man6/$page.6.gz"
        check "the $page(6) page renders" grep -q "EXIT STATUS" <(MANWIDTH=80 man -P cat 6 "$page" 2>/dev/null)
    done
fi

files=$(dpkg -L "$package")
"${apt_get[@]}" purge "$package" >/dev/null
check "apt-get purge removes the package" gone
check "and the type with it: an RLE file is what the system alone makes it" \
    eval '[[ -n "$type" && "$(content_type "$work/glider.rle")" != "$type" ]]'
left=0
while read -r path; do
    [[ -f $path || -L $path ]] && { echo "  still there: $path"; left=$((left + 1)); }
done <<<"$files"
check "no file of the package is left behind" test "$left" -eq 0

echo "package: $passed passed, $failed failed"
[[ $failed -eq 0 ]]
