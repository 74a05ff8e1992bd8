# shellcheck shell=bash disable=SC2034
# Sourced by the other scripts: installs the Debian 12 packages that are not there yet.

BUILD_PACKAGES=(cmake g++ make qt6-base-dev qt6-svg-dev libqt6svg6 qt6-qpa-plugins
                fonts-dejavu-core fonts-liberation2 qt6-translations-l10n libqcustomplot-dev
                nlohmann-json3-dev libeigen3-dev)
TEST_PACKAGES=(googletest libgtest-dev libbenchmark-dev xvfb xdotool x11-utils poppler-utils
               locales clang ngspice python3-scipy
               desktop-file-utils appstream)
FUZZ_PACKAGES=(cmake make clang libclang-rt-14-dev nlohmann-json3-dev libeigen3-dev)
# The Qt-free libraries and their tests cross-built for 64-bit ARM and run under emulation;
# ngspice and scipy run on this machine, called by or calling the ARM test programs.
ARM64_PACKAGES=(cmake make g++-aarch64-linux-gnu qemu-user googletest ngspice python3-scipy
                libeigen3-dev)

# Stops the calling script with one sentence on stderr.
stop_with() {
    echo "$(basename "$0"): $*" >&2
    exit 1
}

# Runs a command as root: directly, or through sudo when there is one.
as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    else
        sudo "$@"
    fi
}

# WHAT is what needs root, for the message when there is no way to get it.
require_root_or_sudo() {
    local what=$1
    [ "$(id -u)" -eq 0 ] && return 0
    command -v sudo >/dev/null && return 0
    stop_with "$what needs root and there is no sudo here: run this command again as root."
}

install_missing() {
    local missing=()
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed'; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    require_root_or_sudo "Installing ${missing[*]}"
    echo "Installing with apt-get: ${missing[*]}"
    # apt's own output is kept for the one who wants it: what the user reads is one sentence.
    local log
    log=$(mktemp "${TMPDIR:-/tmp}/lchp-apt.XXXXXX")
    local updated=1
    as_root apt-get update -q >"$log" 2>&1 || updated=0
    if ! as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q \
        --no-install-recommends "${missing[@]}" >>"$log" 2>&1; then
        if [ "$updated" = 0 ] || grep -qE '^(E|W): Failed to fetch|^Err:' "$log"; then
            stop_with "apt-get cannot reach the package mirror: connect this machine to the network (or fix the mirror in /etc/apt/sources.list) and run this command again (apt's messages: $log)."
        fi
        stop_with "apt-get could not install ${missing[*]}: read the reason in $log, fix it and run this command again."
    fi
    rm -f "$log"
}

# The reader of numbers must ignore the desktop's locale; a test proves it under Italian.
ensure_italian_locale() {
    if locale -a 2>/dev/null | grep -qi '^it_IT\.utf-\?8$'; then
        return 0
    fi
    require_root_or_sudo "Making the it_IT.UTF-8 locale"
    as_root sed -i 's/^# *\(it_IT.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    grep -q '^it_IT.UTF-8 UTF-8' /etc/locale.gen ||
        echo 'it_IT.UTF-8 UTF-8' | as_root tee -a /etc/locale.gen >/dev/null
    as_root locale-gen >/dev/null
}
