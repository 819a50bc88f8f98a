/*
 * Builds the runtime canvas and directs requests to the toasts, popups, loading overlay and
 * blocker on it. Init fills the shared `state`. Toasts and popups come through TakeFromPool, which
 * calls Init itself, while the loading overlay and the blocker appear only once Init has run. What
 * covers what is decided by moving objects to the end of the canvas's children after they are
 * shown.
 */
#include "ui/runtime/RuntimeUI.h"

#include "engine/canvas/Canvas.h"
#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "engine/scene/Engine.h"
#include "foundation/helpers/TransformExtensions.h"
#include "foundation/pools/IndependentPoolManager.h"
#include "ui/runtime/BlockScreenBehaviour.h"
#include "ui/runtime/DynamicPopupBehaviour.h"
#include "ui/runtime/FullScreenLoadingBehaviour.h"
#include "ui/runtime/RuntimeUISettings.h"
#include "ui/runtime/ToastBehaviour.h"

namespace tolvane {
namespace {

constexpr int MaxIdlePopups = 5;

struct State {
    Ref<Canvas> canvas;
    Ref<FullScreenLoadingBehaviour> loading;
    Ref<BlockScreenBehaviour> blocker;
    int blockRequests = 0;
    bool inited = false;
};

GameStatic<State> state;

// A missing template gives an empty Ref instead of an error, so users of `loading` and `blocker`
// check them first. `state->canvas` must be set before this is called.
template <class T>
Ref<T> AddToCanvas(const std::shared_ptr<ObjectTemplate>& original) {
    if (!original) {
        return {};
    }
    T& copy = original->Instantiate<T>({.parent = &state->canvas->Object()});
    RuntimeUI::FillCanvas(copy.Object());
    return copy;
}

void RegisterPools(const RuntimeUISettings& settings, SceneObject* parent) {
    IndependentPoolManager::RegisterObjectPool(
        std::string(RuntimeUI::ToastsPoolName), RuntimeUI::ToastsPoolId(), settings.toastBehaviourReference,
        {.initialSize = settings.numberOfToastsToSpawnAtStart, .maxPoolSize = settings.maxConcurrentToasts}, parent);
    IndependentPoolManager::RegisterObjectPool(
        std::string(RuntimeUI::PopupsPoolName), RuntimeUI::PopupsPoolId(), settings.dynamicPopupBehaviourReference,
        {.initialSize = settings.numberOfPopupsToSpawnAtStart, .maxPoolSize = MaxIdlePopups}, parent);
}

// Returns null when the game isn't running or the pool yields nothing, and only the second is
// logged. Callers then show nothing.
template <class T>
T* TakeFromPool(int poolId, std::string_view what) {
    if (!RuntimeUI::CanCallRuntimeMethod()) {
        return nullptr;
    }
    RuntimeUI::Init();
    T* const taken = IndependentPoolManager::GetByComponent<T>(poolId);
    if (!taken) {
        Log::Error("[RuntimeUI] There is no {} to show.", what);
    }
    return taken;
}

// Called after a popup has been shown, to put the overlay back above it.
void RaiseLoading() {
    if (state->loading) {
        state->loading->Object().SetAsLastSibling();
    }
}

// The one place where the count changes. Two blocks take it from 0 to 2 and show the blocker at
// the first; the first unblock leaves it up at 1, the second hides it at 0. An unblock at 0 asks
// for -1 and is refused, so the count never goes negative.
void SetBlockRequests(int requests) {
    if (!RuntimeUI::CanCallRuntimeMethod() || requests < 0) {
        return;
    }
    state->blockRequests = requests;
    // Acts only when the blocker's state differs from the wanted one. A further request while it
    // is up therefore doesn't raise it above what was shown since.
    if (!state->blocker || state->blocker->IsActive() == (requests > 0)) {
        return;
    }
    if (requests > 0) {
        state->blocker->Show();
        state->blocker->Object().SetAsLastSibling();
    } else {
        state->blocker->Hide();
    }
}

} // namespace

int RuntimeUI::ToastsPoolId() {
    // Derived from the name, so registering, taking and returning agree on the id without storing
    // it.
    return static_cast<int>(strings::Fnv1a(ToastsPoolName));
}

int RuntimeUI::PopupsPoolId() {
    return static_cast<int>(strings::Fnv1a(PopupsPoolName));
}

bool RuntimeUI::CanCallRuntimeMethod() {
    // The engine must exist before Current() is asked about quitting.
    return Engine::Exists() && !Engine::Current().IsQuitting();
}

void RuntimeUI::Init() {
    if (!CanCallRuntimeMethod() || Inited()) {
        return;
    }
    const auto settings = RuntimeUISettings::Instance();
    if (!settings) {
        Log::Error("RuntimeUISettings not found in project");
        return;
    }
    // Both checks come before anything is created, so a failed call leaves no half-built canvas
    // behind and a retry starts clean.
    const auto canvasTemplate = Resources::Load<ObjectTemplate>(CanvasPath);
    if (!canvasTemplate) {
        Log::Error("[RuntimeUI] The template {} is missing.", CanvasPath);
        return;
    }

    Canvas& canvas = canvasTemplate->Instantiate<Canvas>();
    canvas.Object().KeepAcrossScenes();
    canvas.sortOrder = settings->canvasSortOrder;
    canvas.referenceResolution = settings->canvasReferenceResolution;
    // Must precede the AddToCanvas calls, which use it as the parent.
    state->canvas = canvas;
    state->loading = AddToCanvas<FullScreenLoadingBehaviour>(settings->fullScreenLoadingBehaviourReference);
    state->blocker = AddToCanvas<BlockScreenBehaviour>(Resources::Load<ObjectTemplate>(BlockScreenPath));
    RegisterPools(*settings, canvas.Object().Find("_Pool"));
    // Set last, once the overlays and pools are in place.
    state->inited = true;
}

bool RuntimeUI::Inited() {
    return state->inited;
}

Ref<Canvas> RuntimeUI::GetCanvas() {
    return state->canvas;
}

void RuntimeUI::ShowToast(std::string_view message, std::optional<Color> backgroundColor,
                          std::optional<Color> textColor) {
    ToastBehaviour* const toast = TakeFromPool<ToastBehaviour>(ToastsPoolId(), "toast");
    if (!toast) {
        return;
    }
    toast->Show(message, backgroundColor, textColor);
    // The order matters: the overlay is raised first and the toast after it, so a new toast is
    // visible even while something loads.
    RaiseLoading();
    toast->Object().SetAsLastSibling();
    // A copy, so that a change to the active toasts can't upset the loop. The new toast is
    // skipped, or it would fade out at once.
    for (const Ref<ToastBehaviour>& other : std::vector(ToastBehaviour::ActiveBehaviours())) {
        if (other && other != toast) {
            other->ForceFadeOut();
        }
    }
}

void RuntimeUI::ForceHideAllToasts() {
    if (CanCallRuntimeMethod()) {
        ToastBehaviour::HideAllToasts();
    }
}

Ref<DynamicPopupBehaviour> RuntimeUI::ShowPopup(const PopupBuilder& builder, SortOrder overriddenSortOrder) {
    DynamicPopupBehaviour* const popup = TakeFromPool<DynamicPopupBehaviour>(PopupsPoolId(), "popup");
    if (popup) {
        popup->Show(builder, overriddenSortOrder);
        RaiseLoading();
    }
    return popup;
}

void RuntimeUI::ForceCloseAllPopups() {
    if (CanCallRuntimeMethod()) {
        DynamicPopupBehaviour::CloseAllPopups();
    }
}

bool RuntimeUI::IsThereAnyPopupActive() {
    return DynamicPopupBehaviour::IsThereAnyPopupActive();
}

void RuntimeUI::ShowLoading(std::string_view loadingText, SortOrder overriddenSortOrder) {
    // Doesn't call Init: before that `loading` is empty and nothing happens.
    if (CanCallRuntimeMethod() && state->loading) {
        state->loading->Show(loadingText, overriddenSortOrder);
        RaiseLoading();
    }
}

void RuntimeUI::HideLoading() {
    if (CanCallRuntimeMethod() && IsLoadingActive()) {
        state->loading->Hide();
    }
}

bool RuntimeUI::IsLoadingActive() {
    return state->loading && state->loading->IsActive();
}

void RuntimeUI::BlockScreen() {
    SetBlockRequests(state->blockRequests + 1);
}

void RuntimeUI::UnblockScreen() {
    SetBlockRequests(state->blockRequests - 1);
}

void RuntimeUI::UnblockAll() {
    // Drops the requests of all callers at once. Whoever made them must not unblock afterwards, as
    // that would take away a newer request.
    SetBlockRequests(0);
}

bool RuntimeUI::IsBlockScreenActive() {
    return state->blocker && state->blocker->IsActive();
}

void RuntimeUI::FillCanvas(SceneObject& object) {
    // Needs the canvas from Init. The parent is set first, since scale and margins are relative to
    // it; a pooled object may come from another parent.
    object.SetParent(&state->canvas->Object());
    object.GetTransform().SetLocalScale(math::One);
    TransformExtensions::SetLRTB(object.GetOrAddComponent<CanvasRect>(), Vec4(0.0f));
}

} // namespace tolvane
