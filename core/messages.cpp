/*
 * Answers lookups of settings, names and messages from three string tables held in globals, with
 * the key, a default or an empty string standing in for a missing entry. An empty value counts as
 * missing, so a table cannot translate something to nothing. Lookups that take a group build a
 * label first, while the one-argument message lookup uses its key as given. i18nmsg_init has to
 * run before the lookups can find anything, and i18nmsg_fini drops the tables again.
 * I18N_USEORIGINALNAME bypasses the name table alone; settings and messages are looked up
 * regardless.
 */
#include "core/messages.h"

#include "core/errmsg.h"
#include "core/gears_base.h"
#include "core/textlist.h"

namespace zk {

SATT* I18N_SETTINGS_SATT = nullptr;
SATT* I18N_NAME_SATT = nullptr;
SATT* I18N_MESSAGES_SATT = nullptr;
bool I18N_USEORIGINALNAME = false;

namespace {

// Without the settings file every setting takes its built-in value; the file's absence
// is reported once instead of once for every setting asked for.
bool g_settings_file_missing = false;

std::string replaced(std::string s, char from, char to) {
    for (char& c : s)
        if (c == from) c = to;
    return s;
}

void log_miss(const char* table, const std::string& what) {
    ERRORMESSAGE_FORK(std::string(table) + ": \"" + what + "\" not found.");
}

} // namespace

std::string CONCATENATELABEL(const std::string& group, const std::string& key) {
    return replaced(group + "_" + key, ' ', '_');
}

// Not an exact inverse of CONCATENATELABEL: a "_" that was in the key from the start becomes a
// blank too, so "A_B C" ends as "A B C".
std::string DECONCATENATELABEL(const std::string& label) {
    return replaced(label, '_', ' ');
}

std::string I18N_SETTINGS(const std::string& label, const std::string& default_value) {
    std::string value = SATTVALUE(I18N_SETTINGS_SATT, label);
    if (!value.empty()) return value;
    // With the file absent, i18nmsg_init has already logged one line, so only gaps in an existing
    // file are reported here.
    if (!g_settings_file_missing) log_miss("I18N_Settings", label);
    return default_value;
}

std::string I18N_NAME(const std::string& group, const std::string& key) {
    if (I18N_USEORIGINALNAME) return key;
    std::string value = SATTVALUE(I18N_NAME_SATT, CONCATENATELABEL(group, key));
    if (!value.empty()) return value;
    log_miss("I18N_Name", group + ":" + key);
    return key;
}

std::string I18N_NAME(const std::string& group, const std::string& key, bool translate) {
    return translate ? I18N_NAME(group, key) : key;
}

std::string I18N_NAME(const std::string& key) {
    // The empty group leaves a leading "_", so "Long Sword" is looked up as "_Long_Sword".
    const std::string label = CONCATENATELABEL("", key);
    if (!I18N_USEORIGINALNAME) {
        std::string value = SATTVALUE(I18N_NAME_SATT, label);
        if (!value.empty()) return value;
        log_miss("I18N_Name", label);
    }
    return DECONCATENATELABEL(label);
}

// A miss is answered with the default and not logged.
std::string I18N_NAME_WITHDEFAULT(const std::string& key, const std::string& default_value) {
    if (I18N_USEORIGINALNAME) return default_value;
    std::string value = SATTVALUE(I18N_NAME_SATT, CONCATENATELABEL("", key));
    return value.empty() ? default_value : value;
}

// An empty result leaves the choice of text to the caller: it means a miss or untranslated names,
// and neither is logged.
std::string I18N_NAME_NOFAILBACK(const std::string& group, const std::string& key) {
    if (I18N_USEORIGINALNAME) return "";
    return SATTVALUE(I18N_NAME_SATT, CONCATENATELABEL(group, key));
}

std::string I18N_MSGSTRING(const std::string& group, const std::string& key) {
    std::string value = SATTVALUE(I18N_MESSAGES_SATT, CONCATENATELABEL(group, key));
    if (!value.empty()) return value;
    log_miss("I18N_MsgString", group + ":" + key);
    return key;
}

std::string I18N_MSGSTRING(const std::string& group, const std::string& key, bool translate) {
    return translate ? I18N_MSGSTRING(group, key) : key;
}

std::string I18N_MSGSTRING(const std::string& key) {
    std::string value = SATTVALUE(I18N_MESSAGES_SATT, key);
    if (!value.empty()) return value;
    log_miss("I18N_MsgString", key);
    return key;
}

void i18nmsg_init() {
    // This handle only tests that the file can be opened; LOADSTRINGLIST takes the name and reads
    // the table itself.
    std::FILE* settings = open_text_file(I18N_SETTINGS_FILE);
    g_settings_file_missing = settings == nullptr;
    if (settings) std::fclose(settings);
    I18N_SETTINGS_SATT = LOADSTRINGLIST(I18N_SETTINGS_FILE);
    if (g_settings_file_missing)
        ERRORMESSAGE_FORK(std::string("The language settings file \"") + I18N_SETTINGS_FILE +
                          "\" is not found; the built-in settings are used.");
    I18N_NAME_SATT = LOADSTRINGLIST(I18N_NAME_FILE);
    I18N_MESSAGES_SATT = LOADSTRINGLIST(I18N_MESSAGES_FILE);
}

void i18nmsg_fini() {
    DISPOSESATT(I18N_MESSAGES_SATT);
    DISPOSESATT(I18N_NAME_SATT);
    DISPOSESATT(I18N_SETTINGS_SATT);
    g_settings_file_missing = false;
}

} // namespace zk
