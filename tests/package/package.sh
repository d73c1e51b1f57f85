#!/usr/bin/env bash
# Installing and packaging: cmake --install honours DESTDIR and the prefix and keeps the debug
# info (--strip drops it); the Debian package declares its runtime dependencies, holds what
# Debian asks of a package, passes lintian where it is installed, and what it unpacks runs on
# its own demo magazine.
# Built twice with the SOURCE_DATE_EPOCH of `make package`, it is the same file both times.
# Usage: package.sh CPACK BUILD_DIR VERSION BUILD_TYPE SOURCE_DIR
set -u
CPACK=$1
BUILD=$(realpath "$2")
VERSION=$3
BUILD_TYPE=$4
SOURCE=$(realpath "$5")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

expect_files() {
    local root=$1 file
    for file in bin/magview bin/qwi share/man/man1/magview.1.gz share/man/man1/qwi.1.gz \
                share/magview/demo/DOFIRST.QWI share/doc/magview/README.md \
                share/doc/magview/copyright share/doc/magview/changelog.gz \
                share/bash-completion/completions/magview share/bash-completion/completions/qwi; do
        [ -f "$root/$file" ] || fail "$root/$file was not installed"
    done
    for file in share/man/man1/magview.1.gz share/man/man1/qwi.1.gz \
                share/doc/magview/changelog.gz; do
        [ -f "$root/$file" ] || continue
        gzip -t "$root/$file" 2>/dev/null || fail "$root/$file is not gzip data"
        # gzip -n: no name and no time stamp (bytes 4-7) in the header.
        [ "$(od -An -tx1 -j3 -N5 "$root/$file" | tr -d ' ')" = 0000000000 ] ||
            fail "$root/$file keeps a name or a time stamp (not gzip -n)"
    done
}

# has_section FILE SECTION: whether the ELF file holds the section.
has_section() { readelf -S -W "$1" | grep -qE " \\$2 +"; }

# expect_stripped ROOT: the programs under ROOT have neither symbols nor debug info.
expect_stripped() {
    local program
    for program in "$1/bin/magview" "$1/bin/qwi"; do
        [ -f "$program" ] || continue
        ! has_section "$program" .symtab && ! has_section "$program" .debug_info ||
            fail "$program is not stripped"
    done
}

# expect_debug_info ROOT: the programs under ROOT keep their debug info.
expect_debug_info() {
    local program
    for program in "$1/bin/magview" "$1/bin/qwi"; do
        [ -f "$program" ] || continue
        has_section "$program" .debug_info || fail "$program has lost its debug info"
    done
}

# 1. cmake --install into a staging directory under another prefix.
DESTDIR="$work/dest" cmake --install "$BUILD" --prefix /opt/magview >"$work/install.log" 2>&1 ||
    { cat "$work/install.log" >&2; fail "cmake --install failed"; }
expect_files "$work/dest/opt/magview"
leftover=$(find "$work/dest" -mindepth 1 -maxdepth 1 ! -name opt)
[ -z "$leftover" ] || fail "installed outside the prefix: $leftover"
release=no
case $BUILD_TYPE in Release | RelWithDebInfo | MinSizeRel) release=yes ;; esac
case $BUILD_TYPE in Debug | RelWithDebInfo) expect_debug_info "$work/dest/opt/magview" ;; esac

# 1b. cmake --install --strip.
DESTDIR="$work/stripped" cmake --install "$BUILD" --strip >"$work/install.log" 2>&1 ||
    { cat "$work/install.log" >&2; fail "cmake --install --strip failed"; }
expect_stripped "$work/stripped/usr/local"

# 2. The package, unpacked: its dependencies, its files, and its programs at work.
SOURCE_DATE_EPOCH=$("$SOURCE/packaging/source-date-epoch" "$SOURCE")
export SOURCE_DATE_EPOCH
[[ $SOURCE_DATE_EPOCH =~ ^[0-9]+$ ]] || fail "source-date-epoch gives '$SOURCE_DATE_EPOCH'"
debname="magview_${VERSION}_$(dpkg --print-architecture).deb"
for out in out again; do
    "$CPACK" --config "$BUILD/CPackConfig.cmake" -B "$work/$out" >"$work/cpack.log" 2>&1 ||
        { cat "$work/cpack.log" >&2; fail "cpack failed"; }
    # The second build a second later: any time of the build that got in would show.
    [ "$out" = out ] && sleep 1
done
deb="$work/out/$debname"
if [ -f "$deb" ] && [ -f "$work/again/$debname" ]; then
    cmp -s "$deb" "$work/again/$debname" ||
        fail "two builds of the package differ: $(cmp "$deb" "$work/again/$debname" 2>&1)"
fi
if [ ! -f "$deb" ]; then
    fail "no $(basename "$deb") was made: $(ls "$work/out")"
else
    depends=$(dpkg-deb -f "$deb" Depends)
    grep -q 'libtinfo6' <<<"$depends" || fail "Depends does not name the terminfo library: '$depends'"
    dpkg-deb -x "$deb" "$work/root"
    expect_files "$work/root/usr"
    root="$work/root/usr"
    expect_stripped "$root"
    if [ "$release" = yes ]; then
        for program in "$root/bin/magview" "$root/bin/qwi"; do
            readelf -d "$program" | grep -qE 'BIND_NOW|FLAGS_1.* NOW' ||
                fail "$program is not linked with bind-now"
            readelf -l -W "$program" | grep -q GNU_RELRO || fail "$program has no RELRO segment"
            readelf -s -W --dyn-syms "$program" | grep -q '__[a-z_]*_chk@' ||
                fail "$program calls no fortified function"
        done
    fi
    # The description's lines fit the 80 columns of the control file.
    long=$(dpkg-deb -f "$deb" Description | awk 'length > 80')
    [ -z "$long" ] || fail "description lines longer than 80 columns: $long"
    if command -v lintian >/dev/null; then
        # Root is warned off, which is no fault of the package.
        lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 ||
            fail "lintian finds errors or warnings:"$'\n'"$(cat "$work/lintian.log")"
    else
        echo "lintian is not installed: the package is not checked by it"
    fi
    version=$("$root/bin/magview" --version | head -n 1)
    [ "$version" = "magview $VERSION" ] || fail "unpacked magview --version says '$version'"
    catalogue=$("$root/bin/qwi" catalogue "$root/share/magview/demo") ||
        fail "unpacked qwi catalogue failed"
    [ -n "$catalogue" ] || fail "the unpacked demo magazine has no articles"
    expected=$("$root/bin/qwi" catalogue "$BUILD/demo/magazine")
    [ "$catalogue" = "$expected" ] || fail "the unpacked demo magazine differs from the built one"
fi

if [ "$failed" -ne 0 ]; then exit 1; fi
echo "installed and packaged: $(basename "$deb"), Depends: $depends"
