#pragma once

/// Turns each part of the plan into triangles and colliders.
namespace tolvane {

class CityGeometry;
struct CityPlan;

/// Blocks, yards, meadows, hills and the sea.
void ModelLand(const CityPlan& plan, CityGeometry& geometry);
/// Carriageways, viaducts and their markings.
void ModelRoads(const CityPlan& plan, CityGeometry& geometry);
/// The ramps and mounds, and the paint on the yards.
void ModelPlaygrounds(const CityPlan& plan, CityGeometry& geometry);
void ModelBuildings(const CityPlan& plan, CityGeometry& geometry);
/// Also the turbines' masts.
void ModelFixtures(const CityPlan& plan, CityGeometry& geometry);

} // namespace tolvane
