#pragma once

#include <memory>

namespace tolvane {

/// Where an asset keeps what the renderer uploaded for it. The upload goes with the asset and is never copied with it.
class GpuCopy {
public:
    struct Upload {
        virtual ~Upload() = default;
    };

    GpuCopy() = default;
    GpuCopy(const GpuCopy&) {}
    GpuCopy& operator=(const GpuCopy&) {
        stale = true;
        return *this;
    }

    std::unique_ptr<Upload> upload;
    bool stale = true;
};

} // namespace tolvane
