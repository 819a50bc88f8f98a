/*
 * Checks values that are stored as text or JSON and read back: extensible enums, dictionaries,
 * dates, spans and raw JSON. Most tests write a value, read it and compare the result with an
 * exact string, so a change of format shows up here. The unit functions are run from tables that
 * pair a function with its unit, its input and the expected result. Unreadable dates and spans
 * become a fallback value, while broken dictionaries and values out of range throw.
 */
#include "foundation/data/TimeUnit.h"
#include "foundation/data/UDateTime.h"
#include "foundation/data/UTimeSpan.h"
#include "foundation/demos/EnhancedEnumDemo.h"
#include "foundation/helpers/JsonExtensions.h"

#include <gmock/gmock.h>

namespace tolvane {
namespace {

using namespace std::chrono_literals;

TEST(StoredValues, AnExtensibleEnumKeepsItsIdentityThroughStorage) {
    // The results are spelled out so that a change in the hash cannot pass unnoticed.
    EXPECT_EQ(EnhancedEnum::StableHash(""), 371857150);
    EXPECT_EQ(EnhancedEnum::StableHash("abc"), 1099313834);
    EXPECT_NE(ItemType::ManaPotion, EnemyType::Vampire);

    const ItemDictionary stock =
        JsonExtensions::DeepCopyObjectWithJson(ItemDictionary{{ItemType::StaminaPotion, 1}, {ItemType::ManaPotion, 5}});
    // The identifier joins the enum's type, the value's name and its number.
    EXPECT_EQ(stock.begin()->first.UniqueIdentifier(), "ItemType_StaminaPotion_3");
    EXPECT_THAT(stock.Find(ItemType::ManaPotion), testing::Pointee(5));
}

TEST(StoredValues, ADictionaryTakesTheLaterDuplicateAndRefusesUnevenLists) {
    // Keys and values are paired by position, so key 1 first gets "a" and then "b".
    auto prices = FromJson<SerializedDictionary<int, std::string>>(R"({"keyData": [1, 1], "valueData": ["a", "b"]})");
    EXPECT_EQ(ToJson(prices), R"({"keyData":[1],"valueData":["b"]})");
    EXPECT_THAT([&] { FromJson(R"({"keyData": [1, 2, 3], "valueData": ["a", "b"]})", prices); },
                testing::ThrowsMessage<JsonError>(testing::HasSubstr("There are 3 keys and 2 values")));
    // The failed read has also removed the entry that prices held before it.
    EXPECT_TRUE(prices.empty());
}

TEST(StoredValues, DatesAndSpansAreTextAndBadTextIsTheLeastValue) {
    // Doubled braces are fmt's way of writing a single one; the pair in the middle takes the date.
    const auto stored = [](const char* date) { return fmt::format(R"({{"_DateTime":"{}"}})", date); };
    EXPECT_EQ(ToJson(UDateTime()), stored("1970-01-01T00:00:00.0000000Z"));
    // Seven digits of a second survive. A date without a zone is written without one, and seconds
    // that were left out become 00.
    const std::pair<const char*, const char*> cases[] = {
        {"2031-05-06T07:08:09.1234567Z", "2031-05-06T07:08:09.1234567Z"},
        {"2031-05-06 07:08", "2031-05-06T07:08:00.0000000"},
        {"tomorrow", "0001-01-01T00:00:00.0000000"}};
    for (const auto& [read, written] : cases) {
        EXPECT_EQ(ToJson(FromJson<UDateTime>(stored(read))), stored(written));
    }
    // Both texts mean 07:00 UTC, 09:00 less two hours and 01:30 plus five and a half, so they
    // compare as equal.
    const auto local = FromJson<UDateTime>(stored("2031-05-06T09:00:00+02:00"));
    EXPECT_EQ(local, FromJson<UDateTime>(stored("2031-05-06T01:30:00-05:30")));
    EXPECT_EQ(FromJson<UDateTime>(ToJson(local)), local);
    EXPECT_EQ(local.GetKind(), UDateTime::Kind::Local);

    auto range =
        FromJson<UTimeSpanRange>(R"({"_Start": {"_TimeSpan": "1.02:03:04.5"}, "_End": {"_TimeSpan": "late"}})");
    // The text reads as 1 day, 2 hours, 3 minutes, 4 seconds and 500 milliseconds. The unreadable
    // end becomes zero, which puts the start after the end until OnStartChanged restores the
    // order.
    EXPECT_EQ(UTimeSpan(range.Start()), UTimeSpan(1, 2, 3, 4, 500));
    EXPECT_EQ(range.End(), 0s);
    range.OnStartChanged();
    EXPECT_TRUE(range.IsInRange(range.Start()));
}

TEST(StoredValues, ASpanIsEditedUnitByUnit) {
    using namespace TimeUnitExtensions;
    using enum TimeUnit;
    // This is 1 day, 2 hours, 3 minutes and 4.5 seconds. The lowest reading takes a unit with all
    // below it, 3 + 4.5 / 60 = 3.075 minutes, the highest a unit with all above it, 24 + 2 = 26
    // hours, and the single one the whole span.
    const TimeSpan span = 26h + 3min + 4500ms;
    const std::tuple<GetUnitValueDelegate, TimeUnit, double> readings[] = {{GetUnitValue, Hours, 2},
                                                                           {GetUnitValue, Days, 1},
                                                                           {GetLowestUnitValue, Minutes, 3.075},
                                                                           {GetHighestUnitValue, Hours, 26},
                                                                           {GetSingleUnitValue, Seconds, 93784.5},
                                                                           {GetHighestUnitValue, None, 0}};
    for (const auto& [read, unit, value] : readings) {
        EXPECT_DOUBLE_EQ(read(span, unit), value);
        EXPECT_DOUBLE_EQ(read(-span, unit), -value);
    }
    // An edit replaces the part that the matching reading covers. 1.5 as the lowest minutes
    // overwrites minutes and seconds with 01:30, and 30 as the highest hours overwrites days and
    // hours with 1.06. Milliseconds are cut, 7.9 to 7, whereas -1.5 milliseconds given as seconds
    // becomes -2.
    const std::tuple<WithUnitValueDelegate, TimeUnit, double, const char*> edits[] = {
        {WithUnitValue, Minutes, 10, "1.02:10:04.5000000"},
        {WithLowestUnitValue, Minutes, 1.5, "1.02:01:30"},
        {WithLowestUnitValue, Days, 0.5, "12:00:00"},
        {WithLowestUnitValue, Milliseconds, 7.9, "1.02:03:04.0070000"},
        {WithHighestUnitValue, Hours, 30, "1.06:03:04.5000000"},
        {FromSingleUnitValue, Seconds, -0.0015, "-00:00:00.0020000"}};
    for (const auto& [edit, unit, value, result] : edits) {
        EXPECT_EQ(Format::Span(edit(span, unit, value)), result);
    }
    // Snapping cuts towards zero: a little over minus one and a half hours gives -1, not -2.
    EXPECT_EQ(SnapToUnit(-(90min + 45s), Hours), -1h);
    EXPECT_THROW(SnapToUnit(span, TimeUnit{6}), std::out_of_range);
    EXPECT_THROW(WithUnitValue(span, Days, 1e30), std::out_of_range);
}

TEST(StoredValues, JsonIsCheckedByItsBracketsOrByParsing) {
    using namespace TolvaneHelpers::Json;
    // The first flag is the answer from the brackets alone, the second the one from parsing. A
    // bare 12 is refused by both, as only an object or an array counts.
    const std::tuple<const char*, bool, bool> cases[] = {{" {} ", true, true},   {"[1]", true, true},
                                                         {"{abc}", true, false}, {"[1,2", false, false},
                                                         {"12", false, false},   {"", false, false}};
    for (const auto& [text, byBrackets, byParsing] : cases) {
        EXPECT_EQ(IsValidJson(text, false), byBrackets) << text;
        EXPECT_EQ(IsValidJson(text), byParsing) << text;
    }
    std::vector<int> numbers;
    EXPECT_TRUE(IsValidJson(" [4] ", numbers));
    EXPECT_EQ(JsonExtensions::SerializeObjectWithEngineJson(numbers), "[4]");
    // The list is emptied on failure: neither the 4 from the earlier call nor the 4 read before
    // the bad element stays.
    EXPECT_FALSE(IsValidJson(R"([4, "five"])", numbers));
    EXPECT_EQ(JsonExtensions::SerializeObjectWithEngineJson(numbers), "[]");
}

} // namespace
} // namespace tolvane
