// The program as every deliverable runs it: start-up of all modules in order,
// the main loop, shut-down in reverse.
#pragma once

#include "core/buildinfo.h"
#include "core/errmsg.h"
#include "core/modules.h"

namespace zk {

// The module of the deliverable's front end (opening its window or screen and installing
// it), stated by the main file before run_program; started in the front end's place of
// the start-up order.
void set_frontend_module(const Module& module);

// The box of the alerting error routine from the very start, before any module runs,
// so that a fatal start-up error is shown even before the front end opens (the
// graphical builds' message box needs no window).
void set_startup_alert(AlertHook hook);

// Every module started in order, the front end's among them when one was stated; the
// programs run their main menu after it, the headless battle harnesses a battle.
// finish_modules() undoes it.
void start_program(const BuildInfo& info, int argc, char** argv);

int run_program(const BuildInfo& info, int argc, char** argv);

} // namespace zk
