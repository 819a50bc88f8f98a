#pragma once

namespace tolvane {

/// A screen with one of each of the kit's controls: how the theme looks, at whatever size the picture is.
void BuildKitGallery();
/// The vehicle package's own customization canvas, open at its decals.
void BuildPackageCustomizerGallery();
/// A message popup and a toast over the gallery.
void OpenKitPopupAndToast();

} // namespace tolvane
