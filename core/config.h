// Every player setting: one global variable per option with its built-in default,
// read once from the configuration file at start-up and written back whole at exit.
// The key map, colours and fonts kept in the same file live in core/keymap.h and
// core/colors.h.
#pragma once

#include "core/colors.h"
#include "core/keymap.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace zk {

// ---- Values with a fixed set of names -------------------------------------------------------
constexpr uint8_t MENUBASEDINPUT = 0;
constexpr uint8_t RLBASEDINPUT = 1;
// Indexed by MENUBASEDINPUT and RLBASEDINPUT.
extern const char* const CONTROLTYPENAME[2];

constexpr uint8_t BV_OFF = 1;
constexpr uint8_t BV_QUARTER = 2;
constexpr uint8_t BV_HALF = 3;
constexpr uint8_t BV_MAX = 4;
// Burst-value names, indexed 1..4 (index 0 unused); translated at start-up.
extern std::string BVTYPENAME[5];

// ---- Play and interface options with values -------------------------------------------------
extern int16_t FRAMEDELAY;              // ANIMSPEED: milliseconds between animation frames
extern uint8_t CONTROLMETHOD;           // MECHACONTROL
extern uint8_t CHARACTERMETHOD;         // CHARACONTROL
extern uint8_t WORLDMAPMETHOD;          // WORLDCONTROL
extern uint8_t DEFMISSILEBV;            // MISSILEBV
extern uint8_t DEFBALLISTICBV;          // BALLISTICBV
extern uint8_t DEFBEAMGUNBV;            // BEAMGUNBV
extern uint8_t ALPHA_LEVEL;             // ALPHALEVEL
extern uint8_t MAX_PLOTS_PER_ADVENTURE; // NUMPLOTS
extern uint8_t SCREENROWS;              // SCREENHEIGHT
extern uint8_t SCREENCOLUMNS;           // SCREENWIDTH
extern int16_t PAD_LEFT;                // PADLEFT
extern int16_t PAD_TOP;                 // PADTOP
extern int16_t DRAWWALLMODE;
extern int16_t FRAMEINTERVAL;
extern int16_t SLEEPGRANULARITY;
extern int16_t KEYSAMPLINGINTERVAL;
extern int16_t CUI_SCREENSIZE_WIDTH, CUI_SCREENSIZE_HEIGHT; // CUI_SCREENSIZE
extern int16_t SCREENPOS_X, SCREENPOS_Y;                    // SDL_SCREENPOS
extern int16_t SCREENSIZE_WIDTH, SCREENSIZE_HEIGHT;         // SDL_SCREENSIZE
extern int16_t SDL_SCROLLBAR_SIZE;
extern int16_t SDL_CHANGE_DIALOGHEIGHT;
// Fonts of the character-grid window (FONTNAMEOTHER, FONTWEIGHTOTHER, FONTSIZEOTHER).
extern std::string MSWINGUI_FONTNAME;
extern int16_t MSWINGUI_FONTWEIGHT;
extern int16_t MSWINGUI_FONTSIZE;

// ---- Bare flags: the keyword alone sets the variable ------------------------------------------
extern bool DIRECT_SKILL_LEARNING;           // DIRECTSKILLOK
extern bool DOAUTOSAVE;                      // NOAUTOSAVE clears it
extern bool ALWAYS_SAVE_CHARACTER;           // ALWAYSSAVECHARACTER
extern bool NO_COMBAT_TAUNTS;                // NOCOMBATTAUNTS
extern bool NAMES_ABOVE_HEADS;               // NAMESON
extern bool USE_ALPHA_BLENDING;              // NOALPHA clears it
extern bool TRANSPARENT_INTERFACE;           // NO_TRANSPARENT_INTERFACE clears it
extern bool LOAD_PLOTS_AT_START;             // LOADPLOTSATSTART
extern bool DISPLAY_MINI_MAP;                // MINIMAPON
extern bool DISPLAY_MINI_MAP_WITH_ALL_GEARS; // MINIMAP_WITH_ALLGEARS
extern bool DOFULLSCREEN;                    // FULLSCREEN
extern bool MOUSE_ACTIVE;                    // NOMOUSE clears it
extern bool PILLAGE_ON;                      // NOPILLAGE clears it
extern bool USETACTICSMODE;
extern bool USEADVANCEDCOLORING; // ADVANCEDCOLORS
extern bool ACCESSIBILITY_ON;

