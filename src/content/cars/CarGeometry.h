#pragma once

#include "content/cars/BodyShape.h"
#include "content/modelling/MeshBuilder.h"

#include <array>
#include <functional>

namespace tolvane {

/// The pieces of a body. All but the shell can come off.
enum class BodyPanel { Shell, Hood, FrontBumper, RearBumper, Wing };
inline constexpr int BodyPanelCount = 5;

/// A modelled car without its wheels, in the car's frame, sorted by what moves together and by material.
struct CarGeometry {
    /// Paint is a mesh of its own because its vertex colours hold damage. In trim they hold the colour, and their
    /// alpha the gloss.
    struct Panel {
        MeshBuilder paint;
        MeshBuilder trim;
    };

    std::array<Panel, BodyPanelCount> panels;
    MeshBuilder glass;
    MeshBuilder seams; // strips over the gaps between panels; u runs across them
    MeshBuilder headLamps;
    MeshBuilder tailLamps;
    MeshBuilder reverseLamps;
    MeshBuilder rightIndicators; // the left ones are their mirror image

    std::vector<Vec3> exhaustTips; // on both sides
    Vec3 plate{0.0f};              // the middle of the rear plate
    Vec3 driverSeat{0.0f};         // where the hips rest
    Vec3 steeringWheel{0.0f};

    Panel& operator[](BodyPanel panel) { return panels[static_cast<std::size_t>(panel)]; }
    const Panel& operator[](BodyPanel panel) const { return panels[static_cast<std::size_t>(panel)]; }
};

/// From afar there is only the shell, with windows, lamps and wheels as part of its trim.
///
/// Paint has livery coordinates: u runs from the tail to the nose, and v from the sills (0) over the shoulder line
/// (about 0.55) to the centre line (1), alike on both sides.
CarGeometry ModelCar(const CarDesign& design, CarDetail detail);

/// The vertex colour of a finish on the trim material.
Color TrimColor(Finish finish);

} // namespace tolvane
