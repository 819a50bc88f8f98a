#include "content/screens/MainMenuScreenLayout.h"

namespace tolvane {

using namespace kit;

Node<MainMenuScreen> BuildMainMenuScreen(const Box& ui) {
    const auto view = ui.View<MainMenuScreen>("MainMenuScreen");
    view->rebaseBackHistoryWhenOpened = true;
    view->vehicleNameText = view.Text("vehicleNameText", "", Role::Title).At(TopLeft).Shadowed();
    view->playButton = view.PrimaryButton("playButton", "Drive", "play").At(BottomRight).Key("Return");
    return view;
}

} // namespace tolvane
