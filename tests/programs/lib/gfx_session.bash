# Helpers of the graphical program tests (sourced): a virtual X server, the game in a
# configuration folder of its own, keys, screenshots cut to the game window, pixel
# counts over regions and the processor time the game uses.
#
# gfx_session BUILD_DIR PROGRAM sets $program, $run, $shots and $work (removed at exit,
# with the game and the server stopped); it ends the test as skipped when a tool is
# missing.

gfx_session() {
  build=$(cd "$1" && pwd)
  program=$build/$2
  run=$build/run
  shots=$build/Testing/screenshots
  mkdir -p "$shots"
  for tool in Xvfb xdotool import convert compare; do
    command -v $tool >/dev/null || { echo "SKIP: $tool missing"; exit 0; }
  done
  [ -x "$program" ] || { echo "missing $program"; exit 1; }
  [ -d "$run/Image" ] || { echo "missing run folder $run"; exit 1; }
  work=$(mktemp -d)
  xvfb_pid= game_pid=
  trap gfx_cleanup EXIT
  # The server picks a free display itself and writes its number.
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || { echo "no virtual display"; exit 1; }
  export DISPLAY=":$(cat "$work/display")" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
  export ZK_NO_MESSAGEBOX=1
  # In the sanitizer build the X and D-Bus client libraries leave allocations behind
  # that are not the game's (some from libraries already unloaded); unit tests check ours.
  export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
}

gfx_cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}

# gfx_start CONFIG_FOLDER: starts the game and waits for its window; sets $window and
# the window's X, Y, WIDTH, HEIGHT.
gfx_start() {
  (cd "$run" && exec "$program" "$1") >"$work/out.txt" 2>&1 &
  game_pid=$!
  window=
  for _ in $(seq 200); do
    window=$(timeout 5 xdotool search --onlyvisible --name "Zonderak Brask SDL Version" \
             2>/dev/null | head -1)
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || { echo "no game window"; cat "$work/out.txt"; exit 1; }
  timeout 5 xdotool windowfocus "$window" 2>/dev/null
  eval "$(timeout 5 xdotool getwindowgeometry --shell "$window")"
}

# gfx_stop: ends the game (it does not need to clean up after itself here).
gfx_stop() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null && wait "$game_pid" 2>/dev/null
  game_pid=
}

# gfx_keys KEY...: one key at a time, with a pause a loaded machine can keep up with.
gfx_keys() {
  for k in "$@"; do
    timeout 5 xdotool key --window "$window" "$k"
    sleep "${GFX_KEY_PAUSE:-0.4}"
  done
}

# gfx_type TEXT
gfx_type() {
  timeout 10 xdotool type --delay 100 --window "$window" "$1"
  sleep 0.3
}

# gfx_shot FILE: the window as it is on screen. The whole screen is taken (a window
# that is being mapped can stall a window grab) and the window's part cut out.
gfx_shot() {
  timeout 20 import -window root "$work/root.png" 2>/dev/null || return 1
  convert "$work/root.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$1"
}

# gfx_count FILE GEOMETRY HEX: pixels of that exact colour in the region (WxH+X+Y).
gfx_count() {
  convert "$1" -crop "$2" +repage -format %c histogram:info:- |
    grep -i "#$3" | awk '{s+=$1} END {print s+0}'
}

# gfx_colours FILE GEOMETRY: the number of different colours in the region.
gfx_colours() {
  convert "$1" -crop "$2" +repage -format %k info:-
}

# gfx_differ A B GEOMETRY: pixels of the region that differ beyond a small fuzz.
gfx_differ() {
  convert "$1" -crop "$3" +repage "$work/differ_a.png"
  convert "$2" -crop "$3" +repage "$work/differ_b.png"
  compare -metric AE -fuzz 8% "$work/differ_a.png" "$work/differ_b.png" null: 2>&1 |
    awk '{print int($1)}'
}

# gfx_until SECONDS FUNCTION ARGS...: calls the function until it succeeds or the time
# is up (a loaded machine draws late).
gfx_until() {
  local end=$((SECONDS + $1)); shift
  until "$@"; do
    [ $SECONDS -ge $end ] && return 1
    sleep 0.3
  done
}

# gfx_idle_limit: the most processor time an unchanged screen may take, in tenths of a
# percent of one core: a tenth of a core, three times that in an unoptimised or
# sanitizer build, whose drawing is that much slower (a screen that spins on its wait
# still takes far more).
gfx_idle_limit() {
  if grep -qE '^(CMAKE_BUILD_TYPE:STRING=Debug|ZK_SANITIZE:BOOL=ON)$' "$build/CMakeCache.txt"; then
    echo 300
  else
    echo 100
  fi
}

# gfx_cpu SECONDS: the game's processor time over that many seconds, in tenths of a
# percent of one core.
gfx_cpu() {
  local hz t0 t1
  hz=$(getconf CLK_TCK)
  t0=$(awk '{print $14 + $15}' "/proc/$game_pid/stat")
  sleep "$1"
  t1=$(awk '{print $14 + $15}' "/proc/$game_pid/stat")
  echo $(( (t1 - t0) * 1000 / (hz * $1) ))
}

# gfx_config FOLDER: a configuration folder holding the Brask unit of the fixtures and
# the game's own default configuration (written by the game at its first exit).
gfx_config() {
  local dir=$1
  mkdir -p "$dir/SaveGame"
  cp "$(dirname "${BASH_SOURCE[0]}")/../fixtures/ZKUTester.txt" "$dir/SaveGame/"
}
