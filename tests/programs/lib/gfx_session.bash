# More helpers of the graphical program tests (sourced), over those of xgame.sh: a
# session with the program in the build's run folder, region comparisons, waiting for
# a picture, the processor time the game uses and a configuration folder with the
# saved unit of the fixtures.
#
# gfx_session BUILD_DIR PROGRAM sets $build, $program, $run, $shots and $work (removed
# at exit, with the game and the server stopped) and starts the server; it ends the
# test as skipped when a tool is missing.
source "$(dirname "${BASH_SOURCE[0]}")/xgame.sh"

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
  trap 'xgame_cleanup; rm -rf "$work"' EXIT
  start_xvfb
}

# gfx_start CONFIG_FOLDER: the program in the run folder with that configuration folder.
gfx_start() {
  start_game "$program" "$run" "$1"
}

# gfx_stop: ends the game (it does not need to clean up after itself here).
gfx_stop() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null && wait "$game_pid" 2>/dev/null
  game_pid=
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

# gfx_config FOLDER: a configuration folder holding the Brask unit of the fixtures.
gfx_config() {
  mkdir -p "$1/SaveGame"
  cp "$(dirname "${BASH_SOURCE[0]}")/../fixtures/ZKUTester.txt" "$1/SaveGame/"
}
