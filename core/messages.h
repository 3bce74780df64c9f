// The three translatable tables: language settings, names and messages. Lookups go by
// a label built from the asking module's group and an English key; a miss is logged
// once per lookup and answered with the key (or the caller's default), so that a
// missing or incomplete table shows English and never stops anything.
#pragma once

#include "core/gears.h"

#include <string>

namespace zk {

extern SATT* I18N_SETTINGS_SATT;
extern SATT* I18N_NAME_SATT;
extern SATT* I18N_MESSAGES_SATT;

// Configuration switch (keyword I18N_USEORIGINALNAME): names stay untranslated.
extern bool I18N_USEORIGINALNAME;

// group + "_" + key, every blank then turned into "_".
std::string CONCATENATELABEL(const std::string& group, const std::string& key);
// The label with every "_" turned into a blank.
std::string DECONCATENATELABEL(const std::string& label);

std::string I18N_SETTINGS(const std::string& label, const std::string& default_value);

std::string I18N_NAME(const std::string& group, const std::string& key);
std::string I18N_NAME(const std::string& group, const std::string& key, bool translate);
std::string I18N_NAME(const std::string& key);
std::string I18N_NAME_WITHDEFAULT(const std::string& key, const std::string& default_value);
std::string I18N_NAME_NOFAILBACK(const std::string& group, const std::string& key);

std::string I18N_MSGSTRING(const std::string& group, const std::string& key);
std::string I18N_MSGSTRING(const std::string& group, const std::string& key, bool translate);
std::string I18N_MSGSTRING(const std::string& key);

// Loads the settings, name and message tables; frees them in the reverse order.
void i18nmsg_init();
void i18nmsg_fini();

} // namespace zk
