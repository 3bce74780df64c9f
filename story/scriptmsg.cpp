/*
 * Turns a message label on a gear into the text the player reads. SCRIPTMESSAGE gathers the texts
 * under that label whose condition scripts pass, picks one at random and hands it to
 * FORMATMESSAGESTRING, which rebuilds it word by word while code_text replaces the backslash
 * codes. A code takes its arguments from the words right after it, so the message is consumed as
 * it is read. Conditions are scripts that can remove the source gear, so its liveness is tested
 * again after they run.
 */
#include "story/scriptmsg.h"

#include "core/ascii.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/texutil.h"
#include "frontend/frontend.h"
#include "rules/gearkinds.h"
#include "rules/pilots.h"
#include "rules/ruledefs.h"
#include "story/grab.h"
#include "story/interpreter.h"
#include "story/plots.h"
#include "story/storydefs.h"
#include "story/values.h"
#include "world/deploy.h"
#include "world/teams.h"

#include <algorithm>
#include <vector>

namespace zk {

namespace {

std::string upper(std::string s) {
    for (char& c : s)
        c = ascii_upper(c);
    return s;
}

std::string name_of(GEAR* g) {
    return is_live(g) ? GEARNAME(g) : std::string();
}

std::string pronoun(const char* head, const char* fallback, GEAR* who) {
    if (!is_live(who)) return fallback;
    // The gender number completes the message key: gender 1 with head SPR_ looks up SPR_1.
    return MSGSTRING(head + BSTR(NATTVALUE(who, NAG_CHARDESCRIPTION, NAS_GENDER)));
}

// The name of plot (story) element N for \ELEMENT and \NARRATIVE; the code word
// stays when the gear is in no plot.
std::string element_text(const std::string& W, GEAR* holder, GEAR* SOURCE, int32_t N,
                         GAMEBOARD* GB) {
    if (!holder) return W;
    return ELEMENTNAME(FINDROOT(SOURCE), holder, N, GB);
}

// The text a code word stands for; false when W is no code.
bool code_text(const std::string& W, std::string& MSG, GAMEBOARD* GB, GEAR* SOURCE,
               std::string& out) {
    const std::string code = upper(W);
    // Each call evaluates one script expression at the front of MSG and removes it, so calls must
    // follow the order of the arguments in the text.
    auto value = [&] { return SCRIPTVALUE(MSG, GB, SOURCE); };
    if (code == "\\MEK") {
        GEAR* m = LOCATEMEKBYUID(GB, value());
        out = m ? GEARNAME(m) : "ERROR!!!";
    } else if (code == "\\PILOT") {
        GEAR* m = LOCATEMEKBYUID(GB, value());
        out = m ? PILOTNAME(m) : "ERROR!!!";
    } else if (code == "\\SOURCE") {
        out = SOURCE ? GEARNAME(SOURCE) : "SOURCE-ERROR!!!";
    } else if (code == "\\ELEMENT") {
        // Read before the plot is looked up, so the number leaves the message even when there is
        // no plot to name.
        const int32_t n = value();
        out = element_text(W, SOURCE ? PLOTMASTER(SOURCE) : nullptr, SOURCE, n, GB);
    } else if (code == "\\NARRATIVE") {
        const int32_t n = value();
        out = element_text(W, SOURCE ? STORYMASTER(SOURCE) : nullptr, SOURCE, n, GB);
    } else if (code == "\\PERSONA") {
        out = name_of(GG_LOCATENPC(value(), GB, SOURCE));
    } else if (code == "\\SCENE") {
        out = SCENENAME(GB, value());
    } else if (code == "\\VAL") {
        out = BSTR(value());
    } else if (code == "\\PC") {
        out = name_of(LOCATEPILOT(GG_LOCATEPC(GB)));
    } else if (code == "\\SPR") {
        out = pronoun("SPR_", "it", GG_LOCATENPC(value(), GB, SOURCE));
    } else if (code == "\\OPR") {
        out = pronoun("OPR_", "it", GG_LOCATENPC(value(), GB, SOURCE));
    } else if (code == "\\PPR") {
        out = pronoun("PPR_", "its", GG_LOCATENPC(value(), GB, SOURCE));
    } else if (code == "\\RANK") {
        out = PCRANKNAME(GB, SOURCE);
    } else if (code == "\\FACRANK") {
        // Separate statements fix the order, faction first and then rank; as call arguments they
        // could be evaluated either way round.
        const int32_t f = value();
        const int32_t r = value();
        out = FACTIONRANKNAME(GB, SOURCE, f, r);
    } else if (code == "\\DATE") {
        out = TIMESTRING(value());
    } else if (code == "\\NAME2") {
        const std::string group = EXTRACTWORD(MSG);
        out = I18N_NAME(group, EXTRACTWORD(MSG));
    } else if (code == "\\NAME") {
        out = I18N_NAME(EXTRACTWORD(MSG));
    } else {
        return false;
    }
    return true;
}

} // namespace

bool CONDITIONACCEPTED(const std::string& COND, GAMEBOARD* GB, GEAR* SOURCE) {
    return COND.empty() || run_condition(COND, GB, SOURCE);
}

std::string SCRIPTMESSAGE(const std::string& LABEL, GAMEBOARD* GB, GEAR* SOURCE) {
    if (!is_live(SOURCE)) SOURCE = nullptr;
    std::vector<std::string> candidates;
    // This condition gates the whole message: for label MSG1, a failing CMSG1 also rules out the
    // variants MSG1_1, MSG1_2 and so on.
    if (CONDITIONACCEPTED(AS_GETSTRING(SOURCE, "C" + LABEL), GB, SOURCE) && is_live(SOURCE)) {
        const std::string base = AS_GETSTRING(SOURCE, LABEL);
        if (!base.empty()) candidates.push_back(base);
        const std::string head = LABEL + "_";
        const int n = NUMHEADMATCHES(head, SOURCE->SA);
        for (int i = 1; i <= n && is_live(SOURCE); ++i) {
            // Conditions are scripts and may change the list: hold the text, not the line.
            SATT* line = FINDHEADMATCH(head, SOURCE->SA, i);
            if (!line) break;
            const std::string info = line->INFO;
            // A variant's condition is named after its own label: CMSG1_2 governs MSG1_2, and
            // without one the variant is accepted.
            const std::string cond = SATTVALUE(SOURCE->SA, 'C' + RETRIEVEAPREAMBLE(info));
            if (CONDITIONACCEPTED(cond, GB, SOURCE)) candidates.push_back(RETRIEVEASTRING(info));
        }
    }
    if (candidates.empty()) return "";
    std::string msg = candidates[Random(static_cast<int>(candidates.size()))];
    FORMATMESSAGESTRING(msg, GB, SOURCE);
    return msg;
}

std::string GETTHEMESSAGE(const std::string& HEAD, int32_t N, GAMEBOARD* GB, GEAR* SOURCE) {
    return SCRIPTMESSAGE(HEAD + BSTR(N), GB, SOURCE);
}

void FORMATMESSAGESTRING(std::string& MSG, GAMEBOARD* GB, GEAR* SOURCE) {
    if (!is_live(SOURCE)) SOURCE = nullptr;
    std::string out;
    // Codes read values, and a value macro may put codes back in front of MSG: the
    // loop is bounded as well as the text it builds.
    for (int words = 0; !MSG.empty() && words < 1000; ++words) {
        bool spaced = false;
        const size_t before = MSG.size();
        std::string W = EXTRACTWORDFORPARSE(MSG, spaced);
        // Nothing was taken from MSG, so another pass would only repeat this one.
        if (W.empty() && MSG.size() == before) break;
        std::string text;
        if (code_text(W, MSG, GB, SOURCE, text)) W = text;
        // The spacing is decided after replacement: text that starts with punctuation, or that
        // follows $ or @, is joined without a space.
        const char last = out.empty() ? '\0' : out.back();
        if ((!W.empty() && ISPUNCTUATION(W[0])) || last == '$' || last == '@')
            out += W;
        else
            out += (spaced ? " " : "") + W;
        if (out.size() > 255) break;
    }
    // The last word can overshoot the limit by its whole length, hence the cut.
    MSG = out.substr(0, 255);
}

std::string FACTIONRANKNAME(GAMEBOARD* GB, GEAR* SOURCE, int32_t FID, int32_t RANK) {
    // Ranks outside 0 to 8 are pulled to the nearest end, so 12 reads as 8.
    const std::string rank = BSTR(std::clamp(RANK, 0, 8));
    if (GEAR* fac = GG_LOCATEFACTION(FID, GB, SOURCE)) {
        // The most specific name wins: the translation for this faction and rank (key 3_5 for
        // faction 3, rank 5), then the faction's own FacRank_5, then the shared message.
        std::string name = I18N_NAME_NOFAILBACK("FacRank", BSTR(FID) + "_" + rank);
        if (name.empty()) name = SATTVALUE(fac->SA, "FacRank_" + rank);
        if (!name.empty()) return name;
    }
    return MSGSTRING("FacRank_" + rank);
}

std::string PCRANKNAME(GAMEBOARD* GB, GEAR* SOURCE) {
    GEAR* adv = GG_LOCATEADVENTURE(GB, SOURCE);
    const int32_t fid = NATTVALUE(adv, NAG_PERSONAL, NAS_FACTIONID);
    GEAR* fac = GG_LOCATEFACTION(fid, GB, SOURCE);
    // The rank is the level stored on the faction gear, not on the player character.
    if (adv && fac)
        return FACTIONRANKNAME(GB, SOURCE, fid, NATTVALUE(fac, NAG_EXPERIENCE, NAS_FACLEVEL));
    return MSGSTRING("FACRANK_0");
}

} // namespace zk
