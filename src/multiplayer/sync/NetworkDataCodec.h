#pragma once

#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "vehicles/behaviours/VehicleID.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tolvane {

struct VehicleSaveData;
class VehicleCustomizationBehaviour;

/// A car's identity and look in five words, as the other players of a room receive it. The layout is the wire format:
/// word 0 the car id (bits 0-4), body colour (5-10), finish (11-13), dual colour (14-19), livery (20-25) and rim
/// (26-30); word 1 the rim, glass, neon and caliper colours (4 bits each), the plate (16-21) and whether word 2 holds
/// the plate text colour (bit 22); word 2 that colour as RGB24; words 3 and 4 the plate text.
struct VehicleStaticData {
    std::uint32_t Word0 = 0;
    std::uint32_t Word1 = 0;
    std::uint32_t Word2 = 0;
    std::uint32_t Word3 = 0;
    std::uint32_t Word4 = 0;

    static constexpr std::uint32_t PlateTextColorPresent = 0x400000;

    /// A built record always names a car.
    bool IsValid() const { return Word0 != 0; }
    VehicleID GetVehicleID() const { return static_cast<VehicleID>(Word0 & 0x1F); }
    bool HasPlateTextColor() const { return (Word1 & PlateTextColorPresent) != 0; }

    int BodyColor() const { return static_cast<int>((Word0 >> 5) & 0x3F); }
    int BodyFinish() const { return static_cast<int>((Word0 >> 11) & 0x7); }
    int DualColor() const { return static_cast<int>((Word0 >> 14) & 0x3F); }
    int Livery() const { return static_cast<int>((Word0 >> 20) & 0x3F); }
    int Rim() const { return static_cast<int>((Word0 >> 26) & 0x1F); }
    int RimColor() const { return static_cast<int>(Word1 & 0xF); }
    int GlassColor() const { return static_cast<int>((Word1 >> 4) & 0xF); }
    int NeonColor() const { return static_cast<int>((Word1 >> 8) & 0xF); }
    int CaliperColor() const { return static_cast<int>((Word1 >> 12) & 0xF); }
    int Plate() const { return static_cast<int>((Word1 >> 16) & 0x3F); }

    bool operator==(const VehicleStaticData&) const = default;
};

/// A car's linear and angular velocity in three words of two 16-bit halves each (low half first): linear x and y,
/// linear z and angular x, angular y and z. Written by the car's owner every network tick.
struct VehicleMotionState {
    std::int32_t Packed0 = 0;
    std::int32_t Packed1 = 0;
    std::int32_t Packed2 = 0;

    static constexpr float LinearScale = 128.0f;
    static constexpr float InvLinearScale = 0.0078125f;
    static constexpr float AngularScale = 1024.0f;
    static constexpr float InvAngularScale = 0.0009765625f;
    static constexpr float LinearDeadband = 0.3f;  // m/s
    static constexpr float AngularDeadband = 0.1f; // rad/s

    /// The deadbands act on whole vectors: below them a velocity is sent as zero.
    static VehicleMotionState Encode(const Vec3& linear, const Vec3& angular);
    void Decode(Vec3& linear, Vec3& angular) const;
    bool IsZero() const { return Packed0 == 0 && Packed1 == 0 && Packed2 == 0; }

    static std::int32_t Pack(float low, float lowScale, float high, float highScale);
    /// Rounds value x scale half away from zero into -32768..32767. Infinities saturate; NaN is 0.
    static std::int32_t Quantize(float value, float scale);

    bool operator==(const VehicleMotionState&) const = default;
};

/// The packings of what a player's car and character show to the others of a room.
class NetworkDataCodec {
public:
    static constexpr int MaxPlateChars = 8;
    static constexpr int MaxNameChars = 12;

    /// The player's own look of that car, from the save.
    static VehicleStaticData BuildLocalVehicleData(VehicleID id);
    static VehicleStaticData Pack(VehicleID id, const VehicleSaveData& car);
    /// Shows the packed look on another player's car through its previews; nothing without the component. A plate
    /// text or text colour that the owner left at its default shows the default, not the viewer's own.
    static void ApplyToVehicle(const VehicleStaticData& data, VehicleCustomizationBehaviour* customization);

    static std::uint32_t PackRgb24(const Color& color);
    static Color UnpackRgb24(std::uint32_t rgb);

    /// Eight characters of A-Z, 0-9 and '-', raised to upper case; anything else is sent as a space.
    static std::array<std::uint32_t, 2> PackPlateText(std::string_view text);
    /// Trailing spaces are cut; all spaces give the empty text.
    static std::string UnpackPlateText(std::uint32_t low, std::uint32_t high);
    /// Twelve characters of a-z, A-Z, 0-9 and '_'; anything else is sent as a space.
    static std::array<std::uint32_t, 3> PackName(std::string_view name);
    /// Trailing spaces are cut; all spaces give "Player".
    static std::string UnpackName(std::uint32_t a, std::uint32_t b, std::uint32_t c);

    static int EncodePlateChar(char16_t unit);
    static char16_t DecodePlateChar(int code);
    static int EncodeNameChar(char16_t unit);
    static char16_t DecodeNameChar(int code);

    /// FNV-1a over the UTF-16 units; 0 only for no password, so that a set one never looks open.
    static std::int32_t HashPassword(std::string_view text);
};

} // namespace tolvane
