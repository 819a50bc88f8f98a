#include "content/screens/GameplayScreenLayout.h"

#include "content/screens/DrivingControls.h"
#include "content/screens/MicroGoalPanelLayout.h"
#include "content/screens/MinimapLayout.h"
#include "engine/canvas/Sprite.h"
#include "gameplay/hud/DamageGaugeView.h"
#include "gameplay/hud/GoldWidget.h"
#include "gameplay/hud/ScreenDragArea.h"
#include "gameplay/hud/ScreenJoystick.h"
#include "gameplay/hud/SpeedometerReadout.h"
#include "gameplay/hud/TachometerReadout.h"
#include "gameplay/hud/TouchControlsOnly.h"
#include "vehicles/physics/Vexo_DashboardInputs.h"
#include "vehicles/physics/Vexo_MobileButtons.h"

namespace tolvane {
namespace {

using namespace kit;

// The HUD keeps to the edges. The touch controls take the bottom corners, 520 wide and 450 high; the clusters stand
// above them, the speedometer between them over the banner, and the top left corner is left to the map.
constexpr float ClusterEdge = 64.0f;
constexpr float ClusterBottom = 472.0f;
constexpr float NitroSize = 150.0f;
constexpr float SideButtonSize = 104.0f;
constexpr Color NitroCyan = Color::Hex(0x4BDDEC);

/// A small round badge on a button's corner that says "this one plays an ad".
Node<CanvasImage> AdBadge(const Box& parent, std::string_view name) {
    const auto badge = parent.Disc(name, theme::Green, 46.0f).At(TopLeft, -8.0f, -8.0f);
    badge->look.outlineWidth = 3.0f;
    badge->look.outlineColor = theme::Night;
    badge.Icon("Icon", "youtube-play", 26.0f).Tint(Color::Hex(0x06210F));
    return badge;
}

void AddGold(const Node<GameplayScreen>& view) {
    // It grows to the left as the gold grows, with the way to free gold in front of it.
    const auto bar = view.Row("goldBar", 12.0f).At(TopRight, theme::Margin + 88.0f + theme::Gap, theme::Margin + 6.0f);
    const auto more = bar.RoundButton("goldButton", "plus", 64.0f, Tone::Primary);
    const auto amount = bar.GoldPill("goldWidget");
    const auto gold = amount.With<GoldWidget>();
    gold->amountText = amount;
    gold->coinIcon = amount.Object().Find("Coin")->GetComponent<CanvasRect>();
    gold->goldButton = more;
    view->goldWidget = amount;
}

void AddSpeedometer(const Node<GameplayScreen>& view, const Box& driving) {
    const auto area = driving.Panel("speedometerArea")
                          .AsRow(22.0f)
                          .Pad({16.0f, 40.0f, 10.0f, 10.0f})
                          .At(Bottom, 0.0f, theme::BannerHeight + 8.0f);
    area->look.cornerRadius = 62.0f;
    area->catchesPointer = false;
    const auto dashboard = area.With<Vexo_DashboardInputs>();

    const auto revs = area.Ring("revsDial", 104.0f, 10.0f, Color::White, 270.0f);
    revs->look.glowSize = 10.0f;
    revs->look.glowColor = Color::White.WithAlpha(0.25f);
    const auto tachometer = area.With<TachometerReadout>();
    tachometer->inputs = dashboard;
    tachometer->revsFill = revs;
    const auto gear = revs.Column("gear", 0.0f);
    tachometer->gearLabel = gear.Text("gearText", "N", Role::Number).FontSize(44.0f);
    gear.Text("gearCaption", "GEAR", Role::Caption).FontSize(13.0f);

    const auto readout = area.Column("readout", -6.0f).Align(Left);
    const auto speedometer = area.With<SpeedometerReadout>();
    speedometer->inputs = dashboard;
    speedometer->speedLabel = readout.Text("speedText", "0", Role::Display).FontSize(80.0f).Width(176.0f).Align(Left);
    speedometer->unitLabel = readout.Text("unitText", "KM/H", Role::Caption).Align(Left);
    view->speedometerArea = area;
}

void AddNitro(const Node<GameplayScreen>& view, const Box& cluster) {
    const auto nitro = cluster.RoundButton("nitroButton", "fire", NitroSize);
    nitro->disabledLook = {}; // it is off while a boost runs, which its ring shows
    view->nitroButton = nitro;
    view->nitroIconImage = nitro.Symbol();

    const auto fill = nitro.Shape("nitroActiveFill", NitroCyan, BoxLook::Round).Fill(-7.0f).Inactive();
    fill->look.ringWidth = 9.0f;
    fill->look.glowSize = 16.0f;
    fill->look.glowColor = NitroCyan.WithAlpha(0.45f);
    fill->type = ImageType::Filled;
    fill->fill = {.method = FillMethod::Radial, .origin = 2};
    view->nitroActiveFill = fill;
    view->nitroDurationText = fill.Chip("nitroDuration", "5", NitroCyan).At(Top, 0.0f, -26.0f).FontSize(26.0f);

    view->nitroCountText = nitro.Chip("nitroCount", "2", theme::Night).At(TopRight, -10.0f, -6.0f).FontSize(26.0f);
    view->nitroRewardedIconObject = AdBadge(nitro, "nitroRewardedIcon");
    nitro.Key("F"); // last, so that its badge stays over the ring
}

void AddRightCluster(const Node<GameplayScreen>& view, const Box& driving) {
    const auto cluster = driving.Row("rightCluster", 26.0f).Align(Bottom).At(BottomRight, ClusterEdge, ClusterBottom);

    const auto drift = cluster.Column("drift", 8.0f);
    const auto driftButton = drift.RoundButton("driftButton", "steering", SideButtonSize);
    view->driftButton = driftButton;
    view->driftButtonImage = driftButton.Symbol();
    view->driftOffSprite = Sprite::Icon("steering");
    view->driftOnSprite = Sprite::Icon("vector-curve");
    // On a pill of its own: the caption stands over bright floors too.
    drift.Chip("driftCaption", "DRIFT", theme::Panel).Height(34.0f);

    AddNitro(view, cluster);

    view->exitVehicleButton =
        driving.RoundButton("exitVehicleButton", "exit-to-app", SideButtonSize)
            .At(BottomRight, ClusterEdge + NitroSize + 26.0f + SideButtonSize + 26.0f, ClusterBottom)
            .Inactive();
}

void AddLeftCluster(const Node<GameplayScreen>& view, const Box& driving) {
    const auto cluster = driving.Row("leftCluster", 20.0f).Align(Bottom).At(BottomLeft, ClusterEdge, ClusterBottom);

    const auto panel = cluster.Panel("damageGauge").AsRow(14.0f).Pad({22.0f, 26.0f, 0.0f, 0.0f}).Height(92.0f);
    panel->look.cornerRadius = 46.0f;
    const auto gauge = panel.With<DamageGaugeView>();
    gauge->gaugeImage = panel.Icon("engineIcon", "engine", 50.0f);
    const auto numbers = panel.Column("health", -4.0f).Align(Left);
    gauge->healthText = numbers.Text("healthText", "100", Role::Number).FontSize(36.0f).Width(70.0f).Align(Left);
    numbers.Text("healthCaption", "ENGINE", Role::Caption).FontSize(16.0f);
    view->damageGauge = gauge;

    const auto fix = cluster.RoundButton("fixButton", "wrench", 92.0f);
    view->fixButton = fix;
    view->fixAdStateObject = AdBadge(fix, "fixAdState").Inactive();

    view->recoveryButton = cluster.RoundButton("recoveryButton", "backup-restore", 92.0f);
}

/// A popup text high over the road, for the score of a drift or a jump. The node is its root; the text is in it.
Node<FadeGroup> AddScorePopup(const Box& view, std::string_view name, std::string_view textName, const Color& color) {
    const auto root = view.Group(name).Size(900.0f, 170.0f).At(Top, 0.0f, 150.0f).Inactive();
    root.GetRect().SetPivot(Center); // it swells about its middle
    root.GetRect().SetAnchoredPosition({0.0f, -255.0f});
    root.Text(textName, "", Role::Display).FontSize(76.0f).Tint(color).Fill().Align(Center);
    return root.PassThrough().With<FadeGroup>();
}

void AddPopups(const Node<GameplayScreen>& view) {
    const auto drift = AddScorePopup(view, "driftIndicator", "driftScoreText", theme::Gold);
    view->driftIndicatorRoot = drift;
    view->driftCanvasGroup = drift;
    view->driftScoreText = drift.Caption();

    const auto air = AddScorePopup(view, "airIndicator", "airTimeText", theme::Green);
    view->airIndicatorRoot = air;
    view->airCanvasGroup = air;
    view->airTimeText = air.Caption();
}

void AddOnFootControls(const Node<GameplayScreen>& view) {
    const auto controls = view.Group("onFootControls").Inactive();
    view->onFootControlsRoot = controls;
    view->cameraDragArea = controls.TouchArea("cameraDragArea").With<ScreenDragArea>();

    const auto base =
        controls.Disc("moveJoystick", theme::Night.WithAlpha(0.4f), 300.0f).At(BottomLeft, ClusterEdge, ClusterEdge);
    base->catchesPointer = true;
    base->look.outlineWidth = 3.0f;
    base->look.outlineColor = Color::White.WithAlpha(0.35f);
    const auto joystick = base.With<ScreenJoystick>();
    joystick->background = base;
    joystick->knob = base.Disc("Knob", Color::White.WithAlpha(0.85f), 120.0f);
    joystick->radius = 110.0f;
    view->moveJoystick = joystick;

    // In the corner, and the camera beside it; the row closes up when there is no jump button.
    const auto corner = controls.Row("cornerButtons", 20.0f).At(BottomRight, ClusterEdge, 120.0f);
    view->cameraToggleButton = corner.RoundButton("cameraToggleButton", "camera-switch");
    view->jumpButton = corner.RoundButton("jumpButton", "arrow-up-bold", 150.0f);
    // The stick and the jump button are for thumbs. With a keyboard, W, A, S, D walk and Space jumps.
    controls.With<TouchControlsOnly>()->objects = {Ref<SceneObject>(base),
                                                   Ref<SceneObject>(&view->jumpButton->Object())};
    view->enterVehicleButton = controls.PrimaryButton("enterVehicleButton", "Get in", "car")
                                   .At(BottomRight, ClusterEdge, ClusterBottom)
                                   .Key("Return")
                                   .Inactive();
    view->onFootPauseButton = controls.RoundButton("onFootPauseButton", "pause").At(TopRight).Key("Escape");
}

} // namespace

Node<GameplayScreen> BuildGameplayScreen(const Box& ui) {
    const auto view = ui.View<GameplayScreen>("GameplayScreen");
    view->rebaseBackHistoryWhenOpened = true;
    // What only a driver needs goes while the player walks, and the on-foot controls take its place.
    const auto driving = view.Group("drivingLayout");
    view->vexoControlsRoot = driving;
    BuildDrivingControls(driving);
    AddOnFootControls(view);
    AddPopups(view);
    AddSpeedometer(view, driving);
    AddLeftCluster(view, driving);
    AddRightCluster(view, driving);
    BuildMinimap(view); // it follows the walker too
    view->pauseButton = driving.RoundButton("pauseButton", "pause").At(TopRight).Key("Escape");
    AddGold(view);
    BuildMicroGoalPanel(driving); // the goals are the driver's
    return view;
}

} // namespace tolvane
