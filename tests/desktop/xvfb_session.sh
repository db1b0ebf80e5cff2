#!/usr/bin/env bash
# The part of xvfb_play.sh that runs on the virtual display (DISPLAY is set by xvfb-run).
set -u
bin=$QUILLO_PLAY_BIN
out=$QUILLO_PLAY_OUT

# QUILLO_PLAY_TIME=FILE runs the game under /usr/bin/time -v into FILE (peak memory);
# QUILLO_PLAY_ROOMS=1 also walks through the kitchen, bathroom and bedroom and back before the
# screenshot.
timer=()
if [ -n "${QUILLO_PLAY_TIME:-}" ]; then timer=(/usr/bin/time -v -o "$QUILLO_PLAY_TIME"); fi

# A 320 x 568 window: one window point is two design points, origin at the top left.
"${timer[@]}" "$bin/quillo" --data "$QUILLO_PLAY_DATA" --window 320x568 --no-vsync \
  --screenshots "$out/shots" 2>"$out/quillo.log" &
game=$!

window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Quillo$' | head -n 1)
if [ -z "$window" ]; then
  echo "no game window appeared"
  kill "$game" 2>/dev/null
  exit 1
fi

# A design point (x, y from the bottom left of the 640 x 1136 design) to a click in the window.
click() {
  xdotool mousemove --window "$window" $(( $1 / 2 )) $(( (1136 - $2) / 2 )) click 1
  sleep 0.4
}

sleep 5                   # the loading screen decodes the room atlases, then opens the naming scene
# No click on the name field: the computer's keyboard types into the open name box.
xdotool type --delay 120 "Pinky"
sleep 0.4
xdotool key Return        # closes the keyboard
sleep 0.4
click 320 288             # OK under the name
sleep 1.5                 # the year panel slides in
click 320 250             # OK under the year
sleep 3                   # the fade through white into the living room
if [ "${QUILLO_PLAY_ROOMS:-0}" = 1 ]; then
  for x in 243 397 550 90; do  # the room buttons along the bottom: kitchen, bathroom, bedroom, living room
    click "$x" 80
    sleep 2.5
  done
fi
xdotool key F12           # screenshot of the window
sleep 1
xdotool key Escape        # the back key: the desktop host asks "Quit Quillo?"
sleep 1.5
kill -0 "$game" 2>/dev/null || { echo "the game quit on the back key without asking"; exit 1; }
xdotool key Return        # Yes: the game saves and quits

for _ in $(seq 1 50); do
  kill -0 "$game" 2>/dev/null || break
  sleep 0.2
done
if kill -0 "$game" 2>/dev/null; then
  echo "the game did not quit on the back key"
  kill "$game"
  wait "$game"
  exit 1
fi
wait "$game"
exit $?
