#!/usr/bin/env bash
# The map editor as a player meets it, on the graphical deliverable under a virtual X
# server and on the plain console in a terminal: open it from the main menu, change the
# pen, paint tiles with the keys (and a click on the graphical map), save under a bare
# name, leave, and find the map file under Series/ with the painted terrain. Screenshots
# of the graphical editor are kept in the build tree.
# Usage: map_editor.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
shots=$build/Testing/screenshots
mkdir -p "$shots"
work=$(mktemp -d)
sock=zk-mapedit-$$
source "$(dirname "$0")/lib/xgame.sh"
cleanup() {
  xgame_cleanup
  tmux -L "$sock" kill-server 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# A working folder whose Series/ is a folder of its own, so the saved maps stay there.
bash "$source/tools/make-run-folder.sh" "$source/data" "$build/data-generated" "$work/run" >/dev/null
rm "$work/run/Series"
mkdir "$work/run/Series"
for f in "$source/data/Series"/*; do ln -s "$f" "$work/run/Series/"; done

# The terrain kind of a tile in a saved map record: after the header and the size come
# pairs of run length and kind, tile by tile along the rows, up to "***".
kind_at() { # file x y
  awk -v want=$(( ($3 - 1) * 50 + $2 - 1 )) '
    NR <= 3 { next }
    /\*\*\*/ { exit }
    { if (run == "") { run = $1 + 0 } else {
        if (want < n + run) { print $1 + 0; exit }
        n += run; run = "" } }' "$1"
}
expect_kind() { # file x y kind
  local k
  k=$(kind_at "$1" "$2" "$3")
  [ "$k" = "$4" ] || fail "$(basename "$1"): tile $2,$3 is terrain ${k:-none}, expected $4"
}

# ---- The graphical deliverable ----
gfx_part() {
  for tool in Xvfb xdotool import convert; do
    command -v $tool >/dev/null || { echo "SKIP graphical part: $tool missing"; return 0; }
  done
  start_xvfb
  start_game "$build/brask-gfx-debug" "$work/run" "$work/gfx-config"
  # Pixels of a region (geometry WxH+X+Y) for which the awk condition on r, g, b holds.
  pixels() { # file geometry condition
    convert "$1" -crop "$2" +repage -depth 8 txt:- |
      awk -F'[(),]' -v cond="$3" 'NR > 1 { r = $3; g = $4; b = $5;
        if ((cond == "white" && r == 255 && g == 255 && b == 255) ||
            (cond == "water" && b > r + 40 && b > g)) n++ } END { print n + 0 }'
  }

  # "Edit Map" is the sixth item of the main menu.
  key Down Down Down Down Down Return
  sleep 1
  # Pen 4 is water; the graphical keys are turned for the isometric view ("3" east,
  # "1" south). Paint the tile east of the first one and the one south of it.
  key bracketright bracketright bracketright 3 space 1 space
  sleep 0.5
  # The view is centred on the cursor (2,2): the tile east of it lies half a tile right
  # and down of the window's middle. A click there moves the cursor and paints.
  timeout 5 xdotool mousemove --window "$window" $((WIDTH / 2 + 32)) $((HEIGHT / 2 + 0))
  sleep 0.5
  timeout 5 xdotool click --window "$window" 1
  sleep 1
  shot "$shots/map_editor.png" || fail "no screenshot"
  # The pen line (white) in the panel of the bottom left box, water round the middle.
  local white water
  white=$(pixels "$shots/map_editor.png" 220x140+10+$((HEIGHT - 150)) white)
  water=$(pixels "$shots/map_editor.png" 200x120+$((WIDTH / 2 - 100))+$((HEIGHT / 2 - 80)) water)
  echo "pen line pixels: $white, water pixels: $water"
  [ "$white" -gt 20 ] || fail "no pen line in the panel"
  [ "$water" -gt 500 ] || fail "no painted water round the cursor"

  key S
  sleep 0.5
  type_text "harbour"
  key Return
  sleep 0.5
  shot "$shots/map_editor_saved.png"
  key Q
  sleep 1
  # Back on the main menu, "Edit Map" is still highlighted: Quit Game is seven down (the
  # last version line goes on in a second line of the narrow menu).
  key Down Down Down Down Down Down Down Return
  wait_exit
  [ "$exit_code" = 0 ] || fail "graphical program: exit code $exit_code"
  local map=$work/run/Series/MAP_harbour.txt
  [ -f "$map" ] || fail "no Series/MAP_harbour.txt"
  expect_kind "$map" 2 1 4
  expect_kind "$map" 2 2 4
  expect_kind "$map" 3 2 4
  expect_kind "$map" 1 1 1
  expect_kind "$map" 3 1 1
  xgame_cleanup
  echo "graphical editor: ok"
}

# ---- The plain console ----
console_part() {
  command -v tmux >/dev/null || { echo "SKIP console part: tmux missing"; return 0; }
  mkdir -p "$work/con-config"
  local session=mapedit
  tmux -L "$sock" -f /dev/null new-session -d -s "$session" -x 80 -y 25 \
    "cd '$work/run' && TERM=xterm-256color '$build/brask-legacy-debug' '$work/con-config' 2>'$work/con-err'; echo \"EXIT=\$?\" > '$work/con-exit'; sleep 60"
  screen() { tmux -L "$sock" capture-pane -t "$session" -p; }
  wait_for() {
    for _ in $(seq 100); do screen | grep -qF -- "$1" && return 0; sleep 0.1; done
    screen
    fail "no \"$1\" on the console"
  }
  send() { tmux -L "$sock" send-keys -t "$session" "$@"; sleep 0.3; }
  wait_for "Start RPG Campaign"
  send Down Down Down Down Down Enter
  wait_for "Open Ground"
  # Pen 2 is light forest; "6" moves east on the keypad digits of the text builds.
  send "]"
  wait_for "Light Forest"
  send 6 Space S
  wait_for "MAP_"
  send -l "woods"
  send Enter Q
  wait_for "Start RPG Campaign"
  send Down Down Down Down Down Enter
  for _ in $(seq 100); do [ -f "$work/con-exit" ] && break; sleep 0.1; done
  grep -qx "EXIT=0" "$work/con-exit" 2>/dev/null || fail "console exit: $(cat "$work/con-exit" 2>/dev/null)"
  local map=$work/run/Series/MAP_woods.txt
  [ -f "$map" ] || fail "no Series/MAP_woods.txt"
  expect_kind "$map" 2 1 2
  expect_kind "$map" 1 1 1
  echo "console editor: ok"
}

gfx_part
console_part
