#pragma once

#include "vehicles/behaviours/VehicleID.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace tolvane {

/// A car's identity and look in five networked words.
struct VehicleStaticData {
    std::uint32_t word0 = 0;
    std::uint32_t word1 = 0;
    std::uint32_t word2 = 0;
    std::uint32_t word3 = 0;
    std::uint32_t word4 = 0;
    bool operator==(const VehicleStaticData&) const = default;
};

/// The packed forms of what a player's car and figure show to the others.
namespace NetworkDataCodec {
VehicleStaticData BuildLocalVehicleData(VehicleID id);
std::array<std::uint32_t, 3> PackName(std::string_view name);
/// 0 for no password, never 0 for one.
std::int32_t HashPassword(std::string_view password);
} // namespace NetworkDataCodec

} // namespace tolvane
