/*
 * Holds the shell's number, time and link formats to tables of input and expected output; none of
 * it needs an engine.
 */
#include "shell/format/DistanceFormat.h"
#include "shell/format/GoldFormat.h"
#include "shell/native/DeepLinkInfo.h"
#include "shell/remoteconfig/UtcText.h"

#include <gmock/gmock.h>

#include <climits>

namespace tolvane {
namespace {

TEST(GoldFormat, AbbreviatesByTheRawAmount) {
    // The unit is chosen before rounding: 999'999 is 999.999 thousands, which rounds to "1000K"
    // and not "1M". Negative amounts stay written out.
    const std::pair<int, const char*> cases[] = {
        {999, "999"},      {1'000, "1K"},          {1'050, "1.1K"},   {1'249, "1.2K"},   {999'999, "1000K"},
        {1'000'000, "1M"}, {999'960'000, "1000M"}, {INT_MAX, "2.1B"}, {-5'000, "-5000"},
    };
    for (const auto& [gold, text] : cases) {
        EXPECT_EQ(GoldFormat::Abbreviate(gold), text);
    }
}

TEST(DistanceFormat, GroupsThousands) {
    EXPECT_EQ(DistanceFormat::Km(0.0f), "0.00");
    // Rounding comes before grouping, so the carry to 1000 still gets its comma.
    EXPECT_EQ(DistanceFormat::Km(999.999f), "1,000.00");
    EXPECT_EQ(DistanceFormat::KmTarget(1'234'567), "1,234,567");
    EXPECT_EQ(DistanceFormat::KmTarget(-100'000), "-100,000");
}

TEST(UtcText, ReadsOffsetsAndFractionsAndRefusesTheRest) {
    // Without an offset the time is taken as UTC. 00:30 at +02:00 is 22:30 the day before. Digits
    // past the seventh are cut, not rounded: ...56789 ends in 567.
    const std::pair<const char*, const char*> cases[] = {
        {"2031-05-04T13:02:01.25Z", "2031-05-04T13:02:01.2500000Z"},
        {"2031-05-04T13:02:01.123456789", "2031-05-04T13:02:01.1234567Z"},
        {"2031-05-04 00:30+02:00", "2031-05-03T22:30:00.0000000Z"},
        {"2031-05-04T23:00:00-0130", "2031-05-05T00:30:00.0000000Z"},
        {"2032-02-29", "2032-02-29T00:00:00.0000000Z"},
        {"0001-01-01T00:00:00.0000000Z", "0001-01-01T00:00:00.0000000Z"},
        {"2031-02-29", ""},
        {"2031-05-04T24:00:00Z", ""},
        {"2031-05-04T13:02:01Z or so", ""},
        {"", ""},
    };
    for (const auto& [text, expected] : cases) {
        const std::optional<DateTime> moment = UtcText::Parse(text);
        EXPECT_EQ(moment ? UtcText::Write(*moment) : "", expected) << text;
    }
}

TEST(DeepLinkInfo, TakesALinkApartAndKeepsOnlyWellFormedPairs) {
    using testing::Pair;
    // Scheme and host become lower case, user and port are dropped, and the path stays encoded.
    // The later "car" wins, "+" is no space, and the unfinished "%2" is left as it is. "x" and
    // "y=1=2" go, as a pair needs exactly one equals sign.
    const DeepLinkInfo link("MyGame://me@Open:80/my%20garage?car=A&ref=a%20b+c%2&x&&y=1=2&car=Supra#top=1");
    EXPECT_EQ(link.scheme, "mygame");
    EXPECT_EQ(link.host, "open");
    EXPECT_EQ(link.path, "/my%20garage");
    EXPECT_THAT(link.queryParameters, testing::ElementsAre(Pair("car", "Supra"), Pair("ref", "a b+c%2")));

    EXPECT_EQ(DeepLinkInfo("mygame://open?a=b").path, "/");
    // The colon in the query must not be taken for the end of a scheme; without one, nothing but
    // the url is filled in.
    const DeepLinkInfo relative("garage?car=a:b");
    EXPECT_EQ(relative.url, "garage?car=a:b");
    EXPECT_EQ(relative.scheme + relative.host + relative.path, "");
    EXPECT_TRUE(relative.queryParameters.empty());
}

} // namespace
} // namespace tolvane
