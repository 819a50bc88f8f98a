/*
 * Runs a two-stage flow: a category menu, then a strip of items for one aspect of the current car.
 * Tapping an owned item saves it at once; tapping another previews it on the car and opens the
 * purchase area, where gold or a rewarded ad completes it. Plates differ: design, text and text
 * color gather in a basket that is paid for as one. A preview changes the car's look and not the
 * save, so a change of stage, aspect or finish tab goes through RevertPreview first. The camera is
 * framed around the panels that are visible.
 */
#include "garage/customization/CustomizationScreen.h"

#include "engine/canvas/CanvasRect.h"
#include "engine/canvas/CanvasTree.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/TextField.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "engine/render/Screen.h"
#include "foundation/scopes/ServiceLocator.h"
#include "gameplay/hud/UIFx.h"
#include "garage/customization/CustomizationConfig.h"
#include "garage/customization/CustomizationWidgets.h"
#include "garage/customization/VehicleCustomizationBehaviour.h"
#include "garage/customization/VehicleCustomizationCatalog.h"
#include "garage/garage/GarageManager.h"
#include "garage/garage/GarageOrbitCameraController.h"
#include "monetization/ads/IAdService.h"
#include "monetization/ads/MediationAdService.h"
#include "monetization/analytics/AnalyticsEvents.h"
#include "monetization/analytics/IAnalyticsService.h"
#include "shell/remoteconfig/VarnexConfigResolver.h"
#include "shell/save/SaveManager.h"
#include "ui/navigation/GameUIManager.h"
#include "ui/runtime/RuntimeUI.h"
#include "ui/widgets/EnhancedButton.h"
#include "ui/widgets/OptionalParts.h"
#include "vehicles/behaviours/MainVehicleBehaviour.h"

