#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tolvane {

/// Identifies a car. The numbers are saved and sent, and the member names form file names and keys, so neither may
/// change. The player only ever sees `VehicleEntry::DisplayName`.
enum class VehicleID : std::int32_t {
    None = 0,
    Supra = 1,
    GTR_R35 = 2,
    RX7 = 3,
    SilviaS15 = 4,
    MustangGT500 = 5,
    G63 = 6,
    Challenger = 7,
    Bronco = 8,
    M4 = 9,
    FType = 10,
    Ferrari488 = 11,
    FerrariSF90 = 12,
    AstonMartinDBS = 13,
    Huayra = 14,
    Fenyr = 15,
};

/// The cars are numbered 1 to `VehicleCount`.
inline constexpr int VehicleCount = 15;

/// The member names, indexed by value.
inline constexpr std::array<std::string_view, VehicleCount + 1> VehicleIDNames = {
    "None",   "Supra", "GTR_R35", "RX7",        "SilviaS15",   "MustangGT500",   "G63",    "Challenger",
    "Bronco", "M4",    "FType",   "Ferrari488", "FerrariSF90", "AstonMartinDBS", "Huayra", "Fenyr"};

/// The member name, or the decimal number of a value that has none.
inline std::string ToString(VehicleID id) {
    const auto value = static_cast<std::int32_t>(id);
    return value >= 0 && value <= VehicleCount ? std::string(VehicleIDNames[value]) : std::to_string(value);
}

/// The id with exactly this member name.
constexpr std::optional<VehicleID> ParseVehicleID(std::string_view name) {
    for (int value = 0; value <= VehicleCount; ++value) {
        if (VehicleIDNames[value] == name) {
            return static_cast<VehicleID>(value);
        }
    }
    return std::nullopt;
}

} // namespace tolvane
