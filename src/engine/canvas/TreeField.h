#pragma once

#include <cstdint>
#include <utility>

namespace tolvane {

/// Counts the changes that can change which control a key or a press reaches on the canvases: a rectangle or canvas
/// component enabled, disabled or moved in the tree, a control's state or look, and the fields kept in `TreeField`s.
/// An answer worked out from the tree holds while the count stands. Where things lie on the screen is not counted,
/// since tweens move them every frame: whoever keeps an answer also checks the places that it read.
namespace TreeChanges {

namespace detail {
inline std::uint64_t count = 0; // only ever grows, so that no answer kept from an earlier game can look current
}

inline std::uint64_t Count() {
    return detail::count;
}
inline void Note() {
    ++detail::count;
}
/// A change whose effect goes on until that real time, as a control's look does while it eases.
void NoteUntil(double realTime);
/// Whether an answer worked out at that real time saw what the changes noted so far lead to.
bool HadSettledBy(double realTime);

} // namespace TreeChanges

/// An authored field of a canvas component that `TreeChanges` counts whenever a new value is written to it. It reads,
/// and is assigned, as the value itself:
///
///     TreeField<float> alpha = 1.0f;
template <class T>
class TreeField {
public:
    constexpr TreeField(T value) : _value(std::move(value)) {} // NOLINT(google-explicit-constructor): reads as a T

    TreeField(const TreeField&) = default;
    TreeField& operator=(const TreeField& other) { return *this = other._value; }
    TreeField& operator=(const T& value) {
        if (!(value == _value)) {
            _value = value;
            TreeChanges::Note();
        }
        return *this;
    }

    operator const T&() const { return _value; } // NOLINT(google-explicit-constructor)
    const T& Get() const { return _value; }

private:
    T _value;
};

} // namespace tolvane
