#!/usr/bin/env bash
# Writes a PNG of every scene, every dialog, and the cards and notices a
# player can reach, at one window size, with the offscreen video driver:
#
#     bash scripts/shots.sh OUTDIR [WxH] [KEY=VALUE ...]
#
# 450x800 when no size is given. Each KEY=VALUE is stored before every
# picture is taken (as the script command set-pref does), so a set can be
# taken with a setting on, e.g. high_contrast=1, larger_text=1 or
# reduce_motion=1.
#
# Each picture comes from a run of its own on a fresh data folder with a
# fixed random seed, a wall clock held still and game time in fixed steps
# (a script's), so two sets taken from the
# same code are equal byte for byte: `cmp` one set against another to see
# what a change did to the screens. BUILD_DIR picks the build (build/).
set -euo pipefail
cd "$(dirname "$0")/.."
usage() {
    echo "usage: bash scripts/shots.sh OUTDIR [WxH] [KEY=VALUE ...]" >&2
    exit 64
}
[ $# -ge 1 ] || usage
OUT=$(mkdir -p "$1" && cd "$1" && pwd)
shift
SIZE=450x800
if [ $# -gt 0 ] && [[ $1 =~ ^[0-9]+x[0-9]+$ ]]; then
    SIZE=$1
    shift
fi
# The stored settings, as the first lines of every picture's script.
PREFS=""
for pair in "$@"; do
    [[ $pair =~ ^[A-Za-z_][A-Za-z0-9_]*=[^[:space:]]+$ ]] || usage
    PREFS+="set-pref ${pair%%=*} ${pair#*=}"$'\n'
done
GAME=${BUILD_DIR:-build}/wordgame
# 2025-06-15 12:00:00: a day in the middle of the daily puzzle's years.
FIXED_RUN="--seed 1 --wall-clock 1749988800"
if [ ! -x "$GAME" ]; then
    echo "shots.sh: no $GAME; build first (bash scripts/test.sh)" >&2
    exit 1
fi
# The save notice and the already-running screen show the data folder's
# path: it is the same in every set (SHOTS_FIXED_DIR names another), so runs
# of this script take turns with it.
FIXED=${SHOTS_FIXED_DIR:-/tmp/wordgame-shots-$SIZE}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# shot NAME "OPTIONS" "SCRIPT LINES; ..." — the script ends with the
# screenshot, so its last step is what the picture shows.
shot() {
    local name=$1 options=$2 steps=$3
    local dir="$WORK/$name"
    mkdir -p "$dir"
    printf '%s%s\n' "$PREFS" "${steps//; /$'\n'}" >"$dir/script.txt"
    printf '%s\n' "screenshot $OUT/$name.png" quit >>"$dir/script.txt"
    # shellcheck disable=SC2086
    if ! timeout 120 "$GAME" --video-driver offscreen --size "$SIZE" $FIXED_RUN --quiet --data-dir "$dir/data" $options \
        --script "$dir/script.txt" >"$dir/log" 2>&1; then
        echo "shots.sh: $name failed:" >&2
        cat "$dir/log" >&2
        return 1
    fi
}

# Over a level in play (the fourth, past the tutorial), after its banner came.
IN_GAME="--level 3"
DIALOGS="QuitGame Pause Settings YesNo Ok Shop HowtoPlay ExtraWord Win RewardedVideo RateGame watchAd Meaning"
# The daily puzzle's days solved are set on the map; its back key leads to
# the home screen, which shows them (day 20254 is the run's 2025-06-15).
DAILY="--scene home|wait 0.5; press DailyButton; wait 1.5"
# The level with extra words to find (POT, OPTS, TOPS...).
EXTRA="--level 10|wait 2.5; spell POT; wait 1; spell OPTS; wait 1; spell TOPS; wait 1; dialog ExtraWord; wait 1"

jobs_list() {
    # Scenes.
    echo "scene-home|--scene home|wait 1"
    echo "scene-home-daily-solved|--scene map|set-pref daily_solved_days 20253|20254; key escape; wait 1.5"
    echo "scene-game-daily|$DAILY; wait 1"
    echo "scene-map|--scene map|wait 1"
    echo "scene-game-tutorial|--scene game|wait 2"
    echo "scene-game|$IN_GAME|wait 2.5"
    echo "scene-icon|--scene icon|wait 0.5"
    # Every dialog by name, over the game.
    for d in $DIALOGS; do echo "dialog-$d|$IN_GAME|wait 2.5; dialog $d; wait 1"; done
    echo "dialog-ExtraWord-tutorial|--scene game|wait 2; dialog ExtraWord; wait 1"
    echo "dialog-QuitGame-home|--scene home|wait 1; key escape; wait 1"
    echo "dialog-Calendar|--scene home|set-pref daily_solved_days 20248|20250|20251|20253|20254; set-pref daily_best_streak 2; wait 0.5; press CalendarButton; wait 1"
    echo "dialog-Calendar-after-daily|$DAILY; solve; wait 3; press NextButton; wait 2"
    echo "dialog-Statistics|--scene home|wait 0.5; press StatsButton; wait 1"
    echo "dialog-Statistics-settings|--scene home|wait 0.5; press SettingsButton; wait 1; press StatisticsButton; wait 1"
    echo "dialog-ExtraWord-list|$EXTRA"
    echo "dialog-Meaning-extra-word|$EXTRA; press Word_POT; wait 1"
    echo "dialog-Meaning-card|$IN_GAME|wait 1; solve; wait 3; press Word_OWN; wait 1"
    echo "dialog-Pause-key|$IN_GAME|wait 2.5; key escape; wait 1"
    echo "dialog-Shop-free-coins|$IN_GAME|wait 2.5; dialog Shop; wait 1; press FreeCoinsTab; wait 0.5"
    # Cards, toasts and full-screen ads.
    echo "card-level-complete|$IN_GAME|wait 1; solve; wait 3"
    echo "card-level-complete-fifth|--level 4|wait 1; solve; wait 3"
    echo "card-daily-complete|$DAILY; solve; wait 3"
    echo "card-daily-gift|--scene home|set-pref isTimeRunning 1; wait 0.5; press GiftButton; wait 1.5"
    echo "card-daily-gift-claimed|--scene home|set-pref isTimeRunning 1; wait 0.5; press GiftButton; wait 1.5; press r2; wait 1; press ClaimButton; wait 1"
    echo "card-daily-gift-doubled|--scene home|set-pref isTimeRunning 1; set-pref extraReward 1; wait 2; press GiftButton; wait 1.5; press r2; wait 1; press ClaimButton; wait 1; press ExtraRewardButton; wait 11; press AdCloseButton; wait 1.5"
    echo "toast-no-video|$IN_GAME|dialog Shop; wait 0.4; press FreeCoinsTab; press WatchButton; wait 0.3"
    echo "toast-locked-level|--scene map|wait 1; down 225 270; up; wait 0.5"
    echo "ad-rewarded|$IN_GAME|wait 2.5; dialog Shop; wait 1; press FreeCoinsTab; press WatchButton; wait 2"
    echo "ad-rewarded-paid|$IN_GAME|wait 2.5; dialog Shop; wait 1; press FreeCoinsTab; press WatchButton; wait 11; press AdCloseButton; wait 1"
    echo "ad-interstitial|$IN_GAME|wait 2.5; set-pref ShowFirstAdOn5 4; key escape; wait 1; press MenuButton; wait 1.5; press PlayButton; wait 1.5; press PlayButton; wait 2.5"
    # The keyboard's focus ring on every screen (a Tab shows it).
    echo "focus-home|--scene home|wait 1; key tab; wait 0.3"
    echo "focus-map|--scene map|wait 1; key tab; key down; wait 0.3"
    echo "focus-game|$IN_GAME|wait 2.5; key tab; key tab; wait 0.3"
    echo "focus-pick-box|$IN_GAME|wait 2.5; key f3; wait 0.3; key right; wait 0.3"
    for d in $DIALOGS; do echo "focus-dialog-$d|$IN_GAME|wait 2.5; dialog $d; wait 1; key tab; wait 0.3"; done
    echo "focus-card-level-complete|$IN_GAME|wait 1; solve; wait 3; key tab; wait 0.3"
    echo "focus-card-level-complete-words|$IN_GAME|wait 1; solve; wait 3; key tab; key up; key right; wait 0.3"
    echo "focus-dialog-Calendar|--scene home|wait 0.5; press CalendarButton; wait 1; key tab; wait 0.3"
    echo "focus-dialog-Statistics|--scene home|wait 0.5; press StatsButton; wait 1; key tab; wait 0.3"
    echo "focus-dialog-ExtraWord-list|$EXTRA; key tab; wait 0.3"
    echo "focus-card-daily-gift|--scene home|set-pref isTimeRunning 1; wait 0.5; press GiftButton; wait 1.5; key tab; key right; wait 0.3"
}

status=0
running=0
while IFS='|' read -r name options steps; do
    shot "$name" "$options" "$steps" &
    running=$((running + 1))
    if [ "$running" -ge "$(nproc)" ]; then
        wait -n || status=1
        running=$((running - 1))
    fi
done < <(jobs_list)
while [ "$running" -gt 0 ]; do
    wait -n || status=1
    running=$((running - 1))
done

exec 9>"$FIXED.lock"
if ! flock -w 180 9; then
    echo "shots.sh: another run has held $FIXED for three minutes; no notice or in-use pictures" >&2
    exit 1
fi
rm -rf "$FIXED"
mkdir -p "$FIXED"

# The save notice: a file lies where the data folder should be.
echo "a file in the way of the data folder" >"$FIXED/blocked"
printf '%swait 2.5\nscreenshot %s\nquit\n' "$PREFS" "$OUT/notice-cannot-save.png" >"$WORK/notice.txt"
timeout 60 "$GAME" --video-driver offscreen --size "$SIZE" $FIXED_RUN --quiet --data-dir "$FIXED/blocked/data" \
    --level 3 --script "$WORK/notice.txt" >"$WORK/notice.log" 2>&1 || true
[ -s "$OUT/notice-cannot-save.png" ] || { echo "shots.sh: notice-cannot-save failed" >&2; status=1; }

# The already-running screen: a first copy holds the data folder (with the
# settings stored) while a second one starts on it. The second copy runs no
# script (a copy refused the folder plays none): it stops after its frames.
mkdir -p "$FIXED/in-use"
printf '%secho holding\nsleep 20\nquit\n' "$PREFS" >"$WORK/hold.txt"
timeout 60 "$GAME" --headless --quiet --data-dir "$FIXED/in-use" --script "$WORK/hold.txt" >"$WORK/hold.log" 2>&1 &
holder=$!
for _ in $(seq 100); do grep -q holding "$WORK/hold.log" && break; sleep 0.1; done
timeout 60 "$GAME" --video-driver offscreen --size "$SIZE" $FIXED_RUN --quiet --data-dir "$FIXED/in-use" \
    --frames 30 --screenshot "$OUT/scene-in-use.png" >"$WORK/in-use.log" 2>&1 || true
kill "$holder" 2>/dev/null || true
wait "$holder" 2>/dev/null || true
[ -s "$OUT/scene-in-use.png" ] || { echo "shots.sh: scene-in-use failed" >&2; status=1; }
rm -rf "$FIXED"
flock -u 9

echo "shots.sh: $(find "$OUT" -maxdepth 1 -name '*.png' | wc -l) pictures at $SIZE in $OUT"
exit $status
