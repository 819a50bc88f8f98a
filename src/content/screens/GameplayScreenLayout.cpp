#include "content/screens/GameplayScreenLayout.h"

#include "content/screens/DrivingControls.h"
#include "content/screens/MinimapLayout.h"

namespace tolvane {

using namespace kit;

Node<GameplayScreen> BuildGameplayScreen(const Box& ui) {
    const auto view = ui.View<GameplayScreen>("GameplayScreen");
    view->rebaseBackHistoryWhenOpened = true;
    BuildDrivingControls(view);
    BuildMinimap(view);
    return view;
}

} // namespace tolvane
