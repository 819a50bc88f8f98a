#pragma once

#include "content/screens/Theme.h"
#include "engine/math/Rect.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace tolvane {

/// The parts of a screen by name, in pixels from the bottom left.
using ScreenParts = std::vector<std::pair<std::string, Rect>>;

/// A place that no part may cover, and what to say of a part that does.
struct KeepClear {
    Rect place;
    std::string why; // "is in the middle of the road"
};

/// The middle of the driving view, which the HUD leaves to the road.
inline Rect MiddleOfTheRoad(IVec2 screen) {
    const Rect whole{0.0f, 0.0f, static_cast<float>(screen.x), static_cast<float>(screen.y)};
    return Rect::FromCenter(whole.Center(), {whole.width * 0.4f, whole.height * 0.3f});
}

/// Every part whole on the screen, apart from every other, and clear of the banner's place at the bottom and of
/// `keepClear`.
inline void ExpectPartsFit(IVec2 screen, const ScreenParts& parts, const std::vector<KeepClear>& keepClear = {}) {
    const Rect whole{0.0f, 0.0f, static_cast<float>(screen.x), static_cast<float>(screen.y)};
    const float scale = std::min(screen.x / 1920.0f, screen.y / 1080.0f);
    const Rect banner = Rect::FromCenter({whole.Center().x, theme::BannerHeight * scale / 2.0f},
                                         Vec2(theme::BannerWidth, theme::BannerHeight) * scale);
    for (std::size_t index = 0; index < parts.size(); ++index) {
        const auto& [name, rect] = parts[index];
        EXPECT_EQ(rect.Intersection(whole), rect) << name << " is cut off";
        EXPECT_FALSE(rect.Overlaps(banner)) << name << " is in the banner's place";
        for (const KeepClear& clear : keepClear) {
            EXPECT_FALSE(rect.Overlaps(clear.place)) << name << " " << clear.why;
        }
        for (std::size_t other = index + 1; other < parts.size(); ++other) {
            EXPECT_FALSE(rect.Overlaps(parts[other].second)) << name << " overlaps " << parts[other].first;
        }
    }
}

} // namespace tolvane
