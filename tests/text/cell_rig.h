// The 80 by 25 text front end of the screen tests, over a fake screen: UTF-8 throughout,
// the default keys and the shipped message tables, installed as the game's front end.
#pragma once

#include "core/encoding.h"
#include "core/keymap.h"
#include "tests/text/fake_screen.h"
#include "text/text_frontend.h"

#include <memory>

namespace zk::test {

inline std::unique_ptr<CellFrontEnd> install_cell_frontend(FakeScreen& screen) {
    SENC = TENC = UTF8;
    SYSTEM_CHARSET = TERMINAL_CHARSET = "UTF-8";
    reset_keymap_defaults(false);
    auto fe = std::make_unique<CellFrontEnd>(screen);
    fe->set_layout(CHECKDIMENSIONS(80, 25, 0, 0));
    fe->load_messages();
    install_frontend(fe.get());
    return fe;
}

} // namespace zk::test
