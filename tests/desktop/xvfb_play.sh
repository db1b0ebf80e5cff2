#!/usr/bin/env bash
# Plays the real desktop game under a virtual X display, as a person would: waits for the naming
# scene, types a name (no click needed), confirms it and the year with the mouse, takes a
# screenshot of the living room with F12 and leaves with Escape and Yes to "Quit Quillo?". Then checks that the game ended
# normally, that the screenshot was written, and (through quillo-sim's store dump) that the name
# typed is the name saved.
#
#   xvfb_play.sh BIN_DIR OUT_DIR
#
# With QUILLO_PLAY_TIME=FILE the game runs under /usr/bin/time -v (FILE gets its peak memory), and
# with QUILLO_PLAY_ROOMS=1 it also visits the other three rooms (see xvfb_session.sh).
#
# Exit status: 0 passed, 1 failed, 77 skipped (no xvfb-run, xauth or xdotool; or the game does not
# build the screens yet).
set -u
bin=$1
out=$2
for tool in xvfb-run xauth xdotool; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed (scripts/packages.txt lists it)"
    exit 77
  fi
done
assets="$bin/../assets"
for layout in csb/Loading.csb csb/AddNameVC.csb csb/Room1.csb; do
  if [ ! -f "$assets/$layout" ]; then
    echo "SKIP: the game does not build $layout yet"
    exit 77
  fi
done

mkdir -p "$out"
rm -rf "$out/living-room.png" "$out/shots" "$out/quillo.log"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

# Repeatable pixels, no sound device, no GPU: see TOOLCHAIN.md.
export SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy SDL_FRAMEBUFFER_ACCELERATION=0
export QUILLO_PLAY_BIN="$bin" QUILLO_PLAY_OUT="$out" QUILLO_PLAY_DATA="$data"
xvfb-run -a -s "-screen 0 1024x768x24" timeout 120 bash "$(dirname "${BASH_SOURCE[0]}")/xvfb_session.sh"
status=$?
echo "--- game log"
cat "$out/quillo.log" 2>/dev/null
[ "$status" -eq 0 ] || { echo "FAIL: the session ended with status $status"; exit 1; }

[ -s "$out/shots/quillo-0001.png" ] || { echo "FAIL: no screenshot at $out/shots/quillo-0001.png"; exit 1; }
grep -q "screenshot saved to $out/shots/quillo-0001.png" "$out/quillo.log" ||
  { echo "FAIL: the log does not say where the screenshot went"; exit 1; }
grep -q 'Quit Quillo?' "$out/quillo.log" || { echo "FAIL: the back key did not ask"; exit 1; }
cp "$out/shots/quillo-0001.png" "$out/living-room.png"
store=$("$bin/quillo-sim" --data "$data" - <<<"dump store" 2>/dev/null)
echo "--- saved: $store"
grep -q '"kNamePet":"Pinky"' <<<"$store" || { echo "FAIL: the typed name was not saved"; exit 1; }
grep -q '"kisAddAge":"true"' <<<"$store" || { echo "FAIL: the year was not confirmed"; exit 1; }
echo "PASS: named the pet, reached the living room, screenshot $out/living-room.png"
