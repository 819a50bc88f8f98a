#pragma once

#include <cstdint>
#include <string>

namespace tolvane {

enum class SceneType : std::int32_t {
    Starter = -1, // the boot scene
    MainMenu = 0, // the garage
    Game = 1,     // the city
};

inline std::string ToString(SceneType type) {
    switch (type) {
    case SceneType::Starter:
        return "Starter";
    case SceneType::MainMenu:
        return "MainMenu";
    case SceneType::Game:
        return "Game";
    }
    return std::to_string(static_cast<std::int32_t>(type));
}

} // namespace tolvane
