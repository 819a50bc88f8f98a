/*
 * Reads the car list from JSON on first use and keeps it for the rest of the run, so the spans and
 * references handed out stay valid. Lookups by id search that one list from the front.
 */
#include "content/cars/CarCatalog.h"

#include "engine/core/Assets.h"
#include "engine/core/Json.h"

namespace tolvane {

void CarDimensions::Describe(Fields& field) {
    field("length", length);
    field("width", width);
    field("height", height);
    field("wheelbase", wheelbase);
    field("frontOverhang", frontOverhang);
    field("track", track);
    field("wheelRadius", wheelRadius);
    field("wheelWidth", wheelWidth);
    field("groundClearance", groundClearance);
}

void CarSpec::Describe(Fields& field) {
    std::string idName;
    field("id", idName);
    // The file holds the id as a name, so it passes through a local string before it is parsed.
    id = ParseVehicleID(idName).value();
    field("displayName", displayName);
    field("class", carClass);
    field("dimensions", dimensions);
}

std::span<const CarSpec> CarCatalog::All() {
    static const auto cars = FromJson<std::vector<CarSpec>>(Assets::Text("cars/catalog.json"));
    return cars;
}

const CarSpec& CarCatalog::Get(VehicleID id) {
    const auto car = std::ranges::find(All(), id, &CarSpec::id);
    if (car == All().end()) {
        throw std::out_of_range(fmt::format("There is no car with the id {}.", static_cast<int>(id)));
    }
    return *car;
}

} // namespace tolvane
