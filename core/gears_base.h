// The fixed names of the data folders and files (relative to the working folder, which
// is data/ in the tree), the configuration folder chosen at start-up with its save
// folder and save-file bases, and the start-up check that the data folders are there.
#pragma once

#include <string>
#include <string_view>

namespace zk {

inline constexpr char OS_DIR_SEPARATOR = '/';
inline constexpr char OS_SEARCH_SEPARATOR = ':'; // as in PATH
inline constexpr char OS_CURRENT_DIRECTORY = '.';

// Files in general.
inline constexpr const char* DEFAULT_FILE_ENDING = ".txt";
inline constexpr const char* DEFAULT_SEARCH_PATTERN = "*.txt";
inline constexpr const char* ARCHIVE_SEARCH_PATTERN = "*.txt.gz";
inline constexpr const char* GZ_ARCHIVE_SUFFIX = ".gz";
inline constexpr int GZ_ARCHIVE_BUFLEN = 16384;

// Design.
inline constexpr const char* DESIGN_DIRNAME = "Design";
inline constexpr const char* DESIGN_DIRECTORY = "Design/";
inline constexpr const char* PC_EQUIPMENT_FILE = "Design/PC_Equipment.txt";
inline constexpr const char* MEK_EQUIPMENT_FILE = "Design/Mek_Equipment.txt";

// Series.
inline constexpr const char* SERIES_DIRNAME = "Series";
inline constexpr const char* SERIES_DIRECTORY = "Series/";
inline constexpr const char* ARCHETYPES_FILE = "Series/ANPCdefault.txt";
inline constexpr const char* ADVENTURE_FILE_BASE = "Series/ADV_";
inline constexpr const char* STC_ITEM_FILE = "Series/STCdefault.txt";
inline constexpr const char* PLOT_SEACRH_PATTERN = "Series/PLOT*.txt";
inline constexpr const char* JOBS_FILE = "Series/RCJobs.txt";
inline constexpr const char* MONSTERS_FILE = "Series/WMONdefault.txt";

// GameData.
inline constexpr const char* DATA_DIRNAME = "GameData";
inline constexpr const char* DATA_DIRECTORY = "GameData/";
inline constexpr const char* METATERRAIN_FILE_BASE = "GameData/meta";
inline constexpr const char* TRAIT_CHATTER_BASE = "GameData/TC_";
inline constexpr const char* STANDARD_MESSAGE_FILE = "GameData/messages.txt";
inline constexpr const char* DAMAGE_STRINGS_FILE = "GameData/damage.txt";
inline constexpr const char* ABILITY_MESSAGE_FILE = "GameData/ability.txt";
inline constexpr const char* STANDARD_NOUNS_FILE = "GameData/nouns.txt";
inline constexpr const char* STANDARD_PHRASES_FILE = "GameData/phrases.txt";
inline constexpr const char* STANDARD_ADJECTIVES_FILE = "GameData/adjectives.txt";
inline constexpr const char* STANDARD_RUMORS_FILE = "GameData/rumors.txt";
inline constexpr const char* STANDARD_CHATTER_FILE = "GameData/chat_msg.txt";
inline constexpr const char* STANDARD_THREATS_FILE = "GameData/threats.txt";
inline constexpr const char* PARSER_MACRO_FILE = "GameData/zkpmacro.txt";
inline constexpr const char* SCRIPT_MACRO_FILE = "GameData/aslmacro.txt";
inline constexpr const char* VALUE_MACRO_FILE = "GameData/asvmacro.txt";
inline constexpr const char* EFFECTS_MESSAGE_FILE = "GameData/effects.txt";
inline constexpr const char* RANDMAPS_PARAM_FILE = "GameData/randmaps.txt";
inline constexpr const char* NPC_CHATTER_FILE = "GameData/taunts.txt";

// Message tables.
inline constexpr const char* I18N_SETTINGS_FILE = "GameData/I18N_settings.txt";
inline constexpr const char* I18N_NAME_FILE = "GameData/I18N_name.txt";
inline constexpr const char* I18N_MESSAGES_FILE = "GameData/I18N_messages.txt";
inline constexpr const char* I18N_HELP_KEYMAP_NAME_FILE = "GameData/i18n_keymap_name.txt";
inline constexpr const char* I18N_HELP_KEYMAP_DESC_FILE = "GameData/i18n_keymap_desc.txt";
inline constexpr const char* I18N_NPC_GENDERTRAITS_FILE1 = "GameData/i18n_pgt_t_m1.txt";
inline constexpr const char* I18N_NPC_GENDERTRAITS_FILE2 = "GameData/i18n_pgt_t_f1.txt";
inline constexpr const char* I18N_NPC_FIRSTPERSON_FILE1 = "GameData/i18n_pgt_fp_m.txt";
inline constexpr const char* I18N_NPC_FIRSTPERSON_FILE2 = "GameData/i18n_pgt_fp_f.txt";
inline constexpr const char* I18N_NPC_SECONDPERSON_FILE1 = "GameData/i18n_pgt_sp_m.txt";
inline constexpr const char* I18N_NPC_SECONDPERSON_FILE2 = "GameData/i18n_pgt_sp_f.txt";
inline constexpr const char* I18N_STANDARD_MODIFIER_FILE = "GameData/i18n_modifier.txt";

// Help texts.
inline constexpr const char* DOC_DIRNAME = "doc";
inline constexpr const char* DOC_DIRECTORY = "doc/";
inline constexpr const char* MECHA_HELP_FILE = "doc/i18n_man_umek.txt";
inline constexpr const char* FIELDHQ_HELP_FILE = "doc/i18n_man_mecha.txt";
inline constexpr const char* CHARA_HELP_FILE = "doc/i18n_man_chara.txt";

// Images and sounds.
inline constexpr const char* GRAPHICS_DIRNAME = "Image";
inline constexpr const char* GRAPHICS_DIRECTORY = "Image/";
inline constexpr const char* SOUND_DIRNAME = "Sound";
inline constexpr const char* SOUND_DIRECTORY = "Sound/";
inline constexpr const char* SOUND_SETTINGS_FILE = "Sound/sound.txt";

inline constexpr const char* SAVE_GAME_DIRNAME = "SaveGame";

// Fixed at start-up, never changed afterwards. CONFIG_DIRECTORY and SAVE_GAME_DIRECTORY
// end with the separator; the four bases are prefixes of saved-file names.
extern std::string CONFIG_DIRECTORY;
extern std::string CONFIG_FILE;
extern std::string SAVE_GAME_DIRECTORY;
extern std::string SAVE_CHARACTER_BASE;
extern std::string SAVE_UNIT_BASE;
extern std::string SAVE_CAMPAIGN_BASE;
extern std::string SAVE_CAMPAIGN_ADDRESSBOOK_BASE;
// False once a data folder was found missing.
extern bool STARTUP_OK;

// The configuration folder for a first command-line argument (nullptr or empty: none):
// the argument with a trailing separator, else ${XDG_CONFIG_HOME:-$HOME/.config}/zkbrask/.
std::string config_directory_for(const char* first_argument);
// Sets CONFIG_DIRECTORY and every name derived from it.
void set_config_directory(const std::string& folder);

// Reports missing data folders, creates the configuration and save folders when they
// are missing, and stops the program with exit code 1 when either went wrong.
void CHECKDIRECTORYPRESENT();

// Whether a file name read from a data or save file may be opened: not empty, no NUL,
// no "/" and no "..", so that it names a file inside the folder it is looked up in.
bool is_safe_file_name(std::string_view name);
// The same check, with an error line naming the refused file when it fails.
bool check_file_name(const std::string& name);

// Remembered before start-up; the folder module reads the first argument.
void set_program_arguments(int argc, char** argv);
void gears_base_init();

} // namespace zk
