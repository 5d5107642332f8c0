#!/usr/bin/env bash
# The gallery of docs/screenshots/ (`make screenshots`): the game itself, played by input scripts on a
# fixed clock, each picture one run that writes its frame and quits. Runs under xvfb-run when there is
# no display. Every run starts from a copy of a prepared save: a fresh English one, or one whose
# language the main menu's flag has switched to Turkish.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
game="$root/build/redline"
out="$root/docs/screenshots"
width=${SHOT_WIDTH:-960}
height=${SHOT_HEIGHT:-540}
parallel=${JOBS:-3}

if [[ ! -x "$game" ]]; then
    echo "screenshots: $game is missing; build first (make build)" >&2
    exit 1
fi
display=()
if [[ -z "${DISPLAY:-}" ]]; then
    command -v xvfb-run >/dev/null || { echo "screenshots: no display and no xvfb-run" >&2; exit 1; }
    display=(xvfb-run -a -s "-screen 0 ${width}x${height}x24")
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out" "$work/saves/en" "$work/saves/tr"

# The Turkish save: the main menu's flag steps from English to Turkish, and the run ends.
printf 'f300 click languageButton\nf360 quit\n' >"$work/turkish.txt"
"$game" --headless --ads none --data-dir "$work/saves/tr" --script "$work/turkish.txt" >"$work/turkish.log" 2>&1 ||
    { cat "$work/turkish.log" >&2; exit 1; }

# One picture: name, save, frame to write, extra flags, then the script's lines.
shot() {
    local name=$1 save=$2 frame=$3 flags=$4
    shift 4
    mkdir -p "$work/runs/$name"
    cp -r "$work/saves/$save/." "$work/runs/$name/"
    printf '%s\n' "$@" >"$work/runs/$name.txt"
    echo "$name|$flags --data-dir $work/runs/$name --script $work/runs/$name.txt --screenshot $out/$name.png --at-frame $frame"
}

# Into the garage and on to the n-th car.
garage() {
    local lines=("f300 click garageButton") i
    for ((i = 1; i < $1; ++i)); do lines+=("f$((400 + 30 * i)) click nextButton"); done
    printf '%s\n' "${lines[@]}"
}

{
    # The shipped cars in the garage's order.
    n=1
    for car in coupe hatch muscle rally gt; do
        mapfile -t lines < <(garage "$n")
        shot "garage_${n}_$car" en $((480 + 30 * n)) "" "${lines[@]}"
        n=$((n + 1))
    done
    shot garage_modification en 560 "" "f300 click garageButton" "f420 click modificationButton" \
        "f480 click paintButton"
    shot menu en 360 ""
    shot level_panel en 400 "" "f300 click levelButton"
    for q in 1 2 3; do
        shot "drive_city_quality_$q" en 1000 "--quality $q --autopilot" "f300 click levelButton" \
            "f330 click freeRideButton"
    done
    shot drive_inside en 1000 "--quality 2 --autopilot" "f300 click levelButton" "f330 click freeRideButton" \
        "f900 click CamChangeButton"
    shot drive_highway en 1100 "--quality 2 --autopilot" "f300 click levelButton" "f330 click freeOneWayButton"
    shot menu_tr tr 360 ""
    shot garage_tr tr 480 "" "f300 click garageButton"
    shot level_panel_tr tr 400 "" "f300 click levelButton"
    shot drive_highway_tr tr 1100 "--quality 2 --autopilot" "f300 click levelButton" \
        "f330 click freeOneWayButton"
} >"$work/shots.txt"

run() {
    local name=${1%%|*} flags=${1#*|}
    # shellcheck disable=SC2086  # the flags are words the list above spelt out
    if ! "${display[@]}" "$game" --ads none --width "$width" --height "$height" $flags >"$work/$name.log" 2>&1; then
        echo "screenshots: $name failed:" >&2
        tail -5 "$work/$name.log" >&2
        return 1
    fi
    # A picture of the wrong screen is no picture.
    if grep -q "could not be clicked" "$work/$name.log"; then
        echo "screenshots: $name: $(grep -m1 "could not be clicked" "$work/$name.log")" >&2
        return 1
    fi
    echo "screenshots: $name"
}

# `parallel` runs at a time.
failed=0
while IFS= read -r line; do
    run "$line" &
    while (($(jobs -rp | wc -l) >= parallel)); do wait -n || failed=1; done
done <"$work/shots.txt"
while (($(jobs -rp | wc -l) > 0)); do wait -n || failed=1; done
exit $failed
