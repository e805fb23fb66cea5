#!/usr/bin/env bash
# Drives scripts/install.sh as users do, with a build that already exists: once under a
# prefix given as a relative folder, once for a user with no prefix (in a temporary HOME).
# Lists what landed where, checks every deliverable is where hosts and desktops look for
# it, and that nothing landed inside the checkout.
#   check_install.sh <source folder> <build folder>
set -euo pipefail
source_dir=$(realpath "$1")
build=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
marker="$work/marker"
touch "$marker"
sleep 1

fail() { echo "FAIL: $*" >&2; exit 1; }

expect_edition() { # <vst3 folder> <prefix> <program> <bundle name>
    local so="$1/$4.vst3/Contents/x86_64-linux/$4.so"
    [ -f "$so" ] || fail "not installed: $so"
    [ -x "$2/bin/$3" ] || fail "not installed: $2/bin/$3"
    [ -f "$2/share/icons/hicolor/256x256/apps/$3.png" ] || fail "no icon for $3 under $2"
    local entry="$2/share/applications/$3.desktop"
    [ -f "$entry" ] || fail "no desktop entry: $entry"
    grep -qxF "Exec=\"$2/bin/$3\"" "$entry" || fail "$entry does not name $2/bin/$3"
    grep -qxF "Icon=$3" "$entry" || fail "$entry does not name its icon"
}

expect_both() { # <vst3 folder> <prefix>
    expect_edition "$1" "$2" zarvo-drums "Zarvo Drums"
    expect_edition "$1" "$2" zarvo-drums-single "Zarvo Drums Single"
}

run_install() { # <home> [prefix], from the work folder, as a user would type it
    mkdir -p "$1"
    (cd "$work" && HOME="$1" ZARVO_INSTALL_BUILD="$build" "$source_dir/scripts/install.sh" "${@:2}" > /dev/null)
}

# Under a prefix, given relative to where the user stands.
run_install "$work/home-prefix" prefix
echo "scripts/install.sh prefix (from $work):"
(cd "$work" && find prefix -type f -not -path '*.vst3/Contents/*' -o -name '*.so' | sort | sed 's/^/  /')
expect_both "$work/prefix/lib/vst3" "$work/prefix"
[ -z "$(ls -A "$work/home-prefix")" ] || fail "an install under a prefix wrote into HOME"

# For the current user.
run_install "$work/home"
echo "scripts/install.sh (HOME=$work/home):"
(cd "$work/home" && find . -type f -not -path '*.vst3/Contents/*' -o -name '*.so' | sort | sed 's/^/  /')
expect_both "$work/home/.vst3" "$work/home/.local"
[ ! -e "$work/home/.local/lib" ] || fail "a per-user install put bundles under ~/.local/lib"

# Nothing new inside the checkout, outside the build folders.
stray=$(find "$source_dir" \( -path "$source_dir/.git" -o -path "$source_dir/build" -o -path "$build" \) -prune \
             -o -newer "$marker" -print | head -20)
[ -z "$stray" ] || fail "the install wrote inside the checkout:
$stray"
echo "Both installs put every deliverable in place; nothing landed in the checkout."
