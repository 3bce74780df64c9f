// What non-player characters say between the scripted lines: the phrase lists loaded
// at start-up, the chat formatter that fills the %N, %A, %T and %J markers, and the
// three kinds of small talk (idle chatter, trait chatter, the blow-off).
#pragma once

#include "core/gears.h"

#include <string>

namespace zk {

extern SATT* NOUN_LIST;
extern SATT* PHRASE_LIST;
extern SATT* ADJECTIVE_LIST;
extern SATT* RLI_LIST; // rumour lead-ins
extern SATT* THREAT_LIST;
extern SATT* CHAT_MSG_LIST;
extern SATT* I18N_GENDERTRAITS_M1;
extern SATT* I18N_GENDERTRAITS_F1;
extern SATT* I18N_FIRSTPERSON_M;
extern SATT* I18N_FIRSTPERSON_F;
extern SATT* I18N_SECONDPERSON_M;
extern SATT* I18N_SECONDPERSON_F;
extern SATT* I18N_MODIFIER_LIST;
// Topics tied to a trait 1..7 and its pole (1 positive, 2 negative).
extern SATT* TRAIT_CHATTER[8][3];

std::string FORMATCHATSTRINGBYGENDER(const std::string& MSG1, GEAR* NPC);
std::string PERSONALIZEGENDERTRAITS(char KIND, GEAR* NPC);
// The key of the personal words for NPC ("PGT" trait sign age), empty for no NPC.
std::string personality_word_key(GEAR* NPC);
std::string MADLIBSTRING(SATT* SLIST);
std::string IDLECHATTER(GEAR* NPC);
std::string DOTRAITCHATTER(GEAR* NPC, int TRAIT);
std::string BLOWOFF(GEAR* NPC);
// A text of the chat table, looked up by key.
std::string chat_text(const std::string& key);

void LOADTRAITCHATTER();
void FREETRAITCHATTER();
// Module start-up and shut-down: every phrase list.
void interact_init();
void interact_fini();

} // namespace zk
