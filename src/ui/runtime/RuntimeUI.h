#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "ui/runtime/PopupBuilder.h"

#include <optional>
#include <string_view>

namespace tolvane {

class Canvas;
class SceneObject;

/// Toasts, message popups, the loading overlay and the input blocker, for any code and in any scene. They live on one
/// canvas of their own, over every other, and what was shown last is on top; but the loading overlay stays over popups.
class RuntimeUI {
public:
    RuntimeUI() = delete;

    /// An object template: a Canvas, with a child "_Pool".
    static constexpr std::string_view CanvasPath = "RuntimeUI/Canvas_RuntimeUI";
    /// An object template: a BlockScreenBehaviour.
    static constexpr std::string_view BlockScreenPath = "RuntimeUI/Base_BlockScreen";

    static constexpr std::string_view ToastsPoolName = "RuntimeUI_Toasts";
    static constexpr std::string_view PopupsPoolName = "RuntimeUI_Popups";
    static int ToastsPoolId();
    static int PopupsPoolId();

    /// False outside a running game; every operation then does nothing.
    static bool CanCallRuntimeMethod();

    /// Builds the canvas from RuntimeUISettings, once. When something is missing it logs that, and can be called again.
    /// The first toast or popup calls it too.
    static void Init();
    static bool Inited();
    static Ref<Canvas> GetCanvas();

    /// Toasts that are still showing fade out.
    static void ShowToast(std::string_view message, std::optional<Color> backgroundColor = {},
                          std::optional<Color> textColor = {});
    static void ForceHideAllToasts();

    /// Normally reached through PopupBuilder::Show. Empty when there are no popups to be had.
    static Ref<DynamicPopupBehaviour> ShowPopup(const PopupBuilder& builder,
                                                SortOrder overriddenSortOrder = NoSortOrder);
    static void ForceCloseAllPopups();
    static bool IsThereAnyPopupActive();

    static void ShowLoading(std::string_view loadingText = {}, SortOrder overriddenSortOrder = NoSortOrder);
    static void HideLoading();
    static bool IsLoadingActive();

    /// Requests are counted: whoever blocks twice unblocks twice. Unblocking with none left does nothing.
    static void BlockScreen();
    static void UnblockScreen();
    static void UnblockAll();
    static bool IsBlockScreenActive();

    /// For the runtime UI's own components: makes the object a child of the canvas that covers all of it.
    static void FillCanvas(SceneObject& object);
};

} // namespace tolvane
