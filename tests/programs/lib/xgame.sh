# Helpers of the program tests that play a graphical deliverable under a virtual X
# server; sourced by the scripts. They expect $work (a temporary folder) and define
# fail() unless the script has its own.
#   start_xvfb                    a virtual display 1024x768, exported as DISPLAY
#   start_game PROGRAM RUN CONFIG the program in its working folder; sets $game_pid,
#                                 $window and the window's X, Y, WIDTH, HEIGHT
#   find_window NAME              the id of a visible window of that name (a pattern),
#                                 waiting up to ten seconds for it
#   key KEY...                    presses keys in the window, half a second apart
#   type_text TEXT                types a text
#   shot FILE                     a screenshot of the window
#   pixels FILE GEOMETRY COLOUR   pixels of exactly that colour (#RRGGBB) in a region
#                                 (WxH+X+Y) of a screenshot
#   wait_exit                     waits for the program's end; sets $exit_code
#   xgame_cleanup                 ends the program and the server (call from the trap)
xvfb_pid= game_pid= window=
declare -F fail >/dev/null || fail() { echo "FAIL: $*"; tail -20 "$work/out.txt" 2>/dev/null; exit 1; }

start_xvfb() {
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || fail "no virtual display"
  export DISPLAY=":$(cat "$work/display")" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ZK_NO_MESSAGEBOX=1
  # In the sanitizer build the X client libraries leave allocations that are not ours.
  export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
}

find_window() {
  local found
  for _ in $(seq 100); do
    found=$(timeout 5 xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
    [ -n "$found" ] && { echo "$found"; return 0; }
    sleep 0.1
  done
  return 1
}

start_game() {
  mkdir -p "$3"
  (cd "$2" && exec "$1" "$3") >"$work/out.txt" 2>&1 &
  game_pid=$!
  window=$(find_window "Zonderak Brask SDL Version") || fail "no game window"
  timeout 5 xdotool windowfocus "$window" 2>/dev/null
  sleep 1.5
  eval "$(timeout 5 xdotool getwindowgeometry --shell "$window")"
}

key() { for k in "$@"; do timeout 5 xdotool key --window "$window" "$k"; sleep 0.5; done; }
type_text() { timeout 5 xdotool type --window "$window" "$1"; sleep 0.3; }

# The whole screen is taken (a window being mapped can stall a window grab) and the
# window's part cut out.
shot() {
  timeout 20 import -window root "$work/root.png" 2>/dev/null || return 1
  convert "$work/root.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$1"
}

pixels() {
  convert "$1" -crop "$2" +repage -format %c histogram:info:- |
    grep -i "$3" | awk '{s += $1} END {print s + 0}'
}

# Waits up to 10 seconds for the program to end by itself; $exit_code is its exit code,
# or "running".
wait_exit() {
  for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$game_pid" 2>/dev/null; then exit_code=running; return; fi
  wait "$game_pid"
  exit_code=$?
  game_pid=
}

xgame_cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  game_pid= xvfb_pid=
}
