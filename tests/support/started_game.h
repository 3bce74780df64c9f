// The game started as the programs start it, on whatever front end the test has
// installed (the scripted one as a rule), with a temporary configuration folder; every
// module is finished again when this goes.
#pragma once

#include "core/buildinfo.h"
#include "tests/core/files_fixtures.h"

namespace zk::testing {

class StartedGame {
  public:
    explicit StartedGame(Screen screen = Screen::Console);
    ~StartedGame();
    StartedGame(const StartedGame&) = delete;
    StartedGame& operator=(const StartedGame&) = delete;

  private:
    test::TempFolder config_;
};

} // namespace zk::testing
