/*
 * Holds a search description made of object name, parent name, component type and root offset, in
 * the combinations the constructors offer. The public constructors fill in what was not given and
 * forward to the private one, which alone limits the numbers. Names are kept as views and the type
 * as a pointer, so the text and the type_info must outlive the attribute.
 */
#pragma once

#include <algorithm>
#include <string_view>
#include <typeinfo>

namespace tolvane {

/// Tells an authoring tool where to find what a reference field should point to. Inert in the game.
class SetRefAttribute {
public:
    using Name = std::string_view;
    using Type = const std::type_info&;

    // Explicit, as it can be called with one argument: a plain name does not turn into an
    // attribute unasked.
    constexpr explicit SetRefAttribute(Name objectName, float fieldWidthOffset = 0.0f)
        : SetRefAttribute(0, {}, objectName, nullptr, fieldWidthOffset) {}
    constexpr SetRefAttribute(Name objectName, Type componentType, float fieldWidthOffset = 0.0f)
        : SetRefAttribute(0, {}, objectName, &componentType, fieldWidthOffset) {}
    constexpr explicit SetRefAttribute(Type componentType, float fieldWidthOffset = 0.0f)
        : SetRefAttribute(0, {}, {}, &componentType, fieldWidthOffset) {}
    constexpr SetRefAttribute(int rootOffset, Name objectName, float fieldWidthOffset = 0.0f)
        : SetRefAttribute(rootOffset, {}, objectName, nullptr, fieldWidthOffset) {}
    constexpr SetRefAttribute(int rootOffset, Name objectName, Type componentType, float fieldWidthOffset = 0.0f)
        : SetRefAttribute(rootOffset, {}, objectName, &componentType, fieldWidthOffset) {}
    constexpr SetRefAttribute(int rootOffset, Type componentType, float fieldWidthOffset = 0.0f)
        : SetRefAttribute(rootOffset, {}, {}, &componentType, fieldWidthOffset) {}
    // Of two names the first is the parent: ("Hall", "Door") stores Hall as parent name and Door
    // as object name.
    constexpr SetRefAttribute(Name parentName, Name objectName, float fieldWidthOffset = 0.0f)
        : SetRefAttribute(0, parentName, objectName, nullptr, fieldWidthOffset) {}
    constexpr SetRefAttribute(Name parentName, Name objectName, Type componentType, float fieldWidthOffset = 0.0f)
        : SetRefAttribute(0, parentName, objectName, &componentType, fieldWidthOffset) {}

    constexpr Name ObjectName() const { return _objectName; }
    /// Null when any type will do.
    constexpr const std::type_info* ComponentType() const { return _componentType; }
    constexpr float FieldWidthOffset() const { return _fieldWidthOffset; }
    constexpr Name ParentName() const { return _parentName; }
    constexpr int RootOffset() const { return _rootOffset; }

private:
    // Negative width offsets become 0 and root offsets are held within 0 to 100, so (250, "Door",
    // -3.0f) stores 100 and 0. The type comes as a pointer because a reference could not express
    // that none was given.
    constexpr SetRefAttribute(int rootOffset, Name parentName, Name objectName, const std::type_info* componentType,
                              float fieldWidthOffset)
        : _objectName(objectName),
          _componentType(componentType),
          _fieldWidthOffset(std::max(fieldWidthOffset, 0.0f)),
          _parentName(parentName),
          _rootOffset(std::clamp(rootOffset, 0, 100)) {}

    Name _objectName;
    const std::type_info* _componentType;
    float _fieldWidthOffset;
    Name _parentName;
    int _rootOffset;
};

} // namespace tolvane
