/*
 * Declares the builder that lays out the loading screen's view.
 */
#pragma once

#include "content/screens/Kit.h"
#include "shell/loading/LoadingScreen.h"

namespace tolvane {

kit::Node<LoadingScreen> BuildLoadingScreen(const kit::Box& ui);

} // namespace tolvane
