/*
 * Measures and places children by two rules: along the direction their lengths add up, across it
 * the longest counts. Arranging along compares the room with the measured totals, to decide
 * whether children shrink, grow or keep their preferred length.
 */
#include "engine/canvas/StackLayout.h"

#include <algorithm>

namespace tolvane {

float StackLayout::MinLength(Axis axis) const {
    return Measure(axis, layout::MinLength);
}

float StackLayout::PreferredLength(Axis axis) const {
    return Measure(axis, layout::PreferredLength);
}

void StackLayout::Arrange(Axis axis) {
    if (axis == direction) {
        ArrangeAlong();
    } else {
        ArrangeAcross(axis);
    }
}

float StackLayout::Measure(Axis axis, float (*length)(const CanvasRect&, Axis)) const {
    const auto members = Members();
    // Without the check for an empty group, size() - 1 would wrap around to a huge number. Lengths
    // of 100, 50 and 50 with a spacing of 10 make 220 along and 100 across, before padding.
    float total = axis == direction && !members.empty() ? spacing * static_cast<float>(members.size() - 1) : 0.0f;
    for (const CanvasRect* member : members) {
        total = axis == direction ? total + length(*member, axis) : std::max(total, length(*member, axis));
    }
    return total + Padding(axis);
}

void StackLayout::ArrangeAlong() {
    const float room = GetRect().Length(direction);
    const float preferred = PreferredLength(direction);
    const float min = room < preferred ? MinLength(direction) : preferred;
    // How far each child stands between its minimum and preferred length: a room of 250 between
    // 200 and 300 gives 0.5, so a child of 40 to 80 gets 60. Both totals hold the same spacing and
    // padding, so the children fill the room exactly.
    const float fullness = min < preferred ? math::InverseLerp(min, preferred, room) : 1.0f;
    const float spare = std::max(0.0f, room - preferred);

    const auto members = Members();
    float flexibility = 0.0f;
    for (const CanvasRect* member : members) {
        flexibility += layout::Flexibility(*member, direction);
    }
    // Flexible children use up the spare room, so nothing is left to align. With 60 spare,
    // flexibilities of 1 and 2 add 20 and 40.
    float offset = flexibility > 0.0f ? 0.0f : Lead(direction, spare);
    for (CanvasRect* member : members) {
        float length = layout::PreferredLength(*member, direction);
        if (fullness < 1.0f) {
            length = math::Lerp(layout::MinLength(*member, direction), length, fullness);
        } else if (flexibility > 0.0f) {
            length += spare * layout::Flexibility(*member, direction) / flexibility;
        }
        Put(*member, direction, offset, length);
        offset += length + spacing;
    }
}

void StackLayout::ArrangeAcross(Axis axis) {
    const float room = GetRect().Length(axis) - Padding(axis);
    for (CanvasRect* member : Members()) {
        // A length that was given is kept: a ring in a column stays round however wide the texts beside it are.
        const bool stretches =
            (stretchesAcross && !layout::IsFixed(*member, axis)) || layout::Flexibility(*member, axis) > 0.0f;
        const float wanted = stretches ? room : std::min(room, layout::PreferredLength(*member, axis));
        // The minimum wins over the room: a child that needs 100 in a room of 80 gets 100, and
        // Lead receives -20.
        const float length = std::max(wanted, layout::MinLength(*member, axis));
        Put(*member, axis, Lead(axis, room - length), length);
    }
}

} // namespace tolvane
