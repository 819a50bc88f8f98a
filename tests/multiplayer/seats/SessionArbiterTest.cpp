/*
 * Tests the referee's rules as plain functions of their inputs, with no room, scene or clock.
 * Decide judges a request from the facts about the car and the requester and from the reservations
 * passed in; the table changes only through Grant, Release and ClearFor, with the time given by
 * the caller. The last test pins the byte layout of the messages, which both ends of a room have
 * to share.
 */
#include "multiplayer/seats/SessionArbiter.h"

#include <gtest/gtest.h>

namespace tolvane {
namespace {

using Facts = SessionArbiter::SeatFacts;
constexpr ObjectId Car = 0x00020001;
constexpr PlayerId Ann = 1;
constexpr PlayerId Bo = 2;

// Names no driver and leaves onFoot at its default, with which a seat is granted; an explicit
// false is refused further down.
const Facts FreeCar{.isVehicle = true};

TEST(SessionArbiterTest, TwoPlayersRacingForACarGetExactlyOneSeatUntilTheReservationExpires) {
    SeatReservations table;
    const auto ask = [&table](PlayerId player, float now) {
        const bool granted = SessionArbiter::Decide(FreeCar, table, Car, player, now);
        if (granted) {
            // Decide only judges, so the caller must record the grant. A refusal leaves the
            // holder's reservation as it was.
            table.Grant(Car, player, now);
        }
        return granted;
    };
    EXPECT_TRUE(ask(Ann, 10.0f));
    EXPECT_FALSE(ask(Bo, 10.01f));
    EXPECT_TRUE(ask(Ann, 12.0f)); // renews Ann's own, now to 16 s
    // A grant lasts 4 s. Ann's first would have ended at 14 s, so a refusal at 15.99 s shows that
    // asking again at 12 s extended it.
    EXPECT_FALSE(ask(Bo, 15.99f));
    EXPECT_TRUE(ask(Bo, 16.0f)); // at expiry it no longer blocks
    EXPECT_EQ(table.All().at(Car).player, Bo);
}

TEST(SessionArbiterTest, GrantRuleRefusesMissingCarsActiveDriversAndSeatedRequesters) {
    // With no reservations, the facts alone decide each case.
    const SeatReservations none;
    const struct {
        const char* name;
        Facts facts;
        bool granted;
    } cases[] = {
        {"free car", FreeCar, true},
        {"no such car", {}, false},
        {"driven by a player in the room", {.isVehicle = true, .driver = Bo, .driverActive = true}, false},
        {"its driver has left", {.isVehicle = true, .driver = Bo, .driverActive = false}, true},
        {"requester already in a car", {.isVehicle = true, .onFoot = false}, false},
        {"requester on foot", {.isVehicle = true, .onFoot = true}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SessionArbiter::Decide(c.facts, none, Car, Ann, 0.0f), c.granted) << c.name;
    }
}

TEST(SessionArbiterTest, ExitsAndLeavingDropOnlyTheirOwnReservations) {
    SeatReservations table;
    table.Grant(Car, Ann, 0.0f);
    table.Grant(Car + 1, Ann, 0.0f);
    table.Grant(Car + 2, Bo, 0.0f);
    table.Release(Car, Bo); // not Bo's: stays
    EXPECT_TRUE(table.IsHeldByOther(Car, Bo, 1.0f));
    table.Release(Car, Ann);
    EXPECT_FALSE(table.All().contains(Car));
    // Removes Ann's remaining car, Car + 1, and leaves Bo's Car + 2.
    table.ClearFor(Ann);
    ASSERT_EQ(table.All().size(), 1u);
    EXPECT_EQ(table.All().begin()->first, Car + 2);
}

TEST(SessionArbiterTest, MessagesCarTheCarIdAndOutcomeInLittleEndianWords) {
    const auto request = SessionArbiter::EncodeRequest(0x01020304);
    EXPECT_EQ(request, (std::array<std::uint8_t, 4>{4, 3, 2, 1}));
    EXPECT_EQ(SessionArbiter::DecodeRequest(request), 0x01020304u);
    const auto result = SessionArbiter::EncodeResult(0x01020304, true);
    // The id comes first, low byte first, then the outcome as a full word: true is 1, 0, 0, 0.
    EXPECT_EQ(result, (std::array<std::uint8_t, 8>{4, 3, 2, 1, 1, 0, 0, 0}));
    EXPECT_EQ(SessionArbiter::DecodeResult(result), (std::pair<ObjectId, bool>(0x01020304, true)));
    // A payload of another size is no message of the protocol.
    EXPECT_FALSE(SessionArbiter::DecodeRequest(result));
    EXPECT_FALSE(SessionArbiter::DecodeResult(request));
}

} // namespace
} // namespace tolvane
