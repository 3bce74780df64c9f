#include "game/talk.h"

#include "core/textlist.h"

namespace zk {

SATT* PHONE_NAME_LIST = nullptr;

void LOADADDRESSBOOK(const std::string& FNAME) {
    DISPOSESATT(PHONE_NAME_LIST);
    PHONE_NAME_LIST = LOADSTRINGLIST(FNAME);
}

void clear_address_book() {
    DISPOSESATT(PHONE_NAME_LIST);
}

void talk_init() {
    PHONE_NAME_LIST = nullptr;
    ATTACH_SMARTPOINTER("PHONE_Name_List: SAttPtr", &PHONE_NAME_LIST);
}

void talk_fini() {
    DISPOSESATT(PHONE_NAME_LIST);
    DETACH_SMARTPOINTER(&PHONE_NAME_LIST);
}

} // namespace zk
