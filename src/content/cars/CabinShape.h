#pragma once

#include "content/cars/BodyShape.h"

namespace tolvane {

/// The right half of a car above the deck: pillars, roof, windscreen and rear window.
///
/// It is lofted along the roof line, and its ends and sides dip into the deck. The side windows are only outlined.
class CabinShape {
public:
    CabinShape(const CarDesign& design, const BodyShape& body, CarDetail detail);

    const Skin& Surface() const { return _skin; }
    /// The side windows as one outline in (z, y).
    std::vector<Vec2> SideWindows() const;
    /// The edges of the windscreen and the rear window, each from the centre line to the centre line.
    std::vector<std::vector<Skin::Spot>> WindowEdges() const;
    /// Where the windscreen meets the deck, in (x, z) from the centre line outwards.
    std::vector<Vec2> CowlLine() const;
    /// The part of the deck that is indoors, in (x, z).
    std::vector<Vec2> Footprint() const;
    /// The x of the cabin's side.
    float SideX(float y, float z) const;

private:
    enum class Zone { Windscreen, Roof, RearWindow, Rear };

    /// A point of the roof line, and what lies between it and the one before.
    struct Station {
        Vec2 position; // (z, y)
        float crown = 0.0f;
        Zone zone = Zone::Roof;
    };

    void TraceRoofLine();
    std::vector<Vec3> Section(std::size_t station) const;
    Finish FinishOf(Zone zone, int column) const;
    Vec3 Point(int station, int column) const { return _skin.points[station * (_columns + 1) + column]; }
    Skin::Spot SpotAt(int station, int column) const;
    std::vector<Vec2> DeckCrossing(bool atFront) const;
    float BeltHeight(float z) const;

    const CarDesign& _design;
    const BodyShape& _body;
    bool _isNear;
    int _topColumns;
    int _edgeColumns;
    int _columns;
    Curve _plan;
    std::vector<Station> _stations;
    Skin _skin;
};

} // namespace tolvane
