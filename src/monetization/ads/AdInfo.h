#pragma once

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"

#include <any>
#include <string>

namespace tolvane {

enum class AdType { Unknown, Interstitial, Rewarded };

/// One event of the ad network about one ad.
struct AdInfo {
    std::any AdDataObject; // the network's own record
    std::string Placement;
    std::string AdUnitIdentifier;
    tolvane::AdType AdType = tolvane::AdType::Unknown;

    /// Null, with an error in the log, when the record is no T.
    template <class T>
    const T* GetAdData() const {
        const T* data = std::any_cast<T>(&AdDataObject);
        if (!data) {
            Log::Error("Failed to cast AdData to {}", TypeName<T>());
        }
        return data;
    }
};

/// One error of the ad network.
struct ErrorInfo {
    std::string Message;
    std::any ErrorDataObject; // the network's own record

    template <class T>
    const T* GetErrorData() const {
        const T* data = std::any_cast<T>(&ErrorDataObject);
        if (!data) {
            Log::Error("Failed to cast ErrorData to {}", TypeName<T>());
        }
        return data;
    }

    /// For the log.
    std::string ToString() const;
};

} // namespace tolvane