namespace tolvane {
namespace {

namespace Params = AnalyticsEvents::Params;
using Aspect = VehicleCustomizationAspect;

constexpr std::string_view NotEnoughGoldToast = "Not enough gold";
constexpr float FocusSeconds = 0.6f;
constexpr float FrameClearance = 0.025f; // of the screen's width

// Tests the reference before dereferencing it, so an unset root reaches the effects as a null
// pointer.
SceneObject* ObjectOf(const Ref<SceneObject>& object) {
    return object ? &*object : nullptr;
}

} // namespace

std::shared_ptr<VehicleCustomizationCatalog> CustomizationScreen::Catalog() {
    return VehicleCustomizationCatalog::Instance();
}

void CustomizationScreen::OnCreate() {
    ScreenBase::OnCreate();
    Wire(backButton, this, [] {
        if (const Ref<GameUIManager> ui = GameUIManagerInstance()) {
            ui->Back();
        }
    });
    // Each category opens on a fixed aspect; for Colors the saved finish may then turn BodyColor
    // into DualColor or Livery.
    Wire(rimsCategoryButton, this, [this] { EnterStage2(Stage::Rims, Aspect::Rim); });
    Wire(colorsCategoryButton, this, [this] { EnterStage2(Stage::Colors, Aspect::BodyColor); });
    Wire(platesCategoryButton, this, [this] { EnterStage2(Stage::Plates, Aspect::Plate); });
    Wire(bodyColorButton, this, [this] { SwitchColorAspect(Aspect::BodyColor); });
    Wire(rimColorButton, this, [this] { SwitchColorAspect(Aspect::RimColor); });
    Wire(glassColorButton, this, [this] { SwitchColorAspect(Aspect::GlassColor); });
    Wire(neonColorButton, this, [this] { SwitchColorAspect(Aspect::NeonColor); });
    Wire(caliperColorButton, this, [this] { SwitchColorAspect(Aspect::CaliperColor); });
    Wire(smokeColorButton, this, [this] { SwitchColorAspect(Aspect::SmokeColor); });
    Wire(buyGoldButton, this, [this] { OnBuyGoldClicked(); });
    Wire(watchAdButton, this, [this] { OnWatchAdClicked(); });
    if (plateTextInput) {
        plateTextInput->characterLimit = PlateTextMaxLength;
        // The field shows the plate as it is, and the first letter typed starts a new one.
        plateTextInput->selectsAllOnEdit = true;
        // Only ASCII goes through toupper, which is undefined for values that do not fit an
        // unsigned char. An 'a' (0x61) becomes 'A' (0x41), while any character from 0x80 up is
        // kept as typed.
        plateTextInput->validator = [](const std::string&, int, char32_t character) {
            return character < 0x80 ? static_cast<char32_t>(std::toupper(static_cast<int>(character))) : character;
        };
        plateTextInput->ValueChanged.Add(this, &CustomizationScreen::OnPlateTextChanged);
    }
    if (textColorPalette) {
        textColorPalette->ColorChanged.Add(this, &CustomizationScreen::OnPlateTextColorChanged);
    }
}

void CustomizationScreen::OnDestroy() {
    Unwire({backButton, rimsCategoryButton, colorsCategoryButton, platesCategoryButton, bodyColorButton, rimColorButton,
            glassColorButton, neonColorButton, caliperColorButton, smokeColorButton, buyGoldButton, watchAdButton},
           this);
    if (plateTextInput) {
        plateTextInput->ValueChanged.Remove(this);
    }
    if (textColorPalette) {
        textColorPalette->ColorChanged.Remove(this);
    }
    ScreenBase::OnDestroy();
}

void CustomizationScreen::OnBeforeShowing(bool immediate, const UIData& uiData) {
    ScreenBase::OnBeforeShowing(immediate, uiData);
    _config = VarnexConfigResolver::Get<CustomizationConfig>(VarnexFlagKeys::CustomizationConfig);
    // The car may have changed since the last showing, so the cached behaviour and the id are
    // dropped before the garage is asked again. Everything below, down to GoToCategory, works from
    // the new id.
    _live = {};
    _vehicleId = VehicleID::None;
    if (!GarageManager::Exists()) {
        Log::Error("[Customization] No GarageManager available; cannot resolve the live vehicle.");
    } else {
        _vehicleId = GarageManager::Instance()->CurrentVehicleId();
        if (!Live() && GarageManager::Instance()->CurrentVehicleBehaviour()) {
            const Ref<MainVehicleBehaviour> car = GarageManager::Instance()->CurrentVehicleBehaviour();
            // Live() also returns null when the behaviour reports another vehicle's id. This
            // second look separates the two cases, so that the error is logged for a component
            // that is really absent.
            if (!car->Object().GetComponent<VehicleCustomizationBehaviour>()) {
                Log::Error("[Customization] Live vehicle for {} has no VehicleCustomizationBehaviour.",
                           ToString(_vehicleId));
            }
        }
    }
    if (GarageOrbitCameraController::Exists()) {
        // Taken before GoToCategory, which turns the camera back to this heading.
        _openingHeading = GarageOrbitCameraController::Instance()->Heading();
    }
    GoToCategory();
}

// Puts the saved look back whether or not a preview is pending, and stops the smoke. The flags are
// cleared directly; the purchase area is hidden at the next showing, when GoToCategory runs
// RevertPreview.
void CustomizationScreen::OnHidden(bool immediate) {
    ScreenBase::OnHidden(immediate);
    if (VehicleCustomizationBehaviour* live = Live()) {
        live->SetSmokePreviewPlaying(false);
        live->RevertToSaved();
    }
    if (GarageOrbitCameraController::Exists()) {
        // The car goes back to the side that it was shown from, for the menu and whatever screen comes next.
        GarageOrbitCameraController::Instance()->FocusDefault(FocusSeconds);
        GarageOrbitCameraController::Instance()->FocusHeading(_openingHeading, FocusSeconds);
    }
    _finishPreviewed = _hasPending = _plateTextPending = _plateColorPending = false;
    _live = {};
}

// Finds the customization behaviour of the current car, or null. The cached reference is used as
// long as it reports _vehicleId; otherwise the garage's car is looked up again. A behaviour with
// another id is refused, so a preview cannot land on the wrong car. The answer can change between
// calls, which is why callers test it each time.
VehicleCustomizationBehaviour* CustomizationScreen::Live() {
    if (_live && _live->VehicleId() == _vehicleId) {
        return &*_live;
    }
    _live = {};
    if (_vehicleId == VehicleID::None || !GarageManager::Exists()) {
        return nullptr;
    }
    const Ref<MainVehicleBehaviour> car = GarageManager::Instance()->CurrentVehicleBehaviour();
    auto* look = car ? car->Object().GetComponent<VehicleCustomizationBehaviour>() : nullptr;
    if (!look || look->VehicleId() != _vehicleId) {
        return nullptr;
    }
    _live = look;
    return look;
}

// The finish the car has when none is saved. With no live car it falls back to Flat, so that a tab
// can still be active.
int CustomizationScreen::DefaultFinishValue() {
    VehicleCustomizationBehaviour* live = Live();
    return live ? live->DefaultBodyFinish() : static_cast<int>(BodyFinish::Flat);
}

// Converts the car's zero-based stock rim into a catalog value, which counts from 1: index 2 gives
// 3. With no car, or a negative index, the result is 0, meaning that no catalog entry is known as
// the stock rim.
int CustomizationScreen::DefaultRimValue() {
    VehicleCustomizationBehaviour* live = Live();
    return live && live->DefaultRimIndex() >= 0 ? live->DefaultRimIndex() + 1 : 0;
}

int CustomizationScreen::SavedFinish() const {
    return SaveManager::GetSelectedCustomization(_vehicleId, Aspect::BodyFinish);
}

// The tab that matches the car's saved look. A saved 0 stands for the car's own finish, so a car
// that comes in Matte rests on tab 2 until another finish is saved; a saved 5 rests on Livery.
int CustomizationScreen::RestingFinishTab() {
    const int saved = SavedFinish();
    return saved != 0 ? saved : DefaultFinishValue();
}

// Picks the aspect whose entries fill the strip under a finish tab: 4 lists dual colors, 5 lists
// liveries, and the plain finishes 1 to 3 share the body colors.
VehicleCustomizationAspect CustomizationScreen::AspectForFinish(int tab) {
    return tab == static_cast<int>(BodyFinish::DualColor) ? Aspect::DualColor
           : tab == static_cast<int>(BodyFinish::Livery)  ? Aspect::Livery
                                                          : Aspect::BodyColor;
}

bool CustomizationScreen::IsBodyPaint(VehicleCustomizationAspect aspect) {
    return aspect == Aspect::BodyColor || aspect == Aspect::DualColor || aspect == Aspect::Livery;
}

int CustomizationScreen::PriceFor(VehicleCustomizationAspect aspect) const {
    return _config ? _config->GetPrice(aspect) : 0;
}

// The aspect is tested as well, because the same pending fields serve the strip of every aspect.
bool CustomizationScreen::PlateDesignPending() const {
    return _hasPending && _pendingAspect == Aspect::Plate;
}

void CustomizationScreen::ApplyToLive(VehicleCustomizationAspect aspect, int value) {
    VehicleCustomizationBehaviour* live = Live();
    if (!live) {
        return;
    }
    switch (aspect) {
    case Aspect::BodyColor:
        live->PreviewBodyColor(value);
        break;
    case Aspect::Rim:
        live->PreviewRim(value);
        break;
    case Aspect::RimColor:
        live->PreviewRimColor(value);
        break;
    case Aspect::GlassColor:
        live->PreviewGlassColor(value);
        break;
    case Aspect::NeonColor:
        live->PreviewNeonColor(value);
        break;
    case Aspect::Plate:
        live->PreviewPlate(value);
        break;
    case Aspect::BodyFinish:
        live->PreviewBodyFinish(value);
        break;
    case Aspect::DualColor:
        live->PreviewDualColor(value);
        break;
    case Aspect::Livery:
        live->PreviewLivery(value);
        break;
    case Aspect::CaliperColor:
        live->PreviewCaliperColor(value);
        break;
    case Aspect::SmokeColor:
        live->PreviewSmokeColor(value);
        break;
    // These two are free text and a free color rather than catalog values, so they are previewed
    // by OnPlateTextChanged and OnPlateTextColorChanged.
    case Aspect::PlateText:
    case Aspect::PlateTextColor:
        break;
    }
}

// Undoes on the car whatever was previewed but not bought. The flags have to be read before they
// are cleared, since they decide whether the car needs reverting. ClearPending runs in either
// case, so the purchase area is hidden even when nothing was previewed.
void CustomizationScreen::RevertPreview() {
    if (_hasPending || _plateTextPending || _plateColorPending || _finishPreviewed) {
        if (VehicleCustomizationBehaviour* live = Live()) {
            live->RevertToSaved();
        }
    }
    _finishPreviewed = _plateTextPending = _plateColorPending = false;
    ClearPending();
}

// Drops the strip's pending item and hides the offer, but leaves the car's look and the pending
// plate text and color alone; callers that want those gone handle them separately. The car is
// framed again because the offer no longer takes up room.
void CustomizationScreen::ClearPending() {
    _hasPending = false;
    SetShown(purchaseRoot, false);
    FrameCar();
}

void CustomizationScreen::GoToCategory() {
    RevertPreview();
    // Set after RevertPreview and before the calls below, which read it: outside Colors the smoke
    // preview stops, and in Category the camera returns to the opening heading.
    _stage = Stage::Category;
    UpdateSmokePreview();
    UIFx::FadeSlideIn(ObjectOf(stage1Root), {0.0f, -50.0f}, 0.25f);
    SetShown(stage2Root, false);
    FrameCar(); // forgets the framing of the part
    SetText(titleText, "CUSTOMIZE");
    VehicleCustomizationBehaviour* live = Live();
    // Needs a live car that has a plate; without a car the category is hidden too.
    SetShown(platesCategoryButton, live && live->HasPlate());
    ApplyCameraFocus();
}

// Opens the item strip for one category. The order matters: the old preview is reverted first,
// then stage and aspect are set, then the panels are switched, and the camera comes last because
// its framing measures the panels that are on screen.
void CustomizationScreen::EnterStage2(Stage stage, VehicleCustomizationAspect aspect) {
    RevertPreview();
    _stage = stage;
    _aspect = aspect;
    SetShown(stage1Root, false);
    UIFx::FadeSlideIn(ObjectOf(stage2Root), {0.0f, -60.0f}, 0.25f);
    SetShown(colorToggleRoot, stage == Stage::Colors);
    SetShown(platePanelRoot, stage == Stage::Plates);
    SetText(titleText, stage == Stage::Rims ? "RIMS" : stage == Stage::Colors ? "COLORS" : "PLATE");
    if (stage == Stage::Plates) {
        // Loads the saved text and color and empties the basket, so nothing from an earlier visit
        // is offered.
        RefreshPlatePanel();
    }
    // May replace _aspect, so it has to precede the strip and the toggles, which read it. With
    // Livery saved as the finish, Colors opens on the liveries although it was entered with
    // BodyColor. For other aspects the call just hides the finish row.
    EnterBodyModeIfNeeded(stage == Stage::Colors && aspect == Aspect::BodyColor);
    BuildStrip();
    RefreshColorToggles();
    UpdateSmokePreview();
    ApplyCameraFocus();
}

void CustomizationScreen::SwitchColorAspect(VehicleCustomizationAspect aspect) {
    // The comparison is with the exact aspect: while the strip shows dual colors or liveries, the
    // body button still passes and goes back to the tab of the saved finish.
    if (_stage != Stage::Colors || aspect == _aspect) {
        return;
    }
    RevertPreview();
    _aspect = aspect;
    EnterBodyModeIfNeeded(aspect == Aspect::BodyColor);
    BuildStrip();
    RefreshColorToggles();
    UpdateSmokePreview();
    ApplyCameraFocus();
}

// Shows or hides the finish tabs. When they are shown, the tab always starts from the saved
// finish, and _aspect follows the tab instead of staying at what the caller set.
void CustomizationScreen::EnterBodyModeIfNeeded(bool on) {
    SetShown(finishRowRoot, on);
    if (on) {
        _activeFinishTab = RestingFinishTab();
        _aspect = AspectForFinish(_activeFinishTab);
        BuildFinishRow();
    }
}

void CustomizationScreen::BuildFinishRow() {
    const auto catalog = Catalog();
    if (!catalog || !finishContainer || !finishItemTemplate) {
        return;
    }
    const int count = catalog->CountFor(Aspect::BodyFinish);
    // Tabs are kept between visits and created just for the shortfall, so each gets its click
    // handler once. The second visit with the same catalog creates none.
    while (std::ssize(_finishItems) < count) {
        FinishOptionButton& tab =
            Instantiate(*finishItemTemplate, {.parent = &finishContainer->Object(), .active = true});
        tab.Clicked.Add(this, [this](FinishOptionButton& clicked) { OnFinishItemClicked(clicked); });
        _finishItems.emplace_back(&tab);
    }
    RefreshFinishRow();
    for (std::size_t index = 0; index < _finishItems.size(); ++index) {
        if (_finishItems[index]) {
            UIFx::PopIn(&_finishItems[index]->GetTransform(), static_cast<float>(index) * 0.03f, 0.22f, 0.7f);
        }
    }
}

void CustomizationScreen::RefreshFinishRow() {
    const auto catalog = Catalog();
    if (!catalog) {
        return;
    }
    for (std::size_t index = 0; index < _finishItems.size(); ++index) {
        // Value 0, None, has no tab of its own, so index 0 stands for Flat (1) and index 4 for
        // Livery (5).
        const int value = static_cast<int>(index) + 1;
        if (_finishItems[index]) {
            _finishItems[index]->Setup(value, catalog->DisplayNameFor(Aspect::BodyFinish, value),
                                       _activeFinishTab == value);
        }
    }
}

// Switches the tab and previews its finish, without saving anything; the finish is saved together
// with a paint chosen under it. The camera is left alone, since body colors, dual colors and
// liveries share one focus.
void CustomizationScreen::OnFinishItemClicked(FinishOptionButton& tab) {
    if (_vehicleId == VehicleID::None || tab.Value() == _activeFinishTab) {
        return;
    }
    RevertPreview();
    _activeFinishTab = tab.Value();
    // On the resting tab the revert above has already restored the right finish. Elsewhere the
    // flag records the preview, so that RevertPreview undoes it even if no item is ever tapped.
    if (_activeFinishTab != RestingFinishTab()) {
        if (VehicleCustomizationBehaviour* live = Live()) {
            live->PreviewBodyFinish(_activeFinishTab);
            _finishPreviewed = true;
        }
    }
    _aspect = AspectForFinish(_activeFinishTab);
    BuildStrip();
    RefreshFinishRow();
}

// Fills the strip for _aspect, reusing buttons across aspects. Any pending item is dropped first,
// because the buttons are about to stand for other things. _aspect and, for body paint,
// _activeFinishTab must be final by now, as they decide which entries are shown and marked.
void CustomizationScreen::BuildStrip() {
    ClearPending();
    const auto catalog = Catalog();
    if (!catalog || !itemsContainer || !itemButtonTemplate) {
        Log::Error("[Customization] Cannot build the strip: no {}.", !catalog          ? "catalog"
                                                                     : !itemsContainer ? "strip container"
                                                                                       : "item template");
        return;
    }
    const int count = catalog->CountFor(_aspect);
    // One button more than the catalog has entries, because value 0 is the stock look. Twelve
    // colors need 13 buttons. The pool grows and never shrinks, so each button keeps its index as
    // its value.
    while (std::ssize(_items) < count + 1) {
        CustomizationItemButton& item =
            Instantiate(*itemButtonTemplate, {.parent = &itemsContainer->Object(), .active = true});
        item.Clicked.Add(this, [this](CustomizationItemButton& clicked) { OnItemClicked(clicked); });
        // Named by the value it stands for, so that a script can pick it.
        item.Object().SetName("Item " + std::to_string(_items.size()));
        _items.emplace_back(&item);
    }
    const int price = PriceFor(_aspect);
    VehicleCustomizationBehaviour* live = Live();
    for (std::size_t index = 0; index < _items.size(); ++index) {
        const Ref<CustomizationItemButton>& item = _items[index];
        if (!item) {
            continue;
        }
        const int value = static_cast<int>(index);
        // Hides buttons left over from a longer aspect: with 13 in the pool and 4 entries, values
        // 5 to 12 are switched off. Values up to the count can still be hidden by the aspect's own
        // rule.
        const bool shown = value <= count && ShouldShowValue(_aspect, value);
        item->Object().SetActive(shown);
        if (!shown) {
            continue;
        }
        std::optional<Color> swatch;
        if (value > 0) {
            swatch = catalog->TryGetColor(_aspect, value);
        } else if (live) {
            // The catalog's entries start at 1, so the stock color has to come from the car
            // itself; without a car the entry has no swatch.
            swatch = live->TryGetDefaultColor(_aspect);
        }
        SpritePtr icon;
        if (_aspect == Aspect::Rim) {
            // The stock entry borrows the icon of the catalog rim that the car comes with, and the
            // name below is chosen the same way.
            icon = catalog->RimIconFor(value > 0 ? value : DefaultRimValue());
        } else if (_aspect == Aspect::Plate && value > 0) {
            icon = catalog->PlateFor(value) ? catalog->PlateFor(value)->icon : nullptr;
        } else if (_aspect == Aspect::Livery && value > 0) {
            icon = catalog->LiveryFor(value) ? catalog->LiveryFor(value)->icon : nullptr;
        }
        const std::string name = _aspect == Aspect::Rim && value == 0
                                     ? catalog->DisplayNameFor(Aspect::Rim, DefaultRimValue())
                                     : catalog->DisplayNameFor(_aspect, value);
        // An entry without a name takes the name of entry 0. White merely fills the color argument
        // when there is no swatch; the flag before it tells the button which case it is.
        item->Setup(value, name.empty() ? catalog->DisplayNameFor(_aspect, 0) : name, swatch.has_value(),
                    swatch.value_or(Color::White), icon, SaveManager::IsCustomizationOwned(_vehicleId, _aspect, value),
                    IsValueSelected(_aspect, value), price);
        UIFx::PopIn(&item->GetTransform(), static_cast<float>(value) * 0.03f, 0.22f, 0.7f);
    }
}

// Decides which entries make sense. The stock paint appears just under the car's default finish,
// because choosing it also resets the finish. A stock rim with value 3 hides entry 3, since entry
// 0 already stands for it. Dual colors and liveries have no stock entry, as a plain finish is the
// way out of them.
bool CustomizationScreen::ShouldShowValue(VehicleCustomizationAspect aspect, int value) {
    switch (aspect) {
    case Aspect::BodyColor:
        return value != 0 || _activeFinishTab == DefaultFinishValue();
    case Aspect::Rim:
        return value == 0 || value != DefaultRimValue();
    case Aspect::DualColor:
    case Aspect::Livery:
        return value != 0;
    default:
        return true;
    }
}

// Tells whether an entry is what the save holds. For paint the finish has to agree as well: color
// 7 saved in Matte is marked under tab 2 and not under tab 1. Choosing another finish leaves the
// old dual color or livery number in the save, so that number alone proves nothing.
bool CustomizationScreen::IsValueSelected(VehicleCustomizationAspect aspect, int value) {
    const int saved = SaveManager::GetSelectedCustomization(_vehicleId, aspect);
    switch (aspect) {
    case Aspect::BodyColor:
        return value == saved && _activeFinishTab == RestingFinishTab();
    case Aspect::Rim:
        if (value == 0) {
            const int stock = DefaultRimValue();
            // A save that names the stock rim by its catalog number counts as entry 0, because
            // that rim's own entry is hidden and nothing would be marked otherwise.
            return saved == 0 || (stock >= 1 && saved == stock);
        }
        return value == saved;
    case Aspect::DualColor:
        return value == saved && SavedFinish() == static_cast<int>(BodyFinish::DualColor);
    case Aspect::Livery:
        return value == saved && SavedFinish() == static_cast<int>(BodyFinish::Livery);
    default:
        return value == saved;
    }
}

// Updates ownership, selection and price without rebuilding or animating the strip. Hidden buttons
// are skipped, as they may still carry the setup of an earlier aspect. A pending item is marked as
// selected along with the saved one.
void CustomizationScreen::RefreshStrip() {
    const int price = PriceFor(_aspect);
    for (const Ref<CustomizationItemButton>& item : _items) {
        if (!item || !item->Object().IsActive()) {
            continue;
        }
        const int value = item->Value();
        const bool selected =
            IsValueSelected(_aspect, value) || (_hasPending && _pendingAspect == _aspect && value == _pendingValue);
        item->RefreshState(SaveManager::IsCustomizationOwned(_vehicleId, _aspect, value), selected, price);
    }
}

// An owned entry is saved straight away and costs nothing. Any other is previewed and becomes the
// pending item, replacing the one before it. The strip is refreshed last, because the marking
// reads the pending fields.
void CustomizationScreen::OnItemClicked(CustomizationItemButton& item) {
    if (_vehicleId == VehicleID::None) {
        return;
    }
    const int value = item.Value();
    if (SaveManager::IsCustomizationOwned(_vehicleId, _aspect, value)) {
        SelectOwned(_aspect, value);
        return;
    }
    ApplyToLive(_aspect, value);
    _hasPending = true;
    _pendingAspect = _aspect;
    _pendingValue = value;
    if (_stage == Stage::Plates) {
        // On the plate page the price has to cover the whole basket, not just the design that was
        // tapped.
        UpdatePlatePurchaseArea();
    } else {
        ShowPurchaseArea(_aspect, value);
    }
    RefreshStrip();
}

// Keeps the saved finish in step with the saved paint. Body color 3 bought under Metallic stores
// finish 3, while body color 0 stores finish 0, which brings back the car's own finish. Aspects
// other than the three body paints leave the finish as it is.
void CustomizationScreen::SaveFinishFor(VehicleCustomizationAspect aspect, int value, int finishTab) {
    if (aspect == Aspect::Livery) {
        SaveManager::SetSelectedCustomization(_vehicleId, Aspect::BodyFinish, static_cast<int>(BodyFinish::Livery));
    } else if (aspect == Aspect::DualColor) {
        SaveManager::SetSelectedCustomization(_vehicleId, Aspect::BodyFinish, static_cast<int>(BodyFinish::DualColor));
    } else if (aspect == Aspect::BodyColor) {
        SaveManager::SetSelectedCustomization(_vehicleId, Aspect::BodyFinish, value != 0 ? finishTab : 0);
    }
}

// The tab is a parameter because a purchase by ad completes later, when _activeFinishTab may
// already be another one. Finish and item are both set before the single Save.
void CustomizationScreen::StoreSelection(VehicleCustomizationAspect aspect, int value, int finishTab) {
    SaveFinishFor(aspect, value, finishTab);
    SaveManager::SetSelectedCustomization(_vehicleId, aspect, value);
    SaveManager::Save();
}

// Brings the car and the tabs in line with a selection that has already been stored; it must
// follow StoreSelection. Body paint combines finish and color, so it is reloaded from the save as
// a whole. Other aspects are applied on their own.
void CustomizationScreen::ShowSelection(VehicleCustomizationAspect aspect, int value) {
    if (IsBodyPaint(aspect)) {
        _finishPreviewed = false;
        // Read again from the save, because choosing the stock paint stores finish 0 and so
        // returns to the car's default tab.
        _activeFinishTab = RestingFinishTab();
        if (VehicleCustomizationBehaviour* live = Live()) {
            live->RevertToSaved();
        }
        RefreshFinishRow();
    } else {
        ApplyToLive(aspect, value);
    }
}

void CustomizationScreen::SelectOwned(VehicleCustomizationAspect aspect, int value) {
    StoreSelection(aspect, value, _activeFinishTab);
    ReportApplied(aspect, value);
    ShowSelection(aspect, value);
    if (_stage == Stage::Plates) {
        // Only the design leaves the basket. If a new text is pending when an owned plate is
        // tapped, the offer stays open at the price of the text.
        _hasPending = false;
        UpdatePlatePurchaseArea();
    } else {
        ClearPending();
    }
    RefreshStrip();
}

void CustomizationScreen::ShowPurchaseArea(VehicleCustomizationAspect aspect, int value) {
    RevealPurchaseArea(true);
    SetText(buyGoldPriceText, Format::Grouped(PriceFor(aspect)));
    if (const auto catalog = Catalog()) {
        SetText(purchaseItemNameText, catalog->DisplayNameFor(aspect, value));
    }
    ShowAdButton();
}

// Without a configuration, or with ad unlocks switched off, the button is hidden. It is dimmed
// while an ad is running, since the offer can be opened for another item in the meantime.
void CustomizationScreen::ShowAdButton() {
    SetShown(watchAdButton, _config && _config->AdUnlockEnabled);
    if (watchAdButton) {
        watchAdButton->SetInteractable(!_processingAd);
    }
}

// Slides the area in when it is closed and then frames the car, which now has less room. When it
// is already open, the price is punched if the caller asks; the plate page does not, because it
// comes here on each edit of the text.
void CustomizationScreen::RevealPurchaseArea(bool punch) {
    if (!purchaseRoot) {
        return;
    }
    if (!purchaseRoot->IsActive()) {
        UIFx::FadeSlideIn(&*purchaseRoot, {0.0f, -80.0f}, 0.25f);
        FrameCar();
    } else if (punch && buyGoldPriceText) {
        UIFx::Punch(&buyGoldPriceText->GetTransform(), 0.15f, 0.28f);
    }
}

void CustomizationScreen::OnBuyGoldClicked() {
    if (_vehicleId == VehicleID::None) {
        return;
    }
    if (_stage == Stage::Plates) {
        // A basket that the configuration prices at 0 is free, not unsellable.
        if (!HasPlateBasket()) {
            return;
        }
        const int total = PlateBasketTotal();
        if (SaveManager::Gold() < total) {
            RuntimeUI::ShowToast(NotEnoughGoldToast);
            return;
        }
        // Deducted before the basket is completed, so the Save in there writes the payment and the
        // plate together.
        SaveManager::SetGold(SaveManager::Gold() - total);
        CompletePlateBasket(TakeOffer(), AnalyticsEvents::Values::MethodGold);
        return;
    }
    if (!_hasPending) {
        return;
    }
    const int price = PriceFor(_pendingAspect);
    // Having exactly the price is enough: 500 gold buys an item for 500 and leaves 0.
    if (SaveManager::Gold() < price) {
        RuntimeUI::ShowToast(NotEnoughGoldToast);
        return;
    }
    // As with the basket, the gold goes first, and the Save inside CompletePurchase covers both
    // sides of the trade.
    SaveManager::SetGold(SaveManager::Gold() - price);
    CompletePurchase(_pendingAspect, _pendingValue, _activeFinishTab, AnalyticsEvents::Values::MethodGold, price);
}

void CustomizationScreen::OnWatchAdClicked() {
    OnWatchAdClickedAsync().Forget();
}

// Copies what is on offer right now, so that tapping another item or tab during an ad does not
// change what the ad pays for. A design of 0 means that the basket holds none, whatever
// _pendingValue says.
CustomizationScreen::Offer CustomizationScreen::TakeOffer() const {
    return {.isPlateBasket = _stage == Stage::Plates,
            .aspect = _pendingAspect,
            .value = _pendingValue,
            .finishTab = _activeFinishTab,
            .design = PlateDesignPending() ? _pendingValue : 0,
            .textPending = _plateTextPending,
            .text = _pendingPlateText,
            .colorPending = _plateColorPending,
            .color = _pendingPlateColor};
}

Task<> CustomizationScreen::OnWatchAdClickedAsync() {
    // One ad at a time: a second click returns here until the first has finished.
    if (_processingAd || _vehicleId == VehicleID::None) {
        co_return;
    }
    if (_stage == Stage::Plates ? !HasPlateBasket() : !_hasPending) {
        co_return;
    }
    // Taken before the wait; after it, the pending fields may describe something else, so the
    // completion below uses the copy.
    const Offer offer = TakeOffer();
    _processingAd = true;
    if (watchAdButton) {
        watchAdButton->SetInteractable(false);
    }
    // Both kinds of exception end here, so that the lines after the block run. If one escaped,
    // _processingAd would stay true and every later click on the ad button would be ignored.
    try {
        bool granted = false;
        if (auto* ads = ServiceLocator::GetService<MediationAdService>()) {
            granted = co_await ads->ShowRewardedAdAsync(rewardedPlacement, "");
        }
        if (granted) {
            if (offer.isPlateBasket) {
                CompletePlateBasket(offer, AnalyticsEvents::Values::MethodRewardedAds);
            } else {
                // The price paid is reported in gold, so an unlock by ad passes 0.
                CompletePurchase(offer.aspect, offer.value, offer.finishTab, AnalyticsEvents::Values::MethodRewardedAds,
                                 0);
            }
        } else {
            RuntimeUI::ShowToast(RewardedAdNotCompletedToast);
        }
    } catch (const OperationCancelled&) {
        // Nothing was granted, and nobody needs telling.
    } catch (const std::exception& error) {
        Log::Error("[Customization] Rewarded unlock failed: {}", error.what());
    }
    _processingAd = false;
    if (watchAdButton) {
        watchAdButton->SetInteractable(true);
    }
}

// Finishes a purchase that has been paid for; it takes no gold itself, and pricePaid goes to the
// report alone. Ownership is added before StoreSelection, whose Save then writes both.
// ClearPending precedes the refresh, because a pending item would otherwise still be marked by the
// strip.
void CustomizationScreen::CompletePurchase(VehicleCustomizationAspect aspect, int value, int finishTab,
                                           std::string_view method, int pricePaid) {
    SaveManager::AddOwnedCustomization(_vehicleId, aspect, value);
    StoreSelection(aspect, value, finishTab);
    ReportPurchase(aspect, value, method, pricePaid);
    ShowSelection(aspect, value);
    ClearPending();
    RefreshStrip();
    Celebrate(aspect, value);
}

// Grants the parts named in the offer and leaves the rest of the plate as saved. The design
// becomes owned as well as selected, while text and color are simply stored. All parts are set
// before one Save, and the reports follow it.
void CustomizationScreen::CompletePlateBasket(const Offer& offer, std::string_view method) {
    const bool isGold = method == AnalyticsEvents::Values::MethodGold;
    if (offer.design > 0) {
        SaveManager::AddOwnedCustomization(_vehicleId, Aspect::Plate, offer.design);
        SaveManager::SetSelectedCustomization(_vehicleId, Aspect::Plate, offer.design);
    }
    if (offer.textPending) {
        SaveManager::SetPlateText(_vehicleId, offer.text);
    }
    if (offer.colorPending) {
        SaveManager::SetPlateTextColor(_vehicleId, offer.color);
    }
    SaveManager::Save();
    if (offer.design > 0) {
        // Each part is reported with its own price, so the reports of a gold basket add up to its
        // total: 400 for a design and 250 for a text at the default prices. The same basket
        // unlocked by ad reports 0 twice.
        ReportPurchase(Aspect::Plate, offer.design, method, isGold ? PriceFor(Aspect::Plate) : 0);
    }
    if (offer.textPending) {
        ReportPurchase(Aspect::PlateText, 0, method, isGold ? PriceFor(Aspect::PlateText) : 0);
    }
    if (offer.colorPending) {
        ReportPurchase(Aspect::PlateTextColor, 0, method, isGold ? PriceFor(Aspect::PlateTextColor) : 0);
    }
    if (VehicleCustomizationBehaviour* live = Live()) {
        // The new plate is in the save by now, so reverting shows it and clears any preview that
        // was not part of the offer.
        live->RevertToSaved();
    }
    _plateTextPending = _plateColorPending = false;
    ClearPending();
    RefreshStrip();
    // Does nothing if the player has left the plate page while the ad ran.
    UpdatePlatePurchaseArea();
    if (offer.design > 0) {
        Celebrate(Aspect::Plate, offer.design);
    }
}

void CustomizationScreen::Celebrate(VehicleCustomizationAspect aspect, int value) {
    // After an ad the strip may be showing another aspect, where the same value is a different
    // item.
    if (aspect != _aspect) {
        return;
    }
    for (const Ref<CustomizationItemButton>& item : _items) {
        if (item && item->Object().IsActive() && item->Value() == value) {
            UIFx::Punch(&item->GetTransform(), 0.22f, 0.28f);
            return;
        }
    }
}

// Loads the fields from the save and empties the text and color part of the basket. The silent
// setters keep this from passing through the change handlers, which would preview the values and
// recalculate the offer.
void CustomizationScreen::RefreshPlatePanel() {
    _plateTextPending = _plateColorPending = false;
    _pendingPlateText.clear();
    if (plateTextInput) {
        plateTextInput->SetTextSilently(SaveManager::GetPlateText(_vehicleId));
    }
    if (textColorPalette) {
        textColorPalette->SetColorWithoutNotify(SaveManager::TryGetPlateTextColor(_vehicleId).value_or(Color::White));
    }
}

// Previews the text and decides whether it is for sale. With "AB 12" saved, typing "ab 12" becomes
// "AB 12" and costs nothing, while "AB 13" enters the basket. An empty field is never for sale and
// shows the saved text on the car.
void CustomizationScreen::OnPlateTextChanged(const std::string& text) {
    const std::string upper = strings::ToUpper(text);
    if (upper != text && plateTextInput) {
        // Written back silently, so that the correction does not call this handler again.
        plateTextInput->SetTextSilently(upper);
    }
    // Blanks alone are no text: the save would read them back as the default plate text.
    const std::string typed = strings::IsBlank(upper) ? std::string() : upper;
    const std::string stored = SaveManager::GetPlateText(_vehicleId);
    if (VehicleCustomizationBehaviour* live = Live()) {
        live->PreviewPlateText(typed.empty() ? stored : typed);
    }
    _pendingPlateText = typed;
    _plateTextPending = !typed.empty() && typed != stored;
    UpdatePlatePurchaseArea();
}

void CustomizationScreen::OnPlateTextColorChanged(const Color& color) {
    if (VehicleCustomizationBehaviour* live = Live()) {
        live->PreviewPlateTextColor(color);
    }
    _pendingPlateColor = color;
    const std::optional<Color> saved = SaveManager::TryGetPlateTextColor(_vehicleId);
    // Choosing the saved color again takes it out of the basket. The hex codes are compared, and
    // with nothing saved the base is white, the same color that RefreshPlatePanel puts in the
    // palette.
    _plateColorPending = color.ToHex() != (saved ? saved->ToHex() : "FFFFFF");
    UpdatePlatePurchaseArea();
}

bool CustomizationScreen::HasPlateBasket() const {
    return PlateDesignPending() || _plateTextPending || _plateColorPending;
}

// Adds up the pending parts. At the default prices a design, a text and a color come to 400 + 250
// + 250 = 900, and a text alone to 250.
int CustomizationScreen::PlateBasketTotal() const {
    return (PlateDesignPending() ? PriceFor(Aspect::Plate) : 0) +
           (_plateTextPending ? PriceFor(Aspect::PlateText) : 0) +
           (_plateColorPending ? PriceFor(Aspect::PlateTextColor) : 0);
}

// Names the parts in a fixed order, joined by plus signs. With all three pending, a design called
// Classic and the text ABC read: Classic + Text "ABC" + Color. A color alone is spelled out as
// Text Color, since nothing before it says what it belongs to.
std::string CustomizationScreen::BasketSummary() const {
    std::string summary;
    const auto catalog = Catalog();
    if (PlateDesignPending() && catalog) {
        summary = catalog->DisplayNameFor(Aspect::Plate, _pendingValue);
    }
    if (_plateTextPending) {
        summary += std::string(summary.empty() ? "" : " + ") + "Text \"" + _pendingPlateText + "\"";
    }
    if (_plateColorPending) {
        summary = summary.empty() ? "Text Color" : summary + " + Color";
    }
    return summary;
}

// Brings the offer in line with the basket after each change. An empty basket closes the area and
// gives the room back to the car; otherwise total and summary are rewritten in place.
void CustomizationScreen::UpdatePlatePurchaseArea() {
    if (_stage != Stage::Plates) {
        return;
    }
    if (!HasPlateBasket()) {
        SetShown(purchaseRoot, false);
        FrameCar();
        return;
    }
    RevealPurchaseArea(false);
    SetText(buyGoldPriceText, Format::Grouped(PlateBasketTotal()));
    SetText(purchaseItemNameText, BasketSummary());
    ShowAdButton();
}

void CustomizationScreen::ApplyCameraFocus() {
    if (!GarageOrbitCameraController::Exists()) {
        return;
    }
    GarageOrbitCameraController& camera = *GarageOrbitCameraController::Instance();
    if (_stage == Stage::Category) {
        camera.FocusDefault(FocusSeconds);
        camera.FocusHeading(_openingHeading, FocusSeconds);
        return;
    }
    // Keeps the zoom in _focusZoom as well as passing it on, because FrameCar hands the same
    // distance to the camera later, when panels open or close.
    const auto focus = [&](Vec3 direction, float pitch, float zoomFactor, float aim) {
        _focusZoom = UiSafeDistance * zoomFactor;
        camera.FocusOnCar(direction, pitch, _focusZoom, FocusSeconds, Ease::InOutCubic, aim + UiSafeAimDrop);
    };
    switch (_aspect) {
    case Aspect::Rim:
    case Aspect::RimColor:
    case Aspect::CaliperColor:
        focus({1.0f, 0.0f, 0.22f}, 12.0f, 0.9f, -0.8f);
        break;
    case Aspect::GlassColor:
        focus({0.7f, 0.0f, 0.7f}, 27.0f, 0.9f, -0.25f);
        break;
    case Aspect::NeonColor:
        focus({0.8f, 0.0f, 0.6f}, 35.0f, 0.9f, -0.7f);
        break;
    case Aspect::Plate:
    case Aspect::PlateText:
    case Aspect::PlateTextColor:
        focus({0.0f, 0.0f, -1.0f}, 8.0f, 0.86f, -0.7f);
        break;
    case Aspect::SmokeColor:
        focus({-0.8f, 0.0f, -0.6f}, 12.0f, 0.85f, -0.55f);
        break;
    default:
        // Body color, dual color and livery set just pitch and zoom, with no direction, so the car
        // can be looked at from whichever side the player has turned it to.
        _focusZoom = UiSafeDistance * 0.9f;
        camera.FocusPitchZoom(16.0f, _focusZoom, FocusSeconds, -0.15f + UiSafeAimDrop);
        break;
    }
    _framedBetween.reset(); // the focus has set the zoom afresh
    FrameCar();
}

void CustomizationScreen::OnFrame() {
    if (_framedBetween && _framedBetween->screen != Screen::Size()) {
        FrameCar(); // the window was resized under it
    }
}

void CustomizationScreen::FrameCar() {
    // Nothing is framed on the category page, without a camera or while the screen is hidden.
    // Forgetting the last frame makes the next call move the camera even if the edges are the
    // same, and stops OnFrame from reacting to resizes.
    if (_stage == Stage::Category || !GarageOrbitCameraController::Exists() || !ShowingOrShown()) {
        _framedBetween.reset();
        return;
    }
    CanvasTree::Update(); // where the panels that were just switched stand
    // A panel that is unset, hidden or without a rect yields nothing and so takes no room.
    const auto edges = [](const Ref<SceneObject>& panel) -> std::optional<Rect> {
        const CanvasRect* rect = panel && panel->IsActiveInHierarchy() ? panel->GetComponent<CanvasRect>() : nullptr;
        return rect ? std::optional(rect->ScreenRect()) : std::nullopt;
    };
    float left = 0.0f;
    for (const Ref<SceneObject>& side : {colorToggleRoot, platePanelRoot}) {
        if (const std::optional<Rect> panel = edges(side)) {
            left = std::max(left, panel->Max().x);
        }
    }
    // Without the offer the car keeps to the middle; with it, it stands clear of both.
    float right = static_cast<float>(Screen::Width()) - left;
    if (const std::optional<Rect> offer = edges(purchaseRoot)) {
        right = std::min(right, offer->Min().x);
    }
    const FramedBetween framed{left, right, Screen::Size()};
    // FrameCar is called after many small changes, such as each edit of the plate text; comparing
    // first keeps an unchanged layout from restarting the camera move.
    if (framed != _framedBetween) {
        _framedBetween = framed;
        const float clearance = FrameClearance * static_cast<float>(Screen::Width()); // a gap to either panel
        GarageOrbitCameraController::Instance()->FrameBetween(left + clearance, right - clearance, _focusZoom,
                                                              FocusSeconds);
    }
}

void CustomizationScreen::RefreshColorToggles() {
    const std::pair<const Ref<EnhancedButton>*, Aspect> toggles[] = {
        {&bodyColorButton, Aspect::BodyColor},       {&rimColorButton, Aspect::RimColor},
        {&glassColorButton, Aspect::GlassColor},     {&neonColorButton, Aspect::NeonColor},
        {&caliperColorButton, Aspect::CaliperColor}, {&smokeColorButton, Aspect::SmokeColor}};
    for (const auto& [button, aspect] : toggles) {
        if (*button) {
            if (SceneObject* frame = (*button)->Object().Find("selectedFrame")) {
                // Dual colors and liveries are reached through the body button, so it stays framed
                // for all three body paints.
                frame->SetActive(aspect == _aspect || (aspect == Aspect::BodyColor && IsBodyPaint(_aspect)));
            }
        }
    }
}

// Starts and stops the smoke with one call. It has to run after each change of stage or aspect, or
// the smoke would go on playing under another page.
void CustomizationScreen::UpdateSmokePreview() {
    if (VehicleCustomizationBehaviour* live = Live()) {
        live->SetSmokePreviewPlaying(_stage == Stage::Colors && _aspect == Aspect::SmokeColor);
    }
}

// Sent when an owned item is chosen; a purchase selects its item too but is reported by
// ReportPurchase alone.
void CustomizationScreen::ReportApplied(VehicleCustomizationAspect aspect, int value) const {
    ReportAnalytics(AnalyticsEvents::CustomizationApplied,
                    {{Params::CarId, AnalyticsEventParameter::IntParam(static_cast<int>(_vehicleId))},
                     {Params::Aspect, AnalyticsEventParameter::StringParam(EnumName(aspect))},
                     {Params::ItemId, AnalyticsEventParameter::IntParam(value)}});
}

// The price is what was paid in gold, 0 for an ad. The aspect is sent by its enumerator's name, so
// renaming one changes the reported value. Plate text and color have no catalog number and come
// with item 0.
void CustomizationScreen::ReportPurchase(VehicleCustomizationAspect aspect, int value, std::string_view method,
                                         int price) const {
    ReportAnalytics(AnalyticsEvents::CustomizationPurchase,
                    {{Params::CarId, AnalyticsEventParameter::IntParam(static_cast<int>(_vehicleId))},
                     {Params::Aspect, AnalyticsEventParameter::StringParam(EnumName(aspect))},
                     {Params::ItemId, AnalyticsEventParameter::IntParam(value)},
                     {Params::Method, AnalyticsEventParameter::StringParam(std::string(method))},
                     {Params::PriceGold, AnalyticsEventParameter::IntParam(price)}});
}

} // namespace tolvane