// ---- Switches: keyword = variable name, read as a truth value --------------------------------
// I18N_USEORIGINALNAME belongs to the message tables (core/messages.h).
extern bool I18N_USENAMEORG;
extern bool SKIPANIM;
extern bool SDL_NOTIMEEVENT;
extern bool FRAMESKIP;
extern bool SDL_MINI;
extern bool SDL_AAFONT;
extern bool SDL_AAFONT_SHADED;
extern bool SHOW_MENUPAGE; // written after the scroll-bar numbers, apart from its group

// The long switch groups, each as (name, default) in the order the file lists them. OWN
// switches are defined by the configuration module, EXT ones by the module that uses
// them (the watched-pointer registry of core/gears.h).
#define ZK_CONFIG_MENU_SWITCHES(OWN, EXT)                                                          \
    OWN(ENABLE_BRASKMODE, true)                                                                    \
    OWN(ENABLE_EDITMAP, true)                                                                      \
    OWN(ENABLE_POINTANIMATION, false)                                                              \
    OWN(ENABLE_MOUSECLICK_OUTSIDETHEMENUAREA, false)                                               \
    OWN(KEYBIND_ROGUEMOVE, false)                                                                  \
    OWN(SELECTMENU_SCROLL_BY_EDGE, true)                                                           \
    OWN(SHOW_MENUSCROLLBAR, false)                                                                 \
    OWN(SDL_SHOW_MENUSCROLLBAR, false)
