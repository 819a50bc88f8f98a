/*
 * Turns a car's look, its velocities, plate text and player names into fixed numbers of 32-bit
 * words and back, and hashes passwords. Packing clamps, masks or blanks what a field can't hold,
 * so that no value spills into its neighbour. Peers read by bit position alone, so a packing and
 * its reverse must change together. A look goes from the save through Pack into words, and through
 * ApplyToVehicle onto another player's car.
 */
#include "multiplayer/sync/NetworkDataCodec.h"

#include "engine/core/Strings.h"
#include "garage/customization/VehicleCustomizationBehaviour.h"
#include "shell/save/SaveManager.h"
#include "shell/save/VehicleSaveData.h"

#include <algorithm>
#include <cmath>

namespace tolvane {
namespace {

std::uint32_t Field(int value, int maximum) {
    return static_cast<std::uint32_t>(std::clamp(value, 0, maximum));
}

/// A channel as the engine's standard conversion makes it: clamped, scaled and rounded half to even. NaN is 0.
std::uint32_t Channel(float value) {
    // fmax returns its other argument when one is NaN, where std::clamp would let the NaN through
    // to the conversion. A value of 0.5 gives 127.5 and is rounded to 128.
    return static_cast<std::uint32_t>(std::nearbyint(std::fmin(std::fmax(value, 0.0f), 1.0f) * 255.0f));
}

/// Only "RRGGBB", which is what the save writes.
std::optional<Color> ParseSixDigits(std::string_view text) {
    // Checked beforehand because stoul alone would accept a sign or leading blanks, and throws on
    // text without digits.
    if (text.size() != 6 ||
        !std::ranges::all_of(text, [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); })) {
        return std::nullopt;
    }
    return Color::Hex(static_cast<std::uint32_t>(std::stoul(std::string(text), nullptr, 16)));
}

/// Six-bit codes at bits 0, 6, 12, 18 and 24 of consecutive words, five a word.
template <std::size_t Words>
void Put(std::array<std::uint32_t, Words>& words, int position, int code) {
    // Codes are only OR-ed in, so the words must start at zero and each position be written once.
    // Position 7 lands in word 1 at bit 12.
    words[static_cast<std::size_t>(position / 5)] |= static_cast<std::uint32_t>(code) << (6 * (position % 5));
}

// Reads back what Put wrote. The word list isn't checked against the count, so it needs one word
// for every five codes begun: 12 codes take three.
template <typename Decode>
std::string Unpack(std::initializer_list<std::uint32_t> words, int count, Decode decode) {
    std::u16string text;
    const std::uint32_t* word = words.begin();
    for (int i = 0; i < count; ++i) {
        text.push_back(decode(static_cast<int>((word[i / 5] >> (6 * (i % 5))) & 0x3F)));
    }
    const std::size_t last = text.find_last_not_of(u' ');
    return last == std::u16string::npos ? std::string()
                                        : strings::FromUtf16(std::u16string_view(text).substr(0, last + 1));
}

} // namespace

// --- VehicleMotionState ---

std::int32_t VehicleMotionState::Quantize(float value, float scale) {
    const double product = static_cast<double>(value) * scale;
    if (std::isnan(product)) {
        return 0;
    }
    // Clamped before the conversion, so that no huge value reaches it.
    const double rounded = std::trunc(std::clamp(product + (product >= 0.0 ? 0.5 : -0.5), -32768.0, 32767.0));
    // At scale 128, a speed of 1.5 gives 192, and 300 would give 38400 but saturates at 32767.
    return static_cast<std::int32_t>(rounded);
}

std::int32_t VehicleMotionState::Pack(float low, float lowScale, float high, float highScale) {
    const auto highBits = static_cast<std::uint32_t>(Quantize(high, highScale)) << 16;
    // Without the mask, a negative low half would overwrite the high one with ones: -1 is
    // 0xFFFFFFFF before it and 0xFFFF after.
    const auto lowBits = static_cast<std::uint32_t>(Quantize(low, lowScale)) & 0xFFFF;
    return static_cast<std::int32_t>(highBits | lowBits);
}

