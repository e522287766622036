#!/usr/bin/env bash
# The dependency check of the CI run: a CMake package file that only a Recommends brings in
# (Qt6OpenGL, needed by Qt Charts' package) fails the check when the package is not listed, and
# passes when it is. Works on a short list of files instead of a whole configure.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
check="$root/scripts/check-cmake-deps"
# A folder of our own; without one the test fails rather than work (and clean up) elsewhere.
scratch=$(mktemp -d) || { echo "FAIL: cannot make a temporary folder" >&2; exit 1; }
trap 'rm -rf -- "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

opengl=$(dpkg -L libqt6opengl6-dev 2>/dev/null | grep -m1 '/cmake/Qt6OpenGL/Qt6OpenGLConfig.cmake$')
charts=$(dpkg -L qt6-charts-dev 2>/dev/null | grep -m1 '/cmake/Qt6Charts/Qt6ChartsConfig.cmake$')
core=$(dpkg -L qt6-base-dev 2>/dev/null | grep -m1 '/cmake/Qt6Core/Qt6CoreConfig.cmake$')
if [ -z "$opengl" ] || [ -z "$charts" ] || [ -z "$core" ]; then
  echo "FAIL: the Qt packages of scripts/deps are not installed" >&2
  exit 1
fi
printf '%s\n' "$core" "$charts" "$opengl" "$root/CMakeLists.txt" >"$scratch/files"
bash "$root/scripts/deps" --list >"$scratch/full"
grep -vx 'libqt6opengl6-dev' "$scratch/full" >"$scratch/without"

# The full list covers all three.
if ! bash "$check" --files "$scratch/files" --deps "$scratch/full" >"$scratch/out" 2>&1; then
  fail "the full list was refused: $(cat "$scratch/out")"
fi
grep -q 'all 3 CMake files' "$scratch/out" || fail "expected 3 files checked: $(cat "$scratch/out")"

# Without the package, its file is named with its package; the others pass.
bash "$check" --files "$scratch/files" --deps "$scratch/without" >"$scratch/out" 2>&1
rc=$?
[ $rc -eq 1 ] || fail "exit status $rc without libqt6opengl6-dev: $(cat "$scratch/out")"
grep -q "$opengl comes from libqt6opengl6-dev" "$scratch/out" || fail "not named: $(cat "$scratch/out")"
[ "$(grep -c 'comes from' "$scratch/out")" -eq 1 ] || fail "more than one file refused: $(cat "$scratch/out")"

# A file that no package owns is refused too.
touch "$scratch/Stray-config.cmake"
echo "$scratch/Stray-config.cmake" >"$scratch/stray"
bash "$check" --files "$scratch/stray" --deps "$scratch/full" >"$scratch/out" 2>&1
[ $? -eq 1 ] || fail "an unowned file passed"
grep -q 'belongs to no Debian package' "$scratch/out" || fail "unowned not named: $(cat "$scratch/out")"

[ $failures -eq 0 ] && echo "check-cmake-deps: all cases passed"
exit $((failures > 0))
