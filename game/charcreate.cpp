/*
 * Leads the player through making a character and returns the finished gear, or nil when a cancel
 * gives it up early. CHARACTERCREATOR runs the steps in order; the regular mode asks for each
 * choice, while the easy mode rolls most of them. A step puts its texts into the shared RC
 * variables and calls run_menu, whose drawing reads them back, so they must be set before the menu
 * runs. The steps write their results straight onto the gear, except the cash, which is carried
 * along as a running sum and credited near the end.
 */
#include "game/charcreate.h"
#include "game/savefiles.h"

#include "core/colors.h"
#include "core/gears_base.h"
#include "core/keymap.h"
#include "core/mbcs.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/textlist.h"
#include "core/texutil.h"
#include "frontend/frontend.h"
#include "frontend/menus.h"
#include "rules/characters.h"
#include "rules/gearkinds.h"

#include <algorithm>
#include <array>

namespace zk {

// The character whose sheet draw_chargen shows; nil shows none. It does not own the gear:
// CHARACTERCREATOR sets it after the age step and clears it before the gear is disposed of or
// returned.
GEAR* RCPC = nullptr;
std::string RCPROMPTMESSAGE;
std::string RCDESCMESSAGE;
std::string RCCAPTION;
std::string RCHINTMESSAGE;
// Count behind the penalty colour of the skills screen, refreshed before each pass of that menu
// and 0 outside the step.
int RC_NUMPICKEDSKILLS = 0;

namespace {

// Cell width of a padded row name in the text builds, which have no font to measure.
constexpr int TEXT_ROW_NAME_WIDTH = 20;
// Bounds the random filling in RANDOMSKILLPOINTS, where a draw may hit a skill that is already
// trained and spend nothing.
constexpr int RC_EASY_SKILL_TRIES = 500;
constexpr int TRAIT_PICKS = 3;
constexpr int TRAIT_STEP = 25;
// Lets one menu value carry trait and direction: trait 3 is offered as 3 for its positive side and
// as 10 for its negative side.
constexpr int TRAIT_NEGATIVE = 7; // value offset of a trait's negative side
constexpr int16_t TRAIT_CHOICES[4] = {3, 4, 5, 7};
// Counted from age 15, so even the youngest character, at 16, gets one year's worth.
constexpr int32_t AGE_XP_PER_YEAR = 25;
// Counted from age 20: each year above it costs this much and each year below it adds as much.
constexpr int32_t CASH_PER_YEAR = 3000;
constexpr size_t PARENT_SKILLS_TAUGHT = 8;

// The caller owns the menu and frees it with DISPOSERPGMENU.
RPGMENU* chargen_menu() {
    return CREATERPGMENU(ColourName::MENUITEM, ColourName::MENUSELECT, ZONE_CHARGENMENU);
}

void draw_chargen(bool skills) {
    GfxFrontEnd* gfx = gfx_frontend();
    DRAWCHARGENBORDER();
    // The text screens show the sheet where the map would be.
    if (is_live(RCPC)) CHARACTERDISPLAY(RCPC, nullptr, gfx ? ZONE_CHARGENCHAR : ZONE_MAP);
    GAMEMSG(RCDESCMESSAGE, ZONE_CHARGENDESC, ColourName::INFOGREEN);
    // Too many skills turn the caption red, or the prompt line that stands in for it on the text
    // screens. This applies on the skills screen alone.
    const bool penalty = skills && is_live(RCPC) && RC_NUMPICKEDSKILLS > 0 &&
                         TOOMANYSKILLSPENALTY(RCPC, RC_NUMPICKEDSKILLS) > 0;
    const bool caption = !RCCAPTION.empty() && (!skills || is_live(RCPC));
    if (gfx) {
        CMESSAGE(RCPROMPTMESSAGE, ZONE_CHARGENPROMPT, ColourName::INFOGREEN);
        if (caption)
            CMESSAGE(RCCAPTION, ZONE_CHARGENCAPTION,
                     penalty ? ColourName::ENEMYRED : ColourName::INFOGREEN);
        if (!RCHINTMESSAGE.empty()) {
            gfx->INFOBOX(gfx->GETRECT(ZONE_CHARGENHINT));
            CMESSAGE(RCHINTMESSAGE, ZONE_CHARGENHINT, ColourName::INFOGREEN);
        }
        return;
    }
    // The text screens' prompt zone is one row and there is no caption zone: the caption
    // (points or picks left) takes the prompt's place while there is one. The key hint
    // rides in the menu's description box (with_hint). A step's menu draws itself over
    // a clear zone; the name, which has none, shows no menu of the step before.
    CLRZONE(ZONE_CHARGENMENU);
    CMESSAGE(caption ? RCCAPTION : RCPROMPTMESSAGE, ZONE_CHARGENPROMPT,
             penalty ? ColourName::ENEMYRED : ColourName::INFOGREEN);
}

// A row's description with the key hint of the statistics and skills menus below it, on
// the text screens, which have no hint zone.
std::string with_hint(const std::string& desc) {
    if (gfx_frontend()) return desc;
    return desc + "\r " + MSGSTRING("RANDCHAR_LeftRightHint");
}

// Runs a step's menu: the graphical build redraws behind it, the text builds draw
// the screen once before it.
int32_t run_menu(RPGMENU* menu, bool skills = false) {
    // The redraw callbacks take no arguments, hence one function for each kind of screen. Steps
    // that loop call run_menu again after each key, which is what refreshes the points left in the
    // text builds.
    if (gfx_frontend()) return SELECTMENU(menu, skills ? SKILLSREDRAW : RANDCHARREDRAW);
    draw_chargen(skills);
    return SELECTMENU(menu);
}

// Leaving out the caption clears the one of the step before. The key hint is separate, and the
// steps that set it clear it themselves.
void set_texts(const std::string& prompt, const std::string& desc,
               const std::string& caption = "") {
    RCPROMPTMESSAGE = prompt;
    RCDESCMESSAGE = desc;
    RCCAPTION = caption;
}

// The row name padded with blanks to the menu's column of figures.
std::string padded(const std::string& name) {
    std::string s = name;
    if (GfxFrontEnd* gfx = gfx_frontend()) {
        // The 50 pixels kept free at the right hold the figure. The limit of 200 bytes ends the
        // loop should the measured width never reach the column.
        const int32_t width = gfx->GETRECT(ZONE_CHARGENMENU).w - 50;
        while (s.size() < 200 && gfx->TEXTLENGTH(FontKind::Game, s) < width)
            s += ' ';
    } else {
        // Measured in screen cells and not in bytes, so that translated names with multi-byte
        // characters line up too.
        while (WIDTHMBCHARSTR(s) < TEXT_ROW_NAME_WIDTH)
            s += ' ';
    }
    return s;
}

// The key bound to a key-map command as a hot key; an unbound command adds none.
void add_command_key(RPGMENU* menu, int command, int16_t value) {
    if (const uint8_t key = KEYMAP[command].KCODE)
        ADDRPGMENUKEY(menu, static_cast<char>(key), value);
}

// The plus and minus keys of the statistics and skills menus.
void add_plus_minus_keys(RPGMENU* menu) {
    // 1 raises and -1 lowers the highlighted row; the loops find the row from the menu itself,
    // since the key's value does not name it.
    ADDRPGMENUKEY(menu, '6', 1);
    ADDRPGMENUKEY(menu, '+', 1);
    add_command_key(menu, KMC_NORTHEAST, 1);
    ADDRPGMENUKEY(menu, '4', -1);
    ADDRPGMENUKEY(menu, '-', -1);
    add_command_key(menu, KMC_SOUTHWEST, -1);
}

int16_t skill_level(GEAR* pc, int skill) {
    return static_cast<int16_t>(NATTVALUE(pc, NAG_SKILL, skill));
}

std::string job_display_name(const RcJob& job) {
    return I18N_NAME("Jobs", job.name);
}

std::string gender_menu_text(const char* word) {
    return I18N_NAME("GenderName", word);
}

// Shares PARENTAL_XP equally among the skills of the parent's job, as experience in each skill. An
// absent parent, or one whose job teaches nothing, gives general experience instead.
void parental_bonus(GEAR* pc, SATT* parent) {
    std::vector<int> taught;
    if (parent) {
        const RcJob job = parse_job_line(parent->INFO);
        // Walks numbers, not skills, so a number outside the skill range still uses up one of the
        // eight places.
        for (size_t i = 0; i < job.numbers.size() && i < PARENT_SKILLS_TAUGHT; ++i)
            if (job.numbers[i] >= 1 && job.numbers[i] <= NUMSKILL) taught.push_back(job.numbers[i]);
    }
    if (taught.empty()) {
        ADDNATT(pc, NAG_EXPERIENCE, NAS_TOTALXP, ABSENT_PARENT_XP);
        return;
    }
    // Whole division: with three skills each gets a third, rounded down, and the remainder is
    // dropped. A skill named twice counts twice and gets two shares.
    const int32_t share = PARENTAL_XP / static_cast<int32_t>(taught.size());
    for (int s : taught)
        ADDNATT(pc, NAG_EXPERIENCE, NAS_SKILL_XP_BASE + s, share);
}

std::string parent_job(SATT* parent) {
    return job_display_name(parse_job_line(parent->INFO));
}

std::string biography(SATT* f, SATT* m) {
    // Compares list entries, not names: the text for a shared job is used when both draws hit the
    // same line.
    if (f && m && f == m)
        return MSGSTRING("RANDCHAR_FHBothParents1") + parent_job(f) +
               MSGSTRING("RANDCHAR_FHBothParents2");
    if (f && m) {
        // A coin toss decides which parent is mentioned first.
        if (Random(2) == 1)
            return MSGSTRING("RANDCHAR_FM1") + parent_job(f) + MSGSTRING("RANDCHAR_FM2") +
                   parent_job(m) + MSGSTRING("RANDCHAR_FM3");
        return MSGSTRING("RANDCHAR_MF1") + parent_job(m) + MSGSTRING("RANDCHAR_MF2") +
               parent_job(f) + MSGSTRING("RANDCHAR_MF3");
    }
    if (f) return MSGSTRING("RANDCHAR_F1") + parent_job(f) + MSGSTRING("RANDCHAR_F2");
    if (m) return MSGSTRING("RANDCHAR_M1") + parent_job(m) + MSGSTRING("RANDCHAR_M2");
    return MSGSTRING("RANDCHAR_WCF");
}

// One draw in three leaves this parent out of the history. The result belongs to the jobs list and
// must not be freed.
SATT* random_parent(SATT* jobs) {
    if (Random(3) == 1) return nullptr;
    return SELECTRANDOMSATT(jobs);
}

// The highest affordable level up to l for the points left; 0 without points.
int fit_level(int l, int points) {
    if (points < 1) return 0;
    // Keeps the index inside POINTSFORLEVEL, which holds the full price of a level starting from
    // nothing.
    l = std::clamp(l, 0, int{MAXSTARTINGSKILL});
    while (l > 0 && POINTSFORLEVEL[l] > points)
        --l;
    return l;
}

// Does not ask whether the points suffice; callers pass the level through fit_level or rely on
// their budget. The price is that of the levels bought, whatever level the character already has.
void buy_levels(GEAR* pc, int skill, int levels, int& points) {
    if (levels <= 0) return;
    ADDNATT(pc, NAG_SKILL, skill, levels);
    points -= POINTSFORLEVEL[std::min(levels, int{MAXSTARTINGSKILL})];
}

// Frees the list on whichever way CHARACTERCREATOR is left. A copy would free the same list a
// second time, so it is to be kept as a single local.
struct JobsList {
    SATT* list = LOADSTRINGLIST(JOBS_FILE);
    ~JobsList() { DISPOSESATT(list); }
};

// A new character's clothing, skin and hair colours. The text builds draw no sprite but
// pick them all the same from the colour list, so that a character made there wears its
// own colours in the graphical build.
std::string character_colours() {
    // The order of the three sets matters: clothing, skin, hair, joined by blanks into one
    // SDL_COLORS value.
    if (GfxFrontEnd* gfx = gfx_frontend())
        return gfx->RANDOMCOLORSTRING(1) + " " + gfx->RANDOMCOLORSTRING(2) + " " +
               gfx->RANDOMCOLORSTRING(3);
    SATT* list = LOADSTRINGLIST(COLOUR_LIST_FILE);
    const std::string colours = random_colour_of_set(list, 1) + " " +
                                random_colour_of_set(list, 2) + " " + random_colour_of_set(list, 3);
    DISPOSESATT(list);
    return colours;
}

// The gender step: false when the player cancels it.
bool choose_gender(GEAR* pc) {
    // Called as a step and again when the name is cancelled in an easy creation on the text
    // screens. A cancel writes nothing, so an earlier choice stays.
    RPGMENU* menu = chargen_menu();
    ADDRPGMENUITEM(menu, gender_menu_text("Male"), NAV_MALE);
    ADDRPGMENUITEM(menu, gender_menu_text("Female"), NAV_FEMALE);
    ADDRPGMENUITEM(menu, MSGSTRING("SELECTGENDER_NONBINARY"), NAV_NONBINARY);
    set_texts(MSGSTRING("RANDCHAR_SGPrompt"), MSGSTRING("RANDCHAR_SGDesc"));
    const int32_t gender = run_menu(menu);
    DISPOSERPGMENU(menu);
    // The range test relies on NAV_FEMALE lying between the other two values.
    if (gender < NAV_MALE || gender > NAV_NONBINARY) return false;
    SETNATT(pc, NAG_CHARDESCRIPTION, NAS_GENDER, gender);
    return true;
}

// The personality traits the traits step changes, in the order of TRAIT_CHOICES.
using Traits = std::array<int64_t, 4>;

// Personality traits are stored in the description group under negated numbers, so trait 3 is read
// at -3. With set_traits this is a snapshot and its restoration.
Traits traits_of(GEAR* pc) {
    Traits t{};
    for (size_t i = 0; i < t.size(); ++i)
        t[i] = NATTVALUE(pc, NAG_CHARDESCRIPTION, -TRAIT_CHOICES[i]);
    return t;
}

// Sets the values outright instead of adding, which undoes any number of picks made since the
// snapshot.
void set_traits(GEAR* pc, const Traits& t) {
    for (size_t i = 0; i < t.size(); ++i)
        SETNATT(pc, NAG_CHARDESCRIPTION, -TRAIT_CHOICES[i], t[i]);
}

} // namespace

RcJob parse_job_line(const std::string& line) {
    RcJob job;
    job.name = RETRIEVEAPREAMBLE(line);
    std::string nums = RETRIEVEASTRING(line);
    // EXTRACTWORD takes each word off the front of nums, which is what brings the loop to its end;
    // an empty word stops it when just blanks remain.
    while (!nums.empty()) {
        const std::string word = EXTRACTWORD(nums);
        if (word.empty()) break;
        std::string w = word;
        const int32_t n = EXTRACTVALUE(w);
        // numbers keeps every figure of the line in order, for the parents' share; skills keeps
        // those that name a real skill, for the bonuses and the description.
        job.numbers.push_back(n);
        if (n >= 1 && n <= NUMSKILL) job.skills.push_back(n);
    }
    return job;
}

int32_t job_cash_bonus(const RcJob& job) {
    const int n = static_cast<int>(job.skills.size());
    // Jobs that teach less pay more: no skills give 100000, three give 40000, four give 20000, and
    // five or more give nothing.
    return n < 5 ? 100000 - 20000 * n : 0;
}

std::string job_description(const RcJob& job) {
    // Reads like "Job: skill+1, skill+1, +$60000". The comma before the money is left out for a
    // job without skills.
    std::string d = job_display_name(job) + ": ";
    for (size_t i = 0; i < job.skills.size(); ++i)
        d += (i ? ", " : "") + skill_name(job.skills[i]) + "+1";
    const int32_t bonus = job_cash_bonus(job);
    if (bonus > 0) d += std::string(job.skills.empty() ? "" : ", ") + "+$" + BSTR(bonus);
    return d;
}

std::string clean_name(const std::string& raw) {
    return clean_save_name(raw);
}

std::string skill_name(int skill) {
    const auto* d = skill_desc(skill);
    return d ? I18N_NAME("SkillMan", d->NAME) : "";
}

std::string stat_name(int stat) {
    return I18N_NAME("StatName", STAT_NAME(stat));
}

std::string SKILLDESC(int N) {
    const auto* d = skill_desc(N);
    if (!d) return "";
    // The statistic the skill depends on comes first in brackets, then the message stored under
    // the skill's number; SKILL_5, for instance, belongs to skill 5.
    return '[' + stat_name(d->STAT) + "] " + MSGSTRING("SKILL_" + BSTR(N));
}

void RANDCHARREDRAW() {
    draw_chargen(false);
}

void SKILLSREDRAW() {
    draw_chargen(true);
}

void GENERATEFAMILYHISTORY(GEAR* pc, int mode, SATT* jobs) {
    RPGMENU* menu = chargen_menu();
    ADDRPGMENUITEM(menu, MSGSTRING("RANDCHAR_FHAccept"), 1);
    ADDRPGMENUITEM(menu, MSGSTRING("RANDCHAR_FHDecline"), -1);
    if (mode == MODE_REGULAR)
        set_texts(MSGSTRING("RANDCHAR_FHPrompt"), MSGSTRING("RANDCHAR_FHDesc"));
    SATT* f = nullptr;
    SATT* m = nullptr;
    for (;;) {
        // Both parents are borrowed from jobs, so the list has to outlive this call.
        f = random_parent(jobs);
        m = random_parent(jobs);
        SETSATT(pc, "BIO1 <" + biography(f, m) + ">");
        // The easy mode keeps the first history drawn and never shows the menu.
        if (mode != MODE_REGULAR) break;
        RCDESCMESSAGE = GEARSATTVALUE(pc, "BIO1");
        // Any answer but accepting draws a new pair of parents, a cancel included.
        if (run_menu(menu) == 1) break;
    }
    DISPOSERPGMENU(menu);
    // Granted after the loop because the experience adds up: inside it, each declined history
    // would leave its share on the character. When one job was drawn for both parents, its bonus
    // is given twice.
    parental_bonus(pc, f);
    parental_bonus(pc, m);
}

void ALLOCATESTATPOINTS(GEAR* pc, int16_t points) {
    int p = points;
    // Every statistic must be at least 1, and each one raised to that is paid for from the pool.
    for (int s = 1; s <= NUM_CHAR_STATS; ++s)
        if (pc->STAT[s] < 1) {
            pc->STAT[s] = 1;
            --p;
        }
    // Points go onto the character at once, so the sheet beside the menu shows them.
    int added[NUM_CHAR_STATS + 1] = {};
    // The values before any purchase; a row is always base plus added, so a lowered statistic
    // cannot fall below its base.
    int16_t base[NUM_CHAR_STATS + 1] = {};
    for (int s = 1; s <= NUM_CHAR_STATS; ++s)
        base[s] = pc->STAT[s];
    auto row_text = [&](int s) { return padded(stat_name(s)) + BSTR(pc->STAT[s]); };

    RPGMENU* menu = chargen_menu();
    menu->MODE = RPMNOCLEANUP;
    ATTACHMENUDESC(menu, ZONE_CHARGENDESC);
    menu->DTEXCOLOR = ColourName::INFOGREEN;
    // Statistics fill positions 1 to NUM_CHAR_STATS in order, so the position of the highlighted
    // row is also the statistic's number.
    for (int s = 1; s <= NUM_CHAR_STATS; ++s)
        ADDRPGMENUITEM(menu, row_text(s), 1, with_hint(MSGSTRING("STAT_" + BSTR(s))));
    ADDRPGMENUITEM(menu, MSGSTRING("RANDCHAR_ASPDone"), 2);
    add_plus_minus_keys(menu);
    set_texts(MSGSTRING("RANDCHAR_ASPPrompt"), "");
    RCHINTMESSAGE = MSGSTRING("RANDCHAR_LeftRightHint");

    int32_t n = 0;
    while (n != 2) {
        RCCAPTION = MSGSTRING("RANDCHAR_ASPCaption") + BSTR(p);
        n = run_menu(menu);
        const int s = menu->SELECTITEM;
        // The highlight is on the closing row. Its own value of 2 ends the loop at the test, and
        // the plus and minus keys do nothing there.
        if (s < 1 || s > NUM_CHAR_STATS) continue;
        // The first RC_STAT_CHEAP_LIMIT points added to a statistic cost one each and later ones
        // two, so a single remaining point can be spent on a statistic still below the limit but
        // not beyond it.
        if (n == 1 && p > 0 && (p > 1 || added[s] < RC_STAT_CHEAP_LIMIT)) {
            ++added[s];
            --p;
            if (added[s] > RC_STAT_CHEAP_LIMIT) --p;
        } else if (n == -1 && added[s] > 0) {
            // Gives back exactly what the point cost. added is lowered first, so with a limit of 5
            // going from 6 to 5 returns two points and going from 5 to 4 returns one.
            --added[s];
            ++p;
            if (added[s] >= RC_STAT_CHEAP_LIMIT) ++p;
        }
        pc->STAT[s] = static_cast<int16_t>(base[s] + added[s]);
        if (RPGMENUITEM* item = RPMLOCATEBYPOSITION(menu, s)) item->MSG = row_text(s);
    }
    DISPOSERPGMENU(menu);
    // Finishing early loses nothing: the points left are rolled onto the statistics at random.
    if (p > 0) ROLLSTATS(pc, static_cast<int16_t>(p));
    RCHINTMESSAGE.clear();
    RCCAPTION.clear();
}

// Changes the caller's running cash and not the gear. The job is stored under its untranslated
// name, while the menus show the translated one.
void apply_job(GEAR* pc, const RcJob& job, int32_t& cash) {
    cash += job_cash_bonus(job);
    for (int s : job.skills)
        ADDNATT(pc, NAG_SKILL, s, 1);
    SETSATT(pc, "JOB <" + job.name + ">");
}

void SELECTJOB(GEAR* pc, SATT* jobs, int32_t& cash) {
    RPGMENU* menu = chargen_menu();
    ATTACHMENUDESC(menu, ZONE_CHARGENDESC);
    menu->DTEXCOLOR = ColourName::INFOGREEN;
    int32_t line = 0;
    for (SATT* j = jobs; j; j = j->NEXT) {
        const RcJob job = parse_job_line(j->INFO);
        // The menu value is the line's place in the list, counted from 1, and is used below to
        // walk back to the chosen line.
        ADDRPGMENUITEM(menu, job_display_name(job), ++line, job_description(job));
    }
    set_texts(MSGSTRING("RANDCHAR_JobPrompt"), "");
    // An empty list shows no menu and goes on as if the step had been cancelled.
    const int32_t n = line > 0 ? run_menu(menu) : -1;
    DISPOSERPGMENU(menu);
    SATT* chosen = nullptr;
    if (n >= 1) {
        chosen = jobs;
        for (int32_t i = 1; chosen && i < n; ++i)
            chosen = chosen->NEXT;
    }
    // A cancel does not leave the character without a job; one is drawn at random instead.
    if (!chosen) chosen = SELECTRANDOMSATT(jobs);
    if (chosen) apply_job(pc, parse_job_line(chosen->INFO), cash);
}

void ALLOCATESKILLPOINTS(GEAR* pc, int16_t points) {
    int s_left = points;
    // Purchases stay apart from the gear until the step ends, because the price depends on the
    // levels bought here and not on those a job has given.
    int bought[NUMSKILL + 1] = {};
    auto row_text = [&](int k) {
        return padded(skill_name(k)) + BSTR(skill_level(pc, k) + bought[k]);
    };
    auto count_picked = [&] {
        int c = 0;
        // A skill that the job gave counts towards the penalty just like a bought one.
        for (int k = 1; k <= NUMSKILL; ++k)
            if (skill_level(pc, k) > 0 || bought[k] > 0) ++c;
        return c;
    };

    RPGMENU* menu = chargen_menu();
    menu->MODE = RPMNOCLEANUP;
    // The text screens give the long skill list a zone of its own.
    const bool text = text_frontend() != nullptr;
    if (text) menu->MENU_ZONE = ZONE_SKILLGENMENU;
    ATTACHMENUDESC(menu, text ? ZONE_SKILLGENDESC : ZONE_CHARGENDESC);
    menu->DTEXCOLOR = ColourName::INFOGREEN;
    for (int k = 1; k <= NUMSKILL; ++k)
        ADDRPGMENUITEM(menu, row_text(k), k, with_hint(SKILLDESC(k)));
    // Done is -2 because -1 is the minus key and the positive values are skills.
    ADDRPGMENUITEM(menu, MSGSTRING("RANDCHAR_ASPDone"), -2);
    add_plus_minus_keys(menu);
    set_texts(MSGSTRING("RANDCHAR_SkillPrompt"), "");
    RCHINTMESSAGE = MSGSTRING("RANDCHAR_LeftRightHint");

    int32_t n = 0;
    while (n != -2) {
        RCCAPTION = MSGSTRING("RANDCHAR_ASPCaption") + BSTR(s_left);
        RC_NUMPICKEDSKILLS = count_picked();
        n = run_menu(menu, true);
        // Enter and the plus keys act on the highlighted skill alike.
        const int k = CURRENTMENUITEMVALUE(menu);
        if (k < 1 || k > NUMSKILL) continue;
        int& r = bought[k];
        // Going from level r to r + 1 costs r points, except that the first level costs 1. Four
        // levels therefore cost 1 + 1 + 2 + 3 = 7, and the fourth needs 3 points in hand.
        if (n > 0 && s_left > 0 && r < MAXSTARTINGSKILL && s_left >= r) {
            s_left -= r == 0 ? 1 : r;
            ++r;
        } else if (n == -1 && r > 0) {
            // The reverse of the price above: dropping from level 4 to 3 returns 3 points, and
            // dropping the first level returns 1.
            s_left += r == 1 ? 1 : r - 1;
            --r;
        }
        if (RPGMENUITEM* item = RPMLOCATEBYPOSITION(menu, menu->SELECTITEM))
            item->MSG = row_text(k);
    }
    DISPOSERPGMENU(menu);
    // Added on top of the levels from the job, so buying two levels in a job skill ends at 3.
    for (int k = 1; k <= NUMSKILL; ++k)
        if (bought[k] > 0) ADDNATT(pc, NAG_SKILL, k, bought[k]);
    // Unspent points become general experience at 100 each, so 3 left over give 300.
    if (s_left > 0) ADDNATT(pc, NAG_EXPERIENCE, NAS_TOTALXP, int64_t{s_left} * 100);
    RC_NUMPICKEDSKILLS = 0;
    RCHINTMESSAGE.clear();
    RCCAPTION.clear();
}

void RANDOMSKILLPOINTS(GEAR* pc, int16_t points) {
    int s = points;
    // These three purchases skip fit_level, so the budget has to cover them. They give level 4 or
    // 5 in skills 5 and 10, and level 1 to 3 in skill 19.
    buy_levels(pc, 5, Random(2) + 4, s);
    buy_levels(pc, 10, Random(2) + 4, s);
    buy_levels(pc, 19, Random(3) + 1, s);
    // One of skills 1 to 4 and one of skills 6 to 9 is left out, drawn independently; x2 is
    // compared before the offset of 5 is added. The others get what the remaining points allow.
    const int x1 = Random(4) + 1;
    const int x2 = Random(4) + 1;
    for (int t = 1; t <= 4; ++t) {
        if (t != x1) buy_levels(pc, t, fit_level(Random(4) + 2, s), s);
        if (t != x2) buy_levels(pc, t + 5, fit_level(Random(3) + 2, s), s);
    }
    for (int tries = 0; tries < RC_EASY_SKILL_TRIES && s > 0; ++tries) {
        const int k = BEGINNERSKILLS[Random(NUMBEGINNERSKILLS)];
        // A skill at level 1, such as one from the job, may still be drawn; anything higher is
        // skipped, which spreads the remaining points over several skills.
        if (skill_level(pc, k) <= 1) buy_levels(pc, k, fit_level(Random(3) + 3, s), s);
    }
    if (s > 0) ADDNATT(pc, NAG_EXPERIENCE, NAS_TOTALXP, int64_t{s} * 100);
}

void SELECTROMANCE(GEAR* pc) {
    RPGMENU* menu = chargen_menu();
    for (int i = 0; i <= 3; ++i)
        ADDRPGMENUITEM(menu, MSGSTRING("RANDCHAR_RomOp" + BSTR(i)), i);
    set_texts(MSGSTRING("RANDCHAR_RomPrompt"), MSGSTRING("RANDCHAR_RomDesc"));
    int32_t n = run_menu(menu);
    DISPOSERPGMENU(menu);
    // A cancel counts as the first option, 0.
    if (n < 0 || n > 3) n = 0;
    SETNATT(pc, NAG_CHARDESCRIPTION, NAS_ROMANCETYPE, n);
}

void SELECTTRAITS(GEAR* pc) {
    RPGMENU* menu = chargen_menu();
    menu->MODE = RPMNOCLEANUP;
    for (int16_t t : TRAIT_CHOICES) {
        ADDRPGMENUITEM(menu, I18N_NAME("PTraitName", PTRAITNAME(t, true)), t);
        ADDRPGMENUITEM(menu, I18N_NAME("PTraitName", PTRAITNAME(t, false)), t + TRAIT_NEGATIVE);
    }
    ADDRPGMENUITEM(menu, MSGSTRING("RANDCHAR_STCancel"), -1);
    set_texts(MSGSTRING("RANDCHAR_STPrompt"), MSGSTRING("RANDCHAR_STDesc"));
    // Each pick takes effect at once and the menu stays the same, so one trait may be picked three
    // times for 75, and opposite picks cancel out. Cancelling forfeits the picks left.
    for (int left = TRAIT_PICKS; left > 0; --left) {
        RCCAPTION = MSGSTRING("RANDCHAR_STCaption") + BSTR(left);
        const int32_t n = run_menu(menu);
        if (n < 1) break;
        // Undoes the coding of the menu values: 3 raises trait 3 by 25, and 10 is 3 + 7 and lowers
        // it by 25.
        if (n <= NUM_PERSONALITY_TRAITS)
            ADDNATT(pc, NAG_CHARDESCRIPTION, -n, TRAIT_STEP);
        else if (n <= 2 * NUM_PERSONALITY_TRAITS)
            ADDNATT(pc, NAG_CHARDESCRIPTION, -(n - TRAIT_NEGATIVE), -TRAIT_STEP);
    }
    RCCAPTION.clear();
    DISPOSERPGMENU(menu);
}

void SELECTPORTRAIT(GEAR* pc) {
    GfxFrontEnd* gfx = gfx_frontend();
    // The text builds draw no portraits, so the character keeps the default one set at its
    // creation.
    if (!gfx) return;
    SATT* list = gfx->DEFAULTPORTRAITLIST(pc);
    const int count = NUMSATTS(list);
    if (count < 1) {
        DISPOSESATT(list);
        return;
    }
    RPGMENU* menu = chargen_menu();
    ADDRPGMENUITEM(menu, MSGSTRING("RANDCHAR_NextPicture"), 1);
    ADDRPGMENUITEM(menu, MSGSTRING("RANDCHAR_LastPicture"), 2);
    ADDRPGMENUITEM(menu, MSGSTRING("RANDCHAR_AcceptPicture"), -1);
    set_texts(MSGSTRING("RANDCHAR_PicturePrompt"), "");
    // A random one to begin with; back at this step from the name, the one chosen.
    int at = Random(count) + 1;
    const std::string current = GEARSATTVALUE(pc, "SDL_PORTRAIT");
    int i = 1;
    for (SATT* file = list; file; file = file->NEXT, ++i)
        if (file->INFO == current) at = i;
    int32_t n = 0;
    while (n != -1) {
        gfx->CLEANSPRITELIST();
        if (SATT* file = RETRIEVESATT(list, at)) SETSATT(pc, "SDL_PORTRAIT <" + file->INFO + ">");
        n = run_menu(menu);
        // Both directions wrap around: of 5 pictures, the one after 5 is 1 and the one before 1 is
        // 5.
        if (n == 1) at = at >= count ? 1 : at + 1;
        if (n == 2) at = at <= 1 ? count : at - 1;
        // Any other answer, a cancel included, accepts the picture on show.
        if (n != 1 && n != 2) n = -1;
    }
    DISPOSERPGMENU(menu);
    DISPOSESATT(list);
}

GEAR* CHARACTERCREATOR() {
    CLRSCREEN();
    DRAWCHARGENBORDER();
    // Keeps the menus before the family history from drawing a sheet.
    RCPC = nullptr;
    set_texts(MSGSTRING("RANDCHAR_SMPrompt"), MSGSTRING("RANDCHAR_SMDesc"));
    RCHINTMESSAGE.clear();
    RPGMENU* menu = chargen_menu();
    ADDRPGMENUITEM(menu, MSGSTRING("RANDCHAR_SMOp0"), MODE_EASY);
    ADDRPGMENUITEM(menu, MSGSTRING("RANDCHAR_SMOp1"), MODE_REGULAR);
    const int32_t mode = run_menu(menu);
    DISPOSERPGMENU(menu);
    // Leaving here needs no clean-up, since the gear is not made until the mode is known.
    if (mode != MODE_EASY && mode != MODE_REGULAR) return nullptr;

    GEAR* pc = NEWGEAR(nullptr);
    pc->G = GG_CHARACTER;
    INITGEAR(pc);
    int32_t cash = RC_STARTING_CASH;
    SETSATT(pc, RC_DEFAULT_PORTRAIT);
    SETSATT(pc, "SDL_COLORS <" + character_colours() + ">");

    if (!choose_gender(pc)) {
        DISPOSEGEAR(pc);
        return nullptr;
    }

    int32_t t = 0;
    if (mode == MODE_REGULAR) {
        menu = chargen_menu();
        for (int age = 16; age <= 30; ++age)
            ADDRPGMENUITEM(menu, REPLACEHASH(I18N_MSGSTRING("SelectAge", "years old"), BSTR(age)),
                           age - 20);
        set_texts(MSGSTRING("RANDCHAR_SAPrompt"), MSGSTRING("RANDCHAR_SADesc"));
        t = run_menu(menu);
        DISPOSERPGMENU(menu);
        // The menu values run from -4 for age 16 to 10 for age 30. A cancel falls outside them and
        // becomes -1, age 19.
        if (t < -4 || t > 10) t = -1;
    } else {
        // Gives -4 to 9, so ages 16 to 29, with the middle of the range the likeliest.
        t = Random(10) - Random(5);
    }
    SETNATT(pc, NAG_CHARDESCRIPTION, NAS_DAGE, t);
    // Age trades money for experience: at 16 the character gets 25 points and 12000 extra cash, at
    // 30 it gets 375 points and pays 30000.
    ADDNATT(pc, NAG_EXPERIENCE, NAS_TOTALXP, (t + 5) * AGE_XP_PER_YEAR);
    cash -= CASH_PER_YEAR * t;

    RCPC = pc;
    Traits traits_before{};
    JobsList jobs;
    GENERATEFAMILYHISTORY(pc, mode, jobs.list);

    if (mode == MODE_REGULAR) {
        ALLOCATESTATPOINTS(pc, RC_STAT_POINTS);
        SELECTJOB(pc, jobs.list, cash);
        ALLOCATESKILLPOINTS(pc, RC_SKILL_POINTS);
        SELECTROMANCE(pc);
        // Taken just before the traits step, so that a return from the name can undo its picks
        // without touching anything earlier.
        traits_before = traits_of(pc);
        SELECTTRAITS(pc);
    } else {
        // Ten in each statistic first, then the rest of the same budget at random, so no statistic
        // starts out very low.
        for (int s = 1; s <= NUM_CHAR_STATS; ++s)
            pc->STAT[s] = 10;
        ROLLSTATS(pc, RC_STAT_POINTS - BASESTATPTS);
        if (SATT* job = SELECTRANDOMSATT(jobs.list)) apply_job(pc, parse_job_line(job->INFO), cash);
        RANDOMSKILLPOINTS(pc, RC_SKILL_POINTS);
    }

    // Age may cost more than the job brings in. The floor of 1 comes before the random 0 to 99, so
    // the character always starts with some credits.
    if (cash < 1) cash = 1;
    cash += Random(100);
    ADDNATT(pc, NAG_EXPERIENCE, NAS_CREDITS, cash);

    SELECTPORTRAIT(pc);

    // Escape at the name steps back to the last step the player answered and then asks
    // for the name again: the portrait where there is one, else the personality traits
    // of a full creation (taken back and picked anew), else the gender, whose own cancel
    // gives up the character.
    std::string name;
    for (;;) {
        set_texts("", "");
        if (!gfx_frontend()) draw_chargen(false);
        bool cancelled = false;
        // The redraw is passed in the graphical build alone; the text builds have drawn their
        // screen just above.
        name = ask_save_name(MSGSTRING("RANDCHAR_GetName"),
                             gfx_frontend() ? Redraw(RANDCHARREDRAW) : Redraw(), &cancelled);
        if (!cancelled) break;
        if (gfx_frontend()) {
            SELECTPORTRAIT(pc);
        } else if (mode == MODE_REGULAR) {
            set_traits(pc, traits_before);
            SELECTTRAITS(pc);
        } else if (!choose_gender(pc)) {
            // Leaves the loop with the name of the cancelled question, which has to be empty for
            // the character to be dropped below.
            break;
        }
    }
    // Cleared before the gear may be disposed of, so that no later redraw shows a character that
    // is gone.
    RCPC = nullptr;
    if (name.empty()) {
        DISPOSEGEAR(pc);
    } else {
        SETSATT(pc, "name <" + name + ">");
        SET_CHECK_DUPLICATENAMES(name);
    }
    set_texts("", "");
    CLRSCREEN();
    return pc;
}

void randchar_init() {
    // Registers the variable by its address, so RCPC has to remain a global that lives as long as
    // the program.
    ATTACH_SMARTPOINTER("RCPC", &RCPC);
}

} // namespace zk
