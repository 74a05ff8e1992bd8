#!/usr/bin/env bash
# Cross-builds the Qt-free libraries (filter, chart) and their tests for 64-bit ARM with Debian's
# cross compiler and runs every test under qemu-user: the same bits as on x86-64, the
# differential digests included. GoogleTest is built for ARM from the sources Debian ships in
# /usr/src/googletest. Installs what is missing with apt-get (root or sudo, the first time).
# Build: build/arm64/ (googletest/, gtest/, lchp/).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/packages.sh"
started=$SECONDS

install_missing "${ARM64_PACKAGES[@]}"
build="$root/build/arm64"
toolchain="$root/cmake/aarch64-linux-gnu.cmake"
gtest="$build/gtest"

cmake -S /usr/src/googletest -B "$build/googletest" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF -DCMAKE_INSTALL_PREFIX="$gtest" >/dev/null
cmake --build "$build/googletest" --parallel "$(nproc)" >/dev/null
cmake --install "$build/googletest" >/dev/null

# Eigen is headers only, the same for every processor: the toolchain's search, which looks at ARM
# paths only, is pointed at this machine's copy.
cmake -S "$root" -B "$build/lchp" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_PREFIX_PATH="$gtest" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLCHP_WERROR=ON \
    -DLCHP_BUILD_WINDOW=OFF -DLCHP_BUILD_BENCH=OFF -DEigen3_DIR=/usr/share/eigen3/cmake >/dev/null
cmake --build "$build/lchp" --parallel "$(nproc)"
ctest --test-dir "$build/lchp" --output-on-failure --timeout 600 --parallel "$(nproc)"
echo "test_arm64.sh: built and tested for aarch64 under qemu-user in $((SECONDS - started)) s"
