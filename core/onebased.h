// A fixed table indexed from 1, as the game's tables are numbered. An index outside
// 1..N reads and writes a scratch entry instead of memory beyond the table, because
// indexes can come from scripts and data files.
#pragma once

#include <array>

namespace zk {

template <typename T, int N> class OneBasedTable {
  public:
    static constexpr int size() { return N; }
    T& operator[](int i) {
        if (i >= 1 && i <= N) return items_[i - 1];
        scratch_ = T{};
        return scratch_;
    }
    const T& operator[](int i) const {
        static const T empty{};
        return (i >= 1 && i <= N) ? items_[i - 1] : empty;
    }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

  private:
    std::array<T, N> items_{};
    T scratch_{};
};

} // namespace zk
