/*
 * Makes up what characters say from word lists held in globals, which interact_init loads and
 * interact_fini disposes. IDLECHATTER, BLOWOFF and DOTRAITCHATTER choose a sentence and pass it to
 * FORMATCHATSTRINGBYGENDER, which expands its percent markers. Nouns, adjectives and threats are
 * drawn at random. Personal words come from PERSONALIZEGENDERTRAITS, which looks them up by gender
 * under the key built in personality_word_key. The globals are read at the moment of each call, so
 * loading has to come before the first line of talk.
 */
#include "story/phrases.h"

#include "core/mbcs.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/textlist.h"
#include "core/texutil.h"
#include "rules/ruledefs.h"
#include "story/reaction.h"

#include <cctype>
#include <cstdlib>

namespace zk {

SATT* NOUN_LIST = nullptr;
SATT* PHRASE_LIST = nullptr;
SATT* ADJECTIVE_LIST = nullptr;
SATT* RLI_LIST = nullptr;
SATT* THREAT_LIST = nullptr;
SATT* CHAT_MSG_LIST = nullptr;
SATT* I18N_GENDERTRAITS_M1 = nullptr;
SATT* I18N_GENDERTRAITS_F1 = nullptr;
SATT* I18N_FIRSTPERSON_M = nullptr;
SATT* I18N_FIRSTPERSON_F = nullptr;
SATT* I18N_SECONDPERSON_M = nullptr;
SATT* I18N_SECONDPERSON_F = nullptr;
SATT* I18N_MODIFIER_LIST = nullptr;
// Row 0 and column 0 stay null, so trait and pole numbers index the table directly.
SATT* TRAIT_CHATTER[8][3] = {};

namespace {

struct PhraseFile {
    SATT** list;
    const char* name;
};

// Start-up and shut-down both walk this table, so a list added here is loaded and disposed without
// further code.
const PhraseFile PHRASE_FILES[] = {
    {&NOUN_LIST, "GameData/nouns.txt"},
    {&PHRASE_LIST, "GameData/phrases.txt"},
    {&ADJECTIVE_LIST, "GameData/adjectives.txt"},
    {&RLI_LIST, "GameData/rumors.txt"},
    {&THREAT_LIST, "GameData/threats.txt"},
    {&CHAT_MSG_LIST, "GameData/chat_msg.txt"},
    {&I18N_GENDERTRAITS_M1, "GameData/i18n_pgt_t_m1.txt"},
    {&I18N_GENDERTRAITS_F1, "GameData/i18n_pgt_t_f1.txt"},
    {&I18N_FIRSTPERSON_M, "GameData/i18n_pgt_fp_m.txt"},
    {&I18N_FIRSTPERSON_F, "GameData/i18n_pgt_fp_f.txt"},
    {&I18N_SECONDPERSON_M, "GameData/i18n_pgt_sp_m.txt"},
    {&I18N_SECONDPERSON_F, "GameData/i18n_pgt_sp_f.txt"},
    {&I18N_MODIFIER_LIST, "GameData/i18n_modifier.txt"},
};

constexpr int MAX_THREAT_NESTING = 4;

// Cuts to 255 bytes without splitting a multibyte character.
std::string cut255(const std::string& s) {
    if (s.size() <= 255) return s;
    size_t i = 0;
    while (i < s.size()) {
        // The floor of 1 keeps the loop moving even if the length comes back as 0.
        const size_t step = std::max<size_t>(1, LENGTHMBCHAR(static_cast<uint8_t>(s[i])));
        // A two-byte character starting at offset 254 would end at 256, so the cut falls before it
        // and 254 bytes remain.
        if (i + step > 255) break;
        i += step;
    }
    return s.substr(0, i);
}

// A chat-table key with a number from 1..n appended.
std::string numbered(const std::string& key, int n) {
    return key + std::to_string(Random(n) + 1);
}

} // namespace

std::string chat_text(const std::string& key) {
    return SATTVALUE(CHAT_MSG_LIST, key);
}

// When nothing can be selected, the speaker says a visible error text and no null pointer is
// followed.
std::string MADLIBSTRING(SATT* SLIST) {
    SATT* s = SELECTRANDOMSATT(SLIST);
    return s ? s->INFO : "***ERROR***";
}

std::string FORMATCHATSTRINGBYGENDER(const std::string& MSG1, GEAR* NPC) {
    std::string out;
    const size_t n = MSG1.size();
    size_t i = 0;
    while (i < n) {
        const size_t step = std::max<size_t>(1, LENGTHMBCHAR(static_cast<uint8_t>(MSG1[i])));
        // A multibyte character is copied whole, so a trailing byte that equals '%' is not taken
        // for a marker. A '%' at the very end of the text is copied as it is.
        if (step > 1 || MSG1[i] != '%' || i + 1 >= n) {
            out.append(MSG1, i, step);
            i += step;
            continue;
        }
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(MSG1[i + 1])));
        // This marker takes a third character, passed on in its own case: "%jG" works, while "%Jg"
        // matches no kind and adds nothing. If the text ends after "%J", the last branch prints it
        // literally.
        if (c == 'J' && i + 2 < n) {
            out += PERSONALIZEGENDERTRAITS(MSG1[i + 2], NPC);
            i += 3;
        } else if (c == 'N') {
            out += MADLIBSTRING(NOUN_LIST);
            i += 2;
        } else if (c == 'A') {
            out += MADLIBSTRING(ADJECTIVE_LIST);
            i += 2;
        } else if (c == 'T') {
            // A threat that names threats would recurse for ever: nesting stops deep enough
            // for any sensible text.
            static int depth = 0;
            // The counter is shared by the nested calls. Four levels expand; a marker inside the
            // fourth threat is swallowed without text, because the index moves on either way.
            if (depth < MAX_THREAT_NESTING) {
                ++depth;
                out += FORMATCHATSTRINGBYGENDER(MADLIBSTRING(THREAT_LIST), NPC);
                --depth;
            }
            i += 2;
        } else {
            // Just the percent sign is consumed, so the next character is read afresh: "%%N" gives
            // a percent sign followed by a noun.
            out += '%';
            i += 1;
        }
        // A runaway text (threats inside threats) is cut where it is built.
        if (out.size() > 4 * 255) break;
    }
    // Leading blanks go before the cut, so they don't use up any of the 255 bytes.
    const size_t first = out.find_first_not_of(" \t");
    return cut255(first == std::string::npos ? std::string() : out.substr(first));
}

