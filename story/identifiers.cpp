#include "story/identifiers.h"

#include "core/buildinfo.h"
#include "core/config.h"
#include "core/errmsg.h"
#include "core/texutil.h"
#include "rules/search.h"
#include "story/reaction.h"
#include "story/storydefs.h"

#include <algorithm>
#include <string>

namespace zk {

namespace {

// The largest S of any persona in the tree below CHAIN (disposed gears and their
// contents skipped).
int32_t max_persona_id(GEAR* chain) {
    int32_t it = 0;
    for (GEAR* p = chain; p; p = p->NEXT) {
        if (!is_live(p)) continue;
        if (p->G == GG_PERSONA) it = std::max<int32_t>(it, p->S);
        it = std::max({it, max_persona_id(p->SUBCOM), max_persona_id(p->INVCOM)});
    }
    return it;
}

struct IdKind {
    const char* routine; // for the error lines
    const char* name;    // "CID" or "NID", for the cross-check's lines
    int16_t group, slot, counter;
    bool personas; // persona numbers are character identifiers too
    bool cross_check;
};

// The debug cross-check of a newly issued identifier: anything in the tree that
// already holds it, or a higher one, means the counter fell behind and identifiers
// are about to be shared. WITH_SIBLINGS walks a whole gear list, else one tree.
void report_taken_ids(GEAR* g, const IdKind& kind, int32_t issued, const std::string& place,
                      bool with_siblings) {
    for (; g; g = with_siblings ? g->NEXT : nullptr) {
        if (!is_live(g)) continue;
        const std::string head = std::string("ERROR: Max") + kind.name + "(" + place + ")";
        for (NATT* a = g->NA; a; a = a->NEXT)
            if (a->G == kind.group && a->S == kind.slot && a->V >= issued)
                ERRORMESSAGE(head + "(NA) is illigal. G:" + BSTR(a->G) + " S:" + BSTR(a->S) +
                             " V:" + BSTR(a->V));
        if (kind.personas && g->G == GG_PERSONA && g->S >= issued)
            ERRORMESSAGE(head + "(GP) is illigal. G:" + BSTR(g->G) + " S:" + BSTR(g->S) +
                         " V:" + BSTR(g->V));
        report_taken_ids(g->SUBCOM, kind, issued, place, true);
        report_taken_ids(g->INVCOM, kind, issued, place, true);
    }
}

int32_t new_identifier(GAMEBOARD* GB, GEAR* ADVENTURE, const IdKind& kind) {
    // Log lines only: a caller without an adventure gets 0 and carries on, and a modal box
    // for every new character would stop play.
    const std::string head = std::string("ERROR: ") + kind.routine + "(): Adventure is ";
    if (!ADVENTURE) {
        ERRORMESSAGE_FORK(head + "NIL.");
        return 0;
    }
    if (ADVENTURE->G == GG_DISPOSEGEAR) ERRORMESSAGE_FORK(head + "GG_DisposeGear.");
    int32_t it = NATTVALUE(ADVENTURE, NAG_NARRATIVE, kind.counter);
    if (it == 0) {
        const int32_t in_adventure = MAXIDTAG(ADVENTURE, kind.group, kind.slot);
        const int32_t on_board = GB ? MAXIDTAG(GB->MEKS, kind.group, kind.slot) : 0;
        const int32_t personas = kind.personas ? max_persona_id(ADVENTURE) : 0;
        it = std::max({in_adventure, on_board, personas});
        if (is_debug_build())
            ERRORMESSAGE_FORK(std::string(kind.routine) + ": adventure " + BSTR(in_adventure) +
                              ", board " + BSTR(on_board) + ", personas " + BSTR(personas) +
                              ", base " + BSTR(it));
    } else if (is_debug_build()) {
        ERRORMESSAGE_FORK(std::string(kind.routine) + ": counter " + BSTR(it));
    }
    // An exhausted counter would reuse identifiers: refuse instead.
    if (it >= V_MAX) {
        ERRORMESSAGE(std::string("ERROR: ") + kind.routine + "(): identifiers exhausted.");
        return 0;
    }
    SETNATT(ADVENTURE, NAG_NARRATIVE, kind.counter, it + 1);
    if (is_debug_build() && kind.cross_check) {
        if (GB && GB->SCENE) report_taken_ids(FINDROOT(GB->SCENE), kind, it + 1, "S", false);
        if (GB) report_taken_ids(GB->MEKS, kind, it + 1, "M", true);
        report_taken_ids(ADVENTURE, kind, it + 1, "A", false);
    }
    return it + 1;
}

} // namespace

GEAR* SEEKPERSONA(GAMEBOARD* GB, int32_t CID) {
    if (!GB || !is_live(GB->SCENE)) return nullptr;
    GEAR* adv = FINDROOT(GB->SCENE);
    if (GEAR* plot = FINDPERSONAPLOT(adv, CID))
        if (GEAR* p = FINDMETAPERSONA(plot, PLOTELEMENTID(plot, 'C', CID))) return p;
    if (GEAR* story = FINDPERSONASTORY(adv, CID))
        if (GEAR* p = FINDMETAPERSONA(story, PLOTELEMENTID(story, 'C', CID))) return p;
    if (CID < INT16_MIN || CID > INT16_MAX) return nullptr;
    if (GEAR* p = SEEKGEAR(GB->SCENE, GG_PERSONA, CID)) return p;
    if (CID > 8 && adv) return SEEKGEAR(adv, GG_PERSONA, CID);
    return nullptr;
}

int32_t NEWCID(GAMEBOARD* GB, GEAR* ADVENTURE) {
    return new_identifier(GB, ADVENTURE,
                          {"NewCID", "CID", NAG_PERSONAL, NAS_CID, NAS_MAXCID, true, DEBUG_MAXCID});
}

int32_t NEWNID(GAMEBOARD* GB, GEAR* ADVENTURE) {
    return new_identifier(
        GB, ADVENTURE, {"NewNID", "NID", NAG_NARRATIVE, NAS_NID, NAS_MAXNID, false, DEBUG_MAXNID});
}

} // namespace zk
