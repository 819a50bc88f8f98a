#pragma once

#include "ui/navigation/PopupBase.h"

#include <memory>
#include <string_view>
#include <vector>

namespace tolvane {

class CanvasImage;
class EnhancedButton;
class Label;
struct Sprite;

/// Asks for a rating of one to five stars when the player enters the city alone. Four or five stars start the store's
/// review flow, which falls back to the game's store listing when it fails; every rating is thanked for. While it is
/// open it shows its MREC, unless the ad policy switches the city-start ads off.
class RateUsPopup final : public PopupBase {
public:
    struct StarButton {
        Ref<EnhancedButton> button;
        Ref<CanvasImage> starImage;
    };

    /// The game's id in the store, which both listing links name, and the links' forms: the store app's own, and its
    /// web page for when no app takes the first.
    static constexpr std::string_view AndroidPackageName = "com.tolvane.drive";
    static constexpr std::string_view StoreAppLink = "market://details?id=";
    static constexpr std::string_view StoreWebLink = "https://play.google.com/store/apps/details?id=";

    std::shared_ptr<const Sprite> filledStarSprite;
    std::shared_ptr<const Sprite> emptyStarSprite;
    std::vector<StarButton> stars = std::vector<StarButton>(5); // star i stands for i + 1
    Ref<EnhancedButton> submitButton;                           // interactable once a star is chosen
    Ref<Label> titleText;
    Ref<Label> messageText;
    Ref<EnhancedButton> closeButton;

    /// 0 until a star is chosen.
    int SelectedRating() const { return _selectedRating; }

    /// Whether the ad policy lets the city's arrival show its ads; true without a policy.
    static bool IsCityStartOverlayEnabled();

private:
    void OnCreate() override;
    void OnDestroy() override;
    void OnBeforeShowing(bool immediate, const UIData& uiData) override;
    void OnHidden(bool immediate) override;

    void OnStarClicked(int rating);
    void OnSubmitClicked();
    void OnCloseClicked();
    void Refresh();

    int _selectedRating = 0;
    bool _mrecShown = false;
};

} // namespace tolvane
