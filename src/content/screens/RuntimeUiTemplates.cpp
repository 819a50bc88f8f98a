#include "content/screens/RuntimeUiTemplates.h"

#include "content/screens/Kit.h"
#include "engine/canvas/LayoutHint.h"
#include "engine/core/Strings.h"
#include "engine/scene/Resources.h"
#include "foundation/helpers/LayoutElementWithMaxValues.h"
#include "ui/runtime/BlockScreenBehaviour.h"
#include "ui/runtime/DynamicPopupBehaviour.h"
#include "ui/runtime/FullScreenLoadingBehaviour.h"
#include "ui/runtime/PopupButtonBehaviour.h"
#include "ui/runtime/RuntimeUI.h"
#include "ui/runtime/RuntimeUISettings.h"
#include "ui/runtime/ToastBehaviour.h"

namespace tolvane {

namespace {

using namespace kit;

template <class Behaviour>
Node<Behaviour> CoverCanvas(SceneObject& root) {
    return Box(root).With<Behaviour>().Fill();
}

void BuildCanvas(SceneObject& root) {
    ScreenCanvas(root).Group("_Pool");
}

void BuildBlocker(SceneObject& root) {
    const auto blocker = CoverCanvas<BlockScreenBehaviour>(root);
    blocker->content = blocker.TouchArea("Content");
}

void BuildLoadingOverlay(SceneObject& root) {
    const auto overlay = CoverCanvas<FullScreenLoadingBehaviour>(root);
    const auto content = overlay.TouchArea("Content").Fill(-2.0f).Tint(theme::Night.WithAlpha(0.7f));
    overlay->content = content;
    content.Spinner("Spinner", 120.0f);
    overlay->loadingText =
        content.Text("Text_Loading", "", Role::Heading).Size(1200.0f, 60.0f).At(Center, 0.0f, -124.0f).Verbatim();
}

void BuildToast(SceneObject& root) {
    constexpr float StandHeight = theme::BannerHeight + 70.0f;
    const auto toast = CoverCanvas<ToastBehaviour>(root);
    const auto content = toast.Group("Content");
    toast->content = content;
    toast->animationStartPosition = content.Group("AnimationStartPosition").At(Bottom, 0.0f, StandHeight - 60.0f);
    toast->animationStandPosition = content.Group("AnimationStandPosition").At(Bottom, 0.0f, StandHeight);
    toast->animationEndPosition = content.Group("AnimationEndPosition").At(Bottom, 0.0f, StandHeight + 40.0f);
    // Where the bottom middle is taken, as on the driving view and most cards: at the top edge, under the driving
    // view's top row, in a lower corner, or higher in the middle. The handle hangs from its lower edge, which stands
    // there.
    constexpr float HandleHeight = 90.0f;
    constexpr float Aside = 480.0f; // from the middle, a quarter of the narrowest screen
    for (const float fromTop : {theme::Margin + HandleHeight, theme::HudTopRow + theme::Gap + HandleHeight}) {
        toast->otherStandPositions.push_back(content.Group("OtherStandPosition").At(Top, 0.0f, fromTop));
    }
    for (const float fromMiddle : {Aside, -Aside}) {
        toast->otherStandPositions.push_back(content.Group("OtherStandPosition").At(Bottom, fromMiddle, StandHeight));
    }
    // Last, above the driving view's speedometer, for a phone whose corners hold the touch controls.
    constexpr float AboveTheSpeedometer = 130.0f;
    toast->otherStandPositions.push_back(
        content.Group("OtherStandPosition").At(Bottom, 0.0f, StandHeight + AboveTheSpeedometer));

    const auto handle = content.Panel("Handle").Radius(40.0f).AsRow().Pad(44.0f, 21.0f).At(Bottom).PassThrough();
    handle->look.outlineColor = Color::White.WithAlpha(0.28f);
    toast->handle = handle;
    toast->backgroundImage = handle;
    toast->canvasGroup = handle;

    // Messages may quote a player's or a room's name.
    const auto message = handle.Paragraph("Text_Message", "").Verbatim().FontSize(32.0f);
    message->EditStyle().weight = FontWeight::SemiBold;
    LayoutElementWithMaxValues& limit = *message.With<LayoutElementWithMaxValues>();
    limit.useMaxWidth = true;
    limit.maxWidth = 900.0f;
    toast->messageText = message;
}

/// The icon of a message's button, by what it says; none for words that have no picture here.
std::string_view IconOfAction(std::string_view caption) {
    constexpr std::pair<std::string_view, std::string_view> Icons[] = {
        {"OK", "check"},     {"Retry", "refresh"},        {"Back", "arrow-left"}, {"Quit", "power"},
        {"Cancel", "close"}, {"Watch ad", "play-circle"}, {"Later", "clock"},
    };
    for (const auto& [words, icon] : Icons) {
        if (strings::EqualsIgnoreCase(caption, words)) {
            return icon;
        }
    }
    return {};
}

/// As on every card: the last action is the main one, gold, which Enter presses; of several, the first is the way
/// back, which Escape presses unless the card's cross takes that key.
void DressActions(DynamicPopupBehaviour& popup, std::span<const Ref<PopupButtonBehaviour>> buttons) {
    const bool crossShown = popup.closeButton && popup.closeButton->Object().IsActive();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const bool isMain = i + 1 == buttons.size();
        const std::string_view key = isMain ? "Return" : i == 0 && !crossShown ? "Escape" : "";
        const Node<EnhancedButton> button(Box(buttons[i]->Object()),
                                          *buttons[i]->Object().GetComponent<EnhancedButton>());
        Redress(button, isMain ? Tone::Primary : Tone::Secondary, key,
                IconOfAction(buttons[i]->text ? buttons[i]->text->Text() : std::string_view()));
    }
}

void BuildPopup(SceneObject& root) {
    const auto popup = CoverCanvas<DynamicPopupBehaviour>(root);
    const auto content = popup.Group("Content");
    popup->content = content;
    popup->backgroundButton = content.Dimmer("Image_Background");

    const auto card = content.Modal("Card", 860.0f);
    const auto head = card.Row("Head", 18.0f);
    head.Icon("Icon", "alert-circle-outline", 56.0f).Tint(theme::Gold);
    popup->titleText = head.Text("Text_Title", "", Role::Title).FontSize(48.0f).Align(Left).Grow().Verbatim();
    popup->bodyText = card.Paragraph("Text_Body", "").Align(Left).Tint(theme::Muted).Verbatim();
    // Centred, one or two alike, and each as wide as its words need past that.
    const auto action = card.Row("Buttons", theme::Gap)
                            .Pad({0.0f, 0.0f, 12.0f, 0.0f})
                            .PrimaryButton("Button_Reference", "OK", "check")
                            .Key("Return")
                            .With<PopupButtonBehaviour>();
    action.With<LayoutHint>()->minSize.x = 320.0f;
    action->button = action.With<EnhancedButton>();
    action->text = action.Caption();
    popup->referenceButton = action;
    popup->dressButtons = DressActions;
    popup->closeButton = card.CloseButton("Button_Close");
}

} // namespace

void RegisterRuntimeUi() {
    Resources::RegisterTemplate(RuntimeUI::CanvasPath, BuildCanvas);
    Resources::RegisterTemplate(RuntimeUI::BlockScreenPath, BuildBlocker);
    RuntimeUISettings::Register([] {
        auto settings = std::make_shared<RuntimeUISettings>();
        settings->toastDefaultBackgroundColor = theme::Night.WithAlpha(0.94f); // it is often shown over other text
        settings->toastBehaviourReference = ObjectTemplate::Create("Toast", BuildToast);
        settings->dynamicPopupBehaviourReference = ObjectTemplate::Create("Popup", BuildPopup);
        settings->fullScreenLoadingBehaviourReference = ObjectTemplate::Create("Loading", BuildLoadingOverlay);
        return settings;
    });
}

} // namespace tolvane
