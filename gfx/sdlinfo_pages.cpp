// The larger pages of the information module: portraits chosen by the criteria in their
// file names, the conversation status box, the character sheet, the injury page, the
// long-form descriptions of mecha, characters, scenes and items, the backpack header,
// the boxes of the hangar screens and the engineering page of a mecha.
#include "core/ascii.h"
#include "core/filelist.h"
#include "core/gears.h"
#include "core/keycodes.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/texutil.h"
#include "gfx/sdlgfx.h"
#include "gfx/sdlinfo.h"
#include "gfx/sdlmap.h"
#include "rules/characters.h"
#include "rules/damage.h"
#include "rules/descriptions.h"
#include "rules/frames.h"
#include "rules/gearkinds.h"
#include "rules/mass.h"
#include "rules/movement.h"
#include "rules/pilots.h"
#include "rules/ruledefs.h"
#include "rules/search.h"
#include "story/interpreter.h"
#include "story/reaction.h"
#include "story/storydefs.h"
#include "world/teams.h"

#include <algorithm>
#include <cstdlib>

namespace zk::sdl {

namespace {

std::string msg(const char* group, const char* key) {
    return I18N_MSGSTRING(group, key);
}

// The person a sheet is about: the character itself, or the pilot of anything else.
GEAR* sheet_person(GEAR* pc) {
    // A gear that fails is_live and one without a live pilot both give nullptr, so callers need to
    // test only the result.
    if (!is_live(pc)) return nullptr;
    if (pc->G == GG_CHARACTER) return pc;
    GEAR* pilot = LOCATEPILOT(pc);
    return is_live(pilot) ? pilot : nullptr;
}

// One line of the character sheet in the game font: left-aligned at x, or with its
// right edge at x.
void sheet_text(const std::string& text, int x, int y, Colour c) {
    QUICKTEXT(text, x, y, sdl_colour(c));
}
// The width is measured in GAME_FONT, so the right edge holds only while QUICKTEXT draws in that
// same font.
void sheet_text_right(const std::string& text, int right, int y, Colour c) {
    QUICKTEXT(text, right - TEXTLENGTH(GAME_FONT, text), y, sdl_colour(c));
}

// Where a page's body starts: right under its title, with the title's drawn size.
struct TitleBox {
    // Copied out of CDEST because the text that follows overwrites it; the layouts place pictures
    // and diagram by these values long after the cursor has moved.
    int y0, w, h;
};
// Call it right after SETINFOZONE and before any other text: the values are whatever the title's
// own blit left in CDEST.
TitleBox page_title(const std::string& title) {
    AI_TITLE(title, ColourName::INFOHILIGHT);
    return {CDEST.y, CDEST.w, CDEST.h};
}

// The first of the pictures that can be loaded (an empty name is skipped), else the last.
Sprite* first_picture(std::initializer_list<std::string> names, const std::string& colour, int w,
                      int h) {
    // A list of empty names alone would give nullptr. The callers end theirs with a literal file
    // name, so they get the last sprite tried even when it has no IMG.
    Sprite* s = nullptr;
    for (const std::string& name : names) {
        if (name.empty()) continue;
        s = CONFIRMSPRITE(name, colour, w, h);
        if (s->IMG) break;
    }
    return s;
}

// The picture of a mecha's form, for a mecha without a portrait of its own: a car is not
// shown as a walking robot.
std::string form_picture(const GEAR* mek) {
    // A form outside the table gives an empty name, which first_picture skips on its way to the
    // next choice.
    if (mek->S < 0 || mek->S >= NUMFORM) return {};
    std::string name = FORMNAME[mek->S];
    // The picture files are named in lower case: a form called "Walker" would ask for
    // "mecha_walker.png". Letters outside A to Z stay as they are.
    for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return "mecha_" + name + ".png";
}

// The share of structure left, centred in a band of the page.
void structure_percent(GEAR* part, Rect band) {
    // The value is already a percentage, so the colour scale gets 100 as its full mark.
    const int16_t pct = PERCENTDAMAGED(part);
    CMESSAGE(BSTR(pct) + "%", band, sdl_colour(STATUSCOLOR(100, pct)));
}

// em is the equipment mass carried and en the limit it is shown against, both in units of the
// gear's own SCALE.
struct Load {
    int32_t em, en;
};
// The limit is twice the encumbrance less one: an encumbrance of 10 gives en = 19, so a mass of 20
// is the first above it.
Load load_of(GEAR* g) {
    return {EQUIPMENTMASS(g), int32_t(GEARENCUMBERANCE(g)) * 2 - 1};
}

// Shared by the long page and the pilot selection box. With reallylong false it stops after the
// picture, the map sprite, the module diagram and the percentage, and leaves out the figures below
// them.
void LFGI_FORMECHA(GEAR* part, GAMEBOARD* gb, bool reallylong, const TitleBox& t) {
    const std::string c = TEAMCOLORSTRING(gb, part);
    CDEST.x = CZONE.x;
    DRAWSPRITE(first_picture(
                   {GEARSATTVALUE(part, "SDL_PORTRAIT"), form_picture(part), "mecha_noimage.png"},
                   c, 160, 160),
               {CZONE.x, t.y0, 160, 160}, 0);
    KEYS.animates(5);
    // The sprite turns through eight frames and holds each for five phases: phase 12 shows frame
    // 2, and phase 40 starts again at frame 0.
    DRAWSPRITE(CONFIRMSPRITE(GEARSPRITENAME(nullptr, part), c, 64, 64),
               {CZONE.x + 173, t.y0, 64, 64}, (KEYS.ANIMATION_PHASE / 5) % 8);
    // Diagram and percentage share the strip to the right of the 160 pixel picture, hence the same
    // x and width in both calls.
    DISPLAYMODULES(part, {CZONE.x + 160, t.y0 + 72, CZONE.w - 160, 0});
    structure_percent(part, {CZONE.x + 160, t.y0 + 122, CZONE.w - 160, t.h});
    if (!reallylong) return;

    // Counted from the panel's top and not from t.y0: a change of title height moves the pictures
    // above but not this text.
    CDEST.y = CZONE.y + 174;
    const std::string form = part->S >= 0 && part->S < NUMFORM ? FORMNAME[part->S] : "";
    AI_SMALLTITLE(MASSSTRING(part) + " " + form + "  " +
                      REPLACEHASH(msg("LFGI_ForMecha", "PV:"), BSTR(GEARVALUE(part))),
                  ColourName::INFOHILIGHT);
    // The colour treats the room left as endurance. With en = 19 and em = 5 the scale gets 20 and
    // 15; at em = 20 it gets 20 and 0, and a heavier load makes the second figure negative.
    const Load l = load_of(part);
    AI_SMALLTITLE(REPLACEHASH(msg("LFGI_ForMecha", "Enc:"), MAKEMASSSTRING(l.em, part->SCALE),
                              MAKEMASSSTRING(l.en, part->SCALE)),
                  ENDURANCECOLOR(l.en + 1, l.en + 1 - l.em));
    CDEST.y += 5;
    // Remembered because two columns start here: the ratings on the right move the cursor down,
    // and the description is drawn last, back at this height on the left.
    const int y1 = CDEST.y;
    CDEST.x = CZONE.x;

    // Values and labels are paired by index, and a label is also the key of its translated text,
    // so both arrays must keep the same order.
    const int16_t ratings[3] = {MECHAMANEUVER(part), MECHATARGETING(part), MECHASENSORRATING(part)};
    const char* labels[3] = {"MV:", "TR:", "SE:"};
    for (int i = 0; i < 3; ++i) {
        AI_PRINTFROMRIGHT(REPLACEHASH(msg("LFGI_ForMecha", labels[i]), SGNSTR(ratings[i])), 175,
                          ColourName::INFOGREEN);
        AI_NEXTLINE();
    }
    // Highest full speed among the modes that may legally use it. It stays 0, and is printed so,
    // when no mode qualifies.
    int16_t top = 0;
    for (int mm = 1; mm <= NUMMOVEMODE; ++mm) {
        // Two separate tests: a mode is listed when its normal speed is above zero, but counts
        // towards the maximum only if full speed is legal for it. A listed mode may therefore
        // leave the maximum unchanged.
        if (ADJUSTEDMOVERATE(part, mm, NAV_NORMSPEED) > 0) {
            AI_PRINTFROMRIGHT(MOVEDESC(part, mm), 175, ColourName::INFOGREEN);
            AI_NEXTLINE();
        }
        if (MOVELEGAL(part, mm, NAV_FULLSPEED, 0))
            top = std::max(top, ADJUSTEDMOVERATE(part, mm, NAV_FULLSPEED));
    }
    AI_PRINTFROMRIGHT(REPLACEHASH(MSGSTRING("MAX_SPEED"), BSTR(top)), 175, ColourName::INFOGREEN);
    AI_NEXTLINE();
    // Its 170 pixels end 5 short of the ratings' left edge at 175, and its height runs from y1 to
    // the panel's bottom.
    GAMEMSG(FORMATDESCSTRING(part), {CZONE.x, y1, 170, CZONE.y + CZONE.h - y1},
            sdl_colour(ColourName::INFOGREEN), INFO_FONT);
}

void LFGI_FORCHARACTERS(GEAR* part, GAMEBOARD* gb, const TitleBox& t) {
    CDEST.x = CZONE.x;
    // The title's size serves as the destination, and DRAWPORTRAIT centres in widths above 100: a
    // title 200 pixels wide moves the portrait 50 to the right of the panel's edge.
    DRAWPORTRAIT(gb, part, {CZONE.x, t.y0, t.w, t.h}, false);
    AI_NEXTLINE();
    // Label and value meet around a gap of 5 pixels, the label ending at 170 and the value
    // starting at 175. This works because both print calls stay on the line, so the line feed has
    // to come last.
    auto row = [](const char* key, const std::string& value, Colour c) {
        AI_PRINTFROMLEFT(msg("LFGI_ForCharacters", key), 170, ColourName::INFOGREEN);
        AI_PRINTFROMRIGHT(value, 175, c);
        AI_NEXTLINE();
    };
    row("HP:", BSTR(GEARCURRENTDAMAGE(part)) + "/" + BSTR(GEARMAXDAMAGE(part)), HITSCOLOR(part));
    const int16_t sp = CHARSTAMINA(part), csp = CHARCURRENTSTAMINA(part);
    row("SP:", BSTR(csp) + "/" + BSTR(sp), ENDURANCECOLOR(sp, csp));
    const int16_t mp = CHARMENTAL(part), cmp = CHARCURRENTMENTAL(part);
    row("MP:", BSTR(cmp) + "/" + BSTR(mp), ENDURANCECOLOR(mp, cmp));
    const Load l = load_of(part);
    // Just the mass carried is written here; the limit shows through the colour alone.
    row("Enc:", MAKEMASSSTRING(l.em, part->SCALE), ENDURANCECOLOR(l.en + 1, l.en + 1 - l.em));
    DISPLAYMODULES(part, {CZONE.x + 160, t.y0 + 72, CZONE.w - 160, 0});
    structure_percent(part, {CZONE.x + 160, t.y0 + 122, CZONE.w - 160, CDEST.h});

    CDEST.y = CZONE.y + 174;
    // Two statistics share a line, s on the left and s + 4 on the right, so the first line pairs 1
    // with 5. In a panel 400 wide the left pair spans 8 to 192 and the right pair 208 to 392.
    for (int s = 1; s <= 4; ++s) {
        AI_PRINTFROMRIGHT(I18N_NAME("StatName", STATNAME[s]) + ":", 8, ColourName::INFOGREEN);
        AI_PRINTFROMLEFT(BSTR(CSTAT(part, s)), CZONE.w / 2 - 8, ColourName::INFOGREEN);
        AI_PRINTFROMRIGHT(I18N_NAME("StatName", STATNAME[s + 4]) + ":", CZONE.w / 2 + 8,
                          ColourName::INFOGREEN);
        AI_PRINTFROMLEFT(BSTR(CSTAT(part, s + 4)), CZONE.w - 8, ColourName::INFOGREEN);
        AI_NEXTLINE();
    }
    const int skip = line_skip(INFO_FONT);
    // The height takes off what the cursor has used, so the biography ends 40 pixels above the
    // panel's bottom however far down it begins.
    GAMEMSG(GEARSATTVALUE(part, "BIO1"),
            {CZONE.x + 10, CDEST.y + skip, CZONE.w - 20, CZONE.h - (CDEST.y - CZONE.y) - 40 - skip},
            sdl_colour(ColourName::INFOGREEN), GAME_FONT);
}

void LFGI_FORSCENES(GEAR* part, GAMEBOARD*) {
    CDEST.x = CZONE.x;
    CDEST.y += 8;
    // The scene's own picture is tried first; the default stands in when none is named or the
    // named one has no image.
    DRAWSPRITE(
        first_picture({GEARSATTVALUE(part, "SDL_PORTRAIT"), "scene_default.png"}, "", 250, 150),
        {CDEST.x, CDEST.y, 250, 150}, 0);
    const int skip = line_skip(INFO_FONT);
    GAMEMSG(FORMATDESCSTRING(part),
            {CZONE.x + 10, CZONE.y + skip + 165, CZONE.w - 20,
             CZONE.h - (CDEST.y - CZONE.y) - 40 - skip},
            sdl_colour(ColourName::INFOGREEN), GAME_FONT);
}

void LFGI_FORITEMS(GEAR* part, GAMEBOARD* gb) {
    const std::string generic = GENERICNAME(part);
    // An item that bears no name of its own would otherwise show the same words twice.
    if (generic != GEARNAME(part)) {
        AI_SMALLTITLE(generic, ColourName::INFOGREEN);
        AI_NEXTLINE();
    }
    // Zero and negative values print as a dash, so an item without armour shows "-" and not "0".
    auto figure = [](int32_t v) { return v > 0 ? BSTR(v) : std::string("-"); };
    AI_PRINTFROMRIGHT(REPLACEHASH(msg("LFGI_ForItems", "Damage:"), figure(GEARCURRENTDAMAGE(part))),
                      8, HITSCOLOR(part));
    AI_NEXTLINE();
    AI_PRINTFROMRIGHT(REPLACEHASH(msg("LFGI_ForItems", "Armor:"), figure(GEARCURRENTARMOR(part))),
                      8, ARMORCOLOR(part));
    AI_NEXTLINE();
    AI_PRINTFROMRIGHT(REPLACEHASH(msg("LFGI_ForItems", "Mass:"), MASSSTRING(part)), 8,
                      ColourName::INFOGREEN);
    AI_NEXTLINE();
    AI_NEXTLINE();
    // Gears with a negative G also show their three raw identifying numbers, for instance
    // "-3,1,0", starting at the middle of the panel.
    if (part->G < 0) {
        AI_NEXTLINE();
        AI_PRINTFROMRIGHT(BSTR(part->G) + "," + BSTR(part->S) + "," + BSTR(part->V), CZONE.w / 2,
                          ColourName::STDWHITE);
        // The description starts below the numbers, not over them.
        AI_NEXTLINE();
    }
    // The lines above left their own small rectangle in CDEST, so left edge and width return to
    // the panel's before the running text is written.
    CDEST.x = CZONE.x;
    CDEST.w = CZONE.w;
    AI_TEXT(EXTENDEDDESCRIPTION(gb, part), ColourName::INFOGREEN);
    const std::string desc = FORMATDESCSTRING(part);
    if (!desc.empty()) AI_TEXT(desc, ColourName::INFOGREEN);
}

// The injury page of the viewer's subject over the pager's zone.
void REALINJURYDISPLAY(GEAR* pc) {
    const Rect z = GETRECT(ZONE_MORETEXT);
    INFOBOX(z);
    SETINFOZONE(z);
    AI_TITLE(MSGSTRING("INFO_InjuriesTitle"), ColourName::STDWHITE);
    // The three named grades have fixed colours; any other grade is coloured by scale, with
    // max_damage as the full value and damage as the current one.
    for (const InjuryLine& l : injury_lines(pc)) {
        const Colour c = l.grade == InjuryLine::Bad    ? Colour(ColourName::STATUSBAD)
                         : l.grade == InjuryLine::Fair ? Colour(ColourName::STATUSFAIR)
                         : l.grade == InjuryLine::Mild ? Colour(ColourName::STATUSOK)
                                                       : STATUSCOLOR(l.max_damage, l.damage);
        AI_PRINTFROMRIGHT(l.text, 2, c);
        AI_NEXTLINE();
    }
}

// The skills a mecha pilot is judged by, in the order the pilot box lists them.
constexpr int PILOT_SKILLS[10] = {1, 2, 3, 4, 5, 11, 17, 12, 18, 25};

// A skill without a rank, or with a number that skill_desc does not know, prints nothing and does
// not move the cursor, so the list closes up without gaps.
void CHECKSKILL(GEAR* pc, int sk) {
    const int32_t rank = NATTVALUE(pc, NAG_SKILL, sk);
    const SKILLDESC* skill = skill_desc(sk);
    if (rank <= 0 || !skill) return;
    // SGNSTR is given 16 bits, so a larger rank is capped at INT16_MAX and cannot wrap to a
    // negative number. The tab of 116 clears the portrait, which is 100 wide.
    AI_PRINTFROMRIGHT(I18N_NAME("SkillMan", skill->NAME) + ": " +
                          SGNSTR(int16_t(std::min<int32_t>(rank, INT16_MAX))),
                      116, ColourName::INFOGREEN);
    AI_NEXTLINE();
}

} // namespace

// ---- Portraits --------------------------------------------------------------------------
SATT* DEFAULTPORTRAITLIST(GEAR* npc) {
    // A missing character gets -1, which matches neither test and so takes the merged list, as
    // does any gender value other than the two tested. The caller owns the list and must dispose
    // of it.
    const int32_t gender = is_live(npc) ? NATTVALUE(npc, NAG_CHARDESCRIPTION, NAS_GENDER) : -1;
    if (gender == NAV_MALE) return CREATEFILELIST("Image/por_m_*.*");
    if (gender == NAV_FEMALE) return CREATEFILELIST("Image/por_f_*.*");
    SATT* list = CREATEFILELIST("Image/por_m_*.*");
    EXPANDFILELIST(list, "Image/por_f_*.*");
    EXPANDFILELIST(list, "Image/por_n_*.*");
    return list;
}

bool portrait_suits(const std::string& file, int age_class, int charm_class, bool has_mecha) {
    // The letters stand for age, charm and mecha in that order, and all three must fit. "(JCN)"
    // suits age class 0 with charm class 1 and no mecha; age class 1, charm class 0 or a mecha
    // rules it out.
    const std::string group = RETRIEVEBRACKETSTRING(file);
    // A name without a full set of criteria suits everybody.
    if (group.size() < 3) return true;
    bool age = true;
    // The classes are -1, 0 and 1. A and J each exclude one end of the scale, while O and Y demand
    // one; a letter not listed here accepts any age. The charm letters below work the same way.
    switch (group[0]) {
    case 'A':
        age = age_class != -1;
        break;
    case 'J':
        age = age_class != 1;
        break;
    case 'O':
        age = age_class == 1;
        break;
    case 'Y':
        age = age_class == -1;
        break;
    }
    if (!age) return false;
    bool charm = true;
    switch (group[1]) {
    case 'A':
        charm = charm_class != -1;
        break;
    case 'C':
        charm = charm_class == 1;
        break;
    case 'P':
        charm = charm_class != 1;
        break;
    case 'U':
        charm = charm_class == -1;
        break;
    }
    if (!charm) return false;
    if (group[2] == 'N') return !has_mecha;
    if (group[2] == 'Y') return has_mecha;
    return true;
}

std::string PORTRAITNAME(GEAR* npc) {
    // Has to come first: the remembered name is checked against MASTER_PORTRAIT_LIST, which this
    // call fills.
    load_info_sheets();
    if (!is_live(npc)) return "";
    std::string it = GEARSATTVALUE(npc, "SDL_PORTRAIT");
    // A remembered file counts only while it is in the list; otherwise the choice below is made
    // anew.
    if (!it.empty() && STRINGINLIST(it, MASTER_PORTRAIT_LIST)) return it;
    const std::string job = GEARSATTVALUE(npc, "JOB");
    // The empty name makes DRAWPORTRAIT fall back on the map sprite.
    if (job == "ANIMAL" || job == "MONSTER") return "";

    const int32_t dage = NATTVALUE(npc, NAG_CHARDESCRIPTION, NAS_DAGE);
    // Values up to 5 give class -1, 6 to 15 give 0, and 16 or more give 1.
    const int age = dage < 6 ? -1 : dage > 15 ? 1 : 0;
    // The unmodified statistic is used, not CSTAT, so a passing bonus or penalty does not sway a
    // lasting choice. Below 10 is class -1, 10 to 14 is 0, and 15 upwards is 1.
    const int16_t charm_stat = npc->STAT[STAT_CHARM];
    const int charm = charm_stat < 10 ? -1 : charm_stat >= 15 ? 1 : 0;
    const bool mecha = !GEARSATTVALUE(npc, "MECHA").empty();
    SATT* candidates = DEFAULTPORTRAITLIST(npc);
    for (SATT* c = candidates; c; c = c->NEXT)
        if (!portrait_suits(c->INFO, age, charm, mecha)) REMOVESATT(candidates, c);
    // The loop reads c->NEXT after REMOVESATT, so it relies on a removed entry staying readable
    // until this call. The list may be empty afterwards, hence the test that follows.
    PURGESATT(candidates);
    if (candidates) {
        // Which picture a character gets is cosmetic: the gameplay dice stay untouched.
        const CosmeticDraws cosmetic;
        // The name is copied out before the list is disposed of. Storing it on the character makes
        // the next call return the same picture without a new draw.
        it = SELECTRANDOMSATT(candidates)->INFO;
        SETSATT(npc, "SDL_PORTRAIT <" + it + ">");
    }
    DISPOSESATT(candidates);
    return it;
}

void DRAWPORTRAIT(GAMEBOARD* gb, GEAR* npc, Rect mydest, bool withbackground) {
    load_info_sheets();
    Rect r = mydest;
    const std::string p = PORTRAITNAME(npc);
    // The order of the tests matters: PORTRAITNAME gives an empty name for a gear that is not
    // live, so its attributes are not read here. A gear that fails either test is shown by its map
    // sprite.
    if (!p.empty() && NATTVALUE(npc, NAG_CHARDESCRIPTION, NAS_SENTIENCE) == NAV_ISCHARACTER) {
        // Larger areas centre the 100 by 150 picture, so a width of 300 moves it 100 to the right.
        // Smaller ones, zero included, keep the corner given.
        if (100 < r.w) r.x += r.w / 2 - 50;
        if (150 < r.h) r.y += r.h / 2 - 75;
        if (withbackground) DRAWSPRITE(BACKDROP_SPRITE, r, 0);
        DRAWSPRITE(CONFIRMSPRITE(p, TEAMCOLORSTRING(gb, npc), 100, 150), r, 0);
        return;
    }
    // In a small area the 64 pixel sprite is centred where a portrait would have stood: (100 - 64)
    // / 2 is 18 and (150 - 64) / 2 is 43.
    r.x += 64 < r.w ? r.w / 2 - 32 : 18;
    r.y += 64 < r.h ? r.h / 2 - 32 : 43;
    const std::string sheet = GEARSPRITENAME(nullptr, npc);
    // This also ends the call for a gear that is not live, for which GEARSPRITENAME returns an
    // empty name.
    if (sheet.empty()) return;
    KEYS.animates(5);
    DRAWSPRITE(CONFIRMSPRITE(sheet, TEAMCOLORSTRING(gb, npc), 64, 64), r,
               (KEYS.ANIMATION_PHASE / 5) % 8);
}

// ---- Conversation, weapon line, sheets ---------------------------------------------------
void DISPLAYINTERACTSTATUS(GAMEBOARD* gb, GEAR* npc, int16_t react, int16_t endurance) {
    load_info_sheets();
    if (!is_live(npc)) return;
    SETINFOZONE(GETRECT(ZONE_INTERACTSTATUS));
    CHAT_REACT = react;
    AI_TITLE(GEARNAME(npc), ColourName::INFOHILIGHT);
    AI_TITLE(job_age_gender_text(npc), ColourName::INFOGREEN);

    const Rect r = GETRECT(ZONE_INTERACTINFO);
    // The height left by two meters of 16 pixels is split into four margins. At a height of 48 m
    // is 4, and the meters start 4 and 28 pixels down.
    const int m = (r.h - 32) / 4;
    // A meter: four cap pieces, then its segments, 4 pixels apart.
    auto meter = [](int x, int y, int first_cap, int segment, int count) {
        // x is the lambda's own copy and runs on from the caps into the segments, so the first
        // segment sits 16 pixels from the start.
        for (int f = first_cap; f < first_cap + 4; ++f, x += 4)
            DRAWSPRITE(INTERACT_SPRITE, {x, y, 4, 16}, f);
        for (int i = 0; i < count; ++i, x += 4)
            DRAWSPRITE(INTERACT_SPRITE, {x, y, 4, 16}, segment);
    };
    // The length follows the size of the reaction and the segment its sign. In a box of 200 by 48
    // a reaction of 50 or -50 gives 172 * 50 / 440 + 1 = 20 segments; the added one keeps a
    // neutral reaction visible.
    meter(r.x + m, r.y + m, 0,
          react > 0   ? 8
          : react < 0 ? 9
                      : 10,
          (r.w - r.h / 4 - 16) * std::abs(int(react)) / 440 + 1);
    // In the same box an endurance of 5 gives 168 * 5 / 40 = 21 segments. A negative result is
    // raised to 0 below, which leaves just the caps.
    const int t = (r.w - r.h + 16) * int(endurance) / 40;
    meter(r.x + m, r.y + r.h / 2 + m, 4,
          endurance > 5    ? 11
          : endurance >= 3 ? 12
                           : 13,
          std::max(t, 0));
    DRAWPORTRAIT(gb, npc, GETRECT(ZONE_INTERACTPHOTO), true);
}

void QUICKWEAPONINFO(GEAR* part) {
    if (!is_live(part)) return;
    CMESSAGE(GEARNAME(part) + " " + WEAPONDESCRIPTION(part), GETRECT(ZONE_MENU1),
             sdl_colour(ColourName::INFOGREEN));
}

void CHARACTERDISPLAY(GEAR* pc_in, GAMEBOARD* gb, Rect r) {
    GEAR* pc = sheet_person(pc_in);
    if (!pc) return;
    SETINFOZONE(r);
    AI_TITLE(GEARNAME(pc), ColourName::INFOHILIGHT);
    AI_TITLE(job_age_gender_text(pc), ColourName::INFOGREEN);
    AI_NEXTLINE();
    // Statistics, figures and portrait all start at this height, so y is set back to it between
    // the columns.
    const int y0 = CDEST.y;
    const int l = line_skip(GAME_FONT);
    // For a box 600 wide at x = 0, the middle column runs from 200 to 390.
    const int x1 = r.x + r.w / 3;
    const int v = r.x + r.w * 2 / 3 - 10;

    int y = y0;
    for (int t = 1; t <= NUM_CHAR_STATS; ++t, y += l) {
        sheet_text(I18N_NAME("StatName", STATNAME[t]), r.x + 10, y, ColourName::NEUTRALGREY);
        const int16_t value = CSTAT(pc, t);
        // The colour compares the current value with the unmodified one: 14 on a base of 12 is
        // highlighted, 10 is marked bad, and 12 is plain.
        sheet_text_right(BSTR(value), x1 - 30, y,
                         value > pc->STAT[t]   ? ColourName::INFOHILIGHT
                         : value < pc->STAT[t] ? ColourName::STATUSBAD
                                               : ColourName::INFOGREEN);
    }

    y = y0;
    // y is captured by reference, so every call moves the column down one line and the optional
    // entries continue from there.
    auto pair = [&](const char* label, const std::string& value) {
        sheet_text(MSGSTRING(label), x1, y, ColourName::NEUTRALGREY);
        sheet_text_right(value, v, y, ColourName::INFOGREEN);
        y += l;
    };
    const int64_t total = NATTVALUE(pc, NAG_EXPERIENCE, NAS_TOTALXP);
    pair("INFO_XP", BSTR(total));
    pair("INFO_XPLeft", BSTR(total - NATTVALUE(pc, NAG_EXPERIENCE, NAS_SPENTXP)));
    pair("INFO_Credits", '$' + BSTR(NATTVALUE(pc, NAG_EXPERIENCE, NAS_CREDITS)));
    // Mecha and faction are looked up through the board; without one the column ends at the
    // credits.
    if (gb) {
        GEAR* mek = FINDPILOTSMECHA(gb->MEKS, pc);
        if (is_live(mek)) {
            y += l;
            sheet_text(MSGSTRING("INFO_MekSelect"), x1, y, ColourName::NEUTRALGREY);
            y += l;
            sheet_text_right(FULLGEARNAME(mek), v, y, ColourName::INFOGREEN);
        }
        const int32_t fid = NATTVALUE(pc, NAG_PERSONAL, NAS_FACTIONID);
        // A faction number of 0 means no faction, and the search needs a scene to start from.
        GEAR* fac = fid != 0 && gb->SCENE ? SEEKFACTION(gb->SCENE, fid) : nullptr;
        if (is_live(fac)) {
            y += l;
            sheet_text(MSGSTRING("INFO_Faction"), x1, y, ColourName::NEUTRALGREY);
            y += l;
            sheet_text_right(GEARNAME(fac), v, y, ColourName::INFOGREEN);
        }
    }
    // The zero size makes DRAWPORTRAIT take the corner as given. Five sixths of the width is the
    // middle of the last third, and 50 is half a portrait.
    DRAWPORTRAIT(gb, pc, {r.x + r.w * 5 / 6 - 50, y0, 0, 0}, true);
    Rect bio{r.x + 49, y0 + 10 * l, r.w - 98, 150};
    INFOBOX(bio);
    // One pixel less on each side keeps the text off the edge of the box drawn just before.
    bio = {bio.x + 1, bio.y + 1, bio.w - 2, bio.h - 2};
    GAMEMSG(GEARSATTVALUE(pc, "BIO1"), bio, sdl_colour(ColourName::INFOGREEN), GAME_FONT);
}

void INJURYVIEWER(GEAR* pc, const Redraw& redrawer) {
    // A mecha's pilot stays the subject until the page is closed.
    GEAR* subject = sheet_person(pc);
    // The page is painted at the first tick of the clock, and again only when the window
    // changed: a still page costs nothing while it waits.
    bool painted = false;
    for (;;) {
        const int k = RPGKEY();
        // 8 is backspace, which closes the page as space and escape do.
        if (k == ' ' || k == KBD_ESC || k == 8) return;
        // The first clock tick paints the page and later ticks are skipped; RPK_MOUSEMOTION
        // repaints each time it arrives.
        if (!(k == RPK_TIMEEVENT && !painted) && k != RPK_MOUSEMOTION) continue;
        if (redrawer) redrawer();
        // Without a subject the loop still waits for a closing key, showing what the redrawer
        // painted.
        if (subject) REALINJURYDISPLAY(subject);
        ZKFLIP();
        painted = true;
    }
}

// ---- Long-form pages --------------------------------------------------------------------
void LONGFORMGEARINFO(GEAR* part, GAMEBOARD* gb, Rect z) {
    // The zone is set before the test, so CZONE changes even when there is nothing to draw.
    SETINFOZONE(z);
    if (!is_live(part)) return;
    // Drawn before the choice of layout because three of the four layouts depend on where the
    // title left the cursor or on its size.
    const TitleBox t = page_title(FULLGEARNAME(part));
    switch (part->G) {
    case GG_MECHA:
        LFGI_FORMECHA(part, gb, true, t);
        break;
    case GG_CHARACTER:
        LFGI_FORCHARACTERS(part, gb, t);
        break;
    case GG_SCENE:
        LFGI_FORSCENES(part, gb);
        break;
    default:
        LFGI_FORITEMS(part, gb);
        break;
    }
}

void DRAWBACKPACKHEADER(GAMEBOARD* gb, GEAR* pc) {
    SETINFOZONE(GETRECT(ZONE_BPHEADER));
    if (!is_live(pc)) return;
    AI_TITLE(LANCEMATEMENUNAME(gb ? gb->MEKS : nullptr, pc), ColourName::NEUTRALGREY);
    const Load l = load_of(pc);
    const std::string label = msg("MekStatDisplay", "Enc:");
    const std::string value =
        MAKEMASSSTRING(l.em, pc->SCALE) + "/" + MAKEMASSSTRING(l.en, pc->SCALE);
    // The pair ends at 13/16 of the header less 24.
    const int e = CZONE.w * 13 / 16 - 24;
    // Label and value are placed backwards from e so that they touch. In a header 400 wide e is
    // 301; with a label of 30 and a value of 70 pixels they start at 201 and 231.
    AI_PRINTFROMRIGHT(label, e - TEXTLENGTH(INFO_FONT, label + value), ColourName::NEUTRALGREY);
    AI_PRINTFROMRIGHT(value, e - TEXTLENGTH(INFO_FONT, value),
                      ENDURANCECOLOR(l.en + 1, l.en + 1 - l.em));
}

void PILOTINFOFORSELECTINGAMECHA(GEAR* pc, GAMEBOARD* gb, Rect z) {
    SETINFOZONE(z);
    if (!is_live(pc)) return;
    AI_TITLE(GEARNAME(pc), ColourName::INFOHILIGHT);
    // The remembered portrait only: no new one is chosen here.
    const std::string portrait = GEARSATTVALUE(pc, "SDL_PORTRAIT");
    // The picture takes the left 100 pixels; CHECKSKILL writes its lines beside it.
    if (!portrait.empty())
        DRAWSPRITE(CONFIRMSPRITE(portrait, TEAMCOLORSTRING(gb, pc), 100, 150),
                   {CZONE.x, CDEST.y, 100, 150}, 0);
    AI_NEXTLINE();
    for (int sk : PILOT_SKILLS)
        CHECKSKILL(pc, sk);
}

void MECHAINFOFORSELECTINGAPILOT(GEAR* mek, GAMEBOARD* gb, Rect z) {
    SETINFOZONE(z);
    if (!is_live(mek)) return;
    // The title is an argument, so it is drawn before the body starts and its box is ready for the
    // layout.
    LFGI_FORMECHA(mek, gb, false, page_title(GEARNAME(mek)));
}

void MECHAENGINEERINGINFO(GEAR* mek, GAMEBOARD*, Rect z) {
    SETINFOZONE(z);
    if (!is_live(mek)) return;
    AI_TITLE(FULLGEARNAME(mek), ColourName::INFOHILIGHT);
    if (mek->G != GG_MECHA) return;
    // The number is used unchecked in the message key, so form 2 asks for "FORMINFO_2", while the
    // name is left blank outside the table.
    const int form = mek->S;
    const std::string form_name = form >= 0 && form < NUMFORM ? FORMNAME[form] : "";
    // PRETTYPRINT may return null, in which case the paragraph is skipped. Otherwise the surface
    // belongs to this function and is freed below.
    if (SDL_Surface* s = PRETTYPRINT(
            MASSSTRING(mek) + " " + form_name + ": " + MSGSTRING("FORMINFO_" + BSTR(form)), CZONE.w,
            sdl_colour(ColourName::INFOHILIGHT), true, INFO_FONT)) {
        SDL_Rect at{CZONE.x, CDEST.y, s->w, s->h};
        if (GAME_SCREEN) {
            // Long text is cut at the panel's edge. The clip is lifted afterwards, or later
            // drawing would stay confined to this panel.
            SDL_SetClipRect(GAME_SCREEN, &CZONE);
            SDL_BlitSurface(s, nullptr, GAME_SCREEN, &at);
            SDL_SetClipRect(GAME_SCREEN, nullptr);
        }
        // The surface's own height is used because SDL_BlitSurface stores the clipped size in the
        // rectangle it is given.
        CDEST.y += s->h + 8;
        SDL_FreeSurface(s);
    }
    auto line = [](const std::string& text) {
        AI_PRINTFROMRIGHT(text, 0, ColourName::INFOGREEN);
        AI_NEXTLINE();
    };
    line(MSGSTRING("MEI_IntrinsicMass") + MAKEMASSSTRING(INTRINSICMASS(mek), mek->SCALE) +
         REPLACEHASH(MSGSTRING("MEI_MVTRPenalty"), SGNSTR(INTRINSICMVTVMOD(mek))));
    line(MSGSTRING("MEI_ExtrinsicMass") + MAKEMASSSTRING(EQUIPMENTMASS(mek), mek->SCALE) +
         REPLACEHASH(MSGSTRING("MEI_MVTRPenalty"), SGNSTR(EQUIPMENTMVTVMOD(mek))));
    AI_NEXTLINE();
    // 3 of 4 gives "75%", an exact match "100%" and any surplus "100%+". When nothing is needed,
    // no active points give "0%" and the division is avoided.
    auto points = [](int32_t active, int32_t needed) {
        if (active > needed) return std::string("100%+");
        return BSTR(needed > 0 ? active * 100 / needed : 0) + "%";
    };
    // A form of movement is reported only when the mecha has a base rate for it, so a pure walker
    // shows no wheel or thrust lines.
    if (BASEMOVERATE(mek, MM_WALK) > 0)
        line(MSGSTRING("MEI_LegPoints") +
             points(COUNTACTIVEPOINTS(mek, GG_MODULE, GS_LEG), NEEDEDLEGPOINTS(mek)));
    if (BASEMOVERATE(mek, MM_ROLL) > 0)
        line(MSGSTRING("MEI_RollPoints") + points(int32_t(COUNTACTIVEPOINTS(mek, GG_MOVESYS, 1)) +
                                                      COUNTACTIVEPOINTS(mek, GG_MOVESYS, 2),
                                                  NEEDEDWHEELPOINTS(mek)));
    if (BASEMOVERATE(mek, MM_SKIM) > 0) {
        const int32_t t = COUNTTHRUSTPOINTS(mek, MM_SKIM, mek->SCALE);
        if (t > 0) line(MSGSTRING("MEI_SkimThrust") + BSTR(t));
    }
    if (BASEMOVERATE(mek, MM_FLY) > 0) {
        const int32_t t = FLIGHTTHRUST(mek);
        if (t > 0) line(MSGSTRING("MEI_FlyThrust") + BSTR(t));
    }
    const int32_t bonus = OVERCHARGEBONUS(mek);
    // Capped before the cast for the same reason as the skill ranks: SGNSTR is given 16 bits.
    if (bonus > 0)
        line(MSGSTRING("MEI_OverChargeBonus") +
             SGNSTR(int16_t(std::min<int32_t>(bonus, INT16_MAX))));
}

} // namespace zk::sdl
