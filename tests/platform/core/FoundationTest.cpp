/*
 * Covers two services that belong to the test environment: the list of preferred languages and the
 * notification center. Both are reached through static functions, so an environment has to exist
 * before Current or DefaultCenter is used, while TagFromLocaleName works on its argument alone.
 */
#include <gtest/gtest.h>

#include "platform/core/NSNotificationCenter.h"
#include "platform/core/PreferredLanguages.h"
#include "tests/support/TestEnvironment.h"

namespace {

TEST(PreferredLanguagesTest, LocaleNamesBecomeTagsAndTheListIsSettable) {
    // The encoding after the dot and the modifier after the at sign are dropped, and the
    // underscore becomes a hyphen. "C" and "POSIX" name no language and give an empty tag.
    EXPECT_EQ(platform::PreferredLanguages::TagFromLocaleName("de_DE.UTF-8"), "de-DE");
    EXPECT_EQ(platform::PreferredLanguages::TagFromLocaleName("sr_RS@latin"), "sr-RS");
    EXPECT_EQ(platform::PreferredLanguages::TagFromLocaleName("C.UTF-8"), "");
    EXPECT_EQ(platform::PreferredLanguages::TagFromLocaleName("POSIX"), "");

    testsupport::TestEnvironment test;
    EXPECT_FALSE(platform::PreferredLanguages::Current().empty());
    test.Env().Service<platform::PreferredLanguages>().Set({"fr-CA", "en"});
    EXPECT_EQ(platform::PreferredLanguages::Current(), (std::vector<std::string>{"fr-CA", "en"}));
}

TEST(NotificationCenterTest, PostRunsTheObserversOfTheNameInOrder) {
    testsupport::TestEnvironment test;
    auto& center = platform::NSNotificationCenter::DefaultCenter();
    std::vector<std::string> heard;
    const auto first = center.AddObserver("Changed", [&](const std::string& name, const auto& object) {
        heard.push_back("first " + name + (object ? " with object" : ""));
    });
    center.AddObserver("Changed", [&](const std::string&, const auto&) { heard.push_back("second"); });
    center.AddObserver("Other", [&](const std::string&, const auto&) { heard.push_back("other"); });
    // Posted without an object, so the first observer adds no suffix. After its removal the second
    // post reaches only "second", and "other" is never heard.
    center.PostNotificationName("Changed");
    center.RemoveObserver(first);
    center.PostNotificationName("Changed");
    EXPECT_EQ(heard, (std::vector<std::string>{"first Changed", "second", "second"}));
}

}  // namespace
