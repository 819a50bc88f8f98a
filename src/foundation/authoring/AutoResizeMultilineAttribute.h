#pragma once

namespace tolvane {

/// How many lines an authoring tool gives a text field.
class AutoResizeMultilineAttribute {
public:
    constexpr explicit AutoResizeMultilineAttribute(int minLines = 1, int maxLines = 5)
        : _minLines(minLines), _maxLines(maxLines) {}

    constexpr int MinLines() const { return _minLines; }
    constexpr int MaxLines() const { return _maxLines; }

private:
    int _minLines;
    int _maxLines;
};

} // namespace tolvane
