#!/usr/bin/env bash
# Screenshots of the window "Progetto", of its analysis and of a measurement compared with it,
# under Xvfb and openbox, frames and all, into the folder given (build/screenshots by default).
# Builds what it needs first.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${1:-$root/build/screenshots}" && cd "${1:-$root/build/screenshots}" && pwd)
build="$root/build/test"
for tool in Xvfb openbox pdftoppm; do
    if ! command -v "$tool" >/dev/null; then
        echo "screenshots: $tool is not installed" \
            "(Debian: apt-get install xvfb openbox poppler-utils)" >&2
        exit 1
    fi
done
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLCHP_WERROR=ON >/dev/null
cmake --build "$build" --parallel 2 --target progetto_screenshots diagnosis_screenshots \
    lc-highpass

# A display of our own: the first free number from 90.
display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
    display=$((display + 1))
done
Xvfb ":$display" -screen 0 1440x900x24 -nolisten tcp >"$out/xvfb.log" 2>&1 &
xvfb_pid=$!
openbox_pid=""
cleanup() {
    if [ -n "$openbox_pid" ]; then kill "$openbox_pid" 2>/dev/null || true; fi
    kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X$display" ] && break
    sleep 0.1
done
DISPLAY=":$display" openbox >"$out/openbox.log" 2>&1 &
openbox_pid=$!
sleep 1
DISPLAY=":$display" QT_QPA_PLATFORM=xcb LANG=it_IT.UTF-8 \
    "$build/tests/screenshots/progetto_screenshots" "$out"
DISPLAY=":$display" QT_QPA_PLATFORM=xcb LANG=it_IT.UTF-8 \
    "$build/tests/screenshots/diagnosis_screenshots" "$out"
# The report as the reader sees it.
pdftoppm -png -r 100 "$out/rapporto.pdf" "$out/rapporto"
# A design file given on the command line, as the desktop entry gives one: the whole screen.
cat >"$out/progetto.json" <<'END'
{
  "version": 1,
  "requirements": {
    "approximation": "chebyshev", "rippleDb": 0.1, "cutoffMeaning": "rippleEdge",
    "cutoffHz": 1e+06, "order": 5, "stopBand": {"edgeHz": 4e+05, "attenuationDb": 30},
    "sourceOhm": 50, "loadOhm": 50, "form": "tee"
  },
  "standardSeries": {"inductors": "E12", "capacitors": "E24"},
  "losses": {
    "inductors": {"q": 80, "qLaw": "constantQ", "qFrequencyHz": 1e+06, "seriesOhm": 0.05},
    "capacitors": {"q": null, "qLaw": "constantQ", "qFrequencyHz": 0, "seriesOhm": 0.01}
  },
  "tolerances": {"inductorsPercent": 5, "capacitorsPercent": 2, "distribution": "uniform",
                 "trials": 1000, "seed": 1},
  "computed": null
}
END
DISPLAY=":$display" QT_QPA_PLATFORM=xcb LANG=it_IT.UTF-8 XDG_CONFIG_HOME="$out/config" \
    "$build/window/lc-highpass" "$out/progetto.json" &
app_pid=$!
sleep 4
DISPLAY=":$display" import -window root "$out/progetto-da-riga-di-comando.png"
kill "$app_pid"
wait "$app_pid" 2>/dev/null || true
