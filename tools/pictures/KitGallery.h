#pragma once

namespace tolvane {

/// A screen with one of each of the kit's controls: how the theme looks, at whatever size the picture is.
void BuildKitGallery();
/// A message popup and a toast over the gallery.
void OpenKitPopupAndToast();

} // namespace tolvane
