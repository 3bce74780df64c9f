// Shared fixture of the random-map tests: a board with a scene, a seeded source,
// and the report lines written meanwhile.
#pragma once

#include "core/errmsg.h"
#include "core/random.h"
#include "rules/ruledefs.h"
#include "world/board.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zk::testing_randmap {

// The board and the report list exist before the constructor body runs, so the scene can be hung
// on the one and the observer can write to the other. The fixed seed makes the draws of a test
// repeat from run to run.
struct MapTest : ::testing::Test {
    GAMEBOARD* gb = NEWMAP();
    std::vector<std::string> reports;

    MapTest() {
        gb->SCENE = NEWGEAR(nullptr);
        gb->SCENE->G = GG_SCENE;
        gb->SCENE->V = 2;
        seed_general_source(12345);
        set_report_observer([this](const std::string& line) { reports.push_back(line); });
    }
    ~MapTest() override {
        // The observer holds this, so it is taken off before reports is destroyed; a later report
        // would otherwise be pushed into a dead vector.
        set_report_observer({});
        DISPOSEMAP(gb);
    }

    // With a parent the gear joins that parent's SUBCOM list and belongs to its tree. With null it
    // stands alone and the test has to dispose of it. An x and y of 0 mean that the feature is not
    // placed yet.
    GEAR* feature(GEAR* parent, int style, int x, int y, int w, int h) {
        GEAR* f = parent ? ADDGEAR(parent->SUBCOM, parent) : NEWGEAR(nullptr);
        f->G = GG_MAPFEATURE;
        f->S = static_cast<int16_t>(style);
        f->STAT[STAT_XPOS] = static_cast<int16_t>(x);
        f->STAT[STAT_YPOS] = static_cast<int16_t>(y);
        f->STAT[STAT_MFWIDTH] = static_cast<int16_t>(w);
        f->STAT[STAT_MFHEIGHT] = static_cast<int16_t>(h);
        return f;
    }
    void fill(int t) {
        for (int x = 1; x <= XMAX; ++x)
            for (int y = 1; y <= YMAX; ++y)
                gb->MAP(x, y).TERR = static_cast<int16_t>(t);
    }
    // Tiles beyond the board are skipped, so the rectangle may hang over an edge: with x0 48 and w
    // 10 on a board 50 wide, three columns are looked at.
    int count(int t, int x0 = 1, int y0 = 1, int w = XMAX, int h = YMAX) const {
        int n = 0;
        for (int x = x0; x < x0 + w; ++x)
            for (int y = y0; y < y0 + h; ++y)
                if (ONTHEMAP(x, y) && gb->MAP(x, y).TERR == t) ++n;
        return n;
    }
    bool all_legal() const {
        for (int x = 1; x <= XMAX; ++x)
            for (int y = 1; y <= YMAX; ++y)
                if (gb->MAP(x, y).TERR < 1 || gb->MAP(x, y).TERR > NUMTERR) return false;
        return true;
    }
    int doors() const {
        int n = 0;
        for (GEAR* g = gb->SCENE->INVCOM; g; g = g->NEXT)
            if (g->G == GG_METATERRAIN && g->S == GS_METADOOR) ++n;
        return n;
    }
    GEAR* door_at(int x, int y) const {
        for (GEAR* g = gb->SCENE->INVCOM; g; g = g->NEXT)
            if (g->G == GG_METATERRAIN && g->S == GS_METADOOR &&
                NATTVALUE(g, NAG_LOCATION, NAS_X) == x && NATTVALUE(g, NAG_LOCATION, NAS_Y) == y)
                return g;
        return nullptr;
    }
};

} // namespace zk::testing_randmap
