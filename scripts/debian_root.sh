# shellcheck shell=bash
# Sourced by the checks that work in a throw-away Debian 12 (bookworm) root. The caller defines
# fail MESSAGE (prints and exits) and note MESSAGE, and runs as root.
#
#   choose_mirror                  sets mirror and security from LCHP_MIRROR or this machine's apt
#   lock_root_cache                waits until no other check uses the cache
#   ensure_base_root LOG           debootstraps the cached base root when there is none
#   make_work_root PARENT          an untouched copy of the base root in $work, with the mirror
#   mount_in_root ARGS... DIR      mounts into the copy; release_work_root undoes it
#   in_root CMD..., apt_in_root ARGS...
#   release_work_root              stops what runs in the root, unmounts, removes the copy
#
#   LCHP_ROOT_CACHE=DIR            where the base root is kept (/var/cache/lchp/bookworm-base)
#   LCHP_FRESH_BASE=1              debootstraps the base root again

base_root=${LCHP_ROOT_CACHE:-/var/cache/lchp/bookworm-base}
work=
mounts=()
root_env=(env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8)

# The Debian mirror comes from LCHP_MIRROR or else from this machine's apt sources (one-line
# and deb822 files alike), never from a name written here: the checks then use the mirror this
# machine already trusts and reaches. apt_etc is where the sources are read.
apt_etc=/etc/apt
apt_uris() {
    cat "$apt_etc"/sources.list "$apt_etc"/sources.list.d/*.list \
        "$apt_etc"/sources.list.d/*.sources 2>/dev/null | grep -v '^[[:space:]]*#' |
        grep -oE 'https?://[^[:space:]]+' || true
}

# The first of this machine's apt URIs that matches the pattern, or nothing.
apt_uri_matching() {
    apt_uris | grep -E "$1" | head -n1 || true
}

# Stops through fail when neither names a Debian mirror.
choose_mirror() {
    mirror=${LCHP_MIRROR:-$(apt_uri_matching '/debian/?$')}
    [ -n "$mirror" ] ||
        fail "this machine's apt sources name no Debian mirror: set LCHP_MIRROR to the address" \
            "of one (the URL ending in /debian) and run this command again"
    mirror=${mirror%/}
    security=$(apt_uri_matching '/debian-security/?$')
    security=${security:-${mirror%/debian}/debian-security}
    security=${security%/}
}

# One check at a time uses the cache: a second one waits its turn, for an hour at most. The lock
# goes with the process.
lock_root_cache() {
    local cache
    cache=$(dirname "$base_root")
    mkdir -p "$cache"
    exec {root_cache_lock}>"$cache/.lock"
    flock -n "$root_cache_lock" && return 0
    note "waiting for another check that uses $cache"
    flock -w 3600 "$root_cache_lock" || fail "another check has held $cache for an hour"
}

# debootstrap writes into a side directory first: an interrupted run never leaves a half root
# that the next run would take for the cache.
ensure_base_root() {
    local log=$1
    if [ "${LCHP_FRESH_BASE:-0}" != 1 ] && [ -x "$base_root/usr/bin/apt-get" ]; then
        return 0
    fi
    local partial=$base_root.partial
    note "debootstrapping bookworm from $mirror into $base_root"
    mkdir -p "$(dirname "$base_root")" "$(dirname "$log")"
    rm -rf "$partial"
    if ! debootstrap --variant=minbase bookworm "$partial" "$mirror" >"$log" 2>&1; then
        # debootstrap may have stopped with its /proc still mounted.
        umount "$partial/proc" 2>/dev/null || true
        grep -qF " $partial/" /proc/mounts || rm -rf "$partial"
        fail "debootstrap could not make a bookworm root from $mirror: check the network or" \
            "set LCHP_MIRROR to a reachable Debian mirror (details in $log)"
    fi
    rm -rf "$base_root"
    mv "$partial" "$base_root"
}

make_work_root() {
    local parent=$1
    mkdir -p "$parent"
    work=$(mktemp -d "$parent/root.XXXXXX")
    note "copying the clean root to $work"
    cp -a "$base_root"/. "$work"/
    cat >"$work/etc/apt/sources.list" <<EOF
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb $security bookworm-security main
EOF
    cp /etc/resolv.conf "$work/etc/resolv.conf"
    # No daemon of a package may start inside the chroot.
    printf '#!/bin/sh\nexit 101\n' >"$work/usr/sbin/policy-rc.d"
    chmod +x "$work/usr/sbin/policy-rc.d"
}

# mount_in_root [mount options...] TARGET: TARGET is inside the root; a private mount, so that
# nothing mounted below it shows up on this machine.
mount_in_root() {
    local target=$work/${*: -1}
    mkdir -p "$target"
    mount "${@:1:$#-1}" "$target" || fail "could not mount $target"
    mounts+=("$target")
    mount --make-private "$target"
}

in_root() { chroot "$work" "${root_env[@]}" "$@"; }
apt_in_root() {
    in_root DEBIAN_FRONTEND=noninteractive apt-get -y -q -o Dpkg::Use-Pty=0 "$@"
}

# Returns non-zero when mounts are left, and then keeps the copy rather than delete through them.
release_work_root() {
    [ -n "$work" ] || return 0
    # Processes still running in the root (a program that outlived its timeout, a daemon a
    # maintainer script started) would keep the mounts busy.
    local proc link killed=0
    for proc in /proc/[0-9]*; do
        link=$(readlink "$proc/root" 2>/dev/null)
        case $link in
        "$work" | "$work"/*) kill -9 "${proc#/proc/}" 2>/dev/null && killed=1 ;;
        esac
    done
    [ "$killed" = 0 ] || sleep 1
    local i
    for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
        umount "${mounts[i]}" 2>/dev/null || umount -l "${mounts[i]}"
    done
    mounts=()
    if grep -qF " $work/" /proc/mounts; then
        echo "mounts are left under $work; not removing it" >&2
        return 1
    fi
    rm -rf "$work"
    work=
}
