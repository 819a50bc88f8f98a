#pragma once

#include "foundation/scopes/ServiceLocator.h"
#include "shell/remoteconfig/IVarnexConfigService.h"
#include "shell/remoteconfig/VarnexFlagKeys.h"

namespace tolvane::VarnexConfigResolver {

/// A flag's record, never null: the cached value, else the built-in one, else the record's defaults. T lists its fields
/// in `Describe` (engine/core/Json.h). While the root scope stands, a repeated read allocates nothing; without it the
/// cache is not asked.
template <class T>
std::shared_ptr<const T> Get(std::string_view flagKey) {
    if (auto* service = ServiceLocator::TryGetService<IVarnexConfigService>()) {
        return service->template GetConfig<T>(flagKey);
    }
    return std::make_shared<T>(VarnexConfig::FallbackOrDefault<T>(flagKey));
}

} // namespace tolvane::VarnexConfigResolver
