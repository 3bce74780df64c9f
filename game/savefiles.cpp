#include "game/savefiles.h"

#include "core/errmsg.h"
#include "core/gears_base.h"
#include "core/messages.h"
#include "core/texutil.h"
#include "frontend/frontend.h"
#include "frontend/menus.h"
#include "rules/gearfile.h"

namespace zk {

std::string saved_file_path(const std::string& base, const std::string& name) {
    return base + TEXTENCODE(name + DEFAULT_FILE_ENDING);
}

GEAR* load_saved_gears(const std::string& path) {
    GearReadReport report;
    GEAR* list = load_gear_file(path, report);
    std::string why;
    if (report.unreadable)
        why = "cannot be read";
    else if (report.truncated)
        why = "is cut short";
    else if (report.too_deep)
        why = "nests its gears too deep";
    else if (!list)
        why = "holds no gear";
    if (why.empty()) return list;
    DISPOSEGEAR(list);
    ERRORMESSAGE_FORK("Saved file \"" + path + "\" " + why + "; it was not loaded.");
    return nullptr;
}

std::string chosen_file_raw_name(RPGMENU* menu) {
    RPGMENUITEM* item = menu ? RPMLOCATEBYPOSITION(menu, menu->SELECTITEM) : nullptr;
    return item ? item->DESC : "";
}

bool save_or_give_up(const std::function<bool()>& save) {
    while (!save()) {
        RPGMENU* menu = CREATERPGMENU(ColourName::MENUITEM, ColourName::MENUSELECT, ZONE_MENU);
        ADDRPGMENUITEM(menu, I18N_MSGSTRING("SaveFile", "Try Again"), 1);
        ADDRPGMENUITEM(menu, I18N_MSGSTRING("SaveFile", "Give Up"), -1);
        DIALOGMSG(I18N_MSGSTRING("SaveFile", "Not Saved"));
        const int32_t n = SELECTMENU(menu);
        DISPOSERPGMENU(menu);
        if (n != 1) return false;
    }
    return true;
}

} // namespace zk
