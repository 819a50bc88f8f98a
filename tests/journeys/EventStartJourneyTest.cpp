/*
 * Sets the car down in an event's zone, clicks the start button and steps the game one frame at a
 * time, counting the frames in which there is no main camera. Each pass then leaves through the
 * pause screen and drives back into the city, so that the next zone starts from there too.
 */
#include "engine/render/Camera.h"
#include "gameplay/events/EventArea.h"
#include "support/JourneyTest.h"

namespace tolvane {
namespace {

/// An event's start, from its zone through the countdown's camera shots to the drive.
class EventStartJourney : public JourneyTest {
protected:
    void IntoZone(std::string_view name) {
        for (const Ref<EventArea>& area : EventArea::Registry()) {
            if (area && area->Object().Name() == name) {
                game->Place(Pose::Facing(area->Object().GetTransform().Position() + Vec3{0.0f, 0.5f, 0.0f}, 0.0f));
            }
        }
        game->UntilView("EventEntryOverlay", 3.0);
        game->Run(0.5);
    }
};

TEST_F(EventStartJourney, EveryFrameFromTheCountdownShotsToTheDriveIsSeenThroughACamera) {
    StartInCity();
    game->UntilView("RateUsPopup", 5.0);
    SetRatingAside();
    for (const char* zone : {"TimeTrialPlaza", "JumpChallengeCarPark"}) {
        IntoZone(zone);
        game->Click("startButton");
        int framesWithout = 0;
        bool sawGo = false;
        // At most 600 frames, so a countdown that never reaches "GO!" ends here and fails below.
        for (int frame = 0; frame < 10 * 60 && !(sawGo && game->ShowsView("EventHudOverlay")); ++frame) {
            game->RunFrame();
            framesWithout += Camera::Main() ? 0 : 1;
            // Kept once true: the text may be gone before the HUD shows.
            sawGo = sawGo || game->ShowsText("GO!");
        }
        EXPECT_TRUE(sawGo) << zone;
        EXPECT_EQ(framesWithout, 0) << zone;
        game->Click("pauseButton");
        game->UntilView("PauseScreen");
        game->Click("homeButton"); // leaves the event, and the second start is on a second visit
        game->UntilView("MainMenuScreen");
        game->Run(1.0);
        DriveIntoCity();
        game->UntilView("RateUsPopup", 5.0);
        SetRatingAside();
    }
}

} // namespace
} // namespace tolvane
