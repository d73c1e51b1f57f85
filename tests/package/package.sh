#!/usr/bin/env bash
# Installing and packaging: cmake --install honours DESTDIR and the prefix; the Debian package
# declares its runtime dependencies, and what it unpacks runs on its own demo magazine.
# Usage: package.sh CPACK BUILD_DIR VERSION VERSION_LINE
set -u
CPACK=$1
BUILD=$(realpath "$2")
VERSION=$3
VERSION_LINE=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

expect_files() {
    local root=$1 file
    for file in bin/magview bin/qwi share/man/man1/magview.1 share/man/man1/qwi.1 \
                share/magview/demo/DOFIRST.QWI share/doc/magview/README.md; do
        [ -f "$root/$file" ] || fail "$root/$file was not installed"
    done
}

# 1. cmake --install into a staging directory under another prefix.
DESTDIR="$work/dest" cmake --install "$BUILD" --prefix /opt/magview >"$work/install.log" 2>&1 ||
    { cat "$work/install.log" >&2; fail "cmake --install failed"; }
expect_files "$work/dest/opt/magview"
leftover=$(find "$work/dest" -mindepth 1 -maxdepth 1 ! -name opt)
[ -z "$leftover" ] || fail "installed outside the prefix: $leftover"

# 2. The package, unpacked: its dependencies, its files, and its programs at work.
"$CPACK" --config "$BUILD/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb="$work/out/magview_${VERSION}_$(dpkg --print-architecture).deb"
if [ ! -f "$deb" ]; then
    fail "no $(basename "$deb") was made: $(ls "$work/out")"
else
    depends=$(dpkg-deb -f "$deb" Depends)
    grep -q 'libtinfo6' <<<"$depends" || fail "Depends does not name the terminfo library: '$depends'"
    dpkg-deb -x "$deb" "$work/root"
    expect_files "$work/root/usr"
    root="$work/root/usr"
    version=$("$root/bin/magview" --version)
    [ "$version" = "$VERSION_LINE" ] || fail "unpacked magview --version says '$version'"
    catalogue=$("$root/bin/qwi" catalogue "$root/share/magview/demo") ||
        fail "unpacked qwi catalogue failed"
    [ -n "$catalogue" ] || fail "the unpacked demo magazine has no articles"
    expected=$("$root/bin/qwi" catalogue "$BUILD/demo/magazine")
    [ "$catalogue" = "$expected" ] || fail "the unpacked demo magazine differs from the built one"
fi

if [ "$failed" -ne 0 ]; then exit 1; fi
echo "installed and packaged: $(basename "$deb"), Depends: $depends"
