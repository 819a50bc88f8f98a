#include "content/screens/HouseAdCards.h"

#include "content/screens/Kit.h"
#include "engine/canvas/FadeGroup.h"
#include "ui/widgets/KeyBadge.h"

namespace tolvane {
namespace {

using namespace kit;

constexpr int CardSortOrder = 1'000'000; // above the input blocker, which is up for as long as a card is
constexpr Vec2 RectangleSize{300.0f, 250.0f};

struct TipView {
    Ref<SceneObject> object;
    Ref<Label> tip;
};

/// A full-screen card stands the game still, and with it the frame hooks that fade a key badge in: its close button's
/// badge shows from the start, since that button is what its key presses for as long as the card is up.
void ShowBadgeWhileSuspended(const Box& button) {
    SceneObject* badge = button.Object().Find("KeyBadge");
    if (!badge) {
        return; // no keyboard
    }
    badge->GetComponent<KeyBadge>()->SetEnabled(false);
    badge->GetComponent<FadeGroup>()->alpha = 1.0f;
}

class HouseAdCards final : public HouseAdDisplay {
public:
    HouseAdCards() {
        SceneObject& root = SceneObject::Create("[HouseAds]", false);
        const auto canvas = ScreenCanvas(root, theme::AdViewsSortOrder);
        _canvas = canvas;
        BuildBanner(canvas);
        BuildRectangle(canvas.Group("rectangleLayer").Fill().SortOrder(theme::AdRectangleSortOrder));
        BuildCard(canvas.Group("cardLayer").Fill().SortOrder(CardSortOrder));
        root.KeepAcrossScenes();
        root.SetActive(true);
    }

    void ShowCard(bool rewarded, std::string_view tip) override {
        _card.tip->SetText(tip);
        _closeCaption->SetText(rewarded ? "Skip reward" : "Close");
        _rewarded = rewarded;
        _card.object->SetActive(true);
    }

    void SetCardSecondsLeft(float seconds) override {
        _timeBar->SetFillAmount(1.0f - seconds / HouseAds::CardSeconds);
        _timeText->Format("{} in {}", _rewarded ? "Reward" : "Back to the game", math::CeilToInt(seconds));
    }

    void HideCard() override { _card.object->SetActive(false); }

    void ShowView(AdFormat format, const AdViewPosition& position, std::string_view tip) override {
        const TipView& view = ViewOf(format);
        if (!view.object) {
            return;
        }
        const auto node = Box(*view.object).With<CanvasRect>();
        if (const Vec2* corner = std::get_if<Vec2>(&position)) {
            node.At(TopLeft, corner->x, corner->y);
        } else {
            constexpr std::array Anchors{Top, Bottom, Center, Right};
            const Vec2 anchor = Anchors[static_cast<std::size_t>(std::get<AdViewSpot>(position))];
            node.At(anchor, 0.0f, format == AdFormat::Banner ? 12.0f : 0.0f);
        }
        view.tip->SetText(tip);
        view.object->SetActive(true);
    }

    void HideView(AdFormat format) override {
        if (const Ref<SceneObject> object = ViewOf(format).object) {
            object->SetActive(false);
        }
    }

    float Density() const override { return _canvas ? _canvas->ScaleFactor() : 1.0f; }

private:
    const TipView& ViewOf(AdFormat format) const { return format == AdFormat::Mrec ? _rectangle : _banner; }

    void BuildBanner(const Box& canvas) {
        // A small screen sets the tip larger, and then it may take two lines.
        const auto banner =
            canvas.Shape("adBanner", theme::Night.WithAlpha(0.62f), 24.0f).Width(700.0f).MinHeight(48.0f);
        banner.AsRow(14.0f).Pad(14.0f, 4.0f).Align(Left).PassThrough().Inactive();
        banner.Chip("label", "AD").FontSize(16.0f);
        const auto tip = banner.Text("tip", "").FontSize(22.0f).Tint(theme::Text.WithAlpha(0.86f)).Grow();
        tip->EditStyle().wraps = true;
        _banner = {banner, tip};
    }

    void BuildRectangle(const Box& canvas) {
        const auto card = canvas.Panel("adRectangle").Size(RectangleSize.x, RectangleSize.y);
        card.AsColumn(10.0f, 24.0f).PassThrough().Inactive();
        const auto head = card.Row("head", 10.0f).Align(Left);
        head.Icon("icon", "lightbulb", 30.0f).Tint(theme::Gold);
        head.Text("title", "Driving tip", Role::Caption).Align(Left).Grow();
        // On the card's top edge, as a tab: beside the title it left that too little room on a small screen.
        const auto tab = card.Shape("label", theme::Raised, BoxLook::Round).AsRow().Pad(16.0f, 0.0f).Height(34.0f);
        tab.At(TopRight, 18.0f, -14.0f).Text("Text", "AD", Role::Caption).FontSize(16.0f).Tint(theme::Text);
        // A short tip reads on from the heading, rather than floating in the middle of the card.
        _rectangle = {card, card.Paragraph("tip", "").FontSize(27.0f).Align(TopLeft).Grow()};
    }

    void BuildCard(const Box& canvas) {
        const auto screen = canvas.Backdrop("adCard").Inactive();
        screen.Chip("label", "AD SLOT").At(TopLeft);

        const auto column = screen.Column("column", 30.0f).Width(1180.0f).Align(Center);
        column.Disc("badge", theme::Gold, 150.0f).Icon("icon", "lightbulb", 92.0f).Tint(theme::Ink);
        column.Text("title", "Driving tip", Role::Title).Tint(theme::Gold);
        _card = {screen, column.Paragraph("tip", "").FontSize(52.0f).Align(Center).Size(1180.0f, 150.0f)};
        _timeBar = column.Group("time").Size(520.0f, 12.0f).Bar("timeBar", theme::Gold, 12.0f);
        _timeText = column.Text("timeText", "", Role::Caption);

        const auto close = screen.SecondaryButton("adCloseButton", "Close", "close").At(TopRight).Key("Escape");
        _closeCaption = close.Caption();
        ShowBadgeWhileSuspended(close);
        close->Clicked.Add([this] { Dismissed(); });
    }

    Ref<Canvas> _canvas;
    TipView _banner;
    TipView _rectangle;
    TipView _card;
    Ref<Label> _closeCaption;
    Ref<Label> _timeText;
    Ref<CanvasImage> _timeBar;
    bool _rewarded = false;
};

} // namespace

std::unique_ptr<HouseAdDisplay> MakeHouseAdCards() {
    return std::make_unique<HouseAdCards>();
}

} // namespace tolvane
