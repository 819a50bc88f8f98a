#pragma once

#include "engine/async/Task.h"
#include "engine/math/Color.h"
#include "garage/customization/VehicleCustomizationAspect.h"
#include "ui/navigation/ScreenBase.h"
#include "vehicles/behaviours/VehicleID.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tolvane {

class ColorPaletteWidget;
class CustomizationItemButton;
class EnhancedButton;
class FinishOptionButton;
class Label;
class TextField;
class Transform;
class VehicleCustomizationBehaviour;
class VehicleCustomizationCatalog;
struct CustomizationConfig;

/// Where the player dresses the garage's car: paint, finish, rims, glass, neon, calipers, plate and smoke.
///
/// It opens on three categories; each leads to a strip of items for one aspect, the stock look first. An owned item is
/// chosen and saved at once; any other is previewed on the car and offered for gold or, where the remote record allows,
/// for a rewarded ad. Under COLORS a row of finish tabs chooses what the body strip lists; a finish is free and is
/// saved with the next body paint. Under PLATE the design, the lettering and its colour are bought together as one
/// basket. The garage camera frames what is edited. Leaving a stage or the screen throws every preview away. Every
/// authored reference may be missing.
class CustomizationScreen final : public ScreenBase {
public:
    enum class Stage { Category = 0, Rims = 1, Colors = 2, Plates = 3 };

    static constexpr int PlateTextMaxLength = 8;
    static constexpr float UiSafeDistance = 1.32f;
    static constexpr float UiSafeAimDrop = -0.18f;

    Ref<EnhancedButton> backButton;
    Ref<Label> titleText;
    Ref<SceneObject> stage1Root;
    Ref<EnhancedButton> rimsCategoryButton;
    Ref<EnhancedButton> colorsCategoryButton;
    Ref<EnhancedButton> platesCategoryButton;
    Ref<SceneObject> stage2Root;
    Ref<SceneObject> colorToggleRoot;
    Ref<EnhancedButton> bodyColorButton;
    Ref<EnhancedButton> rimColorButton;
    Ref<EnhancedButton> glassColorButton;
    Ref<EnhancedButton> neonColorButton;
    Ref<EnhancedButton> caliperColorButton;
    Ref<EnhancedButton> smokeColorButton;
    Ref<SceneObject> finishRowRoot;
    Ref<Transform> finishContainer;
    Ref<FinishOptionButton> finishItemTemplate;
    Ref<Transform> itemsContainer;
    Ref<CustomizationItemButton> itemButtonTemplate;
    Ref<SceneObject> platePanelRoot;
    Ref<TextField> plateTextInput;
    Ref<ColorPaletteWidget> textColorPalette;
    Ref<SceneObject> purchaseRoot;
    Ref<Label> purchaseItemNameText;
    Ref<EnhancedButton> buyGoldButton;
    Ref<Label> buyGoldPriceText;
    Ref<EnhancedButton> watchAdButton;
    std::string rewardedPlacement = "customization_unlock";

    Stage CurrentStage() const { return _stage; }
    VehicleCustomizationAspect CurrentAspect() const { return _aspect; }
    int ActiveFinishTab() const { return _activeFinishTab; }

private:
    struct Offer {
        bool isPlateBasket = false;
        VehicleCustomizationAspect aspect = VehicleCustomizationAspect::BodyColor;
        int value = 0;
        int finishTab = 0;
        int design = 0;
        bool textPending = false;
        std::string text;
        bool colorPending = false;
        Color color = Color::White;
    };

    bool HaveCustomBackAction() const override { return _stage != Stage::Category; }
    void OnCreate() override;
    void OnDestroy() override;
    void OnFrame() override;
    void OnBeforeShowing(bool immediate, const UIData& uiData) override;
    void OnHidden(bool immediate) override;
    void OnCustomBackAction() override { GoToCategory(); }

    static std::shared_ptr<VehicleCustomizationCatalog> Catalog();
    /// The garage's car, but only while it is the car being customized: during a load, or after one failed, the car
    /// on the turntable is still the previous one.
    VehicleCustomizationBehaviour* Live();
    int DefaultFinishValue();
    int DefaultRimValue();
    int SavedFinish() const;
    int RestingFinishTab();
    static VehicleCustomizationAspect AspectForFinish(int tab);
    static bool IsBodyPaint(VehicleCustomizationAspect aspect);
    int PriceFor(VehicleCustomizationAspect aspect) const;
    bool PlateDesignPending() const;

