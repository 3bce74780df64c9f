// A front end for tests: the player's answers come from a script, and everything
// the game shows or asks is written to a transcript. When the script has no answer
// for a question (it ran dry, or the next answer does not fit), the front end
// answers with a cancel, sets the failure flag and keeps the transcript for the
// test's message; it never waits.
#pragma once

#include "frontend/frontend.h"
#include "frontend/menus.h"

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace zk {

class ScriptedFrontEnd : public FrontEnd {
  public:
    ScriptedFrontEnd() = default;
    ~ScriptedFrontEnd() override;
    ScriptedFrontEnd(const ScriptedFrontEnd&) = delete;
    ScriptedFrontEnd& operator=(const ScriptedFrontEnd&) = delete;
    // ---- The script, consumed in order ----
    ScriptedFrontEnd& key(int code); // RPGKEY, DIRKEY, a menu hot key, or 13 (return) for
                                     // the highlighted line of a menu
    ScriptedFrontEnd& choose(const std::string& text); // the menu item with this text
    ScriptedFrontEnd& choose_value(int32_t value);     // the menu item (or hot key) of this value
    ScriptedFrontEnd& choose_starting(const std::string& text); // the first item that begins so
    ScriptedFrontEnd& cancel();                                 // cancels a menu or a text entry
    ScriptedFrontEnd& type(const std::string& text);            // answers a text entry

    bool script_done() const { return script_.empty(); }
    bool failed() const { return failed_; }
    const std::string& failure() const { return failure_; }
    const std::vector<std::string>& transcript() const { return transcript_; }
    std::string transcript_text() const; // one line per entry
    // The alerting error routine's box, for a test that hands the alert hook here:
    // noted as "ALERT " + the message; it takes nothing from the script.
    void alert(const std::string& message) { note("ALERT " + message); }

    // Every menu shown, as it was when it was run.
    struct MenuShot {
        Area zone;
        uint8_t mode = RPMNORMAL;
        std::vector<std::string> texts;
        std::vector<int32_t> values;
        std::vector<std::pair<char, int16_t>> keys; // newest first, as stored
    };
    const std::vector<MenuShot>& menus() const { return menus_; }

    // Screen messages MSGSTRING answers (a missing label gives the empty text).
    void set_message(const std::string& label, const std::string& text) { messages_[label] = text; }
    // The screen message table of a file, looked up as the real front ends do (labels
    // without regard to case); a label it lacks is then reported as they report it.
    void load_messages(const std::string& file);
    int menu_rows = 10; // MENUHEIGHT of every menu

    // ---- FrontEnd ----
    void CLRZONE(const Area& area) override;
    void CLRSCREEN() override;
    void DRAWBPBORDER() override { note("DRAWBPBORDER"); }
    void DRAWCHARGENBORDER() override { note("DRAWCHARGENBORDER"); }
    void SETUPHQDISPLAY() override { note("SETUPHQDISPLAY"); }
    void SETUPMEMODISPLAY() override { note("SETUPMEMODISPLAY"); }
    void SETUPINTERACTDISPLAY(Colour) override { note("SETUPINTERACTDISPLAY"); }

    int RPGKEY() override;
    int16_t DIRKEY(TilePos from, const Redraw& redraw) override;
    void ENDOFGAMEMOREKEY(const Redraw& redraw) override;

    int MENUHEIGHT(const RPGMENU&) override { return menu_rows; }
    int MENUWIDTH(const RPGMENU&) override { return 60; }
    void DISPLAYMENU(RPGMENU& menu, const Redraw& redraw) override;
    int32_t SELECTMENU(RPGMENU& menu, const Redraw& redraw) override;

    void DIALOGMSG(const std::string& msg) override;
    std::string MSGSTRING(const std::string& label) override;
    void CMESSAGE(const std::string& msg, const Area& area, Colour colour) override;
    void GAMEMSG(const std::string& msg, const Area& area, Colour colour, FontKind) override;
    void REDRAWCONSOLE() override {}
    void MORETEXT(SATT* lines, int first_line, const Redraw& redraw) override;
    std::string GETSTRINGFROMUSER(const std::string& prompt, const Redraw& redraw,
                                  const std::string& initial, bool* cancelled) override;

    Colour TEAMCOLOR(GAMEBOARD*, GEAR*) override { return ColourName::NEUTRALGREY; }
    void PLAYSOUNDEFFECT_DIRECT(const std::string& name) override { note("SOUND " + name); }

    void SDLCOMBATDISPLAY(GAMEBOARD*) override { note("COMBATDISPLAY"); }
    void REDRAWTILE(GAMEBOARD*, int, int) override {}
    void REDRAWTILE(GAMEBOARD*, GEAR*) override {}
    void INDICATETILE(GAMEBOARD*, int, int, int, bool) override {}
    void INDICATETILE(GAMEBOARD*, GEAR*, bool) override {}
    void INDICATETILE(GAMEBOARD*, int, int) override {}
    void FOCUSONMEK(GAMEBOARD*, GEAR*) override {}
    std::string TIMESTRING(int32_t comtime) override;
    bool DISPLAYEFFECTANIMATIONS(GAMEBOARD*, int16_t) override { return false; }
    void DISPLAYCONSOLEHISTORY(GAMEBOARD*) override { note("CONSOLEHISTORY"); }
    bool PROCESSMOVEMENT(GAMEBOARD*, GEAR*, const MoveReport&) override { return false; }
    void BEGINTURN(GAMEBOARD*, GEAR*) override { note("BEGINTURN"); }

    void DISPLAYTARGETINFO(GEAR*, GAMEBOARD*, const Area&) override {}
    void LONGFORMGEARINFO(GEAR*, GAMEBOARD*, const Area&) override {}
    void QUICKWEAPONINFO(GEAR*) override {}
    void CHARACTERDISPLAY(GEAR*, GAMEBOARD*, const Area&) override {}
    void INJURYVIEWER(GEAR*, const Redraw&) override { note("INJURYVIEWER"); }
    void DISPLAYINTERACTSTATUS(GAMEBOARD*, GEAR*, int16_t, int16_t) override {}
    std::string JOBAGEGENDERDESC(GEAR*) override { return ""; }
    void MAPEDITINFO(int, int, int, int) override {}

  private:
    enum class Kind { Key, Choose, ChooseValue, ChooseStarting, Cancel, Type };
    struct Step {
        Kind kind;
        int code = 0;
        int32_t value = 0;
        std::string text;
    };
    std::deque<Step> script_;
    std::vector<std::string> transcript_;
    std::vector<MenuShot> menus_;
    std::map<std::string, std::string> messages_;
    SATT* table_ = nullptr;
    bool failed_ = false;
    std::string failure_;
    long requests_after_failure_ = 0;

    void note(const std::string& line) { transcript_.push_back(line); }
    // Marks the test failed; a game loop that keeps asking after that is stopped
    // with the transcript instead of running for ever.
    void fail(const std::string& why);
    bool take(Step& step, const char* what);
};

} // namespace zk