#define ZK_CONFIG_CHEAT_SWITCHES(OWN, EXT)                                                         \
    OWN(CHEAT_DISPLAYGEARINFO, false)                                                              \
    OWN(CHEAT_DISPLAY_MEMONUMBER, false)                                                           \
    OWN(CHEAT_ASCII_DISPLAY_CHARACTERDISPLAY, false)                                               \
    OWN(CHEAT_DISPLAY, false)                                                                      \
    OWN(CHEAT_DISPLAY_DESIG, false)                                                                \
    OWN(CHEAT_DISPLAY_OVERLOAD, false)                                                             \
    OWN(CHEAT_DISPLAY_DAMAGEPERCENT, false)                                                        \
    OWN(CHEAT_DISPLAY_SPEEDOMETER, false)                                                          \
    OWN(CHEAT_DISPLAY_PV, false)                                                                   \
    OWN(CHEAT_PRINT_TIMESTRING, false)                                                             \
    OWN(CHEAT_PRINT_ATTEMPTDEFENSES, false)                                                        \
    OWN(CHEAT_PRINT_AMMOEXPLOSION, false)                                                          \
    OWN(CHEAT_PRINT_DOPILLAGE, false)                                                              \
    OWN(CHEAT_PRINT_DRAIN_MAXHP, false)                                                            \
    OWN(CHEAT_AUTOSAVE_TRACE, false)                                                               \
    OWN(CHEAT_AUTOSAVE_WITH_TIMESTAMP, false)                                                      \
    OWN(CHEAT_MAINMENU_ADDMENUKEY, false)                                                          \
    OWN(CHEAT_RESTORE_ADDMENUKEY, false)                                                           \
    OWN(CHEAT_CHAT, false)                                                                         \
    OWN(CHEAT_CHAT_REVERSESORT, false)                                                             \
    OWN(CHEAT_CALLSHOT, false)                                                                     \
    OWN(CHEAT_CALLSHOT_CANCEL, false)                                                              \
    OWN(CHEAT_CALLSHOT_OMITLOOKINFO, false)                                                        \
    OWN(CHEAT_RANGE_COLORED, false)                                                                \
    OWN(CHEAT_RANGE_WITH_ALTITUDE, false)                                                          \
    OWN(CHEAT_MENUORDER_EDIT, false)                                                               \
    OWN(CHEAT_MECHAPARTBROWSER_DELETE, false)                                                      \
    OWN(CHEAT_NPC_EDIT, false)                                                                     \
    OWN(CHEAT_UNLIMITED_SPRITE, false)                                                             \
    OWN(CHEAT_UNLIMITED_PORTRAIT, false)                                                           \
    OWN(CHEAT_LOOKINFO, false)                                                                     \
    OWN(CHEAT_ENABLE_LIMIT_SELLINGPRICE, false)                                                    \
    OWN(CHEAT_BUYSTUFF_SHOWSUBITEM, false)                                                         \
    OWN(CHEAT_BUYSTUFF_MECHA_SHOWSUBITEM, false)                                                   \
    OWN(CHEAT_BUYSTUFF_SORT, true)                                                                 \
    OWN(CHEAT_SELLSTUFF_SHOWSUBITEM, false)                                                        \
    OWN(CHEAT_SELLSTUFF_SORT, false)                                                               \
    OWN(CHEAT_SELLSTUFF_KEEPPOSITION, false)                                                       \
    OWN(CHEAT_EQPMENU_ADDMENUKEY, false)                                                           \
    OWN(CHEAT_EQPMENU_KEEPPOSITION, false)                                                         \
    OWN(CHEAT_EQPMENU_SHOWSUBITEM, false)                                                          \
    OWN(CHEAT_EQPMENU_SHOWMASSMETER, false)                                                        \
    OWN(CHEAT_EQPMENU_SHOWFULLGEARNAME, false)                                                     \
    OWN(CHEAT_INVMENU_KEEPPOSITION, false)                                                         \
    OWN(CHEAT_INVMENU_SHOWSUBITEM, false)                                                          \
    OWN(CHEAT_INVMENU_NOSORT, false)                                                               \
    OWN(CHEAT_SHOW_COMPONENTMASS, false)                                                           \
    OWN(CHEAT_MECHADESCRIPTION_SHOWMASSMETER, false)                                               \
    OWN(CHEAT_MECHAPARTEDITOR_ADDMENUKEY, true)                                                    \
    OWN(CHEAT_MECHAPARTEDITOR_KEEPPOSITION, true)                                                  \
    OWN(CHEAT_PCVIEW_TRAINING_ADDMENUKEY, false)                                                   \
    OWN(CHEAT_PCVIEW_TRAINING_KEEPPOSITION, false)                                                 \
    OWN(CHEAT_FIELDHQ_MECHA_NOSORT, false)                                                         \
    OWN(CHEAT_FIELDHQ_MECHA_KEEPPOSITION, false)                                                   \
    OWN(CHEAT_FIELDHQ_ADDMENUKEY, false)                                                           \
    OWN(CHEAT_INSTALLMISC_SHOWPARENTITEM, false)                                                   \
    OWN(CHEAT_EQUIPITEM_SHOWPARENTITEM, false)                                                     \
    OWN(CHEAT_INSTALLMISC_SHOWINVSTR, false)                                                       \
    OWN(CHEAT_EQUIPITEM_SHOWINVSTR, false)                                                         \
    OWN(CHEAT_INSTALLAMMO_SHOWSUBITEM, false)                                                      \
    OWN(CHEAT_EQUIPITEM_SHOWSUBITEM, false)                                                        \
    OWN(CHEAT_INSTALL_SHOWSUBITEM, false)                                                          \
    OWN(CHEAT_INSTALLCYBERWARE_SHOWSUBITEM, false)                                                 \
    OWN(CHEAT_EXTENDEDDESCRIPTION_SHOWHIGHOUTPUT, false)                                           \
    OWN(CHEAT_GEARNAME_ADDSCALENUMBER, false)                                                      \
    OWN(CHEAT_GEARNAME_ADDCLASSNUMBER_GGMODULE, false)                                             \
    OWN(CHEAT_GEARNAME_ADDCLASSNUMBER_GGMECHA, false)                                              \
    OWN(CHEAT_GEARNAME_ADDCLASSNUMBER_GGHOLDER, false)                                             \
    OWN(CHEAT_GEARNAME_ADDCLASSNUMBER_GGSUPPORT, false)                                            \
    OWN(CHEAT_GEARNAME_ADDCLASSNUMBER_GGCONSUMABLE, false)                                         \
    OWN(CHEAT_MECHACUSTOMIZE_LIMITLESS, false)                                                     \
    OWN(CHEAT_MECHACUSTOMIZE_FREESUPPORT, false)                                                   \
    OWN(CHEAT_MECHACUSTOMIZE_FREECOCKPIT, false)                                                   \
    OWN(CHEAT_MECHACUSTOMIZE_FREEMASTERGEAR, false)                                                \
    OWN(CHEAT_MECHACUSTOMIZE_FREEPARENT, false)                                                    \
    OWN(CHEAT_MECHACUSTOMIZE_FREESCALE, false)                                                     \
    OWN(CHEAT_MECHACUSTOMIZE_FREEMODIFIER, false)                                                  \
    OWN(CHEAT_MECHACUSTOMIZE_FREEBODYMODULE, false)                                                \
    OWN(CHEAT_TRADE_NOTSAFEAREA, false)                                                            \
    OWN(CHEAT_TRADE_LANCEMATEMENUNAME, false)                                                      \
    OWN(CHEAT_ROGUELIKE_DEATH, false)                                                              \
    OWN(CHEAT_BRASKMODE_MAINMENU_ADDMENUKEY, false)                                                \
    OWN(CHEAT_BRASKMODE_PILOTSMENU_ADDMENUKEY, false)                                              \
    OWN(CHEAT_BRASKMODE_MECHAMENU_ADDMENUKEY, false)                                               \
    OWN(CHEAT_BRASKMODE_PILOTSHQ_ADDMENUKEY, false)                                                \
    OWN(CHEAT_BRASKMODE_MECHAHQ_ADDMENUKEY, false)                                                 \
    OWN(CHEAT_BRASKMODE_ALLRECOVERYINHQ, false)                                                    \
    OWN(CHEAT_BRASKMODE_INVENTORYINHQ, false)                                                      \
    OWN(CHEAT_BRASKMODE_FIELDHQINHQ, false)                                                        \
    OWN(CHEAT_BRASKMODE_MAPSELECT, false)                                                          \
    OWN(CHEAT_THISITEMWASSELECTED_ADDMENUKEY, false)                                               \
    OWN(CHEAT_ENABLECOCKPITBARRIER, true)                                                          \
    OWN(CHEAT_ENABLECOCKPITBARRIER_HAND, true)                                                     \
    OWN(CHEAT_DONOTRUNWHENMOUSECLICKED, true)                                                      \
    OWN(CHEAT_DONOTTARGETMATERIAL, false)                                                          \
    OWN(CHEAT_ENABLE_SUBINVMENU, false)                                                            \
    OWN(CHEAT_NPCONMECHAWILLREPAIR, false)                                                         \
    OWN(CHEAT_AVOID_ZOMBIE, true)                                                                  \
    OWN(CHEAT_NPC_AVOIDATTACKTONEUTRALITY, false)                                                  \
    OWN(CHEAT_NPC_USEGRENADE, false)                                                               \
    OWN(CHEAT_DONOTROUNDUP_ARP, false)                                                             \
    OWN(CHEAT_RELOADALLMECHA, false)                                                               \
    OWN(CHEAT_SHOW_WEAPONRECHARGE, false)                                                          \
    OWN(CHEAT_FIX_SOLVELINE, false)                                                                \
    OWN(CHEAT_SHOW_RANGECOVER, false)                                                              \
    OWN(CHEAT_SELECTSPRITE, false)
