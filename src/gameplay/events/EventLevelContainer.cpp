/*
 * Picks the level list of an event type and finds a level in it by its saved number.
 */
#include "gameplay/events/EventLevelContainer.h"

#include "engine/core/Log.h"

namespace tolvane {

const std::vector<std::shared_ptr<LevelData>>* EventLevelContainer::ListFor(EventType type) const {
    switch (type) {
    case EventType::TimeTrial:
        return &timeTrialLevels;
    case EventType::JumpChallenge:
        return &jumpChallengeLevels;
    default:
        return nullptr;
    }
}

int EventLevelContainer::GetLevelCount(EventType type) const {
    const auto* list = ListFor(type);
    return list ? static_cast<int>(list->size()) : 0;
}

std::shared_ptr<LevelData> EventLevelContainer::GetLevel(EventType type, int levelNumber) const {
    const auto* list = ListFor(type);
    if (!list || list->empty()) {
        Log::Error("[EventLevelContainer] No levels authored for {}.", EnumName(type));
        return nullptr;
    }
    const auto count = static_cast<std::int64_t>(list->size());
    // The second `+ count` keeps the remainder of a negative number in range. With 5 levels,
    // number 6 gives index 0, and number 0 gives -1, then 4, the last. The 64-bit arithmetic keeps
    // the subtraction from overflowing.
    const std::int64_t index = ((std::int64_t{levelNumber} - 1) % count + count) % count;
    return (*list)[static_cast<std::size_t>(index)];
}

} // namespace tolvane
