#pragma once

#include "content/cars/CabinShape.h"
#include "content/cars/CarGeometry.h"

namespace tolvane {

/// The steps behind `ModelCar`. The skin is worked in CarModeller_Skin.cpp, and what is bolted on in
/// CarModeller_Fittings.cpp.
class CarModeller {
public:
    CarModeller(const CarDesign& design, CarDetail detail);

    CarGeometry Model() &&;

private:
    using Feature = CarDesign::Feature;
    using Modelling = std::function<void(MeshBuilder&)>;

    MeshBuilder& PenFor(Finish finish, BodyPanel panel);
    void Add(Finish finish, BodyPanel panel, const Modelling& model);
    void AddPair(Finish finish, BodyPanel panel, const Modelling& model);
    void AddSkin(const Skin& skin, bool splitsIntoPanels);
    BodyPanel PanelAt(Vec3 point) const;
    void MapLivery(MeshBuilder& paint) const;

    Skin::View ViewOf(Feature::Side side) const;
    /// Where a point of a view lies on the uncut body.
    Skin::Spot OnBody(Feature::Side side, Vec2 point) const;
    void DrawLine(Feature::Side side, std::span<const Vec2> path, float width, float lift, Finish finish);
    void DrawSeam(Feature::Side side, std::span<const Vec2> path);
    std::vector<Vec2> ShapeOf(const Feature& feature) const;
    void ApplyFeature(const Feature& feature, float lift);
    void Recess(const Feature& feature, std::span<const Vec2> shape);
    /// In (z, y), from front to rear. The `margin` around the opening runs out towards the sills.
    std::vector<Vec2> ArchOutline(float axleZ, float margin, int segments) const;
    void OpenArch(float axleZ);
    void OpenWindows();
    void OpenCockpit();
    void CutPanels();
    void DrawDoors();
    float WellX() const;
    float BumperZ() const;

    void AddFloor();
    void AddInnards();
    void AddInterior();
    void AddMirrors();
    void AddWing(const CarDesign::Wing& wing);
    void AddSplitter();
    void AddDiffuser();
    void AddExhaust(const CarDesign::Exhaust& exhaust);
    void AddPlateMount();
    void AddFitting(const CarDesign::Fitting& fitting);
    void AddFarWheels();

    const CarDesign& _design;
    const CarDimensions& _size;
    bool _isNear;
    BodyShape _bodyShape;
    CabinShape _cabinShape;
    Skin _body;
    Skin _cabin;
    Skin _overlays; // what is drawn on the two
    std::vector<Vec2> _hoodOutline;
    CarGeometry _geometry;
};

} // namespace tolvane
