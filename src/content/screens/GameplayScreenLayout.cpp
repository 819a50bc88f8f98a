#include "content/screens/GameplayScreenLayout.h"

#include "content/screens/DrivingControls.h"

namespace tolvane {

using namespace kit;

Node<GameplayScreen> BuildGameplayScreen(const Box& ui) {
    const auto view = ui.View<GameplayScreen>("GameplayScreen");
    view->rebaseBackHistoryWhenOpened = true;
    BuildDrivingControls(view);
    return view;
}

} // namespace tolvane
