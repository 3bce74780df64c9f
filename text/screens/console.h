// The plain-console screen: the cell grid shown in the terminal through curses.
#pragma once

namespace zk {

// Makes the program open the console screen as its front end.
void use_console_screen();

} // namespace zk
