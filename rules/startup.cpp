/*
 * Registers the gear-rule modules in a fixed order and connects the design-file reader to the rule
 * functions. The kind modules come first, by name alone or with their own start and finish
 * functions, and "gearutil" comes last, carrying the function that installs the hooks.
 */
#include "rules/startup.h"

#include "core/config.h"
#include "core/designfile.h"
#include "core/modules.h"
#include "frontend/frontend.h"
#include "rules/ability.h"
#include "rules/characters.h"
#include "rules/frames.h"
#include "rules/gearkinds.h"
#include "rules/legality.h"
#include "rules/mass.h"
#include "rules/otherkinds.h"
#include "rules/pilots.h"
#include "rules/search.h"

namespace zk {

namespace {

// Adds the hooks these modules answer to whatever the reader has already been given.
void install_reader_hooks() {
    // Starts from the current set and overwrites only the fields below, because the whole
    // structure is handed back at the end; a fresh one would lose hooks set earlier.
    DesignRules r = design_rules();
    r.INITGEAR = INITGEAR;
    // The lambdas adapt result types or argument lists to the hook's signature; functions that
    // already fit are assigned directly.
    r.LOOKUPMODULECODE = [](const std::string& name) { return int{LOOKUPMODULECODE(name)}; };
    r.MASTERSIZE = [](GEAR* g) { return int{MASTERSIZE(g)}; };
    r.GEARNAME = [](GEAR* g) { return GEARNAME(g); };
    r.SET_CHECK_DUPLICATENAMES = SET_CHECK_DUPLICATENAMES;
    r.GENDERNAME = GENDERNAME;
    r.PTRAITNAME = PTRAITNAME;
    r.SEEKGEARBYNAME = SEEKGEARBYNAME;
    r.SEEKGEARBYDESIG = SEEKGEARBYDESIG;
    r.GEARVALUE = [](GEAR* g) { return int64_t{GEARVALUE(g)}; };
    r.RANDOMNAME = RANDOMNAME;
    r.DIALOGMSG = [](const std::string& msg) { DIALOGMSG(msg); };
    r.CHECKGEARRANGE = CHECKGEARRANGE;
    r.EQUIPGEAR = EQUIPGEAR;
    r.EXPANDCHARACTER = EXPANDCHARACTER;
    r.RESIZECHARACTER = RESIZECHARACTER;
    r.ADDREPUTATION = ADDREPUTATION;
    r.ability_message = ability_message;
    install_design_rules(r);
}

} // namespace

void start_gear_rule_modules() {
    for (const char* name : {"zkmecha", "zkmodule", "zkcpit", "zkweapon", "zkmovers", "zkholder",
                             "zksensor", "zksupport", "zkguard", "zkswag", "zkintrinsic"})
        start_module({name, nullptr, nullptr});
    start_module({"zkchars", zkchars_init, zkchars_fini});
    start_module({"zkprop", zkprop_init, zkprop_fini});
    start_module({"gearutil", install_reader_hooks, nullptr});
}

} // namespace zk
