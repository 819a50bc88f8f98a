/*
 * Creates default settings whenever the held pointer is null, so callers can dereference the
 * result without checking.
 */
#include "engine/render/RenderQuality.h"

#include "engine/core/GameStatic.h"

namespace tolvane {

const std::shared_ptr<RenderQuality>& RenderQuality::Current() {
    static GameStatic<std::shared_ptr<RenderQuality>> current;
    if (!*current) {
        current = std::make_shared<RenderQuality>();
    }
    return *current;
}

} // namespace tolvane