// The vector (0.2, 0.2, 0.2) has a squared length of 0.12 against the linear limit of 0.09, so it
// is sent although each part is under 0.3.
VehicleMotionState VehicleMotionState::Encode(const Vec3& linear, const Vec3& angular) {
    // NaN compares false, so a non-finite vector also counts as still.
    const Vec3 v = math::LengthSquared(linear) >= LinearDeadband * LinearDeadband ? linear : math::Zero;
    const Vec3 w = math::LengthSquared(angular) >= AngularDeadband * AngularDeadband ? angular : math::Zero;
    return {
        .Packed0 = Pack(v.x, LinearScale, v.y, LinearScale),
        .Packed1 = Pack(v.z, LinearScale, w.x, AngularScale),
        .Packed2 = Pack(w.y, AngularScale, w.z, AngularScale),
    };
}

void VehicleMotionState::Decode(Vec3& linear, Vec3& angular) const {
    // Narrowing to 16 bits restores the sign: 0xFFFF becomes -1, not 65535.
    const auto low = [](std::int32_t word) { return static_cast<float>(static_cast<std::int16_t>(word & 0xFFFF)); };
    const auto high = [](std::int32_t word) {
        return static_cast<float>(static_cast<std::int16_t>(static_cast<std::uint32_t>(word) >> 16));
    };
    // Both scales are powers of two, so their inverses are exact, and 192 gives back 1.5 m/s.
    linear = Vec3(low(Packed0), high(Packed0), low(Packed1)) * InvLinearScale;
    angular = Vec3(high(Packed1), low(Packed2), high(Packed2)) * InvAngularScale;
}

// --- NetworkDataCodec ---

VehicleStaticData NetworkDataCodec::BuildLocalVehicleData(VehicleID id) {
    return Pack(id, SaveManager::GetVehicle(id));
}

VehicleStaticData NetworkDataCodec::Pack(VehicleID id, const VehicleSaveData& car) {
    VehicleStaticData data;
    const std::optional<Color> textColor =
        car.plateTextColor.empty() ? std::nullopt : ParseSixDigits(car.plateTextColor);
    if (textColor) {
        data.Word2 = PackRgb24(*textColor);
    }
    const auto plate = PackPlateText(car.plateText);
    data.Word3 = plate[0];
    data.Word4 = plate[1];
    // Selections are clamped to their bit widths, so -1 is sent as 0, while the id is masked to
    // five bits. Id 3 with body colour 5 gives 3 | 160 = 163 when the rest is 0.
    data.Word0 = (static_cast<std::uint32_t>(id) & 0x1F) | Field(car.selectedBodyColor, 63) << 5 |
                 Field(car.selectedBodyFinish, 7) << 11 | Field(car.selectedDualColor, 63) << 14 |
                 Field(car.selectedLivery, 63) << 20 | Field(car.selectedRim, 31) << 26;
    data.Word1 = Field(car.selectedRimColor, 15) | Field(car.selectedGlassColor, 15) << 4 |
                 Field(car.selectedNeonColor, 15) << 8 | Field(car.selectedCaliperColor, 15) << 12 |
                 Field(car.selectedPlate, 63) << 16 | (textColor ? VehicleStaticData::PlateTextColorPresent : 0);
    return data;
}

void NetworkDataCodec::ApplyToVehicle(const VehicleStaticData& data, VehicleCustomizationBehaviour* customization) {
    if (!customization) {
        return;
    }
    customization->PreviewBodyColor(data.BodyColor());
    customization->PreviewBodyFinish(data.BodyFinish());
    customization->PreviewDualColor(data.DualColor());
    customization->PreviewLivery(data.Livery());
    customization->PreviewRim(data.Rim());
    customization->PreviewRimColor(data.RimColor());
    customization->PreviewGlassColor(data.GlassColor());
    customization->PreviewNeonColor(data.NeonColor());
    customization->PreviewCaliperColor(data.CaliperColor());
    customization->PreviewPlate(data.Plate());
    // What the owner didn't send is their default: the copy would otherwise wear the viewer's own plate.
    customization->PreviewPlateText(UnpackPlateText(data.Word3, data.Word4)); // blank shows the stock text
    // The flag decides, not word 2 itself, because black also packs to 0.
    if (data.HasPlateTextColor()) {
        customization->PreviewPlateTextColor(UnpackRgb24(data.Word2));
    } else {
        customization->PreviewStockPlateTextColor();
    }
}