#define ZK_CONFIG_BACKPORT_SWITCHES(OWN, EXT)                                                      \
    OWN(BACKPORT_CALIBER, false)                                                                   \
    OWN(BACKPORT_CALIBER_ZK1COMPATIBLE, true)
#define ZK_CONFIG_DEBUG_SWITCHES(OWN, EXT)                                                         \
    EXT(DEBUG_MEMORYLEAK, true)                                                                    \
    OWN(DEBUG_TRACEMACRO, true)                                                                    \
    OWN(DEBUG_GRABBED_GEAR, true)                                                                  \
    OWN(DEBUG_SCRIPT_DYNAMICENCOUNTER, true)                                                       \
    EXT(DEBUG_DONOT_NIL_GRABBED_GEAR_WHEN_NEWGEAR, false)                                          \
    EXT(DEBUG_DONOT_NIL_GRABBED_GEAR_WHEN_DISPOSEGEAR, false)                                      \
    OWN(DEBUG_DONOT_NIL_GRABBED_GEAR_WHEN_DELEGEGG, false)                                         \
    OWN(DEBUG_DONOT_NIL_GRABBED_GEAR_WHEN_ENDSTORY, false)                                         \
    OWN(DEBUG_DONOT_NIL_GRABBED_GEAR_WHEN_CLEANUPSTORYPLOTS, false)                                \
    EXT(DEBUG_DONOT_NIL_GRABBED_GEAR_WHEN_PURGE_GG_ABSOLUTELYNOTHING, false)                       \
    EXT(DEBUG_DONOT_NIL_GRABBED_GEAR_WHEN_MARK_GG_DISPOSEGEAR, false)                              \
    EXT(DEBUG_DONOT_NIL_GRABBED_GEAR_WHEN_PURGE_GG_DISPOSEGEAR, false)                             \
    OWN(DEBUG_DONOT_NIL_GRABBED_GEAR_WHEN_CHANGE_SCENE, false)                                     \
    OWN(DEBUG_DONOT_NIL_SCRIPT_DYNAMICENCOUNTER, false)                                            \
    OWN(DEBUG_FORCE_EXEC_MACROUPDATE_WHEN_RESTORE, false)                                          \
    OWN(DEBUG_FORCE_EXEC_MACROSTART_WHEN_RESTORE, false)                                           \
    OWN(DEBUG_STOP_MACRORESTORESTART_WHEN_RESTORE, false)                                          \
    OWN(DEBUG_FORCE_RESTOCKRANDOMMONSTERS_WHEN_RESTORE, false)                                     \
    OWN(DEBUG_MAXCID, true)                                                                        \
    OWN(DEBUG_MAXNID, true)                                                                        \
    OWN(DEBUG_CANSEEALL, false)

