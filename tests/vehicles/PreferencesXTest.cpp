/*
 * Checks how values are encoded in the preference store and how they are read back. Arrays are
 * compared with the exact stored text, then read again after an engine restart. Other tests cover
 * single values, defaults and damaged text, which is written straight to the store to bypass the
 * setters.
 */
#include "engine/core/Strings.h"
#include "engine/storage/PreferenceStore.h"
#include "support/EngineTest.h"
#include "vehicles/physics/Vexo_PreferencesX.h"

namespace tolvane {
namespace {

using namespace Vexo_PreferencesX;
using testing::ElementsAre;
using testing::IsEmpty;

class PreferencesXTest : public EngineTest {
protected:
    static std::string Block(const std::vector<std::uint8_t>& bytes) { return strings::ToBase64(bytes); }
    PreferenceStore& Store() { return engine->Preferences(); }
};

TEST_F(PreferencesXTest, ArraysAreStoredInTheirFixedFormats) {
    SetIntArray("ints", std::array{1, -2});
    // Type byte 1, then four bytes for each integer, lowest first: -2 becomes FE FF FF FF.
    EXPECT_EQ(Store().GetString("ints"), Block({1, 1, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF}));
    SetBoolArray("bools", {true, false, false, true, false, false, false, false, true});
    // Type byte 2, the count 9 in four bytes, then the bits, lowest first: elements 0 and 3 make
    // 0b1001, and element 8 opens a second byte.
    EXPECT_EQ(Store().GetString("bools"), Block({2, 9, 0, 0, 0, 0b1001, 1}));
    SetQuaternion("turn", math::Identity);
    EXPECT_THAT(GetFloatArray("turn"), ElementsAre(0, 0, 0, 1));
    SetStringArray("words", std::array<std::string, 3>{"a|b", "", "Zoë"});
    // Type byte 3, then one length for each string. "Zoë" counts as 3 although it takes four bytes
    // in UTF-8. The `|` inside "a|b" does no harm, because lengths divide the text.
    EXPECT_EQ(Store().GetString("words"), Block({3, 3, 0, 3}) + "|a|bZoë");

    RestartEngine();
    EXPECT_THAT(GetIntArray("ints"), ElementsAre(1, -2));
    EXPECT_THAT(GetBoolArray("bools"), ElementsAre(true, false, false, true, false, false, false, false, true));
    EXPECT_THAT(GetStringArray("words"), ElementsAre("a|b", "", "Zoë"));
}

TEST_F(PreferencesXTest, SingleValuesComeBackAndDefaultsServeOnlyAbsentKeys) {
    SetLong("long", std::int64_t{-5'000'000'000});
    EXPECT_EQ(GetLong("long"), -5'000'000'000);
    // This default needs more than 32 bits, so cutting it to an `int` would show.
    EXPECT_EQ(GetLong("none", 0x1'8000'0000), 0x1'8000'0000);
    SetColor("paint", {0.1f, 0.2f, 0.3f, 0.4f});
    EXPECT_EQ(GetColor("paint"), (Color{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(GetColor("none", Color::Red), Color::Red);
    SetVector3("short", math::One);
    // Three floats are too few for a colour. The key exists, so the result is `Clear` and not the
    // default.
    EXPECT_EQ(GetColor("short", Color::Red), Color::Clear);
    Store().SetInt("two", 2);
    EXPECT_FALSE(GetBool("two", true));
    EXPECT_THAT(GetIntArray("none", 7, 2), ElementsAre(7, 7));

    EXPECT_TRUE(SetStringArray("words", std::array{std::string(255, 'x')}));
    // A length must fit in one byte, so 255 is the limit. The refused write leaves the earlier
    // value in place.
    EXPECT_FALSE(SetStringArray("words", std::array{std::string(256, 'y')}));
    EXPECT_THAT(GetStringArray("words"), ElementsAre(std::string(255, 'x')));
}

TEST_F(PreferencesXTest, MalformedArraysReadAsEmpty) {
    for (const std::string& stored : {
             std::string(), std::string("not base64!"), std::string("????|text"),
             Block({1, 1, 2, 3}),                   // part of an integer
             Block({2, 9, 0, 0, 0, 0xFF}),          // nine booleans in one byte
             Block({2, 0xFF, 0xFF, 0xFF, 0xFF, 1}), // a negative count
             Block({3, 2, 9}) + "|short",           // lengths beyond the text
             Block({0, 0, 0, 0, 0}),                // another type
         }) {
        SCOPED_TRACE(stored);
        Store().SetString("key", stored);
        // The default asks for one element, so an empty result shows that the key was found and
        // its content rejected.
        EXPECT_THAT(GetIntArray("key", 1, 1), IsEmpty());
        EXPECT_THAT(GetBoolArray("key", true, 1), IsEmpty());
        EXPECT_THAT(GetStringArray("key", "x", 1), IsEmpty());
    }
}

} // namespace
} // namespace tolvane
