#include "engine/canvas/TreeField.h"

#include "engine/core/GameStatic.h"

#include <algorithm>

namespace tolvane::TreeChanges {
namespace {

GameStatic<double> settledAt{0.0};

} // namespace

void NoteUntil(double realTime) {
    Note();
    *settledAt = std::max(*settledAt, realTime);
}

bool HadSettledBy(double realTime) {
    return realTime >= *settledAt;
}

} // namespace tolvane::TreeChanges
