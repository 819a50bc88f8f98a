#pragma once

#include "content/cars/CarDesign.h"
#include "content/modelling/Skin.h"

#include <vector>

namespace tolvane {

enum class CarDetail { Near, Far };

/// The right half of a car's body below the windows, before anything is cut into it.
///
/// A wall runs around the plan, from the middle of the nose to the middle of the tail, and rolls over at the shoulder
/// into the deck: hood, sills of the windows and trunk in one surface. Faces are tagged with a `Finish`.
class BodyShape {
public:
    BodyShape(const CarDesign& design, CarDetail detail);

    const Skin& Surface() const { return _skin; }
    float DeckHeight(float x, float z) const;
    /// The x at which the deck rolls over into the flank between the axles.
    float DeckHalfWidth() const;
    /// The lower edge of the wall, from nose to tail.
    const std::vector<Vec3>& BottomEdge() const { return _bottomEdge; }
    float ArchRadius() const;

private:
    /// A place on the plan.
    struct Station {
        Vec2 position; // (x, z)
        Vec2 outwards;
        float endShare = 0.0f; // 1 on the nose and the tail, 0 on the flank
    };

    float HalfWidth(float z) const;
    float BottomHeight(float z) const;
    float ArchSwell(float z) const;
    std::vector<Station> EndStations(const CarDesign::End& end, float tipZ) const;
    std::vector<Station> PlanStations() const;
    std::vector<Vec3> WallSection(const Station& station) const;
    std::vector<int> AddWall(const std::vector<Station>& stations);
    void AddDeck(const std::vector<int>& edge);

    const CarDesign& _design;
    bool _isNear;
    int _faceSteps;   // across the nose and the tail
    int _cornerSteps; // even, since the deck has its own corner halfway
    Curve _plan;
    Skin _skin;
    std::vector<Vec3> _bottomEdge;
};

/// A curve through (x, y) points that bends as little as it can; the points may come in any order.
Curve SmoothCurve(std::vector<Vec2> points);

} // namespace tolvane
