/*
 * Picks a level by distance and writes the outcome into the renderers' `detail`. The last choice
 * is remembered for the hysteresis and to skip writes when nothing has changed. Disabling forgets
 * it and restores the default detail.
 */
#include "engine/render/LodGroup.h"

#include "engine/render/ActiveSet.h"
#include "engine/scene/Transform.h"

namespace tolvane {

namespace {

constexpr float Hysteresis = 1.05f; // a level holds a little longer than it took to come, so that it cannot flicker

} // namespace

void LodGroup::Choose(const Vec3& eye) {
    const float distance = glm::distance(eye, GetTransform().TransformPoint(center));
    int level = 0;
    // Only the level chosen last gets the longer reach: with `until` at 50 it is kept up to 52.5
    // m, but taken again only at 50 m.
    while (level < std::ssize(levels) &&
           distance > levels[level].until * (level == _chosen.value_or(-1) ? Hysteresis : 1.0f)) {
        ++level;
    }
    const bool throws = distance <= shadowUntil * (_throws.value_or(false) ? Hysteresis : 1.0f);
    // Before the first choice both fallbacks differ from the new values, so Apply is sure to run.
    if (level != _chosen.value_or(-1) || throws != _throws.value_or(!throws)) {
        _chosen.emplace(level);
        _throws.emplace(throws);
        Apply(level);
    }
}

void LodGroup::Apply(int shownLevel) {
    const int count = static_cast<int>(levels.size());
    // A throwing level of -1 matches no level, so nothing throws a shadow.
    const int throwingLevel = !_throws.value_or(true) ? -1 : shadowLevel < 0 ? count - 1 : shadowLevel;
    SetAll({.grouped = true, .shown = false, .throwsShadow = false});
    for (int level = 0; level < count; ++level) {
        for (const Ref<Drawable>& renderer : levels[level].renderers) {
            if (renderer) {
                // Or-ed onto the cleared state, so that a later level does not switch off a
                // renderer that an earlier one also holds.
                renderer->detail.shown |= level == shownLevel;
                renderer->detail.throwsShadow |= level == throwingLevel;
            }
        }
    }
}

void LodGroup::SetAll(const Drawable::Detail& detail) {
    for (const Level& level : levels) {
        for (const Ref<Drawable>& renderer : level.renderers) {
            if (renderer) {
                renderer->detail = detail;
            }
        }
    }
}

void LodGroup::OnEnable() {
    ActiveSet<LodGroup>::Add(*this);
}

void LodGroup::OnDisable() {
    ActiveSet<LodGroup>::Remove(*this);
    _chosen.reset();
    _throws.reset();
    SetAll({});
}

} // namespace tolvane
