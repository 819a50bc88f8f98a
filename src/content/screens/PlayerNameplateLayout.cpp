#include "content/screens/PlayerNameplateLayout.h"

#include "content/screens/Kit.h"
#include "engine/canvas/FadeGroup.h"
#include "engine/scene/ObjectTemplate.h"
#include "multiplayer/ui/PlayerNameplate.h"

namespace tolvane {

using namespace kit;

std::shared_ptr<ObjectTemplate> PlayerNameplateTemplate() {
    static const std::shared_ptr<ObjectTemplate> made =
        ObjectTemplate::Create("PlayerNameplate", [](SceneObject& root) {
            constexpr Vec2 CanvasSize{520.0f, 96.0f};
            // The canvas lies under the following object, so that the fade's scale stays the canvas's own.
            SceneObject& holder = root.AddChild("Canvas");
            const Node<Canvas> canvas = WorldCanvas(holder, CanvasSize, 2.2f);
            const Box board(holder);
            // The pill is as wide as the name that it holds.
            const auto pill = board.Panel("Pill")
                                  .Radius(BoxLook::Round)
                                  .Height(CanvasSize.y)
                                  .AsRow(12.0f)
                                  .Pad({28.0f, 10.0f, 28.0f, 10.0f});
            pill.Icon("Icon", "account", 48.0f).Tint(theme::Gold);
            const auto name = pill.Text("nameText", "Player", Role::Heading).FontSize(50.0f);

            PlayerNameplate& nameplate = root.AddComponent<PlayerNameplate>();
            nameplate.nameText = name;
            nameplate.canvasRoot = pill;
            nameplate.canvasGroup = canvas.With<FadeGroup>();
        });
    return made;
}

} // namespace tolvane
