/*
 * Checks which messages the loggers let through and the exact text they write, as collected by the
 * fixture's log. Settings decide per logger name, and the build decides whether logging calls
 * exist at all. The last two cases cover the helpers that shield event calls and format stack
 * traces.
 */
#include "foundation/helpers/FileHelpers.h"
#include "foundation/helpers/OtherExtensions.h"
#include "foundation/logging/InfoLogger.h"
#include "foundation/logging/InfoLoggerSettings.h"
#include "support/EngineTest.h"

namespace tolvane {
namespace {

using LoggingTest = EngineTest;

TEST_F(LoggingTest, TheFirstDefinitionOfANameSwitchesItsLoggerAtItsFirstUse) {
    InfoLogger ads("Ads", "yellow");
    InfoLogger mute("Mute");
    InfoLogger plain("Plain");
    // This is overruled: settings are looked up at the first message, not at construction, and the
    // first "Ads" entry leaves the logger on with only warnings off. The second entry is ignored.
    ads.SetEnableLog(false);
    InfoLoggerSettings::Register([] {
        auto settings = std::make_shared<InfoLoggerSettings>();
        settings->definitions = {{.loggerName = "Ads", .warningsLogsEnabled = false},
                                 {.loggerName = "Ads", .isEnabled = false},
                                 {.loggerName = "Mute", .isEnabled = false}};
        return settings;
    });
    const std::runtime_error error("no fill");
    ads.InternalHandleLog("hidden", LogLevel::Warning);
    ads.InternalHandleLog("failed", LogLevel::Exception, &error, true);
    mute.InternalHandleLog("hidden", LogLevel::Error);
    // A logger with no definition logs, in white.
    plain.InternalHandleLog("shown", LogLevel::Error);
    EXPECT_FALSE(log.Contains("hidden"));
    EXPECT_THAT(log.Errors(),
                testing::ElementsAre("<color=yellow>[Ads]</color> failed \nException: no fill\nStackTrace: ",
                                     "<color=white>[Plain]</color> shown"));
}

TEST_F(LoggingTest, OnlyADevelopmentBuildLogsOrComputesItsArguments) {
    InfoLogger logger("Ads");
    int computed = 0;
    TOLVANE_DEV_ONLY(logger.Log("call {}", ++computed));
    logger.LogError("call");
    EXPECT_EQ(computed, InfoLogger::IsDevelopmentBuild ? 1 : 0);
    // In a development build both calls write, giving 2; otherwise even LogError is silent and the
    // counter is never incremented.
    EXPECT_EQ(log.Count("call"), 2 * computed);
}

TEST_F(LoggingTest, InvokeSafeLogsAThrowingListenerAndSkipsTheRest) {
    int sum = 0;
    Event<int> changed;
    changed.Add([&](int value) { sum += value; });
    changed.Add([](int) { throw std::runtime_error("bad listener"); });
    changed.Add([&](int value) { sum += value; });
    OtherExtensions::InvokeSafe(changed, 5);
    OtherExtensions::InvokeSafe(std::function<void()>());
    // Only the first listener added 5; the exception stops the third. The empty function is
    // skipped without an error.
    EXPECT_EQ(sum, 5);
    EXPECT_THAT(log.Errors(),
                testing::ElementsAre(testing::MatchesRegex("Exception occured in action .*\\.\n.*bad listener")));
}

TEST_F(LoggingTest, AStackIsListedWithLinks) {
    const std::string file = TolvaneHelpers::File::RelativePathToNormalPath("assets\\Car.cpp");
    // A frame with no file name gets a placeholder, and its line, column and method go into the
    // link text.
    EXPECT_EQ(OtherExtensions::StacktraceToLog({{file, 12}, {"", 3, 4, "Car.Start"}}),
              "### PARSE EXCEPTION BEGIN ###\n"
              "\tat <a href=\"assets/Car.cpp\" line=\"12\">assets/Car.cpp:12</a>\n"
              "\tat <a href=\"<filename unknown>:3:4 - Car.Start\"><filename unknown>:3:4 - Car.Start</a>\n"
              "### PARSE EXCEPTION END ###\n");
}

} // namespace
} // namespace tolvane
