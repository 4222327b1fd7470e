/*
 * Drives the default keychain through adding, querying, updating and deleting items, and checks
 * the status code each call returns. Each test sets up a TestEnvironment before it asks for
 * Keychain::Default(), because the keychain's file lies in that environment's data folder.
 * Restart() plays the part of a second program start: a test that writes the file by hand does so
 * first, then restarts, and the next query shows what was loaded. Failures are checked from both
 * sides, by the status returned and by what a later query still finds.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "platform/core/Base64.h"
#include "platform/core/Console.h"
#include "platform/core/Environment.h"
#include "platform/core/File.h"
#include "platform/store/Keychain.h"
#include "tests/support/TestEnvironment.h"

using namespace platform;

namespace {

// Only the data varies with the argument. Two items made with different guids therefore still
// clash, both by generic and by account with service, which the duplicate and thread tests rely
// on.
KeychainItem DeviceIdItem(std::string_view guid) {
    KeychainItem item;
    item.label = "device-label";
    item.description = "device-description";
    item.account = "device-label";
    item.service = "device-service";
    item.comment = "device-comment";
    item.data = SecBytesOf(guid);
    item.generic = SecBytesOf("device-tag");
    return item;
}

// Leaves the other attributes unset, so they don't narrow the search, and leaves returnData and
// returnAttributes at their defaults, which hand back the whole item.
KeychainQuery ByGeneric(std::string_view generic) {
    KeychainQuery query;
    query.generic = SecBytesOf(generic);
    return query;
}

}  // namespace

TEST(KeychainTest, AddQueryAndDuplicates) {
    testsupport::TestEnvironment test;
    auto& keychain = Keychain::Default();
    KeychainItem found;
    EXPECT_EQ(keychain.QueryOne(ByGeneric("device-tag"), found), SecStatusItemNotFound);
    ASSERT_EQ(keychain.Add(DeviceIdItem("guid-1")), SecStatusSuccess);
    ASSERT_EQ(keychain.QueryOne(ByGeneric("device-tag"), found), SecStatusSuccess);
    EXPECT_EQ(found, DeviceIdItem("guid-1"));

    // Same generic attribute, or same account and service: the same item.
    EXPECT_EQ(keychain.Add(DeviceIdItem("guid-2")), SecStatusDuplicateItem);
    // With its own generic, this item can clash only through its account and service, which shows
    // that this pair is enough by itself.
    KeychainItem sameAccount = DeviceIdItem("guid-3");
    sameAccount.generic = SecBytesOf("other-tag");
    EXPECT_EQ(keychain.Add(sameAccount), SecStatusDuplicateItem);
    // Has neither account nor service, so it can stand beside the device item. Its second Add is
    // refused because of the equal generic.
    KeychainItem password;
    password.generic = SecBytesOf("SavedPassword");
    password.data = SecBytesOf("pa55");
    EXPECT_EQ(keychain.Add(password), SecStatusSuccess);
    EXPECT_EQ(keychain.Add(password), SecStatusDuplicateItem);
    // The refused adds must not have overwritten anything: the data is still guid-1, not guid-2 or
    // guid-3.
    ASSERT_EQ(keychain.QueryOne(ByGeneric("device-tag"), found), SecStatusSuccess);
    EXPECT_EQ(found.data, SecBytesOf("guid-1"));

    // Every attribute given must match.
    KeychainQuery query = ByGeneric("device-tag");
    // The generic matches and the label does not, so one wrong attribute is enough to exclude the
    // item.
    query.label = "another label";
    EXPECT_EQ(keychain.QueryOne(query, found), SecStatusItemNotFound);
    KeychainQuery byAccount;
    byAccount.account = "device-label";
    // An earlier query filled found with data, so the nullopt below also shows that no old value
    // survives in a reused result.
    byAccount.returnData = false;
    ASSERT_EQ(keychain.QueryOne(byAccount, found), SecStatusSuccess);
    EXPECT_EQ(found.comment, "device-comment");
    EXPECT_EQ(found.data, std::nullopt);
    KeychainQuery dataOnly = ByGeneric("SavedPassword");
    // The reverse case: the data comes back, while even the generic that the search matched on
    // stays unset.
    dataOnly.returnAttributes = false;
    ASSERT_EQ(keychain.QueryOne(dataOnly, found), SecStatusSuccess);
    EXPECT_EQ(found.generic, std::nullopt);
    EXPECT_EQ(found.data, SecBytesOf("pa55"));
}

TEST(KeychainTest, UpdateAndDeleteReplaceTheSavedPassword) {
    testsupport::TestEnvironment test;
    auto& keychain = Keychain::Default();
    KeychainItem changes;
    changes.data = SecBytesOf("new");
    // Updating what does not exist reports so and creates nothing; the Add of the same generic
    // below would otherwise be a duplicate.
    EXPECT_EQ(keychain.Update(ByGeneric("SavedPassword"), changes), SecStatusItemNotFound);
    KeychainItem password;
    password.generic = SecBytesOf("SavedPassword");
    password.data = SecBytesOf("old");
    ASSERT_EQ(keychain.Add(password), SecStatusSuccess);
    ASSERT_EQ(keychain.Add(DeviceIdItem("g")), SecStatusSuccess);
    // The changes hold only data. The item is still found by its generic afterwards, so attributes
    // left unset in the changes keep their values.
    ASSERT_EQ(keychain.Update(ByGeneric("SavedPassword"), changes), SecStatusSuccess);
    KeychainItem found;
    ASSERT_EQ(keychain.QueryOne(ByGeneric("SavedPassword"), found), SecStatusSuccess);
    EXPECT_EQ(found.data, SecBytesOf("new"));
    // An update may not turn one item into another's duplicate.
    KeychainItem clash;
    clash.generic = SecBytesOf("device-tag");
    EXPECT_EQ(keychain.Update(ByGeneric("SavedPassword"), clash), SecStatusDuplicateItem);
    // The refused update left the item under its old generic.
    EXPECT_EQ(keychain.QueryOne(ByGeneric("SavedPassword"), found), SecStatusSuccess);

    EXPECT_EQ(keychain.Delete(ByGeneric("SavedPassword")), SecStatusSuccess);
    EXPECT_EQ(keychain.Delete(ByGeneric("SavedPassword")), SecStatusItemNotFound);
    EXPECT_EQ(keychain.QueryOne(ByGeneric("SavedPassword"), found), SecStatusItemNotFound);
    // Deleting by one generic leaves the other item in place.
    EXPECT_EQ(keychain.QueryOne(ByGeneric("device-tag"), found), SecStatusSuccess);
}

TEST(KeychainTest, SecondStartReadsAnOwnerOnlyFileWithBase64Data) {
    testsupport::TestEnvironment test;
    ASSERT_EQ(Keychain::Default().Add(DeviceIdItem("0f8e4c8a-3b1c-4d6e-9f00-123456789abc")),
              SecStatusSuccess);
    const auto path = test.DataFolder() / Keychain::FileName;
    // The word struct is needed here, since the function stat has the same name and would hide the
    // type.
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mask drops the file type bits from st_mode and keeps the permission and special bits, so
    // 0600 means read and write for the owner and nothing else.
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    const auto stored = nlohmann::json::parse(File::ReadAll(path));
    // Data and generic are raw bytes, which a JSON string cannot hold in general, so the file
    // carries them as Base64 text.
    EXPECT_EQ(stored["items"][0]["data"],
              Base64::Encode(std::string_view("0f8e4c8a-3b1c-4d6e-9f00-123456789abc")));
    EXPECT_EQ(stored["items"][0]["generic"], Base64::Encode(std::string_view("device-tag")));

    // From here on the item can come only from the file, and the comparison with a freshly built
    // item covers the way back from Base64 too.
    test.Restart();
    KeychainItem found;
    ASSERT_EQ(Keychain::Default().QueryOne(ByGeneric("device-tag"), found), SecStatusSuccess);
    EXPECT_EQ(found, DeviceIdItem("0f8e4c8a-3b1c-4d6e-9f00-123456789abc"));
}

TEST(KeychainTest, ForcedStatusesAnswerWithoutChangingItems) {
    testsupport::TestEnvironment test;
    auto& keychain = Keychain::Default();
    // While a status is forced, Add returns it and stores nothing. The query after the reset
    // proves that, as does the real Add that then succeeds.
    keychain.SetForcedAddStatus(-34018);
    EXPECT_EQ(keychain.Add(DeviceIdItem("g")), -34018);
    keychain.SetForcedAddStatus(std::nullopt);
    KeychainItem found;
    EXPECT_EQ(keychain.QueryOne(ByGeneric("device-tag"), found), SecStatusItemNotFound);
    ASSERT_EQ(keychain.Add(DeviceIdItem("g")), SecStatusSuccess);
    // The item exists by now, so the forced answer merely hides it; clearing the status with
    // nullopt brings it back.
    keychain.SetForcedQueryStatus(SecStatusItemNotFound);
    EXPECT_EQ(keychain.QueryOne(ByGeneric("device-tag"), found), SecStatusItemNotFound);
    keychain.SetForcedQueryStatus(std::nullopt);
    EXPECT_EQ(keychain.QueryOne(ByGeneric("device-tag"), found), SecStatusSuccess);
}

TEST(KeychainTest, CorruptFileStartsEmptyAndIsKeptAside) {
    // Each text fails for a different reason: no JSON at all, no items, data that is not Base64, a
    // class other than genp, a label that is a number, two items with one generic, and a document
    // cut off inside a string.
    const char* corrupt[] = {
        "not json",
        "{}",
        "{\"items\": [{\"class\": \"genp\", \"data\": \"not base-64!\"}]}",
        "{\"items\": [{\"class\": \"inet\"}]}",
        "{\"items\": [{\"class\": \"genp\", \"label\": 7}]}",
        "{\"items\": [{\"class\": \"genp\", \"generic\": \"dGFn\"}, {\"class\": \"genp\", \"generic\": "
        "\"dGFn\"}]}",
        "{\"items\": [{\"class\": \"genp\", \"data\": \"c2VjcmV0",
    };
    std::string console;
    // Collects the console output of all the cases for the single check after the loop. The
    // observer refers to a local string, so it has to be removed before the test returns.
    Console::SetObserver([&](const std::string& line) { console += line + "\n"; });
    for (const char* content : corrupt) {
        testsupport::TestEnvironment test;
        const auto path = test.DataFolder() / Keychain::FileName;
        // The file must be in place before the restart, and the keychain is first asked for after
        // it, so that this content is what gets loaded.
        File::WriteAtomic(path, std::string_view(content));
        test.Restart();
        auto& keychain = Keychain::Default();
        KeychainItem found;
        // A query without attributes matches any item, so "not found" here means that the keychain
        // is empty.
        EXPECT_EQ(keychain.QueryOne(KeychainQuery{}, found), SecStatusItemNotFound) << content;
        auto aside = path;
        aside += ".corrupt";
        EXPECT_EQ(File::ReadAll(aside), content);
        // The store remains usable after setting the damaged file aside.
        EXPECT_EQ(keychain.Add(DeviceIdItem("g")), SecStatusSuccess);
    }
    Console::SetObserver({});
    // The searched text stands in the last, cut-off case. JSON parse errors tend to quote the
    // token they stopped at, so printing such an error unchanged could bring the content into the
    // log.
    EXPECT_EQ(console.find("c2VjcmV0"), std::string::npos) << "the file's content is never logged";
}

TEST(KeychainTest, FailedWriteKeepsNothing) {
    testsupport::TestEnvironment test;
    auto& keychain = Keychain::Default();
    KeychainItem notText = DeviceIdItem("g");
    // These bytes are not valid UTF-8, so they cannot be written as a JSON string and the save
    // fails.
    notText.label = "\xFF\xFE";
    EXPECT_EQ(keychain.Add(notText), SecStatusIO);
    // A directory now occupies the file's name, so the file cannot be written. Creating it would
    // throw if the failed Add above had left a file there.
    std::filesystem::create_directory(test.DataFolder() / Keychain::FileName);
    EXPECT_EQ(keychain.Add(DeviceIdItem("g")), SecStatusIO);
    KeychainItem found;
    // Neither failed Add may leave its item in memory, or the keychain would show something that
    // is gone after the next start.
    EXPECT_EQ(keychain.QueryOne(ByGeneric("device-tag"), found), SecStatusItemNotFound);
}

TEST(KeychainTest, ConcurrentAddsOfOneItemSucceedOnce) {
    testsupport::TestEnvironment test;
    auto& keychain = Keychain::Default();
    std::atomic<int> successes{0};
    std::atomic<int> duplicates{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t) {
        // The thread takes t by value, because the loop goes on changing it; the rest is shared by
        // reference and outlives the threads thanks to the join below.
        threads.emplace_back([&, t] {
            const int status = keychain.Add(DeviceIdItem("guid-" + std::to_string(t)));
            if (status == SecStatusSuccess) ++successes;
            if (status == SecStatusDuplicateItem) ++duplicates;
            KeychainItem found;
            // Holds for winner and losers alike: a duplicate status means that another thread's
            // item is already there.
            EXPECT_EQ(keychain.QueryOne(ByGeneric("device-tag"), found), SecStatusSuccess);
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(duplicates, 5);
}

TEST(KeychainTest, AFileOfManyItemsLoadsAndItsDuplicatesAreFound) {
    using nlohmann::json;
    // An attribute passed as nullopt is left out of the object entirely, so absent and empty stay
    // different. Only the generic is Base64, as in the keychain's own file.
    const auto item = [](std::optional<std::string> generic, std::optional<std::string> account,
                         std::optional<std::string> service) {
        json object = {{"class", "genp"}};
        if (generic) object["generic"] = Base64::Encode(std::string_view(*generic));
        if (account) object["account"] = *account;
        if (service) object["service"] = *service;
        return object;
    };
    // Tells whether a file with these items is accepted, using a fresh environment each time. One
    // duplicate makes the whole file count as corrupt, so the keychain starts empty and the result
    // is false. An empty list would give false as well.
    const auto loads = [](const json& items) {
        testsupport::TestEnvironment test;
        File::WriteAtomic(test.DataFolder() / Keychain::FileName, json{{"items", items}}.dump());
        test.Restart();
        KeychainItem found;
        return Keychain::Default().QueryOne(KeychainQuery{}, found) == SecStatusSuccess;
    };
    struct Case {
        const char* name;
        json pair;
        bool duplicate;
    };
    // An equal generic is enough, and so is an equal account and service when both are set. If one
    // of the two is absent from both items, the match counts only when neither item has a generic:
    // ("g", "a", none) and (none, "a", none) are two items.
    const std::vector<Case> cases = {
        {"same generic", {item("g", "a", "s"), item("g", "b", "t")}, true},
        {"same account and service", {item("g", "a", "s"), item("h", "a", "s")}, true},
        {"no generic, same account, no service", {item({}, "a", {}), item({}, "a", {})}, true},
        {"no generic, nothing else", {item({}, {}, {}), item({}, {}, {})}, true},
        {"one generic, same account only", {item("g", "a", {}), item({}, "a", {})}, false},
        {"other generics, same account only", {item("g", "a", {}), item("h", "a", {})}, false},
        {"no generic, service set on one", {item({}, "a", {}), item({}, "a", "s")}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(loads(c.pair), !c.duplicate) << c.name;

    // Checked pair by pair, 100,000 items took half an hour; in one pass, moments.
    json many = json::array();
    // All generics and accounts differ and only the service is shared, so there is no duplicate
    // among them.
    for (int i = 0; i < 100'000; ++i)
        many.push_back(item("g" + std::to_string(i), "a" + std::to_string(i), "s"));
    EXPECT_TRUE(loads(many));
    // Has no generic, but shares account and service with the last item of the loop (i = 99,999),
    // so the clash is found only through that pair.
    many.push_back(item({}, "a99999", "s"));
    EXPECT_FALSE(loads(many));
}
