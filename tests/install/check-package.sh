#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package of a build with cpack, away from the build folder, and
# checks what a distribution checks: lintian reports no error and no warning, the
# licence and the changes are in it, the library dependencies carry versions, the
# maintainer scripts leave the linker cache alone and the programs carry no compiler
# notes. Without lintian or dpkg-deb, or for a build that is not a release (the
# sanitizers' own), it says SKIP and ends with status 77, which ctest reports as
# skipped.
#   check-package.sh BUILD_DIR BUILD_TYPE
set -uo pipefail
if [ $# -ne 2 ]; then
  echo "usage: check-package.sh BUILD_DIR BUILD_TYPE" >&2
  exit 2
fi
build=$1
build_type=$2

skip() {
  echo "SKIP: $*"
  exit 77
}
have() { command -v "$1" >/dev/null 2>&1; }
[ "$build_type" = Release ] || skip "a $build_type build is not packaged: no package checks"
have dpkg-deb || skip "dpkg-deb is not installed: no package checks"
have lintian || skip "lintian is not installed (scripts/install-deps --for-tests): no package checks"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

if ! cpack --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  echo "FAIL: cpack"
  exit 1
fi
debs=("$work"/package/*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
  echo "FAIL: cpack made no single .deb: ${debs[*]}"
  exit 1
fi
deb=${debs[0]}

# lintian's own verdict: nothing of severity warning or above.
lintian --fail-on error,warning --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1
status=$?
if [ $status -ne 0 ] || grep -qE '^[EW]: ' "$work/lintian.log"; then
  fail "lintian (status $status):"
  cat "$work/lintian.log"
fi

dpkg-deb -c "$deb" | awk '{ print $NF }' | sed 's|^\./||' >"$work/contents"
for file in usr/share/doc/brekka/copyright usr/share/doc/brekka/changelog.gz; do
  grep -qxF "$file" "$work/contents" || fail "the package lacks $file"
done

# dpkg-shlibdeps gives the libraries with the versions linked against; without it the
# package would install beside libraries too old to run it.
depends=$(dpkg-deb -f "$deb" Depends)
skipped=0
if have dpkg-shlibdeps && have file; then
  for library in libc6 libstdc++6; do
    [[ ", $depends" == *", $library (>= "[0-9]* ]] ||
      fail "Depends has no version for $library: $depends"
  done
else
  echo "SKIP: dpkg-shlibdeps or file is not installed (scripts/install-deps): Depends not versioned"
  skipped=1
fi

mkdir -p "$work/control" "$work/tree"
dpkg-deb -e "$deb" "$work/control"
if grep -ls ldconfig "$work"/control/{preinst,postinst,prerm,postrm} >"$work/ldconfig"; then
  fail "maintainer scripts call ldconfig: $(tr '\n' ' ' <"$work/ldconfig")"
fi
dpkg-deb -x "$deb" "$work/tree"
while read -r binary; do
  sections=$(readelf -SW "$work/tree/$binary" 2>/dev/null)
  [[ "$sections" == *" .symtab "* ]] && fail "$binary is not stripped"
  [[ "$sections" == *" .comment "* ]] && fail "$binary keeps the compiler's .comment"
done < <(grep -E '^usr/(bin/.|lib/.*brekka/.*\.so$)' "$work/contents")

if [ $failures -ne 0 ]; then
  echo "package: $failures checks failed"
  exit 1
fi
[ $skipped -eq 0 ] || exit 77
echo "package: lintian clean, all checks passed"