// Picks the trait furthest from zero; on a tie the lower number wins. With trait 2 at -40, trait 5
// at 40 and an age value of 25, the key is "PGT2-O". If all are zero, the result starts with
// "PGT1-".
std::string personality_word_key(GEAR* NPC) {
    if (!is_live(NPC)) return "";
    int trait = 1;
    int32_t best = 0;
    for (int t = 1; t <= NUM_PERSONALITY_TRAITS; ++t) {
        if (t == 6) continue;
        const int32_t v = trait_value(NPC, t);
        // Widened to 64 bits because the absolute value of the smallest 32-bit number does not fit
        // in 32 bits.
        if (std::abs(int64_t{v}) > std::abs(int64_t{best})) {
            trait = t;
            best = v;
        }
    }
    // Trait 6 competes last, and just when it is negative and strictly stronger than the winner so
    // far; a positive value never supplies the word.
    const int32_t renown = trait_value(NPC, 6);
    if (renown < 0 && std::abs(int64_t{renown}) > std::abs(int64_t{best})) {
        trait = 6;
        best = renown;
    }
    std::string key = "PGT" + std::to_string(trait) + (best > 0 ? "+" : "-");
    const int32_t age = NATTVALUE(NPC, NAG_CHARDESCRIPTION, NAS_DAGE);
    if (age > 19)
        key += "O";
    else if (age < -3)
        key += "Y";
    return key;
}

