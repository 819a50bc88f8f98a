#pragma once

#include "content/city/plan/CityExtent.h"
#include "content/city/plan/RoadNetwork.h"
#include "content/city/plan/Scenery.h"
#include "content/city/plan/Terrain.h"
#include "engine/math/Pose.h"

#include <memory>
#include <string>
#include <vector>

namespace tolvane {

class LaneGraph;

/// A named spot on the surface that one drives on.
struct CityPlace {
    std::string name;
    Vec3 position;
    float yaw = 0.0f;

    Pose ToPose() const { return Pose::Facing(position, yaw); }
};

/// Room for a zone that offers something: at least `Radius` of level ground, off the traffic's lanes.
struct ZonePlace {
    static constexpr float Radius = 4.5f;
    enum class Offer { JumpChallenge, TimeTrial, WatchAndEarn };

    Offer offer;
    CityPlace place;
};

/// Where something light stands for the player to knock over. The city itself builds nothing there.
struct PropPlace {
    enum class Kind { Cone, Barrel, Crate, Barrier, Bin, Mailbox };

    Kind kind;
    Vec3 position;
    float yaw = 0.0f;
};

/// A course for a time trial: a line on the surface from start to finish, with nothing solid within `halfWidth` of it.
/// It follows roads, so traffic has to be off.
struct TrialCourse {
    std::string name;
    std::vector<Vec3> line;
    float halfWidth = 5.0f;
};

/// Room for a jump challenge: a level, empty strip that runs `length` ahead of its start, far from any traffic.
struct JumpStrip {
    CityPlace start;
    float length = 0.0f;
    float width = 0.0f;
};

/// The whole city as plain data, the same in every run. BuildCity turns it into objects, and the minimap draws it.
struct CityPlan {
    /// Made on first use, in a few milliseconds, and kept.
    static const CityPlan& Get();

    // What is built
    RoadNetwork roads;
    Terrain terrain;
    std::vector<Block> blocks;
    std::vector<Yard> yards;
    std::vector<Building> buildings;
    std::vector<Fixture> fixtures;
    std::vector<Ramp> ramps;
    std::vector<Mound> mounds;
    std::vector<Pose> parkedCars;
    std::vector<CityPlace> turbines; // the foot of each mast; the rotor faces the yaw

    // What is played
    std::shared_ptr<const LaneGraph> lanes;
    CityPlace spawn;
    std::vector<CityPlace> onlineSpawns;
    std::vector<CityPlace> markers; // RunwayStart and DriftYard
    std::vector<CityPlace> coins;   // saves remember coins by these names: never rename one
    std::vector<ZonePlace> zones;
    std::vector<PropPlace> props;
    std::vector<TrialCourse> trialCourses; // easiest first
    std::vector<JumpStrip> jumpStrips;
    std::vector<Vec3> benchmarkRoute; // a lap of downtown from the spawn, beside the traffic's lane
};

} // namespace tolvane
