#!/usr/bin/env bash
# Keeps the docs true to the tree: the layout in docs/hacking.md names every file under
# src/ and every folder under tests/, and each path it names exists; each source path
# the README and docs/*.md quote in backquotes exists too, and so does what their links
# point to. Every fault is named.
#   tests/docs_layout_test.sh [CHECKOUT]     (default: the checkout this script is in)
set -u
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)
cd "$root"
guide=docs/hacking.md
failed=0
fail() { echo "FAILED: $*"; failed=1; }

[[ -f $guide ]] || { echo "FAILED: $guide is missing"; exit 1; }

# The layout: the first backquoted path of each table row in the "## Layout" section.
layout=$(awk '/^## / { inside = ($0 == "## Layout") } inside && /^\| `[^`]+` \|/ {
    sub(/^\| `/, ""); sub(/`.*/, ""); print }' "$guide")
[[ -n $layout ]] || fail "$guide has no layout (a table of paths under '## Layout')"
declare -A named=()
while IFS= read -r path; do
    [[ -n $path ]] || continue
    named[$path]=1
    if [[ $path == */ ]]; then
        [[ -d $path ]] || fail "$guide's layout names $path, which is no folder"
    else
        [[ -e $path ]] || fail "$guide's layout names $path, which does not exist"
    fi
done <<<"$layout"

files=0
while IFS= read -r file; do
    files=$((files + 1))
    [[ -n ${named[$file]:-} ]] || fail "$file is missing from $guide's layout"
done < <(find src -type f | sort)
while IFS= read -r folder; do
    [[ -n ${named[$folder/]:-} ]] || fail "the folder $folder/ is missing from $guide's layout"
done < <(find tests -type d \( -name node_modules -o -name '.*' \) -prune -o -type d -print | sort)

# Paths quoted elsewhere (the layout itself is checked above): a backquoted word that
# starts with a folder of the checkout. Placeholders (NAME, <module>, ...) are not paths;
# a glob must match something.
quoted=0
for doc in README.md docs/*.md; do
    while IFS= read -r word; do
        word=${word%%[,;:.)]}
        case $word in
            *'<'* | *'...'* | *'$'*) continue ;;
        esac
        [[ $word =~ (^|/)[A-Z_]+(/|$) || $word =~ (^|/)[A-Z_]+_[a-z] ]] && continue
        quoted=$((quoted + 1))
        if [[ $word == *'*'* ]]; then
            compgen -G "$word" >/dev/null || fail "$doc quotes $word, which matches nothing"
        elif [[ $word == */ ]]; then
            [[ -d $word ]] || fail "$doc quotes $word, which is no folder"
        else
            [[ -e $word ]] || fail "$doc quotes $word, which does not exist"
        fi
    done < <(awk -v layout=$([[ $doc == "$guide" ]] && echo 1 || echo 0) '
            /^```/ { next }
            /^## / { skip = layout && $0 == "## Layout" }
            !skip' "$doc" | grep -o '`[^`]\+`' | tr -d '`' | awk '{ print $1 }' |
        grep -E '^(src|tests|bench|fuzz|scripts|packaging|patterns|docs|LICENSES|\.ci)/' | sort -u)
done

# Links between the docs: the file is there, and so is the heading an anchor names (as
# the anchor a heading gets: lower case, spaces as hyphens, other punctuation dropped).
anchors() {
    awk '/^```/ { code = !code; next } !code && /^#+ / {
        sub(/^#+ /, ""); $0 = tolower($0); gsub(/[^a-z0-9 _-]/, ""); gsub(/ /, "-"); print }' "$1"
}
links=0
for doc in README.md docs/*.md; do
    while IFS= read -r link; do
        links=$((links + 1))
        target=${link%%#*}
        anchor=
        [[ $link == *'#'* ]] && anchor=${link#*#}
        if [[ -z $target ]]; then
            target=$doc
        else
            target=$(dirname "$doc")/$target
        fi
        if [[ ! -e $target ]]; then
            fail "$doc links to $link, and $target does not exist"
        elif [[ -n $anchor ]] && ! anchors "$target" | grep -qxF -- "$anchor"; then
            fail "$doc links to $link, and $target has no heading for #$anchor"
        fi
    done < <(grep -o '\]([^)]*)' "$doc" | sed 's/^\](//; s/)$//' | grep -Ev '^[a-z]+:')
done

if [[ $failed -eq 0 ]]; then
    echo "docs layout: all ${files} files under src/ named and every path it names there; ${quoted} other quoted paths and ${links} links good"
fi
exit $failed
