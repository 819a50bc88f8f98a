#pragma once

namespace tolvane {

/// How ambient cars drive, and where they come and go. Distances are from the player.
struct TrafficOptions {
    float nearestSpawn = 45.0f;   // m; never nearer, even out of sight
    float sightRange = 190.0f;    // m; nearer than this, cars come and go only out of sight
    float farthestSpawn = 215.0f; // m
    float keepRange = 130.0f;     // m; beyond it, a car that drives away unseen is taken back
    float removeRange = 240.0f;   // m
    float patience = 20.0f;       // s that a car stands before it is taken back, out of sight

    float acceleration = 2.6f; // m/s^2
    float braking = 3.0f;      // m/s^2, as planned
    float hardBraking = 9.0f;  // m/s^2, when surprised
    float headway = 0.7f;      // s
    float queueGap = 7.5f;     // m between the centres of standing cars
    float obstacleGap = 11.0f; // m; enough to stay behind the chase camera
    float stopLine = 6.5f;     // m from a waiting car's centre to the end of its lane
};

} // namespace tolvane
