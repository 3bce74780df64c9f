// The graphical front end with the gear rules started, the message tables loaded and the
// tree's designs at hand: the information panels, portraits and pages draw real gears.
#pragma once

#include "gfx_fixture.h"

#include "core/designfile.h"
#include "core/gears.h"
#include "core/messages.h"
#include "core/modules.h"
#include "core/protolists.h"
#include "rules/ability.h"
#include "rules/damage.h"
#include "rules/descriptions.h"
#include "rules/gearkinds.h"
#include "rules/pilots.h"
#include "rules/ruledefs.h"
#include "rules/startup.h"
#include "world/board.h"

#include <SDL_image.h>

#include <algorithm>

namespace zk::testing_gfx {

class PanelWindow : public GfxWindow {
  protected:
    void prepare(const fs::path& dir) override {
        fs::create_directory_symlink(source_dir() / "data" / "Design", dir / "Design");
        fs::create_directory_symlink(source_dir() / "data" / "Series", dir / "Series");
    }
    void SetUp() override {
        GfxWindow::SetUp();
        DEBUG_MEMORYLEAK = false;
        i18nmsg_init();
        start_gear_rule_modules();
        start_module({"zkparser", zkparser_init, zkparser_fini});
        start_module({"ability", ability_init, ability_fini});
        start_module({"damage", damage_init, damage_fini});
        clear_console_history();
        log.clear();
    }
    void TearDown() override {
        DISPOSEGEAR(owned_);
        finish_modules();
        i18nmsg_fini();
        DEBUG_MEMORYLEAK = true;
        GfxWindow::TearDown();
    }
    // The first mecha of a design file, appended to the list (by default the fixture's,
    // freed with it).
    GEAR* mecha(const char* file) { return mecha(file, owned_); }
    GEAR* mecha(const char* file, GEAR*& list) {
        GEAR* designs = LOADFILE(file, "Design/");
        GEAR* m = designs;
        while (m && m->G != GG_MECHA)
            m = m->NEXT;
        GEAR* copy = m ? CLONEGEAR(m) : nullptr;
        DISPOSEGEAR(designs);
        if (copy) APPENDGEAR(list, copy);
        return copy;
    }
    // A character with a full body, appended like a mecha.
    GEAR* character(const char* name, int gender) { return character(name, gender, owned_); }
    GEAR* character(const char* name, int gender, GEAR*& list) {
        GEAR* pc = NEWGEAR(nullptr);
        pc->G = GG_CHARACTER;
        INITGEAR(pc);
        for (int s = 1; s <= NUM_CHAR_STATS; ++s)
            pc->STAT[s] = 12;
        SETSATT(pc, std::string("name <") + name + ">");
        SETSATT(pc, "JOB <Mecha Pilot>");
        SETNATT(pc, NAG_CHARDESCRIPTION, NAS_GENDER, gender);
        SETNATT(pc, NAG_CHARDESCRIPTION, NAS_DAGE, 5);
        EXPANDCHARACTER(pc);
        APPENDGEAR(list, pc);
        return pc;
    }
    // The back buffer as a PNG under the build tree, for a person to look at.
    void shot(const std::string& name) {
        const fs::path dir =
            fs::path(std::getenv("ZK_BINARY_DIR") ? std::getenv("ZK_BINARY_DIR") : "build") /
            "Testing" / "screenshots";
        std::error_code ec;
        fs::create_directories(dir, ec);
        IMG_SavePNG(sdl::GAME_SCREEN, (dir / (name + ".png")).string().c_str());
    }
    void clear() { SDL_FillRect(sdl::GAME_SCREEN, nullptr, 0); }
    // The part of a rectangle inside the window (zones may reach past its edge).
    static Rect visible(Rect r) {
        const int x2 = std::min(r.x + r.w, sdl::screen_w()),
                  y2 = std::min(r.y + r.h, sdl::screen_h());
        r.x = std::max(r.x, 0), r.y = std::max(r.y, 0);
        return {r.x, r.y, std::max(0, x2 - r.x), std::max(0, y2 - r.y)};
    }
    // How many pixels of the rectangle have exactly the configured colour.
    int count(Rect r, Colour c) { return GfxWindow::count(visible(r), sdl::sdl_colour(c)); }
    using GfxWindow::count;
    // Log lines of messages that no table defines.
    std::vector<std::string> missing_messages() const {
        std::vector<std::string> out;
        for (const auto& l : log)
            if (l.find("not found") != std::string::npos) out.push_back(l);
        return out;
    }

  private:
    GEAR* owned_ = nullptr;
};

} // namespace zk::testing_gfx
