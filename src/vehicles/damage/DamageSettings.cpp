/*
 * Hands out the engine and paint damage settings, with a set of defaults made on first need while
 * no asset instance exists.
 */
#include "vehicles/damage/DamageSettings.h"

#include "engine/core/Log.h"

namespace tolvane {

namespace {

template <class T>
const T& ActiveOr(std::shared_ptr<T>& fallback, const char* name) {
    if (const std::shared_ptr<T> asset = T::Instance()) {
        return *asset;
    }
    // `fallback` owns the defaults, so the returned reference stays good after this call for as
    // long as that pointer is kept.
    if (!fallback) {
        fallback = std::make_shared<T>();
        Log::Error("[{0}] No '{0}' asset found in a Resources folder; using built-in defaults. Add it to the built-in "
                   "resources.",
                   name);
    }
    return *fallback;
}

} // namespace

const EngineDamageSettings& EngineDamageSettings::Active() {
    return ActiveOr(*_fallback, "EngineDamageSettings");
}

const VisualDamageSettings& VisualDamageSettings::Active() {
    return ActiveOr(*_fallback, "VisualDamageSettings");
}

} // namespace tolvane