#define ZK_CONFIG_DECLARE_SWITCH(name, value) extern bool name;
#define ZK_CONFIG_SKIP_SWITCH(name, value)
ZK_CONFIG_MENU_SWITCHES(ZK_CONFIG_DECLARE_SWITCH, ZK_CONFIG_SKIP_SWITCH)
ZK_CONFIG_CHEAT_SWITCHES(ZK_CONFIG_DECLARE_SWITCH, ZK_CONFIG_SKIP_SWITCH)
ZK_CONFIG_BACKPORT_SWITCHES(ZK_CONFIG_DECLARE_SWITCH, ZK_CONFIG_SKIP_SWITCH)
ZK_CONFIG_DEBUG_SWITCHES(ZK_CONFIG_DECLARE_SWITCH, ZK_CONFIG_SKIP_SWITCH)
#undef ZK_CONFIG_DECLARE_SWITCH
#undef ZK_CONFIG_SKIP_SWITCH

// The run-time display switch, started from CHEAT_DISPLAY and flipped by the key reader.
extern bool CHEAT_DISPLAY_SW;

// ---- Options the file does not hold ------------------------------------------------------------
extern int16_t TACTICSROUNDLENGTH;
extern bool PC_SHOULD_RUN;

// ---- Routines
// ------------------------------------------------------------------------------------ Reads
// CONFIG_FILE; a missing file leaves every default in place.
void LOADCONFIG();
// Replaces CONFIG_FILE with the current settings (skipped after a failed read); false
// when the file could not be written (the safe-write helper has reported why).
bool SAVECONFIG();
// The exit's SAVECONFIG, run while the screen is still open so that a failure is shown
// where the player looks; the module's exit then writes nothing more.
bool save_config_before_exit();
// Takes the language-dependent defaults from the message and settings tables.
void LOAD_I18N_DEFAULT();

// The same two on a named file. load_config_file returns false when the file exists but
// cannot be read; save_config_file returns false when the file could not be written.
bool load_config_file(const std::string& path);
// Reads configuration lines from an open file (the key-code alias list starts empty);
// false on a read error.
bool read_config(std::FILE* file);
bool save_config_file(const std::string& path);
// The complete text SAVECONFIG writes, CR LF line ends.
std::string config_file_text();

// Every option, the key map, the colours and the fonts back to their built-in values.
void reset_config_defaults();

// Module start-up (help tables, language defaults, LOADCONFIG) and exit (SAVECONFIG).
void config_init();
void config_fini();

} // namespace zk
