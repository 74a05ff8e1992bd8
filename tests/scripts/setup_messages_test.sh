#!/usr/bin/env bash
# What the set-up scripts do when apt cannot work: no root and no sudo, a mirror out of reach, a
# package apt cannot install. Each stops the script with one sentence on stderr and nothing of
# apt's on the screen. Stand-ins for id, sudo, dpkg-query and apt-get play the machine, so no case
# touches the real package database and none can wait for a password or a network.
#   setup_messages_test.sh PACKAGES_SH
set -euo pipefail

packages_sh=$1
sandbox=$(mktemp -d)
trap 'rm -rf "$sandbox"' EXIT

# The tools packages.sh uses, and nothing else of this machine's: sudo only where a case adds it.
tools=$sandbox/tools
mkdir "$tools"
for tool in bash grep mktemp rm basename env cat; do
    ln -s "$(command -v "$tool")" "$tools/$tool"
done
cat >"$tools/id" <<'EOF'
#!/bin/bash
echo "$FAKE_UID"
EOF
cat >"$tools/dpkg-query" <<'EOF'
#!/bin/bash
package=${!#}
for installed in $FAKE_INSTALLED; do
    [ "$installed" = "$package" ] && { printf 'install ok installed'; exit 0; }
done
exit 1
EOF
# Prints what apt prints when it fails, so a case sees whether that reaches the user.
cat >"$tools/apt-get" <<'EOF'
#!/bin/bash
echo "apt-get $* uid=$FAKE_UID" >>"$FAKE_CALLS"
case $1 in
update) [ "$FAKE_UPDATE" = 0 ] || echo "E: Could not resolve 'mirror.invalid'"; exit "$FAKE_UPDATE" ;;
install)
    case $FAKE_INSTALL in
    fetch) echo "E: Failed to fetch http://mirror.invalid/pool/c/cmake.deb"; exit 100 ;;
    unknown) echo "E: Unable to locate package cmake"; exit 100 ;;
    esac ;;
esac
EOF
cat >"$sandbox/sudo" <<'EOF'
#!/bin/bash
echo "sudo $*" >>"$FAKE_CALLS"
FAKE_UID=0 exec "$@"
EOF
chmod +x "$tools"/id "$tools"/dpkg-query "$tools"/apt-get "$sandbox/sudo"

failures=0
# name | uid | sudo | installed | update status | install outcome | exit | stderr (regex) | apt calls
cases=(
    "all installed: apt is left alone|1000|no|cmake xvfb|0|ok|0||0"
    "no root and no sudo|1000|no|cmake|0|ok|1|^setup: Installing xvfb needs root and there is no sudo here: run this command again as root\.$|0"
    "no root, sudo: installs through sudo|1000|yes|cmake|0|ok|0||2"
    "no network: update and install fail|0|no||100|fetch|1|^setup: apt-get cannot reach the package mirror: connect this machine to the network .*and run this command again \(apt's messages: .*\)\.$|2"
    "stale lists: only the download fails|0|no||0|fetch|1|^setup: apt-get cannot reach the package mirror|2"
    "a package apt does not know|0|no||0|unknown|1|^setup: apt-get could not install cmake xvfb: read the reason in .*, fix it and run this command again\.$|2"
)
for row in "${cases[@]}"; do
    IFS='|' read -r name uid with_sudo installed update install want_status want_stderr want_calls \
        <<<"$row"
    path=$tools
    [ "$with_sudo" = yes ] && path=$tools:$sandbox/bin-sudo && mkdir -p "$sandbox/bin-sudo" &&
        ln -sf "$sandbox/sudo" "$sandbox/bin-sudo/sudo"
    calls=$sandbox/calls
    : >"$calls"
    status=0
    # shellcheck disable=SC2016 # expanded by the inner bash
    env -i PATH="$path" TMPDIR="$sandbox" FAKE_UID="$uid" FAKE_INSTALLED="$installed" \
        FAKE_UPDATE="$update" FAKE_INSTALL="$install" FAKE_CALLS="$calls" \
        bash -c 'set -euo pipefail; source "$1"; install_missing cmake xvfb; echo "went on"' \
        setup "$packages_sh" >"$sandbox/out" 2>"$sandbox/err" || status=$?

    problems=()
    [ "$status" = "$want_status" ] || problems+=("exit status $status, expected $want_status")
    stderr=$(cat "$sandbox/err")
    if [ -z "$want_stderr" ]; then
        [ -z "$stderr" ] || problems+=("unexpected stderr")
    else
        [ "$(wc -l <"$sandbox/err")" = 1 ] || problems+=("stderr is not one line")
        grep -qE "$want_stderr" <<<"$stderr" || problems+=("stderr does not match $want_stderr")
    fi
    if grep -q '^E: ' "$sandbox/out" "$sandbox/err"; then problems+=("apt's errors reached the user"); fi
    if [ "$want_status" = 0 ]; then
        grep -qx 'went on' "$sandbox/out" || problems+=("the script did not go on")
    elif grep -q 'went on' "$sandbox/out"; then
        problems+=("the script went on after the failure")
    fi
    apt_calls=$(grep -c '^apt-get' "$calls" || true)
    [ "$apt_calls" = "$want_calls" ] || problems+=("$apt_calls apt-get calls, expected $want_calls")
    if [ "$with_sudo" = yes ] && [ "$want_calls" != 0 ] && grep -q '^apt-get .*uid=1000' "$calls"; then
        problems+=("apt-get ran without sudo")
    fi

    if [ ${#problems[@]} -eq 0 ]; then
        echo "ok: $name"
    else
        failures=$((failures + 1))
        echo "FAIL: $name: $(IFS=';'; echo "${problems[*]}")"
        sed 's/^/    stdout: /' "$sandbox/out"
        sed 's/^/    stderr: /' "$sandbox/err"
    fi
done
[ "$failures" -eq 0 ]
