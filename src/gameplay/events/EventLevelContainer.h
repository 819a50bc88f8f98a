#pragma once

#include "foundation/singletons/SingletonSettingsAsset.h"
#include "gameplay/events/LevelData.h"

namespace tolvane {

/// The levels of the two level events, as the built-in settings asset "EventLevelContainer". A level's place in its
/// list is the saved level number that plays it.
class EventLevelContainer final : public SingletonSettingsAsset<EventLevelContainer> {
public:
    std::vector<std::shared_ptr<LevelData>> jumpChallengeLevels;
    std::vector<std::shared_ptr<LevelData>> timeTrialLevels;

    /// Null for a type without levels.
    const std::vector<std::shared_ptr<LevelData>>* ListFor(EventType type) const;
    int GetLevelCount(EventType type) const;
    /// 1-based, and wrapping both ways: 0 is the last level, count + 1 the first. Null, with an error, when there is
    /// no level of that type.
    std::shared_ptr<LevelData> GetLevel(EventType type, int levelNumber) const;
};

class LevelObject;

/// The palette of level pieces that levels are authored from, as the built-in settings asset "EventObjectContainer".
/// Nothing reads it while the game runs.
class EventObjectContainer final : public SingletonSettingsAsset<EventObjectContainer> {
public:
    std::vector<std::shared_ptr<ObjectTemplate>> presets;

    const std::vector<std::shared_ptr<ObjectTemplate>>& Presets() const { return presets; }
};

} // namespace tolvane
