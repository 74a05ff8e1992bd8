#!/usr/bin/env bash
# Proves the README's promise on a brand-new Debian 12 machine: in an untouched copy of a minimal
# bookworm root (debootstrap --variant=minbase, cached under /var/cache/lchp/), with a clean clone
# of the committed HEAD, as root in a chroot, the run command brings up the window on the
# offscreen platform and stays up, then the test command installs, builds and passes every test.
# The run command goes first, so that it proves that BUILD_PACKAGES alone is enough for it.
# Needs root (debootstrap, chroot, mount) and the Debian mirror; uncommitted changes are not seen.
#
#   bash scripts/check_fresh.sh                          # reuses the cached base root
#   LCHP_FRESH_BASE=1 bash scripts/check_fresh.sh        # debootstraps the base root again
#   LCHP_MIRROR=http://... bash scripts/check_fresh.sh   # overrides the mirror taken from apt
# Logs: build/fresh-check/ (run.log, test.log, debootstrap.log).
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
logs=$repo/build/fresh-check
started=$SECONDS
# The window must still be up this long after it started.
STAY_UP_SECONDS=10
# Upper bounds, so that a stuck build or test ends the check instead of the CI's time.
RUN_BUILD_TIMEOUT=${LCHP_FRESH_RUN_TIMEOUT:-1200}
TEST_TIMEOUT=${LCHP_FRESH_TEST_TIMEOUT:-2400}
# Downloaded .deb files are kept between runs: the root starts untouched, only downloads are saved.
APT_ARCHIVES=${LCHP_APT_ARCHIVES:-/var/cache/lchp/apt-archives}
CLONE_IN_ROOT=/root/lc-highpass

fail() { echo "check_fresh: FAIL: $*" >&2; exit 1; }
note() { echo "check_fresh: $*"; }

[ "$(id -u)" -eq 0 ] ||
    fail "it needs root for debootstrap, chroot and mount: run it again as root."
source "$repo/scripts/packages.sh"
source "$repo/scripts/debian_root.sh"
install_missing debootstrap git
choose_mirror
mkdir -p "$logs"
rm -f "$logs"/*.log

cleanup() {
    local status=$?
    set +e
    release_work_root || status=1
    note "took $((SECONDS - started)) s"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# apt in two roots at once would also fight over the shared downloads.
lock_root_cache
ensure_base_root "$logs/debootstrap.log"
make_work_root "$(dirname "$base_root")"

head_commit=$(git -C "$repo" rev-parse HEAD)
[ -z "$(git -C "$repo" status --porcelain)" ] ||
    note "uncommitted changes are left out: the check runs $head_commit"
git clone --quiet --no-checkout "$repo" "$work$CLONE_IN_ROOT"
git -C "$work$CLONE_IN_ROOT" checkout --quiet --detach "$head_commit"
note "clean clone of $head_commit in $CLONE_IN_ROOT"

mkdir -p "$APT_ARCHIVES/partial"
mount_in_root -t proc proc /proc
mount_in_root -t sysfs sysfs /sys
mount_in_root --bind /dev /dev
mount_in_root -t devpts -o newinstance,ptmxmode=0666 devpts /dev/pts
mount_in_root -t tmpfs -o mode=1777 tmpfs /dev/shm
mount_in_root --bind "$APT_ARCHIVES" /var/cache/apt/archives

# Prints the end of a log, for a failure that must say what went wrong without opening it.
show_tail() {
    echo "----- last lines of $1 -----" >&2
    tail -n "${2:-40}" "$1" >&2
    echo "-----" >&2
}

# The line of a log that best says what went wrong, as a failure's headline: what was missing
# first, then a script's own stop, a failed test, a build error.
first_reason() {
    local pattern line
    for pattern in 'Could (not|NOT) find|not installed|command not found|cannot open shared' \
        '^[a-z_]+\.sh: ' '[0-9]+ - .*\((Failed|Timeout|Subprocess)' 'CMake Error|error:'; do
        # A line that ends with a colon goes on in the next one (CMake's "names:").
        line=$(grep -m1 -A1 -E "$pattern" "$1" | sed -n '1{/:$/N;s/\n */ /;s/^ *//;p}' |
            tr -s ' ' || true)
        [ -z "$line" ] || { echo "$line "; return 0; }
    done
}

# The README's run command, as the user types it; run.sh ends by exec'ing the program, so the
# process started here becomes the window once the build is done.
check_run_command() {
    local log=$logs/run.log
    note "run command: bash scripts/run.sh (QT_QPA_PLATFORM=offscreen)"
    chroot "$work" "${root_env[@]}" QT_QPA_PLATFORM=offscreen \
        bash -c "cd $CLONE_IN_ROOT && exec bash scripts/run.sh" >"$log" 2>&1 &
    local pid=$! since=$SECONDS status=0
    until readlink "/proc/$pid/exe" 2>/dev/null | grep -q '/build/release/window/lc-highpass$'; do
        if ! kill -0 "$pid" 2>/dev/null; then
            wait "$pid" || status=$?
            show_tail "$log"
            fail "the run command ended with status $status before the window came up:" \
                "$(first_reason "$log")(see $log)"
        fi
        ((SECONDS - since < RUN_BUILD_TIMEOUT)) ||
            { show_tail "$log"; fail "no program started within $RUN_BUILD_TIMEOUT s"; }
        sleep 1
    done
    note "the program started after $((SECONDS - since)) s (install and build);" \
        "watching it for $STAY_UP_SECONDS s"
    sleep "$STAY_UP_SECONDS"
    if ! kill -0 "$pid" 2>/dev/null; then
        wait "$pid" || status=$?
        show_tail "$log"
        fail "the program ended with status $status within $STAY_UP_SECONDS s of starting"
    fi
    kill -TERM "$pid"
    wait "$pid" || true
    # The windows module is loaded while the program is idle after its first frame; it says so
    # if it cannot be.
    if grep -F "modulo delle finestre" "$log"; then
        fail "the program could not load its windows module (see $log)"
    fi
    note "run command: the window stayed up for $STAY_UP_SECONDS s, then was stopped"
}

check_test_command() {
    local log=$logs/test.log
    note "test command: bash scripts/test.sh"
    local status=0
    timeout "$TEST_TIMEOUT" chroot "$work" "${root_env[@]}" \
        bash -c "cd $CLONE_IN_ROOT && exec bash scripts/test.sh" >"$log" 2>&1 || status=$?
    if [ "$status" -ne 0 ]; then
        show_tail "$log" 60
        [ "$status" -ne 124 ] || fail "the test command did not finish within $TEST_TIMEOUT s"
        fail "the test command failed in the fresh root with status $status:" \
            "$(first_reason "$log")(see $log)"
    fi
    # A test skips itself when what it needs is missing: here that means the scripts did not
    # set it up, which is what this check is for.
    local skipped
    skipped=$(sed -n '/The following tests did not run/,$p' "$log" |
        grep -oE '[0-9]+ - [^ ]+' | tr '\n' ' ' || true)
    [ -z "$skipped" ] ||
        fail "tests skipped in the fresh root, so something they need is not set up: $skipped"
    note "test command: $(grep -E 'tests passed' "$log" | tail -n 1)"
}

check_run_command
check_test_command
note "PASS"
