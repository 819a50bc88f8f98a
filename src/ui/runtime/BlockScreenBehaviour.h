#pragma once

#include "ui/runtime/UIBehaviourBase.h"

namespace tolvane {

/// The input blocker: its content covers the canvas and catches every pointer.
class BlockScreenBehaviour final : public UIBehaviourBase<BlockScreenBehaviour> {
public:
    void Show() { ActivateContent(); }
    void Hide() { DeactivateContent(); }
};

} // namespace tolvane