std::uint32_t NetworkDataCodec::PackRgb24(const Color& color) {
    return Channel(color.r) << 16 | Channel(color.g) << 8 | Channel(color.b);
}

Color NetworkDataCodec::UnpackRgb24(std::uint32_t rgb) {
    return Color::Hex(rgb & 0xFFFFFF);
}

std::array<std::uint32_t, 2> NetworkDataCodec::PackPlateText(std::string_view text) {
    std::array<std::uint32_t, 2> words{};
    const std::u16string units = strings::ToUtf16(text);
    // Counts UTF-16 units, so a character outside the basic plane uses two places, both blank.
    for (int i = 0; i < MaxPlateChars && i < static_cast<int>(units.size()); ++i) {
        char16_t unit = units[static_cast<std::size_t>(i)];
        if (unit >= u'a' && unit <= u'z') {
            unit = static_cast<char16_t>(unit - 32);
        }
        Put(words, i, EncodePlateChar(unit));
    }
    return words;
}

std::string NetworkDataCodec::UnpackPlateText(std::uint32_t low, std::uint32_t high) {
    return Unpack({low, high}, MaxPlateChars, DecodePlateChar);
}

std::array<std::uint32_t, 3> NetworkDataCodec::PackName(std::string_view name) {
    std::array<std::uint32_t, 3> words{};
    const std::u16string units = strings::ToUtf16(name);
    for (int i = 0; i < MaxNameChars && i < static_cast<int>(units.size()); ++i) {
        Put(words, i, EncodeNameChar(units[static_cast<std::size_t>(i)]));
    }
    return words;
}

std::string NetworkDataCodec::UnpackName(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    std::string name = Unpack({a, b, c}, MaxNameChars, DecodeNameChar);
    return name.empty() ? std::string("Player") : name;
}

// Gives A-Z 1 to 26, 0-9 27 to 36 and the hyphen 37, so 0 stays free for the blank and for places
// never written. DecodePlateChar must mirror these ranges.
int NetworkDataCodec::EncodePlateChar(char16_t unit) {
    if (unit >= u'A' && unit <= u'Z') {
        return unit - 64;
    }
    if (unit >= u'0' && unit <= u'9') {
        return unit - 21;
    }
    return unit == u'-' ? 37 : 0;
}

char16_t NetworkDataCodec::DecodePlateChar(int code) {
    if (code >= 1 && code <= 26) {
        return static_cast<char16_t>(code + 64);
    }
    if (code >= 27 && code <= 36) {
        return static_cast<char16_t>(code + 21);
    }
    return code == 37 ? u'-' : u' ';
}

// Lower case takes 1 to 26, upper case 27 to 52, digits 53 to 62 and the underscore 63; with the
// blank, all 64 codes are used.
int NetworkDataCodec::EncodeNameChar(char16_t unit) {
    if (unit >= u'a' && unit <= u'z') {
        return unit - 96;
    }
    if (unit >= u'A' && unit <= u'Z') {
        return unit - 38;
    }
    if (unit >= u'0' && unit <= u'9') {
        return unit + 5;
    }
    return unit == u'_' ? 63 : 0;
}

char16_t NetworkDataCodec::DecodeNameChar(int code) {
    if (code >= 1 && code <= 26) {
        return static_cast<char16_t>(code + 96);
    }
    if (code >= 27 && code <= 52) {
        return static_cast<char16_t>(code + 38);
    }
    if (code >= 53 && code <= 62) {
        return static_cast<char16_t>(code - 5);
    }
    return code == 63 ? u'_' : u' ';
}

std::int32_t NetworkDataCodec::HashPassword(std::string_view text) {
    if (text.empty()) {
        return 0;
    }
    std::uint32_t hash = 0x811C9DC5u;
    for (const char16_t unit : strings::ToUtf16(text)) {
        // Mixes in a whole 16-bit unit at a time, so the result differs from a bytewise hash once
        // the text leaves ASCII.
        hash ^= unit;
        hash *= 0x01000193u;
    }
    // A hash that comes out as 0 is moved to 1, since 0 means that there is no password.
    return static_cast<std::int32_t>(hash <= 1 ? 1u : hash);
}

} // namespace tolvane
