#!/bin/sh
# The README's screenshots, taken from the real game on a fresh data folder:
# the menu, the category browser, a level and the win popup, as PNG files.
#   tools/screens.sh [GAME] [OUT]       GAME defaults to build/release/picture-quiz,
#                                       OUT to docs/screens
# SCREEN=WxH (default 1080x1920) and LANGUAGE=english|russian pick the device.
set -eu
game=${1:-build/release/picture-quiz}
out=${2:-docs/screens}
screen=${SCREEN:-1080x1920}
language=${LANGUAGE:-english}
case "$language" in
  english) group=World answer=france ;;
  russian) group="Мир" answer="франция" ;;
  *) echo "screens: no script for language $language" >&2; exit 2 ;;
esac

mkdir -p "$out"
out=$(cd "$out" && pwd)
data=$(mktemp -d "${TMPDIR:-/tmp}/pq-screens-XXXXXX")
trap 'rm -rf "$data"' EXIT
# A returning player: the language is chosen, the consents are given and the
# tutorial pointers of these screens were seen.
printf '{"language": "%s", "confirmed": 1, "ZK_GDPR": 1, "education_hints": 1, "education_description": 1}\n' \
  "$language" > "$data/prefs.json"
cat > "$data/screens.txt" <<SCRIPT
wait 1
screenshot $out/menu.png
tap Canvas/Buttons/Play
wait 1
screenshot $out/browser.png
tap Content/Group $group
wait 1
tap Content/flags
wait 1.5
screenshot $out/level.png
type $answer
wait 2.5
screenshot $out/win.png
quit
SCRIPT
"$game" --headless --offline --seed 3 --screen "$screen" --data-dir "$data" --script "$data/screens.txt" > "$data/run.log" 2>&1 || {
  cat "$data/run.log" >&2
  exit 1
}
for shot in menu browser level win; do
  [ -s "$out/$shot.png" ] || { echo "screens: $shot.png was not written" >&2; exit 1; }
done
echo "screens: menu, browser, level and win popup in $out ($screen, $language)"