std::string PERSONALIZEGENDERTRAITS(char KIND, GEAR* NPC) {
    const int32_t gender = is_live(NPC) ? NATTVALUE(NPC, NAG_CHARDESCRIPTION, NAS_GENDER) : -1;
    const std::string key = personality_word_key(NPC);
    auto by_gender = [&](SATT* male, SATT* female, const char* fallback) -> std::string {
        if (gender == NAV_MALE) return SATTVALUE(male, key);
        if (gender == NAV_FEMALE) return SATTVALUE(female, key);
        // Reached when the gender is neither of the two, including when there is no live
        // character. A null fallback then means no text.
        return fallback ? I18N_MSGSTRING("PersonalizeGenderTraits_Default", fallback) : "";
    };
    switch (KIND) {
    case 'G':
        return by_gender(I18N_GENDERTRAITS_M1, I18N_GENDERTRAITS_F1, nullptr);
    case 'F':
        return by_gender(I18N_FIRSTPERSON_M, I18N_FIRSTPERSON_F, "I");
    case 'S':
        return by_gender(I18N_SECONDPERSON_M, I18N_SECONDPERSON_F, "You");
    case 'A':
        return Random(10) < 5 ? MADLIBSTRING(I18N_MODIFIER_LIST) : MADLIBSTRING(ADJECTIVE_LIST);
    default:
        return "";
    }
}

std::string IDLECHATTER(GEAR* NPC) {
    return FORMATCHATSTRINGBYGENDER(MADLIBSTRING(PHRASE_LIST), NPC);
}

std::string BLOWOFF(GEAR* NPC) {
    return FORMATCHATSTRINGBYGENDER(I18N_MSGSTRING("INTERACT_BLOWOFF"), NPC);
}

std::string DOTRAITCHATTER(GEAR* NPC, int TRAIT) {
    if (!is_live(NPC) || TRAIT < 1 || TRAIT > NUM_PERSONALITY_TRAITS) return "";
    const int32_t v = trait_value(NPC, TRAIT);
    const std::string lead = Random(10) == 1 ? "" : chat_text(numbered("TRAITCHAT_Lead", 7));
    std::string msg;
    std::string topic;
    if (std::abs(int64_t{v}) > 10) {
        // k is the column of the pole the character leans to. A value of 25 gives k = 1, so a
        // "like" line draws its topic from column 1 and a "hate" line from column 3 - 1 = 2.
        const int k = v > 0 ? 1 : 2;
        if (Random(5) == 1) {
            msg = chat_text(numbered("TRAITCHAT_Hate", 3));
            topic = MADLIBSTRING(TRAIT_CHATTER[TRAIT][3 - k]);
        } else {
            msg = chat_text(numbered("TRAITCHAT_Like", 3));
            topic = MADLIBSTRING(TRAIT_CHATTER[TRAIT][k]);
        }
    } else {
        // Values from -10 to 10 count as indifferent, so the topic may come from either pole.
        const int k = Random(2) + 1;
        msg = chat_text(numbered("TRAITCHAT_Ehhh", 3));
        topic = MADLIBSTRING(TRAIT_CHATTER[TRAIT][k]);
    }
    // Formatting comes after the pieces are joined, so markers inside them are expanded too.
    return FORMATCHATSTRINGBYGENDER(
        REPLACEHASH(I18N_MSGSTRING("DoTraitChatter", "Sentence_Pattern"), lead, msg, topic), NPC);
}

void LOADTRAITCHATTER() {
    for (int t = 1; t <= NUM_PERSONALITY_TRAITS; ++t)
        for (int k = 1; k <= 2; ++k)
            TRAIT_CHATTER[t][k] = LOADSTRINGLIST("GameData/TC_" + std::to_string(t) + "_" +
                                                 std::to_string(k) + ".txt");
}

void FREETRAITCHATTER() {
    for (int t = 1; t <= NUM_PERSONALITY_TRAITS; ++t)
        for (int k = 1; k <= 2; ++k)
            DISPOSESATT(TRAIT_CHATTER[t][k]);
}

// The old pointers are overwritten without being disposed, so a reload needs interact_fini first.
void interact_init() {
    for (const PhraseFile& f : PHRASE_FILES)
        *f.list = LOADSTRINGLIST(f.name);
    LOADTRAITCHATTER();
}

void interact_fini() {
    FREETRAITCHATTER();
    for (const PhraseFile& f : PHRASE_FILES)
        DISPOSESATT(*f.list);
}

} // namespace zk
