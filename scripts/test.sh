#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
#   --sanitize   build with AddressSanitizer and UndefinedBehaviorSanitizer instead
#   --clang      build the core and its tests (no window) with clang instead
#   --fma        build the core and its tests (no window) for a processor with fused multiply-add;
#                the results must keep their bits
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/packages.sh"

build="$root/build/test"
options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DLCHP_WERROR=ON)
core_only=(-DLCHP_BUILD_WINDOW=OFF -DLCHP_BUILD_BENCH=OFF)
case "${1:-}" in
--sanitize)
    build="$root/build/sanitize"
    options=(-DCMAKE_BUILD_TYPE=Debug -DLCHP_WERROR=ON -DLCHP_SANITIZE=ON -DLCHP_BUILD_BENCH=OFF)
    ;;
--clang)
    build="$root/build/clang"
    options+=("${core_only[@]}" -DCMAKE_CXX_COMPILER=clang++)
    ;;
--fma)
    if ! grep -qw fma /proc/cpuinfo; then
        echo "test.sh --fma: this processor has no fused multiply-add; nothing to check here"
        exit 0
    fi
    build="$root/build/fma"
    options+=("${core_only[@]}" -DCMAKE_CXX_FLAGS=-mfma)
    ;;
esac

install_missing "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
ensure_italian_locale
cmake -S "$root" -B "$build" "${options[@]}" >/dev/null
cmake --build "$build" --parallel "$(nproc)"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure --timeout 600
