#include "content/screens/PlayerNameplateLayout.h"

#include "content/screens/Kit.h"
#include "engine/canvas/FadeGroup.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Resources.h"
#include "multiplayer/ui/PlayerNameplate.h"

namespace tolvane {

using namespace kit;

namespace {

void BuildNameplate(SceneObject& root) {
    constexpr Vec2 CanvasSize{520.0f, 96.0f};
    // The canvas lies under the following object, so that the fade's scale stays the canvas's own.
    SceneObject& holder = root.AddChild("Canvas");
    const Node<Canvas> canvas = WorldCanvas(holder, CanvasSize, 2.2f);
    // Over the labels of coins and zones that stand nearer: who is driving there matters more.
    canvas->sortOrder = 1;
    const Box board(holder);
    // As wide as the name, which shrinks when it would be wider than the canvas.
    const auto pill =
        board.Panel("Pill").Radius(BoxLook::Round).AsRow(12.0f).Pad({28.0f, 32.0f, 10.0f, 10.0f}).Height(CanvasSize.y);
    pill.Icon("Icon", "account", 48.0f).Tint(theme::Gold);
    const auto name = pill.Text("nameText", "Player", Role::Heading).FontSize(50.0f);

    PlayerNameplate& nameplate = root.AddComponent<PlayerNameplate>();
    nameplate.nameText = name;
    nameplate.canvasRoot = pill;
    nameplate.canvasGroup = canvas.With<FadeGroup>();
}

} // namespace

std::shared_ptr<ObjectTemplate> PlayerNameplateTemplate() {
    // Made again by each run of the game, like its other templates: objects don't outlive the run that built them.
    return Resources::Shared<ObjectTemplate>("Online/PlayerNameplate",
                                             [] { return ObjectTemplate::Create("PlayerNameplate", BuildNameplate); });
}

} // namespace tolvane
