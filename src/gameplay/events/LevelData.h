#pragma once

#include "engine/math/Math.h"
#include "gameplay/events/EventType.h"

#include <memory>
#include <string>
#include <vector>

namespace tolvane {

class ObjectTemplate;

/// One piece of a level where it stands in the world. The template's root carries a `LevelObject`.
struct LevelPlacement {
    std::shared_ptr<ObjectTemplate> template_;
    Vec3 worldPosition{0.0f};
    Vec3 worldEulerAngles{0.0f}; // degrees
    Vec3 worldScale{1.0f};

    LevelPlacement() = default;
    LevelPlacement(std::shared_ptr<ObjectTemplate> piece, const Vec3& position, const Vec3& eulerAngles,
                   const Vec3& scale)
        : template_(std::move(piece)), worldPosition(position), worldEulerAngles(eulerAngles), worldScale(scale) {}

    const std::shared_ptr<ObjectTemplate>& Template() const { return template_; }
    const Vec3& WorldPosition() const { return worldPosition; }
    Quat WorldRotation() const { return math::Euler(worldEulerAngles); }
    const Vec3& WorldScale() const { return worldScale; }
};

/// A level of a time trial or a jump challenge: what it pays, how long a run lasts, and its pieces. Levels lie at world
/// positions in the city, which stays loaded around them. The list that holds a level decides its type and number.
struct LevelData {
    std::string name;
    EventType eventType = EventType::JumpChallenge; // descriptive
    int levelNumber = 1;                            // descriptive
    int winRewardGold = 2000;                       // the bonus is derived from it
    float timeLimitSeconds = 30.0f;
    std::vector<LevelPlacement> placements;

    EventType GetEventType() const { return eventType; }
    int LevelNumber() const { return levelNumber; }
    int WinRewardGold() const { return winRewardGold; }
    float TimeLimitSeconds() const { return timeLimitSeconds; }
    const std::vector<LevelPlacement>& Placements() const { return placements; }
};

} // namespace tolvane
