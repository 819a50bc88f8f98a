/*
 * Builds sample screens in code, for pictures of the interface. Both gallery builders keep one
 * order: register the runtime interface, create an inactive root, build a screen under it, name
 * that screen as the one to open, and activate the root. The popup and the toast are a separate
 * step, so that a picture can be taken before they lie over the screen.
 */
#include "KitGallery.h"

#include "content/screens/PackageCustomizerLayout.h"
#include "content/screens/RuntimeUiTemplates.h"
#include "content/screens/Views.h"
#include "ui/runtime/PopupBuilder.h"
#include "ui/runtime/RuntimeUI.h"

namespace tolvane {
namespace {

using namespace kit;

void AddControls(const Box& card) {
    card.Text("titleText", "Settings", Role::Title);
    const auto music = card.Setting("Music", "volume-high");
    // Part way along, so that the filled and the empty stretch of the bar both show, as with the
    // progress bar's 0.62 in the list card.
    music.SliderBar("musicSlider")->SetValue(0.7f);
    const auto vibration = card.Setting("Vibration", "vibrate");
    vibration.Switch("vibrationToggle")->SetOn(true);
    const auto name = card.Setting("Name", "account");
    name.Field("nameField", "Your name")->SetText("Ava Stone");

    const auto actions = card.Row("actions");
    actions.PrimaryButton("playButton", "Drive", "play").Key("Return").Grow();
    actions.SecondaryButton("garageButton", "Garage", "home").Grow();
    const auto more = card.Row("more");
    more.TextButton("adButton", Tone::Reward, "Claim x4", "play-box-outline").Grow();
    const auto locked = more.SecondaryButton("lockedButton", "Locked", "crown").Grow();
    // Turned off, so that the disabled look stands beside the enabled one.
    locked->SetInteractable(false);
}

void AddList(const Box& card) {
    card.Text("listTitle", "Cars", Role::Heading);
    const auto list = card.ScrollList("carList").Height(360.0f);
    for (const auto& [name, price] :
         {std::pair("Kestrel GT", ""), std::pair("Tundrik", "12,000"), std::pair("Marlin RS", "25,000"),
          std::pair("Vantor", "40,000"), std::pair("Solace", "65,000")}) {
        const auto row = list.Inside().Tile(name).Height(96.0f).AsRow(theme::Gap, 24.0f);
        row.Text("name", name, Role::Body);
        row.Spacer();
        // A car without a price counts as owned and gets the chip. One with a price, such as
        // Tundrik at 12,000, gets a coin and the figure instead.
        if (std::string_view(price).empty()) {
            row.Chip("owned", "OWNED", theme::Green);
        } else {
            row.Coin(36.0f);
            row.Text("price", price, Role::Number).FontSize(32.0f);
        }
    }
    const auto progress = card.Bar("progressBar");
    progress->SetFillAmount(0.62f);
}

} // namespace

void BuildKitGallery() {
    RegisterRuntimeUi();
    SceneObject& root = SceneObject::Create("GameUIManager", false); // so that its views wake up wired
    const auto ui = MakeUi(root);
    const auto screen = ui.View<ScreenBase>("GalleryScreen", Transition::None);
    screen.GoldPill("goldText").At(TopRight)->SetText("12,450");
    screen.Text("screenTitle", "Garage", Role::Title).At(TopLeft).Shadowed();

    const auto left = screen.Card("controlsCard").Width(760.0f).At(Left);
    AddControls(left);
    const auto right = screen.Card("listCard").Width(620.0f).At(Right);
    AddList(right);
    // Set while the root is still inactive, because activation is what wakes the views.
    ui->autoOpenScreen = screen;
    root.SetActive(true);
}

void BuildPackageCustomizerGallery() {
    RegisterRuntimeUi();
    SceneObject& root = SceneObject::Create("GameUIManager", false);
    const auto ui = MakeUi(root);
    const auto screen = ui.View<ScreenBase>("PackageCustomizerScreen", Transition::None);
    const Node<Vexo_UI_Canvas_Customizer> canvas = BuildPackageCustomizer(screen);
    ui->autoOpenScreen = screen;
    root.SetActive(true);
    // These follow the activation, so they act on a canvas that is already awake. Both name the
    // decals, so that the class and the button agree; change them together.
    canvas->ChooseClass(canvas->decalsClass.Get());
    canvas->CheckButtonColors(canvas->decalsButton.Get());
}

void OpenKitPopupAndToast() {
    PopupBuilder::Build("Not enough gold", "Drive through the city to find coins, or watch a short ad.")
        .AddActionButton("Later")
        .AddActionButton("Watch ad")
        .Show();
    RuntimeUI::ShowToast("Kestrel GT unlocked");
}

} // namespace tolvane
