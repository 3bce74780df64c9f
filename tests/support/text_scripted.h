// The scripted front end with the text capability, for the game code that the text
// builds run differently: it records the gear panels it is asked to draw.
#pragma once

#include "core/gears.h"
#include "frontend/scripted.h"

#include <string>
#include <vector>

namespace zk::test {

class TextScripted : public ScriptedFrontEnd, public TextFrontEnd {
  public:
    std::vector<std::string> shown;  // the names of the gears whose panels were drawn
    std::vector<size_t> shown_after; // for each panel, how many menus had run before it
    TextFrontEnd* text() override { return this; }
    void SETUPYESNODISPLAY() override {}
    void DRAWZONEBORDER(const Area&, Colour) override {}
    void DRAWEXTBORDER(const Area&, Colour) override {}
    void UPDATECOMBATDISPLAY(GAMEBOARD*) override {}
    void DISPLAYMAP(GAMEBOARD*) override {}
    bool NEEDSRECENTERING(int, int) override { return false; }
    void REVEALMEK(GAMEBOARD*, GEAR*, GEAR*) override {}
    void VISIONCHECK(GAMEBOARD*, GEAR*) override {}
    void DISPLAYGEARINFO(GEAR* part, GAMEBOARD*, const Area&, bool) override {
        shown.push_back(GEARSATTVALUE(part, "NAME"));
        shown_after.push_back(menus().size());
    }
};

} // namespace zk::test
