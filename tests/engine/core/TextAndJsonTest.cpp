/*
 * Checks JSON reading and writing through one field list, recovery of damaged JSON, and string
 * helpers that work in UTF-16 units although the text is held as UTF-8. The JSON tests compare
 * printed text, so field order and number style count as well. The string tests use accented
 * letters, a character outside the basic plane and broken bytes, where counting bytes would give
 * wrong answers.
 */
#include "engine/core/Json.h"
#include "engine/core/Strings.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>
#include <tuple>

namespace tolvane {
namespace {

enum class Drive { Front = 1, Rear = 4 };
TOLVANE_ENUM_NAMES(Drive, Front, Rear)

struct Tune {
    int gears = 5;
    float grip = 0.1f;
    Drive drive = Drive::Front;
    Vec2 offset;
    std::vector<std::string> tags;

    // Reading and writing both go through this one list, and its order is the order of the written
    // fields.
    void Describe(Fields& field) {
        field("gears", gears);
        field("grip", grip);
        field("drive", drive);
        field("offset", offset);
        field("tags", tags);
    }
};

TEST(Json, OneListOfFieldsReadsAndWrites) {
    // A null or absent field keeps its default, so gears stays 5 and grip 0.1, and the unknown "x"
    // is ignored. The enum is read by name but written as its number, and the vector is read from
    // an array but written as an object.
    const auto setup = FromJson<Tune>(R"({"gears": null, "drive": "Rear", "offset": [1, 2], "tags": ["a"], "x": 1})");
    const std::string text = ToJson(setup);
    EXPECT_EQ(text, R"({"gears":5,"grip":0.1,"drive":4,"offset":{"x":1.0,"y":2.0},"tags":["a"]})");
    EXPECT_EQ(ToJson(FromJson<Tune>(text)), text);
}

TEST(Json, BadTextIsRefusedWithoutBeingQuoted) {
    // Besides wrong types, these hold a number too large for a 32-bit int, one too large for a
    // float and extremely deep nesting. Error messages must not repeat the input, which could be
    // private.
    for (const std::string& text : std::vector<std::string>{
             R"({"gears": "secret"})", R"({"gears": 3000000000})", R"({"gears": 1.5})", R"({"grip": 1e99})",
             R"({"drive": "secret"})", R"({"tags": {"secret": 1}})", R"({"tags": secret)", std::string(100000, '[')}) {
        EXPECT_THAT([&] { FromJson<Tune>(text); },
                    testing::ThrowsMessage<JsonError>(testing::Not(testing::HasSubstr("secret"))))
            << text.substr(0, 40);
    }
}

TEST(Json, ACutOrSpoiltTextKeepsTheValuesReadWholeBeforeTheFault) {
    // A value counts only once its end has been seen, so a number, word or string cut short is
    // dropped, along with its key. Open arrays and objects are closed, and nesting is kept to 64
    // levels.
    const std::pair<std::string, std::string> cases[] = {
        {R"({"a":[{"id":1,"n":"x"},{"id":12,"n":"y"}]})", R"({"a":[{"id":1,"n":"x"},{"id":12,"n":"y"}]})"},
        {R"({"a":[{"id":1,"n":"x"},{"id":12)", R"({"a":[{"id":1,"n":"x"},{}]})"}, // 12 may have been 123
        {R"({"a":[{"id":1,"n":"x"},{"id":12,"n)", R"({"a":[{"id":1,"n":"x"},{"id":12}]})"},
        {"{\"a\":[{\"id\":12\x01\x02", R"({"a":[{}]})"}, // the garbage may have taken digits
        {R"({"a":[{"id":1,"n":"x"},{"id":12,"n":"y)", R"({"a":[{"id":1,"n":"x"},{"id":12}]})"},
        {R"({"a":[{"id":1,"n":"x"},{"id":tru)", R"({"a":[{"id":1,"n":"x"},{}]})"},
        {"{\"a\":[{\"id\":1,\"n\":\"x\"}\xff,{\"id\":2}]}", R"({"a":[{"id":1,"n":"x"}]})"},
        {R"({"a":[1,2.5,true,null] trailing)", R"({"a":[1,2.5,true,null]})"},
        {"\x01{\"a\":1}", "null"},
        {"", "null"},
        {std::string(100000, '['), std::string(64, '[') + std::string(64, ']')},
    };
    for (const auto& [text, kept] : cases) {
        EXPECT_EQ(PrintJson(ParseJsonUpToFault(text)), kept) << text.substr(0, 40);
    }
}

TEST(Strings, LengthsAndHashesCountUtf16Units) {
    const std::string text = "aé\U0001F697";
    EXPECT_EQ(strings::Utf16Length(text), 4);
    // The car takes two units, making four in all. Cutting at three would split its surrogate
    // pair, so the whole character goes.
    EXPECT_EQ(strings::Truncate(text, 3), "aé");
    EXPECT_EQ(strings::FromUtf16(strings::ToUtf16(text)), text);
    EXPECT_EQ(strings::Fnv1a("a"), 0xE40C292Cu);
    // The letter is hashed as the single unit 0xE9, not as its two UTF-8 bytes.
    EXPECT_EQ(strings::Fnv1a("é"), (2166136261u ^ 0xE9u) * 16777619u);
    EXPECT_EQ(strings::Trim("\u00A0 x y\n"), "x y");
    EXPECT_FALSE(strings::IsValidUtf8("\xC3("));
    EXPECT_EQ(strings::ToUpper("é\xFF"), "É\uFFFD");
}

TEST(Strings, CaseBlindComparisonIsThatOfTheUpperCase) {
    // The long s has S as its upper case, and both invalid bytes become U+FFFD, so those pairs are
    // equal. The brackets differ only by the bit that separates ASCII cases, yet they are not
    // letters and must stay different.
    const std::tuple<std::string_view, std::string_view, bool> cases[]{
        {"Return", "RETURN", true},
        {"escape", "Escape", true},
        {"a", "ab", false},
        {"ab", "a", false},
        {"", "", true},
        {"é", "É", true},
        {"\u017F", "s", true},
        {"\xFF", "\xFE", true},
        {"e", "é", false},
        {"[", "{", false},
    };
    for (const auto& [a, b, equal] : cases) {
        EXPECT_EQ(strings::EqualsIgnoreCase(a, b), equal) << a << " " << b;
        EXPECT_EQ(strings::EqualsIgnoreCase(a, b), strings::ToUpper(a) == strings::ToUpper(b)) << a << " " << b;
    }
}

TEST(Strings, Base64TakesOnlyWhatIsWellFormed) {
    const std::vector<std::uint8_t> bytes{1, 2, 3, 255};
    EXPECT_EQ(strings::ToBase64(bytes), "AQID/w==");
    EXPECT_EQ(strings::FromBase64("AQID/w=="), bytes);
    // In turn: missing padding, padding in the middle, a foreign character, nothing but padding,
    // and blanks.
    for (const char* wrong : {"AQI", "A=ID", "AQ!D", "====", "    "}) {
        EXPECT_FALSE(strings::FromBase64(wrong)) << wrong;
    }
}

} // namespace
} // namespace tolvane
