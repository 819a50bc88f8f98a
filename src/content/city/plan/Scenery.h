#pragma once

#include "content/city/plan/Compass.h"

#include <cstdint>

/// The kinds of things that the city's plan is made of.
namespace tolvane {

/// What the ground is made of, which decides its look and its grip.
enum class Cover { Asphalt, Concrete, Paving, Grass, Dirt, Sand };

enum class District { Downtown, Shops, Houses, Cottages, Park, Plaza, CarPark, Works };

/// The land between streets: a kerb and a pavement around its lots.
struct Block {
    Rect area; // to the foot of the kerb
    District district;
    Cover cover;         // within the pavement
    BySide<bool> street; // which sides a street runs along

    Rect Lots() const;
};

/// Open, level ground on the plain. Whatever no yard, road or block takes is grass.
struct Yard {
    Rect area;
    Cover cover;
};

struct Building {
    enum class Kind { Tower, Terrace, House, Warehouse, Hangar };

    Kind kind;
    Rect footprint;
    int floors = 1;
    Side front = Side::South;
    BySide<bool> onStreet;    // sides that get shop fronts
    BySide<int> hiddenFloors; // by a neighbour that shares the wall
    std::uint32_t seed = 0;   // picks its colours and details
};

/// Anything that stands on one spot, from a bench to a ship.
struct Fixture {
    enum class Kind {
        LeafyTree,
        BlossomTree,
        Conifer,
        Palm,
        Bush,
        Rock,
        StreetLamp,
        Floodlight,
        Signal,
        StopSign,
        Bench,
        BusShelter,
        Billboard,
        Parasol,
        TyreStack,
        Container,
        Crane,
        Ship,
        Yacht,
        Lighthouse,
        StorageTank,
        ClockTower,
        Fountain,
        Pond,
        Bandstand,
        FerrisWheel,
        PetrolStation,
        ControlTower,
        Aeroplane,
        Windsock,
        Grandstand,
        Gateway,
        Flag,
        Hoarding,
        Hoop,
        BeachHut,
    };

    Kind kind;
    Vec3 position;
    float yaw = 0.0f;
    float scale = 1.0f;
    int variant = 0; // which colour, poster or caption
};

/// A curved kicker that rises along its yaw. With a deck it is a table top, which slopes down again beyond it.
struct Ramp {
    Vec3 foot;
    float yaw = 0.0f;
    float width = 8.0f;
    float length = 12.0f;
    float height = 2.0f;
    float deck = 0.0f;
};

/// A smooth round hump to drive over.
struct Mound {
    Vec3 center;
    float radius;
    float height;
    Cover cover;
};

} // namespace tolvane
