#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the worked example of the README's section "Many files, many machines" as it
# is written there, in a scratch folder: once split into job-array tasks, once handed
# out by GNU parallel (to this machine only), and checks that both gather the table
# the README shows and leave every report beside its file. Without GNU parallel that
# half says SKIP and the test ends with status 77.
#   check-many-files.sh README BUILD_DIR
set -uo pipefail
if [ $# -ne 2 ]; then
  echo "usage: check-many-files.sh README BUILD_DIR" >&2
  exit 2
fi
readme=$(realpath "$1")
build=$(realpath "$2")
examples=$(dirname "$readme")/examples
export PATH="$build:$PATH"
export LC_ALL=C

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The section's fenced blocks: code-1 to code-4 for the shell blocks, and the table.
awk -v dir="$work" '
  /^## / { inside = ($0 == "## Many files, many machines") }
  inside && /^```/ {
    if (open) { open = 0; next }
    open = 1; n++
    file = ($0 == "```sh") ? dir "/code-" n : dir "/shown"
    next
  }
  inside && open { print > file }
' "$readme"
for part in code-1 code-2 code-3 code-4 shown; do
  if [ ! -s "$work/$part" ]; then
    echo "FAIL: the README's section lacks its block $part"
    exit 1
  fi
done
# The table shown, as the shell would write it (the README may show tabs as they are).
expected=$work/shown

failures=0
skipped=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
# run NAME BLOCK...: the blocks in order, in a fresh folder with the examples.
run() {
  local name=$1
  shift
  mkdir -p "$work/$name"
  cp -r "$examples" "$work/$name/examples"
  for block in "$@"; do
    if ! (cd "$work/$name" && bash -euo pipefail "$block") >"$work/$name.log" 2>&1; then
      fail "$name: $(basename "$block") failed: $(cat "$work/$name.log")"
      return
    fi
  done
  # The last block prints the table.
  if ! diff -u "$expected" "$work/$name.log" >"$work/$name.diff"; then
    fail "$name: the table differs from the README's:"
    cat "$work/$name.diff"
  fi
  for field in north east south west; do
    [ -s "$work/$name/fields/$field.out" ] && [ -s "$work/$name/fields/$field.var" ] ||
      fail "$name: no report and table beside fields/$field.inp"
  done
}

run array "$work/code-1" "$work/code-2" "$work/code-4"
if command -v parallel >/dev/null 2>&1; then
  # The same command, with this machine in place of the two named ones.
  sed 's/^machines=.*/machines=:/' "$work/code-3" >"$work/code-3-here"
  grep -qx 'machines=:' "$work/code-3-here" || fail "the parallel block names no machines="
  run parallel "$work/code-1" "$work/code-3-here" "$work/code-4"
else
  echo "SKIP: GNU parallel is not installed (scripts/install-deps --for-tests)"
  skipped=1
fi

if [ $failures -ne 0 ]; then
  echo "many files: $failures checks failed"
  exit 1
fi
[ $skipped -eq 0 ] || exit 77
echo "many files: the README's example gives its table, both ways"
