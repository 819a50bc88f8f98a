/*
 * Checks the conversion helpers at their edges: numbers, times, dates, text, colours, enums,
 * collections and ranges. Most cases are tables of input and expected output, run through one
 * helper in a loop. Where a helper reports bad input by logging, a LogCapture made beforehand
 * collects the errors, and comparing the whole list also proves that the other calls logged none.
 * The remaining failures are checked as exceptions, often down to their type.
 */
#include "foundation/helpers/ApplicationHelpers.h"
#include "foundation/helpers/CollectionExtensions.h"
#include "foundation/helpers/DateAndTimeExtensions.h"
#include "foundation/helpers/EnumExtensions.h"
#include "foundation/helpers/MathExtensions.h"
#include "foundation/helpers/OtherExtensions.h"
#include "foundation/helpers/PrimitiveTypeExtensions.h"
#include "foundation/helpers/ReMapper.h"
#include "foundation/helpers/TimeFormat.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>

namespace tolvane {
namespace {

using namespace PrimitiveTypeExtensions;
using testing::ElementsAre;
namespace PrimitiveType = TolvaneHelpers::PrimitiveType;

TEST(Conversions, ReadNumbersWithEitherSeparator) {
    const std::pair<const char*, double> numbers[] = {
        {"3,5", 3.5}, {"-3.5", -3.5}, {" 42 ", 42}, {"1.234,5", 1234.5}, {"1,234,567.5", 1234567.5}, {"1.5e3", 1500}};
    for (const auto& [text, value] : numbers) {
        EXPECT_EQ(ToDouble(text), value) << text;
    }
    // A separator repeated without the other kind is ambiguous and refused. ToFloat also refuses
    // 3000000000, although a float could hold it.
    for (const char* text : {"1,2,3", "1.2.3", "word", "", ".", "3000000000"}) {
        EXPECT_THAT([&] { ToFloat(text); },
                    testing::ThrowsMessage<std::invalid_argument>(std::string("Invalid input : ") + text));
    }

    const LogCapture log;
    // Without the second argument bad text quietly gives 0, and the error list below shows that it
    // isn't logged either.
    EXPECT_EQ(ToInt("12x"), 0);
    EXPECT_THROW(ToInt("12x", true), std::invalid_argument);
    EXPECT_EQ(ToLong("+3000000000"), 3'000'000'000);
    // Each part weighs a thousand times the next: 1 * 1000000 + 2 * 1000 + 3. An empty part gives
    // -1 and a logged error.
    EXPECT_EQ(TolvaneHelpers::Other::VersionToNumber("1.2.3"), 1'002'003);
    EXPECT_EQ(TolvaneHelpers::Other::VersionToNumber("1..3"), -1);
    EXPECT_THAT(log.Errors(), ElementsAre("Error converting part to integer: "));
    // Neither function needs a whole-word match: "TRUsty" counts as true, and so does a text with
    // "True" at its end. For "yes" ToBool answers false, while ParseBool throws.
    EXPECT_TRUE(ToBool("TRUsty") && !ToBool("yes") && ParseBool("false or True") && !ParseBool("FALSE"));
    EXPECT_THROW(ParseBool("yes"), std::invalid_argument);
}

TEST(Conversions, CutAFloatToTwoDecimalsWhateverItsSize) {
    const std::pair<float, const char*> cases[] = {
        {3.0f, "3.00"},   {-0.5f, "-0.50"}, {2.999f, "2.99"}, {0.29f, "0.29"}, {1.5e20f, "150000000000000000000.00"},
        {1.5e-7f, "0.00"}};
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(FloatToDecimalString(value), text);
    }
}

TEST(Conversions, RoundATimeBeforeSplittingIt) {
    using enum TimeFormat;
    // Rounding comes first so that a carry reaches the minutes: 59.6 becomes 60 and then 01:00,
    // never 00:60. Minutes run past 59 when no hours are shown, and the sign stands before the
    // whole time.
    const std::tuple<float, TimeFormat, const char*> cases[] = {{1.5f, Seconds, "1.50"},
                                                                {90.4f, MinutesAndSeconds, "01:30"},
                                                                {59.6f, MinutesAndSeconds, "01:00"},
                                                                {7500, MinutesAndSeconds, "125:00"},
                                                                {-5, MinutesAndSeconds, "-00:05"},
                                                                {3725, Hours, "01:02:05"},
                                                                {3599.7f, Hours, "01:00:00"}};
    for (const auto& [seconds, format, text] : cases) {
        EXPECT_EQ(TolvaneHelpers::FormatTime(seconds, format), text);
    }
}

TEST(Conversions, KeepDatesAfter2038) {
    using namespace DateAndTimeExtensions;
    const DateTime date = ConvertStringToDateTime("31.12.2099 23:59:58");
    // The value is larger than a signed 32-bit integer can hold, 2147483647, and corresponds to
    // the date read as UTC.
    EXPECT_EQ(ConvertDateTimeToTimestamp(date), 4'102'444'798);
    EXPECT_EQ(ConvertDateTimeToStringForSQL(ConvertTimestampToDateTime(4'102'444'798)), "2099-12-31 23:59:58");
    // Milliseconds are cut towards zero: -1500 gives -1, where rounding down would give -2.
    EXPECT_EQ(ConvertDateTimeToTimestamp(ConvertTimestampToDateTimeMS(-1500)), -1);
    EXPECT_THROW(ConvertTimestampToDateTime(std::numeric_limits<std::int64_t>::max()), std::out_of_range);
    EXPECT_THROW(ConvertStringToDateTime("2099-12-31 23:59:58"), std::invalid_argument);
}

TEST(Conversions, HandleTextBitsAndColours) {
    std::string cleaned;
    EXPECT_TRUE(PrimitiveType::CheckStringForAscii("car_2", cleaned));
    // Turkish letters become their ASCII relatives, the é and the line break disappear, and the
    // space with three underscores shrinks to two underscores. The result is false because the
    // text had to change.
    EXPECT_FALSE(PrimitiveType::CheckStringForAscii("İzmir ___ralısı é\n", cleaned));
    EXPECT_EQ(cleaned, "Izmir__ralisi");
    // In UTF-8 é takes two bytes, so changing the first byte alone would not work.
    EXPECT_EQ(StringExtensions::FirstCharacterToUpper("élan vital"), "Élan vital");
    EXPECT_EQ(PrimitiveType::Base64Encode("é!?x"), "w6khP3g=");
    EXPECT_EQ(PrimitiveType::Base64Decode("w6khP3g="), "é!?x");
    EXPECT_THROW(PrimitiveType::Base64Decode("not base64!"), std::invalid_argument);

    EXPECT_THAT(ConvertByteToBoolArray(0b1100'0001), ElementsAre(1, 1, 0, 0, 0, 0, 0, 1));
    // The first element is the highest bit, as in the line above. Nine elements make 256 + 4 + 2 =
    // 262, and a byte keeps only the low eight bits, 6.
    EXPECT_EQ(ConvertBoolArrayToByte(std::array{true, false, false, false, false, false, true, true, false}), 6);

    std::set<std::string> letters;
    // The fixed seed makes the run repeatable, and 1000 draws are plenty to meet each of the 36
    // values, none of which is "0".
    Random random(1);
    for (int i = 0; i < 1000; ++i) {
        letters.insert(GetRandomLetter(random));
    }
    EXPECT_EQ(letters.size(), 36u);
    EXPECT_FALSE(letters.contains("0"));

    const LogCapture log;
    EXPECT_EQ(OtherExtensions::ToColorFromHex("F00"), Color::Red);
    EXPECT_EQ(OtherExtensions::ToColorFromHex("red"), Color::White);
    EXPECT_THAT(log.Errors(), ElementsAre("red"));
    // Channels are limited to 0..1 and then rounded: 0.5 * 255 = 127.5 becomes 128, hex 80, and
    // 0.25 becomes 64, hex 40.
    EXPECT_EQ(OtherExtensions::ToHexFromColor({2.0f, -1.0f, 0.5f, 0.25f}), "FF008040");
}

enum class Gear { Park, Reverse, Drive };
TOLVANE_ENUM_NAMES(Gear, Park, Reverse, Drive)
enum class Lamp { High = 4, Low = 1, Fog = 2 };
// The members are listed out of value order and none of them is 0, which the stepping cases below
// rely on.
TOLVANE_ENUM_NAMES(Lamp, High, Low, Fog)

TEST(EnumHelpers, StepThroughZeroOrThroughTheMembersAlone) {
    EXPECT_EQ(GetNextEnum(Gear::Drive), Gear::Park);
    EXPECT_EQ(GetPreviousEnum(Gear::Park), Gear::Drive);
    // Stepping past the end leads to 0 even though Lamp has no such member, whereas stepping back
    // from Low to 0 throws.
    EXPECT_EQ(GetNextEnum(Lamp::High), Lamp{});
    EXPECT_THROW(GetPreviousEnum(Lamp::Low), std::out_of_range);
    EXPECT_EQ(GetNextForNonSequenceEnum(Lamp::High), Lamp::Low);
    // The NonSequence helpers walk the members by value: Low, Fog, High. A value that isn't a
    // member steps forward to the first of them, but has no predecessor.
    EXPECT_EQ(GetNextForNonSequenceEnum(Lamp{3}), Lamp::Low);
    EXPECT_EQ(GetPreviousForNonSequenceEnum(Lamp::Low), Lamp::High);
    EXPECT_THROW(GetPreviousForNonSequenceEnum(Lamp{3}), std::out_of_range);
}

TEST(EnumHelpers, ParseNamesListsAndNumbers) {
    // Names match in any case and a list is combined, 4 | 1 = 5; the flags come back in value
    // order.
    EXPECT_THAT(GetEnabledFlags(PrimitiveType::ParseEnum<Lamp>("high, LOW")), ElementsAre(Lamp::Low, Lamp::High));
    EXPECT_EQ(PrimitiveType::ParseEnum<Lamp>("2"), Lamp::Fog);
    // The number is 2^32 + 2; cut to 32 bits it would pass for Fog.
    EXPECT_THROW(PrimitiveType::ParseEnum<Lamp>("4294967298"), std::invalid_argument);

    const LogCapture log;
    Lamp lamp = Lamp::High;
    // Unlike ParseEnum, this one respects case. On failure it overwrites the output with 0, so the
    // earlier High is lost.
    EXPECT_FALSE(PrimitiveType::TryParseEnum("fog", lamp));
    EXPECT_EQ(lamp, Lamp{});
    EXPECT_THAT(log.Errors(), ElementsAre("Cannot parse enum: fog"));
}

TEST(CollectionHelpers, ShiftAndCloneWithinBounds) {
    using namespace CollectionExtensions;
    const std::vector letters = {'A', 'B', 'C', 'D', 'E'};
    // The element moves to the target index and those in between close the gap; the input stays as
    // it was.
    EXPECT_THAT(ShiftElement(letters, 0, 3), ElementsAre('B', 'C', 'D', 'A', 'E'));
    EXPECT_THAT(ShiftElement(letters, 3, 0), ElementsAre('D', 'A', 'B', 'C', 'E'));
    EXPECT_THROW(ShiftElement(letters, 0, 5), std::out_of_range);
    EXPECT_THROW(SubArrayDeepClone(letters, 4, 2), std::out_of_range);

    const std::vector shared = {std::make_shared<int>(1), std::make_shared<int>(2)};
    const auto clone = SubArrayDeepClone(shared, 0);
    EXPECT_EQ(*clone[1], 2);
    // The clone points to new integers of equal value, so the lists count as different.
    EXPECT_FALSE(CheckListsAreSame(&shared, &clone));
    EXPECT_TRUE(CheckListsAreSame(&shared, &shared));

    const std::map<int, char> numbered = {{4, 'D'}};
    EXPECT_EQ(FirstElementOfDictionary(&numbered)->second, 'D');
    EXPECT_FALSE(FirstElementOfDictionary<decltype(numbered)>(nullptr));
}

TEST(MathHelpers, RemapWithinTheTargetRangeAndNeverToNaN) {
    const LogCapture log;
    const std::array<float, 6> cases[] = {
        {5, 0, 10, 0, 100, 50}, {-3, 0, 10, 0, 100, 0}, {12, 0, 10, 0, 100, 100}, {2.5f, 0, 10, 100, 0, 75},
        {5, 0, 10, 3, 3, 3},    {5, 5, 5, 1, 2, 1},     {5, 10, 0, 7, 8, 7},      {5, 0, std::nanf(""), 0, 1, -1}};
    for (const auto& [value, from, to, mappedFrom, mappedTo, result] : cases) {
        EXPECT_EQ(ReMapper::ReMap(value, from, to, mappedFrom, mappedTo), result);
    }
    EXPECT_THAT(log.Errors(), ElementsAre("ReMapper:: valueRangeMin > valueRangeMax", "Error!"));
}

TEST(MathHelpers, ProjectCompareAndWrap) {
    using namespace MathExtensions;
    // The point is projected onto the segment: (1,9,0) · (4,0,0) / 16 = 0.25. Colours work alike
    // over four channels, with only alpha matching here: 1 / 4.
    EXPECT_EQ(TolvaneHelpers::Math::InverseLerp({}, {4, 0, 0}, {1, 9, 0}), 0.25f);
    EXPECT_EQ(TolvaneHelpers::Math::InverseLerp(math::Up, math::Up, {}), 0.0f);
    EXPECT_EQ(TolvaneHelpers::Other::InverseLerp(Color::Clear, Color::White, Color::Black), 0.25f);
    const Quat turned = ToQuaternion({0, 10, 0});
    EXPECT_TRUE(Approximately(turned, math::Identity, 11.0f) && !Approximately(turned, math::Identity, 9.0f));
    // A quaternion and its negative are the same rotation, so their angle is 0.
    EXPECT_TRUE(Approximately(turned, -turned, 0.0f));
    EXPECT_EQ(PositiveModulo(-7, 3), 2);
    // Computed directly, this remainder overflows in C++ and can trap, so it needs its own path.
    EXPECT_EQ(PositiveModulo(std::numeric_limits<int>::min(), -1), 0);
    // The result takes the divisor's sign: 7.5 - 4 * 2 = -0.5.
    EXPECT_EQ(PositiveModulo(7.5f, -2.0f), -0.5f);
}

} // namespace
} // namespace tolvane
