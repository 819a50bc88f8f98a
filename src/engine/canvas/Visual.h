#pragma once

#include "engine/canvas/LayoutSource.h"
#include "engine/canvas/TreeField.h"
#include "engine/math/Color.h"

namespace tolvane {

class Painter;

/// What an object shows in its rectangle: an image or a text, one to an object.
class Visual : public LayoutSource {
public:
    Color color = Color::White;
    float opacity = 1.0f;                   // multiplies the colour's alpha, for fades that leave the colour alone
    TreeField<bool> catchesPointer = false; // pointers stop here, even when it is transparent

    virtual void Draw(Painter& painter, const Color& shownColor) const = 0;
};

} // namespace tolvane
