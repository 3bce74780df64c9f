// A screen for tests: a cell grid, keys from a list and typed lines from another; when
// either runs dry it answers Esc and notes it, so that no test ever waits.
#pragma once

#include "text/screen.h"

#include <deque>
#include <string>

namespace zk::test {

class FakeScreen : public TextScreen {
  public:
    FakeScreen(ScreenKind kind, int cols = 80, int rows = 25, ENC_TYPE enc = UTF8)
        : kind_(kind), grid_(cols, rows, enc,
                             kind == ScreenKind::SdlGrid ? GridStyle::Free : GridStyle::Console) {}
    ScreenKind kind() const override { return kind_; }
    CellGrid& grid() override { return grid_; }
    void present() override { ++presents; }
    int read_key() override {
        if (keys.empty()) {
            ran_dry = true;
            return 27;
        }
        int k = keys.front();
        keys.pop_front();
        return k;
    }
    void discard_keys() override { ++discards; }
    std::string get_line(const std::string& initial, int max_cells, bool& cancelled) override {
        line_initial = initial;
        line_width = max_cells;
        if (lines.empty()) {
            cancelled = true;
            return "";
        }
        std::string s = lines.front();
        lines.pop_front();
        cancelled = false;
        return s;
    }
    void play_sound(const std::string& name) override { sounds.push_back(name); }
    void delay(int) override {}

    std::deque<int> keys;
    std::deque<std::string> lines;
    std::deque<std::string> sounds;
    std::string line_initial;
    int line_width = 0;
    bool ran_dry = false;
    int presents = 0;
    int discards = 0;

  private:
    ScreenKind kind_;
    CellGrid grid_;
};

} // namespace zk::test