    void ApplyToLive(VehicleCustomizationAspect aspect, int value);
    void RevertPreview();
    void ClearPending();
    void GoToCategory();
    void EnterStage2(Stage stage, VehicleCustomizationAspect aspect);
    void SwitchColorAspect(VehicleCustomizationAspect aspect);
    void EnterBodyModeIfNeeded(bool on);
    void BuildFinishRow();
    void RefreshFinishRow();
    void OnFinishItemClicked(FinishOptionButton& tab);
    void BuildStrip();
    bool ShouldShowValue(VehicleCustomizationAspect aspect, int value);
    bool IsValueSelected(VehicleCustomizationAspect aspect, int value);
    void RefreshStrip();
    void OnItemClicked(CustomizationItemButton& item);
    void SelectOwned(VehicleCustomizationAspect aspect, int value);
    void SaveFinishFor(VehicleCustomizationAspect aspect, int value, int finishTab);
    /// Saves the selection with the finish that goes with it, and flushes.
    void StoreSelection(VehicleCustomizationAspect aspect, int value, int finishTab);
    /// Shows a selection that was just saved: a body paint through the saved look, anything else on the live car.
    void ShowSelection(VehicleCustomizationAspect aspect, int value);
    void ShowPurchaseArea(VehicleCustomizationAspect aspect, int value);
    void RevealPurchaseArea(bool punch);
    void ShowAdButton();
    void OnBuyGoldClicked();
    void OnWatchAdClicked();
    Task<> OnWatchAdClickedAsync();
    Offer TakeOffer() const;
    void CompletePurchase(VehicleCustomizationAspect aspect, int value, int finishTab, std::string_view method,
                          int pricePaid);
    void CompletePlateBasket(const Offer& offer, std::string_view method);
    void Celebrate(VehicleCustomizationAspect aspect, int value);
    void RefreshPlatePanel();
    void OnPlateTextChanged(const std::string& text);
    void OnPlateTextColorChanged(const Color& color);
    bool HasPlateBasket() const;
    int PlateBasketTotal() const;
    std::string BasketSummary() const;
    void UpdatePlatePurchaseArea();
    void ApplyCameraFocus();
    /// Slides the car into the part of the screen that the side panel and the offer leave free.
    void FrameCar();
    void UpdateSmokePreview();
    /// Frames the toggle of the strip that is open.
    void RefreshColorToggles();
    void ReportApplied(VehicleCustomizationAspect aspect, int value) const;
    void ReportPurchase(VehicleCustomizationAspect aspect, int value, std::string_view method, int price) const;

    Ref<VehicleCustomizationBehaviour> _live;
    VehicleID _vehicleId = VehicleID::None;
    std::shared_ptr<const CustomizationConfig> _config;
    std::vector<Ref<CustomizationItemButton>> _items;
    std::vector<Ref<FinishOptionButton>> _finishItems;
    Stage _stage = Stage::Category;
    float _focusZoom = 1.0f; // of the part that the camera was last turned to
    /// Between which edges of the screen, in pixels, the car was last framed, and on what size of screen.
    struct FramedBetween {
        float left = 0.0f;
        float right = 0.0f;
        IVec2 screen{0};

        bool operator==(const FramedBetween&) const = default;
    };
    std::optional<FramedBetween> _framedBetween;
    float _openingHeading = 0.0f; // of the garage camera, which the item stages turn to the part they edit
    VehicleCustomizationAspect _aspect = VehicleCustomizationAspect::BodyColor;
    int _activeFinishTab = 0;
    bool _finishPreviewed = false;
    bool _hasPending = false;
    VehicleCustomizationAspect _pendingAspect = VehicleCustomizationAspect::BodyColor;
    int _pendingValue = 0;
    bool _plateTextPending = false;
    std::string _pendingPlateText;
    bool _plateColorPending = false;
    Color _pendingPlateColor = Color::White;
    bool _processingAd = false;
};

} // namespace tolvane
