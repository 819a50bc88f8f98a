#pragma once

#include "content/cars/CarCatalog.h"
#include "engine/core/EnumNames.h"
#include "engine/math/Color.h"
#include "engine/math/Curve.h"

#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace tolvane {

class Fields;

/// What a piece of a car is made of.
enum class Finish {
    Paint,
    Glass,
    Accent, // a second colour, which respraying leaves alone
    Plastic,
    Gloss,
    Carbon,
    Shadow, // the dark of an opening
    Chrome,
    Steel,
    Cloth,
    Lens, // the smoked housing of a lamp
    RedLens,
    HeadLamp,
    TailLamp,
    ReverseLamp,
    Indicator,
};
TOLVANE_ENUM_NAMES(Finish, Paint, Glass, Accent, Plastic, Gloss, Carbon, Shadow, Chrome, Steel, Cloth, Lens, RedLens,
                   HeadLamp, TailLamp, ReverseLamp, Indicator)

/// The styling of a car, as a file of assets/cars/designs gives it; docs/car-designs.md is the guide to those.
/// Lengths are metres in the car's frame (see `CarDimensions`). Only the right half is described.
struct CarDesign {
    /// The upright section of the nose, the flank or the tail. Round the corners one blends into the next.
    struct Wall {
        /// (height as a share of the way from the bottom edge to the shoulder, distance inside the plan). There is a
        /// crease at the second and the fourth point, and at the shoulder, which is the last.
        std::array<Vec2, 6> profile{};
        float drop = 0.1f;  // of the shoulder below the deck
        float round = 0.1f; // how far inside the shoulder the deck begins
        Finish skirt = Finish::Paint;

        void Describe(Fields& field);
    };

    /// The nose or the tail, seen from above.
    struct End {
        Wall wall;
        float taper = 0.1f;       // how much narrower than the wheel arches
        float sweep = 0.2f;       // how far the corners trail the middle
        Vec2 corner{0.25f, 0.3f}; // the rounding's size across and along the car
        float bottom = 0.15f;     // height of the lower edge
        float bumperTop = 0.5f;   // what lies below comes off in a crash

        void Describe(Fields& field);
    };

    struct Arches {
        float gap = 0.035f;      // to the tyre
        float flare = 0.03f;     // how far the body swells around the opening
        float lip = 0.03f;       // width of the rim around the opening
        float stand = 0.008f;    // how far that rim stands out
        float squareness = 0.0f; // 0 is a circle
        Finish finish = Finish::Paint;

        void Describe(Fields& field);
    };

    struct Cabin {
        float cowl = 0.7f; // z of the foot of the windscreen
        Vec2 header{};     // (z, y) of the windscreen's top and of the roof's rear end
        Vec2 roofEnd{};
        float foot = -1.7f;                 // z at which the rear window's slope meets the deck
        Vec2 blend{0.25f, 0.35f};           // length over which the roof rounds into the front and the rear slope
        Vec3 bulge{0.025f, 0.025f, 0.025f}; // of the front slope, the roof and the rear slope, seen from the side
        Vec3 crown{0.08f, 0.04f, 0.055f};   // the same across the car
        Vec3 inset{0.03f, 0.0f, 0.12f};     // from the edge of the deck, at the front, the middle and the rear
        float lean = 0.42f;                 // of the side windows, inwards for each metre of height
        float pillar = 0.042f;              // radius of the roof's edge
        Vec2 rearWindow{0.05f, 0.85f};      // its ends, as shares of the rear slope; equal for none
        Vec2 windowEnd{};                   // z of the side windows' rear edge, at the bottom and at the roof
        float windowKick = 0.0f;            // how much their lower edge climbs
        std::vector<float> posts;           // z of the pillars between them
        Finish frame = Finish::Gloss;
        Finish roof = Finish::Paint;
        Finish pillars = Finish::Paint;

        void Describe(Fields& field);
    };

    /// An outline drawn on the body from one side: (x, y) at the ends, (z, y) on the flank and (x, z) from above.
    struct Feature {
        enum class Side { Front, Rear, Flank, Top, Cabin };
        enum class Kind { Recess, Patch, Line, Seam };

        /// Slats across an opening.
        struct Hatching {
            float angle = 0.0f;
            float spacing = 0.05f;
            float width = 0.01f;
            Finish finish = Finish::Plastic;

            void Describe(Fields& field);
        };

        Side side = Side::Front;
        Kind kind = Kind::Recess;
        std::vector<Vec2> points;
        Finish finish = Finish::Shadow;
        float size = 0.0f;     // the depth of a recess, the height of a patch or the width of a line
        float rounding = 0.0f; // of the corners
        std::optional<Finish> frame;
        std::vector<Hatching> hatching;
        bool isMajor = true; // also shown from afar

        void Describe(Fields& field);
    };

    /// A bolted-on box, or a pipe when it has a path.
    struct Fitting {
        Vec3 center{0.0f};
        Vec3 size{0.0f};
        Vec3 angles{0.0f};
        std::vector<Vec3> path;
        float radius = 0.01f; // of the pipe, or of the box's edges
        Finish finish = Finish::Plastic;

        void Describe(Fields& field);
    };

    struct Wing {
        Vec2 position{};       // (z, y) of its middle
        float halfSpan = 0.0f; // 0 for a car without one
        float chord = 0.26f;
        float stalkX = 0.4f; // at the tip, the wing and its stalks form a hoop
        Finish finish = Finish::Carbon;

        void Describe(Fields& field);
    };

    struct Exhaust {
        Vec2 position{}; // (x, y)
        Vec2 radii{0.045f};

        void Describe(Fields& field);
    };

    struct Wheels {
        float rimShare = 0.74f; // of the tyre's radius
        bool isKnobbly = false;
        Color caliper;

        void Describe(Fields& field);
    };

    CarDimensions dimensions;
    Color paint;
    bool isMetallic = false;
    Color accent;

    Curve spine; // the height of the deck along the centre line, by z
    Curve wings; // and along its edges
    End nose;
    End tail;
    Wall flank;
    float waist = 0.02f; // how much narrower between the axles
    Arches arches;
    Cabin cabin;

    Vec3 hood{0.0f};              // z of its front edge, and its half width there and at the cowl; zero for none
    float hoodBulge = 0.0f;       // negative for a channel
    std::vector<float> doorEdges; // z, from the front
    std::vector<Feature> features;
    std::vector<Fitting> fittings;
    Wing wing;
    std::vector<Exhaust> exhausts;
    float splitter = 0.0f; // how far the blade under the nose stands out
    int diffuserFins = 0;  // on each side
    float plateHeight = 0.5f;
    Wheels wheels;

    /// The design of one of the player's cars.
    static CarDesign Of(const CarSpec& spec);
    /// The design in assets/cars/traffic/`name`.json, which carries its own dimensions.
    static CarDesign OfTraffic(std::string_view name);

    void Describe(Fields& field);
};

TOLVANE_ENUM_NAMES(CarDesign::Feature::Side, Front, Rear, Flank, Top, Cabin)
TOLVANE_ENUM_NAMES(CarDesign::Feature::Kind, Recess, Patch, Line, Seam)

} // namespace tolvane
