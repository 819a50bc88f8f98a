/*
 * Creates sprites for icons and textures and gives their size; icons are kept by name for the rest
 * of the program, while each texture call makes a new sprite.
 */
#include "engine/canvas/Sprite.h"

#include "engine/render/Texture.h"

#include <map>
#include <stdexcept>
#include <string>

#include <fmt/format.h>

namespace tolvane {

SpritePtr Sprite::Icon(std::string_view name) {
    static std::map<std::string, SpritePtr, std::less<>> icons;
    if (const auto known = icons.find(name); known != icons.end()) {
        return known->second;
    }
    const auto sprite = std::make_shared<Sprite>();
    sprite->icon = Font::Icons().FindNamed(name);
    // Thrown before the sprite is stored, so a failed name leaves no entry behind.
    if (sprite->icon == 0) {
        throw std::invalid_argument(fmt::format("There is no icon named '{}'.", name));
    }
    return icons.emplace(name, sprite).first->second;
}

SpritePtr Sprite::FromTexture(std::shared_ptr<Texture> texture) {
    const auto sprite = std::make_shared<Sprite>();
    sprite->texture = std::move(texture);
    return sprite;
}

Vec2 Sprite::NativeSize() const {
    // Half the width of a 256 by 128 texture gives 128 by 128.
    return texture ? Vec2(texture->Width(), texture->Height()) * uv.Size() : Vec2(64.0f);
}

} // namespace tolvane
