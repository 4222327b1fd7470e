/*
 * Checks the settings store, which keeps strings by key in memory and writes them to its file when
 * Synchronize() is called. Each test creates its TestEnvironment first and then fetches the store
 * from it. Restart() separates what reached the file from what was only in memory, and the store
 * is fetched anew after it. Damaged files, a blocked write and several writing threads are covered
 * as well.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/core/Environment.h"
#include "platform/core/File.h"
#include "platform/store/UserDefaults.h"
#include "tests/support/TestEnvironment.h"

using platform::UserDefaults;

TEST(UserDefaultsTest, AbsentIsNotEmptyAndRemoveForgets) {
    testsupport::TestEnvironment test;
    auto& defaults = UserDefaults::StandardUserDefaults();
    // The static accessor hands out the environment's own service, not a second store.
    EXPECT_EQ(&defaults, &test.Env().Service<UserDefaults>());
    EXPECT_EQ(defaults.StringForKey("SavedUserName"), std::nullopt);
    // An empty string is a value: it reads back as "", while a key without a value reads as
    // nullopt.
    defaults.SetString("", "SavedUserName");
    EXPECT_EQ(defaults.StringForKey("SavedUserName"), "");
    defaults.SetString("alice", "SavedUserName");
    EXPECT_EQ(defaults.StringForKey("SavedUserName"), "alice");
    defaults.RemoveObject("SavedUserName");
    // Removing a key that was never set is allowed and must not throw.
    defaults.RemoveObject("NeverSet");
    EXPECT_EQ(defaults.StringForKey("SavedUserName"), std::nullopt);
}

TEST(UserDefaultsTest, SecondStartReadsWhatWasSynchronizedOnly) {
    testsupport::TestEnvironment test;
    {
        // The inner scope ends this reference before Restart(); the code after it fetches the
        // store again.
        auto& defaults = UserDefaults::StandardUserDefaults();
        defaults.SetString("http://127.0.0.1:8731/HrService.svc", "ServiceAddress");
        defaults.SetString("", "AlarmKinds");
        defaults.SetString("temporary", "Removed");
        // A line break, quotes and multi-byte UTF-8 characters must all survive being written to
        // the file and read back.
        defaults.SetString("line one\n\"quoted\" \xE4\xBD\xA0\xE5\xA5\xBD", "Text");
        // This first write puts "Removed" into the file. Without it, the check after the restart
        // would not show that the second write takes a key out again.
        ASSERT_TRUE(defaults.Synchronize());
        defaults.RemoveObject("Removed");
        ASSERT_TRUE(defaults.Synchronize());
        // Neither change is followed by Synchronize(), so the restart loses both: "Late" is absent
        // and "AlarmKinds" is back to the empty string.
        defaults.SetString("not synchronized", "Late");
        defaults.SetString("changed", "AlarmKinds");
    }
    test.Restart();
    auto& defaults = UserDefaults::StandardUserDefaults();
    EXPECT_EQ(defaults.StringForKey("ServiceAddress"), "http://127.0.0.1:8731/HrService.svc");
    EXPECT_EQ(defaults.StringForKey("AlarmKinds"), "");
    EXPECT_EQ(defaults.StringForKey("Text"), "line one\n\"quoted\" \xE4\xBD\xA0\xE5\xA5\xBD");
    EXPECT_EQ(defaults.StringForKey("Removed"), std::nullopt);
    EXPECT_EQ(defaults.StringForKey("Late"), std::nullopt);
}

TEST(UserDefaultsTest, CorruptFileStartsEmptyAndIsKeptAside) {
    // In order: a document cut off in a string, an array in place of an object, a value that is no
    // string, an empty file, and bytes that are not UTF-8.
    const char* corrupt[] = {"{\"ServiceCode\": \"ab", "[\"a\"]", "{\"ServiceCode\": 5}", "", "\xFF\xFE"};
    for (const char* content : corrupt) {
        testsupport::TestEnvironment test;
        const auto path = test.DataFolder() / UserDefaults::FileName;
        platform::File::WriteAtomic(path, std::string_view(content));
        test.Restart();
        auto& defaults = UserDefaults::StandardUserDefaults();
        EXPECT_EQ(defaults.StringForKey("ServiceCode"), std::nullopt) << content;
        auto aside = path;
        aside += ".corrupt";
        EXPECT_EQ(platform::File::ReadAll(aside), content);
        // The damaged file was moved, not copied, so its name is free for the next Synchronize().
        EXPECT_FALSE(std::filesystem::exists(path));
        defaults.SetString("c1", "ServiceCode");
        ASSERT_TRUE(defaults.Synchronize());
        // The second restart proves that the newly written file is a good one and that the damage
        // does not come back.
        test.Restart();
        EXPECT_EQ(UserDefaults::StandardUserDefaults().StringForKey("ServiceCode"), "c1");
    }
}

TEST(UserDefaultsTest, SynchronizeReportsAWriteFailure) {
    testsupport::TestEnvironment test;
    auto& defaults = UserDefaults::StandardUserDefaults();
    // A directory under the file's name makes the write fail.
    std::filesystem::create_directory(test.DataFolder() / UserDefaults::FileName);
    defaults.SetString("v", "k");
    EXPECT_FALSE(defaults.Synchronize());
    // The value stays in memory after a failed write, unlike a keychain item, which is dropped
    // when it cannot be saved.
    EXPECT_EQ(defaults.StringForKey("k"), "v");
}

TEST(UserDefaultsTest, ConcurrentWritersAndSynchronizeKeepEveryValue) {
    testsupport::TestEnvironment test;
    auto& defaults = UserDefaults::StandardUserDefaults();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&defaults, t] {
            for (int i = 0; i < 50; ++i) {
                // The thread number is part of the key, as in "k2-17", so no two threads write the
                // same one and each can check its own value at once.
                const auto key = "k" + std::to_string(t) + "-" + std::to_string(i);
                defaults.SetString(std::to_string(i), key);
                EXPECT_EQ(defaults.StringForKey(key), std::to_string(i));
                // Saves at i = 0, 10, 20, 30 and 40, while other threads may be changing the
                // store.
                if (i % 10 == 0) {
                    EXPECT_TRUE(defaults.Synchronize());
                }
            }
            // Needed for the values set after i = 40, which no save in this thread's loop covers.
            EXPECT_TRUE(defaults.Synchronize());
        });
    }
    for (auto& thread : threads) thread.join();
    // All 200 values (4 threads of 50) must now come from the file, so a save that overwrote newer
    // content with older would show up here.
    test.Restart();
    for (int t = 0; t < 4; ++t) {
        for (int i = 0; i < 50; ++i) {
            EXPECT_EQ(UserDefaults::StandardUserDefaults().StringForKey("k" + std::to_string(t) + "-" +
                                                                        std::to_string(i)),
                      std::to_string(i));
        }
    }
}
