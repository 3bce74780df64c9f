/*
 * Runs the script commands that load plots and stories, attach them to a story or an adventure,
 * advance them and end them. Commands such as STORYLINE and STARTSTORY turn a label into a file
 * pattern, load one gear, try to insert it, and then continue the script on its success or failure
 * part through branch. Ending and purging share clean_up_once, which fires CLEANUP and hands the
 * story's plots to the adventure. The list g_ending is what keeps that from starting again for the
 * same story while it is still running.
 */
#include "story/plotcmds.h"

#include "core/ascii.h"
#include "core/buildinfo.h"
#include "core/config.h"
#include "core/errmsg.h"
#include "core/filelist.h"
#include "core/gears_base.h"
#include "core/protolists.h"
#include "core/random.h"
#include "core/texutil.h"
#include "story/grab.h"
#include "story/plots.h"
#include "story/scenecmds.h"
#include "story/values.h"
#include "world/teams.h"

#include <algorithm>
#include <vector>

namespace zk {

namespace {

// Stories whose ending (or purge) is in progress: their CLEANUP cannot end them again.
std::vector<GEAR*> g_ending;

bool is_story(const GEAR* g) {
    return is_live(g) && g->G == GG_STORY;
}

std::string label_text(GEAR* SOURCE, const std::string& label) {
    return is_live(SOURCE) ? AS_GETSTRING(SOURCE, label) : "";
}

// The four lines of a report that goes to the error log and the alert box.
void alert_error(const std::string& msg, GEAR* SOURCE, const std::string& E) {
    for (const std::string& l :
         {msg + MAKE_ERRORMESSAGE_ASL(SOURCE, ""), MAKE_ERRORMESSAGE_ASL_CONTEXT1(E),
          MAKE_ERRORMESSAGE_ASL_CONTEXT2(), MAKE_ERRORMESSAGE_ASL_CONTEXT3()})
        ERRORMESSAGE(l);
}

GEAR* adventure_of_board(GAMEBOARD* GB) {
    GEAR* adv = GB && is_live(GB->SCENE) ? FINDROOT(GB->SCENE) : nullptr;
    return is_live(adv) && adv->G == GG_ADVENTURE ? adv : nullptr;
}

GEAR* load_plot(const std::string& pattern) {
    return load_one_gear(pattern, SERIES_DIRECTORY, "Plot");
}

void branch(bool ok, std::string& E, GEAR* SOURCE) {
    if (ok)
        IFSUCCESS(E);
    else
        IFFAILURE(E, SOURCE);
}

// Runs the ending of STORY (CLEANUP and the plots sent out) unless it is already ending.
bool clean_up_once(GAMEBOARD* GB, GEAR* story) {
    // A CLEANUP script may itself ask to end this story; the inner request stops here, which
    // prevents endless recursion.
    if (std::find(g_ending.begin(), g_ending.end(), story) != g_ending.end()) return false;
    // Set before the trigger fires, so the scripts it runs refer to this story.
    CURRENT_STORYMASTER = story;
    g_ending.push_back(story);
    CLEANUPSTORYPLOTS(GB, story);
    // Looked up by value, because the ending of another story inside this one may have made the
    // vector reallocate.
    g_ending.erase(std::find(g_ending.begin(), g_ending.end(), story));
    REQUIRE_GFCOMBATDISPLAY = true;
    return true;
}

// A release build clears whatever the flag says; a debug build clears unless the flag is set.
bool clears_watched(bool debug_skip) {
    return !is_debug_build() || !debug_skip;
}

} // namespace

int16_t NUMBEROFPLOTS(GEAR* PART) {
    if (!is_live(PART)) return 0;
    int n = 0;
    for (GEAR* g = PART->INVCOM; g; g = g->NEXT)
        if (g->G == GG_PLOT) ++n;
    // Capped before the cast, so a count above 32767 can't turn negative and pass a limit test.
    return static_cast<int16_t>(std::min(n, int{INT16_MAX}));
}

void CLEANUPSTORYPLOTS(GAMEBOARD* GB, GEAR* STORY) {
    if (!is_live(STORY)) return;
    std::string trigger = "CLEANUP";
    // Fired while the plots still hang under the story. They are collected afterwards, because the
    // scripts may change that list.
    CHECKTRIGGERALONGPATH(trigger, GB, STORY->INVCOM, false);
    GEAR* adv = GG_LOCATEADVENTURE(GB, STORY);
    if (!is_live(adv) || adv->G != GG_ADVENTURE || adv == STORY) adv = nullptr;
    // Collected first, because moving a plot changes its NEXT pointer and would lead a direct walk
    // into the wrong list.
    std::vector<GEAR*> plots;
    for (GEAR* g = STORY->INVCOM; g; g = g->NEXT)
        if (g->G == GG_PLOT) plots.push_back(g);
    for (GEAR* plot : plots) {
        // With an adventure the plots live on under it; without one they have no new owner and are
        // marked for disposal.
        if (adv) {
            DELINKGEAR(STORY->INVCOM, plot);
            INSERTINVCOM(adv, plot);
        } else {
            if (clears_watched(DEBUG_DONOT_NIL_GRABBED_GEAR_WHEN_CLEANUPSTORYPLOTS))
                CHECKANDNIL_POINTER("CleanUpStoryPlots()", plot, false);
            MARK_GG_DISPOSEGEAR(plot);
        }
    }
}

void PROCESSADVANCEPLOT(std::string& E, GAMEBOARD* GB, GEAR* SOURCE, std::string&) {
    const int32_t n = SCRIPTVALUE(E, GB, SOURCE);
    if (!SOURCE) return;
    // A source already marked as nothing leaves the two current masters as they were.
    if (SOURCE->G != GG_ABSOLUTELYNOTHING) {
        CURRENT_PLOTMASTER = PLOTMASTER(SOURCE);
        CURRENT_STORYMASTER = STORYMASTER(SOURCE);
    }
    GEAR* plot = PLOTMASTER(SOURCE);
    if (!is_live(plot) || plot->G != GG_PLOT) return;
    ADVANCEPLOT(GB, plot->PARENT, plot, clamp16(n));
    NEEDGC = true;
}

void PROCESSENDSTORY(std::string&, GAMEBOARD* GB, GEAR* SOURCE, std::string&) {
    GEAR* story = SOURCE ? STORYMASTER(SOURCE) : nullptr;
    if (!is_story(story) || !clean_up_once(GB, story)) return;
    if (clears_watched(DEBUG_DONOT_NIL_GRABBED_GEAR_WHEN_ENDSTORY))
        CHECKANDNIL_POINTER("ProcessEndStory()", story, false);
    // Done last, because the cleanup needs a live story. From here is_story no longer matches, so
    // another EndStory finds nothing to end.
    story->G = GG_ABSOLUTELYNOTHING;
}

void PROCESSPURGESTORY(std::string&, GAMEBOARD* GB, GEAR* SOURCE, std::string&) {
    // Unlike EndStory, this acts on the source alone and leaves the story in place, able to take
    // new plots.
    if (is_story(SOURCE)) clean_up_once(GB, SOURCE);
}

void PROCESSTREPUTATION(std::string& E, GAMEBOARD* GB, GEAR* SOURCE, std::string&) {
    const int32_t t = SCRIPTVALUE(E, GB, SOURCE);
    const int32_t r = SCRIPTVALUE(E, GB, SOURCE);
    const int32_t v = SCRIPTVALUE(E, GB, SOURCE);
    if (!GB) {
        alert_error("ERROR: GB is not found at TReputation. ", SOURCE, E);
        return;
    }
    SETTEAMREPUTATION(GB, t, r, v);
}

void PROCESSSTORYLINE(std::string& E, GAMEBOARD* GB, GEAR* SOURCE, std::string&) {
    const std::string label = EXTRACTWORD(E);
    GEAR* adv = adventure_of_board(GB);
    if (!adv) return; // outside an adventure neither branch runs
    const bool story = is_story(SOURCE);
    // Only a story is full; a global arc is placed however many the adventure holds.
    if (story && (NUMBEROFPLOTS(SOURCE) >= MAX_PLOTS_PER_STORY ||
                  NUMBEROFPLOTS(SOURCE) >= MAX_PLOTS_PER_ADVENTURE))
        return IFFAILURE(E, SOURCE);
    // Loaded after the limit test, so a full story fails without leaving a gear to dispose.
    GEAR* plot = load_plot(label_text(SOURCE, label));
    if (!plot) return IFFAILURE(E, SOURCE);
    branch(story ? INSERTSTORYARC(SOURCE, plot, GB) : INSERTGLOBALARC(adv, plot, GB), E, SOURCE);
}

void PROCESSBATCHLOADPLOT(std::string& E, GAMEBOARD* GB, GEAR* SOURCE, std::string& TRIGGER) {
    const std::string label = EXTRACTWORD(E);
    const int32_t n = SCRIPTVALUE(E, GB, SOURCE);
    GEAR* adv = adventure_of_board(GB);
    if (!adv || !is_live(SOURCE)) {
        alert_error("ERROR: ADV or Source is not found at BatchLoadPlot. ", SOURCE, E);
        return;
    }
    const std::string pattern = AS_GETSTRING(SOURCE, label);
    // The flag and the trigger must agree: when it is set, loading happens on the start-of-game
    // trigger, and when it is clear, on other triggers.
    if (LOAD_PLOTS_AT_START != equal_nocase(TRIGGER, TRIGGER_STARTGAME)) return;
    for (int32_t i = 0; i < n; ++i) {
        GEAR* plot = load_plot(pattern);
        if (!plot) continue;
        // Once the story is over its limit, the remaining plots go to the adventure. When that is
        // over its own limit as well, the loop stops.
        if (is_story(SOURCE) && NUMBEROFPLOTS(SOURCE) <= MAX_PLOTS_PER_STORY) {
            INSERTSTORYARC(SOURCE, plot, GB);
        } else if (NUMBEROFPLOTS(adv) > MAX_PLOTS_PER_ADVENTURE) {
            // This plot has been loaded but has no owner yet, so it must be freed before leaving.
            DISPOSEGEAR(plot);
            return;
        } else {
            INSERTGLOBALARC(adv, plot, GB);
        }
    }
}

void PROCESSXRANPLOT(std::string& E, GAMEBOARD* GB, GEAR* SOURCE, std::string&) {
    const std::string label = EXTRACTWORD(E);
    if (!is_story(SOURCE)) return IFFAILURE(E, SOURCE);
    GEAR* plot = LOADXRANPLOT(AS_GETSTRING(SOURCE, label), SERIES_DIRECTORY,
                              NATTVALUE(SOURCE, NAG_NARRATIVE, NAS_XRENEMY),
                              NATTVALUE(SOURCE, NAG_NARRATIVE, NAS_XRMYSTERY),
                              NATTVALUE(SOURCE, NAG_NARRATIVE, NAS_XRBADTHING));
    if (!plot) return IFFAILURE(E, SOURCE);
    if (plot->NEXT) {
        ERRORMESSAGE_FORK("ERROR: Plot file for \"" + AS_GETSTRING(SOURCE, label) +
                          "\" holds more than one gear; the first is used.");
        // The extra gears are dropped before insertion, so they don't enter the story as siblings
        // of the plot.
        DISPOSEGEAR(plot->NEXT);
    }
    branch(INSERTSTORYARC(SOURCE, plot, GB), E, SOURCE);
}

bool AS_STORYINSERTION(GAMEBOARD* GB, GEAR* SOURCE, const std::string& FNAME) {
    GEAR* story = load_one_gear(FNAME, SERIES_DIRECTORY, "Story");
    if (!story) return false;
    GEAR* target = nullptr;
    if (is_live(SOURCE) && SOURCE->G == GG_FACTION) {
        story->STAT[1] = SOURCE->S;
        SETSATT(story->SA, "ELEMENT1 <F>");
        target = SOURCE;
    } else if (is_live(SOURCE) && SOURCE->G == GG_SCENE) {
        // A scene becomes element 1 of the story, which itself goes under the adventure: scene 12
        // gives STAT[1] = 12 and "ELEMENT1 <S>". A faction is recorded the same way but also
        // receives the story.
        story->STAT[1] = SOURCE->S;
        SETSATT(story->SA, "ELEMENT1 <S>");
        target = GG_LOCATEADVENTURE(GB, SOURCE);
    } else if (is_story(SOURCE)) {
        target = SOURCE;
    } else {
        target = GG_LOCATEADVENTURE(GB, SOURCE);
    }
    return INSERTSTORY(target, story, GB);
}

void PROCESSSTARTSTORY(std::string& E, GAMEBOARD* GB, GEAR* SOURCE, std::string&) {
    const std::string pattern = label_text(SOURCE, EXTRACTWORD(E));
    branch(AS_STORYINSERTION(GB, SOURCE, pattern), E, SOURCE);
}

void PROCESSGLOBALSTORYPATTERN(std::string& E, GAMEBOARD* GB, GEAR* SOURCE, std::string&) {
    const std::string scene_desc = label_text(SOURCE, EXTRACTWORD(E));
    const std::string fname = label_text(SOURCE, EXTRACTWORD(E));
    // The name is checked before it is joined to the directory path.
    if (fname.empty() || !check_file_name(fname)) return;
    std::vector<std::string> files;
    SATT* listed = CREATEFILELIST(SERIES_DIRECTORY + fname);
    // The names are copied, so the file list can be disposed before stories are inserted.
    for (SATT* f = listed; f; f = f->NEXT)
        files.push_back(f->INFO);
    DISPOSESATT(listed);
    std::vector<int16_t> scenes;
    if (GEAR* adv = GG_LOCATEADVENTURE(GB, SOURCE))
        for (GEAR* s = adv->SUBCOM; s; s = s->NEXT)
            if (is_live(s) && s->G == GG_SCENE &&
                PARTMATCHESCRITERIA(SATTVALUE(s->SA, "TYPE"), scene_desc))
                scenes.push_back(s->S);
    // Each file is tried once and each scene takes at most one story.
    while (!files.empty() && !scenes.empty()) {
        const size_t f = static_cast<size_t>(Random(static_cast<int>(files.size())));
        // Works on a copy, so a scene refused by this file is still there for the next one.
        std::vector<int16_t> candidates = scenes;
        while (!candidates.empty()) {
            const size_t c = static_cast<size_t>(Random(static_cast<int>(candidates.size())));
            const int16_t id = candidates[c];
            GEAR* scene = FINDACTUALSCENE(GB, id);
            if (scene && AS_STORYINSERTION(GB, scene, files[f])) {
                // Searched by number, because c is a position in candidates and the two lists may
                // differ by now.
                scenes.erase(std::find(scenes.begin(), scenes.end(), id));
                break;
            }
            candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(c));
        }
        // The file is dropped whether or not a scene took it, which guarantees that the outer loop
        // ends. With two files and five scenes, at most two stories start and at least three
        // scenes stay without one.
        files.erase(files.begin() + static_cast<std::ptrdiff_t>(f));
    }
}

} // namespace zk
