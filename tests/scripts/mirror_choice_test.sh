#!/usr/bin/env bash
# Where the fresh-root checks take their Debian mirror from: LCHP_MIRROR first, then this
# machine's apt sources in either format, and with neither one sentence that names LCHP_MIRROR,
# never a mirror of the script's own choosing. Each case reads a stand-in /etc/apt.
#   mirror_choice_test.sh DEBIAN_ROOT_SH
set -euo pipefail

debian_root_sh=$1
sandbox=$(mktemp -d)
trap 'rm -rf "$sandbox"' EXIT

# The stand-in apt sources, by name.
declare -A sources=(
    [one_line]='# deb http://old.invalid/debian bookworm main
deb http://mirror.invalid/debian/ bookworm main
deb http://security.invalid/debian-security bookworm-security main'
    [deb822]='Types: deb
URIs: http://mirror.invalid/debian
Suites: bookworm bookworm-updates
Components: main'
    [foreign]='deb http://packages.invalid/ubuntu jammy main'
)

failures=0
# name | LCHP_MIRROR | file under etc/apt | its text in sources | exit |
#   stdout (mirror security) | stderr regex
cases=(
    "LCHP_MIRROR before the sources|http://chosen.invalid/debian/|sources.list|one_line|0|http://chosen.invalid/debian http://security.invalid/debian-security|"
    "one-line sources, comments skipped||sources.list|one_line|0|http://mirror.invalid/debian http://security.invalid/debian-security|"
    "deb822 sources, security beside the mirror||sources.list.d/debian.sources|deb822|0|http://mirror.invalid/debian http://mirror.invalid/debian-security|"
    "sources with no Debian mirror||sources.list|foreign|1||^FAIL: this machine's apt sources name no Debian mirror: set LCHP_MIRROR to the address of one \(the URL ending in /debian\) and run this command again$"
    "no sources at all||||1||set LCHP_MIRROR"
)
for row in "${cases[@]}"; do
    IFS='|' read -r name chosen file text want_status want_out want_err <<<"$row"
    etc=$sandbox/etc-apt
    rm -rf "$etc"
    mkdir -p "$etc/sources.list.d"
    [ -z "$file" ] || printf '%s\n' "${sources[$text]}" >"$etc/$file"
    status=0
    # shellcheck disable=SC2016 # expanded by the inner bash
    env -i PATH="$PATH" LCHP_MIRROR="$chosen" bash -c '
        set -euo pipefail
        fail() { echo "FAIL: $*" >&2; exit 1; }
        source "$1"
        apt_etc=$2
        choose_mirror
        echo "$mirror $security"' check "$debian_root_sh" "$etc" \
        >"$sandbox/out" 2>"$sandbox/err" || status=$?

    problems=()
    [ "$status" = "$want_status" ] || problems+=("exit status $status, expected $want_status")
    [ "$(cat "$sandbox/out")" = "$want_out" ] || problems+=("chose '$(cat "$sandbox/out")'")
    if [ -z "$want_err" ]; then
        [ ! -s "$sandbox/err" ] || problems+=("unexpected stderr")
    else
        [ "$(wc -l <"$sandbox/err")" = 1 ] || problems+=("stderr is not one line")
        grep -qE "$want_err" "$sandbox/err" || problems+=("stderr does not match $want_err")
    fi
    if [ ${#problems[@]} -eq 0 ]; then
        echo "ok: $name"
    else
        failures=$((failures + 1))
        echo "FAIL: $name: $(IFS=';'; echo "${problems[*]}")"
        sed 's/^/    stderr: /' "$sandbox/err"
    fi
done
[ "$failures" -eq 0 ]
