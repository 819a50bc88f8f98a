#pragma once

namespace tolvane {

/// The named places of banners and of medium rectangles (MRECs, 300 x 250 dp).
enum class BannerPlacement {
    MainmenuBelowButtons,
    MapsBottom,
    PausemenuMiddle,
    LoadingscreenRight,
    OrganizeBottom,
    DriverlicenseBottom,
    GameplayBottom,
    LoadingMrec,
    PauseMrec,
    PauseBanner,
    CityStartMrec,
    CityStartBanner,
    TutorialMrec,
    RateUsMrec,
    FreeGoldMrec,
    LevelResultMrec,
};

} // namespace tolvane
