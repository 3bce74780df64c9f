// Small gear trees built in code for the rule tests.
#pragma once

#include "core/gears.h"

#include <initializer_list>
#include <string>

namespace zk::test {

struct GearSpec {
    int G = 0, S = 0, V = 0;
};

// Owns a root gear and frees its whole tree at the end of the test.
class Tree {
  public:
    Tree(int G, int S, int V, int scale = 0) : root(make(nullptr, G, S, V, scale)) {}
    ~Tree() { DISPOSEGEAR(root); }
    Tree(const Tree&) = delete;
    Tree& operator=(const Tree&) = delete;

    GEAR* operator->() const { return root; }
    operator GEAR*() const { return root; }

    GEAR* root;

    static GEAR* make(GEAR* parent, int G, int S, int V, int scale) {
        GEAR* g = NEWGEAR(parent);
        g->G = static_cast<int16_t>(G);
        g->S = static_cast<int16_t>(S);
        g->V = static_cast<int16_t>(V);
        g->SCALE = static_cast<int16_t>(scale);
        return g;
    }
};

// A component of PARENT, at its scale unless told otherwise.
inline GEAR* sub(GEAR* parent, int G, int S, int V, int scale = -100) {
    GEAR* g = Tree::make(parent, G, S, V, scale == -100 ? parent->SCALE : scale);
    INSERTSUBCOM(parent, g);
    return g;
}

// An inventory item of PARENT, at its scale unless told otherwise.
inline GEAR* inv(GEAR* parent, int G, int S, int V, int scale = -100) {
    GEAR* g = Tree::make(parent, G, S, V, scale == -100 ? parent->SCALE : scale);
    INSERTINVCOM(parent, g);
    return g;
}

inline GEAR* stats(GEAR* g, std::initializer_list<int> values) {
    int i = 1;
    for (int v : values)
        g->STAT[i++] = static_cast<int16_t>(v);
    return g;
}

inline GEAR* attr(GEAR* g, const std::string& line) {
    SETSATT(g, line);
    return g;
}

// Sets a configuration switch for one test and restores it afterwards.
class Switch {
  public:
    Switch(bool& option, bool value) : option_(option), saved_(option) { option_ = value; }
    ~Switch() { option_ = saved_; }

  private:
    bool& option_;
    bool saved_;
};

} // namespace zk::test
