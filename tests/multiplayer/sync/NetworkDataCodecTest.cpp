/*
 * Pins the bit layouts that NetworkDataCodec and VehicleMotionState produce, and how they treat
 * input that doesn't fit. Plates, names, colours and velocities are packed, compared with
 * hand-worked words and mostly unpacked again to show what survives. Passwords are the exception:
 * they are hashed, so only the resulting number is compared.
 */
#include "multiplayer/sync/NetworkDataCodec.h"

#include "shell/save/VehicleSaveData.h"

#include <gtest/gtest.h>

#include <limits>

namespace tolvane {
namespace {

using Codec = NetworkDataCodec;
using Motion = VehicleMotionState;

TEST(NetworkDataCodecTest, PlateTextRaisesCaseSendsSpacesAsNoneAndKeepsEightCharacters) {
    // A=1 B=2 -=37 1=28 2=29 space=0 X=24, six bits each from bit 0.
    const auto words = Codec::PackPlateText("ab-12 x");
    EXPECT_EQ(words[0], 1u | 2u << 6 | 37u << 12 | 28u << 18 | 29u << 24);
    // Five characters fill 30 bits of a word, so the space at index 5 takes the second word's
    // first slot and X, at index 6, starts at bit 6.
    EXPECT_EQ(words[1], 24u << 6);
    EXPECT_EQ(Codec::UnpackPlateText(words[0], words[1]), "AB-12 X");

    const auto longText = Codec::PackPlateText("ABCDEFGHIJKL");
    EXPECT_EQ(Codec::UnpackPlateText(longText[0], longText[1]), "ABCDEFGH");
    EXPECT_EQ(Codec::UnpackPlateText(0, 0), "");
    // Underscore and plus are outside the plate alphabet and pack as 0, just like spaces, so all
    // three inputs equal an empty plate.
    for (const char* blank : {"        ", "__++", ""}) {
        const auto none = Codec::PackPlateText(blank);
        EXPECT_EQ(none[0], 0u) << blank;
        EXPECT_EQ(none[1], 0u) << blank;
    }
    // Codes past the alphabet read as spaces; leading ones stay.
    EXPECT_EQ(Codec::UnpackPlateText(63u | 1u << 6, 0), " A");
}

TEST(NetworkDataCodecTest, NamesKeepCaseUnderscoresAndDigitsInTwelveCharacters) {
    // A=27 n=14 _=63 2=55.
    const auto ann = Codec::PackName("Ann_2");
    EXPECT_EQ(ann[0], 27u | 14u << 6 | 14u << 12 | 63u << 18 | 55u << 24);
    EXPECT_EQ(ann[1], 0u);
    EXPECT_EQ(ann[2], 0u);
    EXPECT_EQ(Codec::UnpackName(ann[0], ann[1], ann[2]), "Ann_2");

    const auto accented = Codec::PackName("Élan");
    // É is two bytes in UTF-8 but gives a single space, so characters are counted, not bytes.
    EXPECT_EQ(Codec::UnpackName(accented[0], accented[1], accented[2]), " lan");
    // An all-zero name unpacks to a fallback, whereas an all-zero plate stays empty.
    EXPECT_EQ(Codec::UnpackName(0, 0, 0), "Player");
    const auto longName = Codec::PackName("abcdefghijklm");
    // The third word holds only characters eleven and twelve, k and l; m is dropped.
    EXPECT_EQ(longName[2], 11u | 12u << 6);
    EXPECT_EQ(Codec::UnpackName(longName[0], longName[1], longName[2]), "abcdefghijkl");

    // The two alphabets differ: a hyphen lives only on plates, an underscore and lower case only in names.
    const auto plate = Codec::PackPlateText("a_-");
    EXPECT_EQ(Codec::UnpackPlateText(plate[0], plate[1]), "A -");
    const auto name = Codec::PackName("a_-");
    // The hyphen packs as a space here, and trailing spaces are trimmed on unpacking.
    EXPECT_EQ(Codec::UnpackName(name[0], name[1], name[2]), "a_");
}

TEST(NetworkDataCodecTest, PasswordHashIsFnv1aOverUtf16UnitsAndNeverLooksOpen) {
    // Zero is kept for no password; plain FNV-1a would give its starting value, 0x811C9DC5, for
    // empty input.
    EXPECT_EQ(Codec::HashPassword(""), 0);
    EXPECT_EQ(static_cast<std::uint32_t>(Codec::HashPassword("a")), 0xE40C292Cu);
    // 'ä' is one unit, 0xE4, not its two UTF-8 bytes.
    std::uint32_t expected = 0x811C9DC5u;
    for (const char16_t unit : u"pässwort") {
        // The range covers the literal's terminating zero too, which must not enter the hash.
        if (unit != 0) {
            expected = (expected ^ unit) * 0x01000193u;
        }
    }
    EXPECT_EQ(static_cast<std::uint32_t>(Codec::HashPassword("pässwort")), expected);
    EXPECT_NE(Codec::HashPassword("x"), 0);
}

TEST(NetworkDataCodecTest, LookPacksClampedSelectionsAndThePlateTextColourOnlyWhenItParses) {
    VehicleSaveData car;
    car.selectedBodyColor = 3;
    car.selectedBodyFinish = -2;
    car.selectedDualColor = 64;
    car.selectedLivery = 5;
    car.selectedRim = 40;
    car.selectedRimColor = 2;
    car.selectedGlassColor = 16;
    car.selectedNeonColor = 1;
    car.selectedCaliperColor = 4;
    car.selectedPlate = 70;
    car.selectedSmokeColor = 9; // never sent
    car.plateText = "tv 01";
    car.plateTextColor = "FF8000";

    const VehicleStaticData data = Codec::Pack(static_cast<VehicleID>(7), car);
    // Out-of-range selections are clamped so they can't spill into neighbouring fields: finish -2
    // becomes 0, dual colour 64 becomes 63 and rim 40 becomes 31.
    EXPECT_EQ(data.Word0, 7u | 3u << 5 | 0u << 11 | 63u << 14 | 5u << 20 | 31u << 26);
    // Glass 16 clamps to 15 and plate 70 to 63; the last term is bit 22, just above the six plate
    // bits.
    EXPECT_EQ(data.Word1, 2u | 15u << 4 | 1u << 8 | 4u << 12 | 63u << 16 | 0x400000u);
    EXPECT_EQ(data.Word2, 0xFF8000u);
    EXPECT_EQ(Codec::UnpackPlateText(data.Word3, data.Word4), "TV 01");
    EXPECT_TRUE(data.IsValid());
    EXPECT_EQ(data.GetVehicleID(), static_cast<VehicleID>(7));
    EXPECT_EQ(data.Rim(), 31);
    EXPECT_EQ(data.Plate(), 63);

    for (const char* unreadable : {"zz", "", "FF80001", "#FF8000"}) {
        car.plateTextColor = unreadable;
        const VehicleStaticData without = Codec::Pack(static_cast<VehicleID>(7), car);
        EXPECT_EQ(without.Word2, 0u) << unreadable;
        // A zero Word2 could also mean black, so the absence of a colour is checked separately.
        EXPECT_FALSE(without.HasPlateTextColor()) << unreadable;
    }
    EXPECT_FALSE(VehicleStaticData{}.IsValid());
}

TEST(NetworkDataCodecTest, ColoursRoundTheirChannelsHalfToEvenAndDropAlpha) {
    EXPECT_EQ(Codec::PackRgb24({1.0f, 0.5f, 0.0f, 0.2f}), 0xFF8000u); // 127.5 rounds to 128
    // Channels clamp to 0..1 before scaling, and NaN counts as 0.
    EXPECT_EQ(Codec::PackRgb24({2.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}), 0xFF0000u);
    const Color back = Codec::UnpackRgb24(0xFF8000u);
    EXPECT_FLOAT_EQ(back.g, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(back.a, 1.0f);
}

TEST(NetworkDataCodecTest, MotionPacksTwoHalvesAWordWithWholeVectorDeadbands) {
    // Linear 1280, -320, 38.4 -> 38; angular 0, 512, -256.
    const Motion state = Motion::Encode({10.0f, -2.5f, 0.3f}, {0.0f, 0.5f, -0.25f});
    // Linear speeds scale by 128 and angular ones by 1024. The first value of each pair takes the
    // low half: 1280 is 0x0500 and -320 is 0xFEC0.
    EXPECT_EQ(static_cast<std::uint32_t>(state.Packed0), 0xFEC00500u);
    EXPECT_EQ(state.Packed1, 38);
    EXPECT_EQ(static_cast<std::uint32_t>(state.Packed2), 0xFF000200u);
    Vec3 linear;
    Vec3 angular;
    state.Decode(linear, angular);
    EXPECT_EQ(linear, Vec3(10.0f, -2.5f, 38.0f / 128.0f));
    EXPECT_EQ(angular, Vec3(0.0f, 0.5f, -0.25f));

    // The linear length is about 0.28, inside the deadband, while 0.3 below is outside it.
    EXPECT_TRUE(Motion::Encode({0.2f, 0.2f, 0.0f}, {0.05f, 0.05f, 0.05f}).IsZero());
    const Motion slow = Motion::Encode({0.3f, 0.0f, 0.001f}, {});
    EXPECT_EQ(slow.Packed0, 38); // 38.4
    // 0.001 scales to 0.128 and rounds to 0.
    EXPECT_EQ(slow.Packed1, 0);
}

TEST(NetworkDataCodecTest, QuantizeRoundsHalvesAwayFromZeroAndClampsBeforeConverting) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    const struct {
        float value;
        float scale;
        std::int32_t expected;
    } cases[] = {
        {1.5f, 1.0f, 2},         {-1.5f, 1.0f, -2},         {-1.0f / 256.0f, 128.0f, -1},
        {300.0f, 128.0f, 32767}, {-300.0f, 128.0f, -32768}, {1e30f, 1024.0f, 32767},
        {inf, 128.0f, 32767},    {-inf, 128.0f, -32768},    {std::numeric_limits<float>::quiet_NaN(), 128.0f, 0},
    };
    for (const auto& c : cases) {
        // Converting an out-of-range float to an integer is undefined in C++, hence the clamp
        // first: 300 * 128 = 38400 becomes 32767.
        EXPECT_EQ(Motion::Quantize(c.value, c.scale), c.expected) << c.value;
    }
    // A non-finite velocity is sent as still; an infinite one saturates.
    const Motion wild = Motion::Encode({std::numeric_limits<float>::quiet_NaN(), 5.0f, 0.0f}, {inf, 0.0f, 0.0f});
    // One NaN clears the whole linear vector, including the valid 5.0, which would otherwise put
    // 640 in the high half.
    EXPECT_EQ(wild.Packed0, 0);
    EXPECT_EQ(static_cast<std::uint32_t>(wild.Packed1), 32767u << 16);
}

} // namespace
} // namespace tolvane
