/*
 * Reads clock settings from the store by passing a key's section and read name to rini or rinis,
 * with the start-up or dialog default as the fallback.
 */
#include "settings/SettingsKeys.h"

#include "base/Check.h"

namespace dorvinex {

int32_t readAtStartUp(const Settings& settings, const NumberKey& key) {
    return settings.rini(key.section, key.readName, key.startUpDefault);
}

std::string readAtStartUp(const Settings& settings, const TextKey& key) {
    return settings.rinis(key.section, key.readName, key.startUpDefault);
}

int32_t readInDialog(const Settings& settings, const NumberKey& key) {
    // Must come before the dereference, which is undefined on an empty optional: wx has no dialog
    // default and stops here, while cc1's default of 0 passes, since presence is tested, not
    // value.
    STOP_IF(!key.dialogDefault);
    return settings.rini(key.section, key.readName, *key.dialogDefault);
}

std::string readInDialog(const Settings& settings, const TextKey& key) {
    STOP_IF(!key.dialogDefault);
    return settings.rinis(key.section, key.readName, *key.dialogDefault);
}

} // namespace dorvinex
