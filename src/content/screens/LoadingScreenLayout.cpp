#include "content/screens/LoadingScreenLayout.h"

#include "content/screens/LoadingArt.h"
#include "engine/canvas/AspectFitter.h"
#include "engine/render/Texture.h"
#include "shell/loading/LoadingBar.h"

#include <future>

namespace tolvane {
namespace {

using namespace kit;

constexpr float BarWidth = 1280.0f;
constexpr float BarHeight = 12.0f;
// The loading rectangle ad is 300 by 250 at the centre; its frame stands this far around it.
constexpr Vec2 AdSize{300.0f, 250.0f};
constexpr float AdFrame = 22.0f;

/// Painted once a process, side by side: they are all that stands between the start and the first frame. Each is held
/// once, in its texture, and packed once it has been shown; the loading screen hands the driver's copy back whenever
/// it hides.
SerializedDictionary<SceneType, std::shared_ptr<Texture>> Posters() {
    constexpr TextureSampling Sampling{.wrap = TextureWrap::Clamp, .mipmaps = false};
    static std::future<Image> sunset = std::async(std::launch::async, PaintLoadingPoster, TimeOfDay::Sunset);
    static const auto garage = std::make_shared<Texture>(PaintLoadingPoster(TimeOfDay::Night), Sampling);
    static const auto city = std::make_shared<Texture>(sunset.get(), Sampling);
    garage->PackPixelsAside();
    city->PackPixelsAside();
    return {{SceneType::Starter, garage}, {SceneType::MainMenu, garage}, {SceneType::Game, city}};
}

void AddPoster(const Node<LoadingScreen>& view) {
    view->loadingBackgrounds = Posters();
    const std::shared_ptr<Texture> first = *view->loadingBackgrounds.Find(SceneType::Starter);
    // A wide screen crops more sky than road, so that the bar stays below the car.
    const auto picture = view.Picture("loadingBackground", first).At({0.5f, 0.28f}, 0.0f, 0.0f);
    picture->catchesPointer = true;
    const auto fitter = picture.With<AspectFitter>();
    fitter->mode = AspectFitter::Mode::CoverParent;
    fitter->aspect = static_cast<float>(first->Width()) / static_cast<float>(first->Height());
    view->loadingBackground = picture;
}

/// The posters leave their middle to sky and water, with the car below it, so that this frame covers no part of the
/// picture that matters at any shape of screen.
void AddAdSlot(const Node<LoadingScreen>& view) {
    const auto slot = view.Panel("adSlot")
                          .Size(AdSize.x + 2.0f * AdFrame, AdSize.y + 2.0f * AdFrame)
                          .At(Center, 0.0f, 0.0f)
                          .Radius(theme::PanelRadius + 8.0f)
                          .Tint(theme::Night.WithAlpha(0.3f))
                          .PassThrough()
                          .Inactive();
    // A pane of glass around the card, which casts its own shadow: a second shadow and a coloured rim made a box in a
    // box of it, muddy over the sunset.
    slot->look.glowSize = 0.0f;
    view->adSlot = Ref<SceneObject>(&slot.Object());
}

void AddTitle(const Box& view) {
    const auto title = view.Column("title", 6.0f).Align(Left).At(TopLeft, 110.0f, 84.0f);
    title.Text("name", "Tolvane", Role::Display).FontSize(168.0f);
    const auto motto = title.Row("motto", 18.0f).Pad(10.0f, 0.0f);
    motto.Shape("stripe", theme::Gold, 3.0f).Size(84.0f, 6.0f);
    motto.Text("text", "The city is yours to drive", Role::Caption).FontSize(28.0f).Tint(theme::Text);
}

void AddBar(const Node<LoadingScreen>& view) {
    const auto status = view.Group("status").Size(BarWidth, 64.0f).At(Bottom, 0.0f, theme::BannerHeight - 20.0f);
    view->descriptionText = status.Text("descriptionText", LoadingScreen::DefaultDescription).At(TopLeft, 0.0f, 0.0f);

    const auto bar =
        status.ProgressBar("loadingBar", theme::Hairline, BarHeight, 14.0f).Width(BarWidth).At(Bottom, 0.0f, 0.0f);
    bar->percentText =
        status.Text("percentText", "0%", Role::Number).FontSize(34.0f).Tint(theme::Gold).At(TopRight, 0.0f, -2.0f);
    view->loadingBar = bar;
}

} // namespace

Node<LoadingScreen> BuildLoadingScreen(const Box& ui) {
    const auto view = ui.View<LoadingScreen>("LoadingScreen");
    view->rebaseBackHistoryWhenOpened = true;
    AddPoster(view);
    AddAdSlot(view);
    AddTitle(view);
    AddBar(view);
    return view;
}

} // namespace tolvane
