#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/core/Console.h"
#include "platform/core/File.h"
#include "platform/store/CorruptFile.h"
#include "platform/store/Keychain.h"
#include "platform/store/UserDefaults.h"
#include "tests/support/TestEnvironment.h"

using namespace platform;

namespace {

namespace fs = std::filesystem;

// What may stand where a store file should: each is set aside unread, as a corrupt file is.
struct NoStoreFile {
    const char* what;
    std::function<void(const fs::path&)> make;
};

const NoStoreFile NoStoreFiles[] = {
    // Opening a pipe for reading waits for a writer that never comes: the start would hang.
    {"a named pipe", [](const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
    // A device that never ends: reading it whole would take all memory.
    {"a link to /dev/zero", [](const fs::path& path) { fs::create_symlink("/dev/zero", path); }},
    {"a file larger than a store holds",
     [](const fs::path& path) {
         std::ofstream(path) << "{\"k\": \"" << std::string(CorruptFile::MaxStoreFileBytes, 'x') << "\"}";
     }},
};

// The store of each kind, its file's name, and whether it starts empty.
struct Store {
    const char* name;
    const char* fileName;
    std::function<bool()> empty;
};

const Store Stores[] = {
    {"settings", UserDefaults::FileName,
     [] { return !UserDefaults::StandardUserDefaults().StringForKey("k").has_value(); }},
    {"keychain", Keychain::FileName,
     [] {
         KeychainItem found;
         return Keychain::Default().QueryOne(KeychainQuery{}, found) == SecStatusItemNotFound;
     }},
};

}  // namespace

TEST(StoreFileTest, WhatIsNoRegularFileOfASaneSizeIsSetAsideUnreadWithAConsoleLine) {
    for (const auto& store : Stores) {
        for (const auto& kind : NoStoreFiles) {
            SCOPED_TRACE(std::string(store.name) + ": " + kind.what);
            testsupport::TestEnvironment test;
            const auto path = test.DataFolder() / store.fileName;
            kind.make(path);
            std::vector<std::string> lines;
            Console::SetObserver([&](const std::string& line) { lines.push_back(line); });
            test.Restart();
            EXPECT_TRUE(store.empty());  // the store reads its file when it is first used
            Console::SetObserver({});
            auto aside = path;
            aside += CorruptFile::Suffix;
            EXPECT_TRUE(File::Exists(aside));
            EXPECT_FALSE(File::Exists(path));
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0].rfind("unreadable " + std::string(store.fileName) + " (", 0), 0u) << lines[0];
            EXPECT_TRUE(lines[0].ends_with(") kept as " + aside.filename().string())) << lines[0];
        }
    }
}

// A damaged keychain may still hold the saved password: its copy is its owner's alone, whatever
// mode the damaged file had.
TEST(StoreFileTest, ASetAsideKeychainIsReadableByItsOwnerOnly) {
    testsupport::TestEnvironment test;
    const auto path = test.DataFolder() / Keychain::FileName;
    std::ofstream(path) << "{\"items\": [{\"class\": \"genp\", \"data\": \"c2VjcmV0";
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::others_read);
    test.Restart();
    KeychainItem found;
    EXPECT_EQ(Keychain::Default().QueryOne(KeychainQuery{}, found), SecStatusItemNotFound);
    auto aside = path;
    aside += CorruptFile::Suffix;
    EXPECT_EQ(fs::status(aside).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

// The size bound alone: a keychain that is valid in every other way is read up to the bound,
// and set aside one byte over it.
TEST(StoreFileTest, AValidKeychainJustOverTheSizeBoundIsSetAside) {
    for (const std::size_t size : {CorruptFile::MaxStoreFileBytes, CorruptFile::MaxStoreFileBytes + 1}) {
        SCOPED_TRACE(size);
        testsupport::TestEnvironment test;
        KeychainItem item;
        item.generic = SecBytesOf("tag");
        item.data = SecBytesOf("kept");
        ASSERT_EQ(Keychain::Default().Add(item), SecStatusSuccess);
        const auto path = test.DataFolder() / Keychain::FileName;
        auto text = File::ReadAll(path, CorruptFile::MaxStoreFileBytes);
        ASSERT_LT(text.size(), size);
        text.append(size - text.size(), ' ');  // white space after the document: still valid
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << text;
        }
        ASSERT_EQ(fs::file_size(path), size);
        std::vector<std::string> lines;
        Console::SetObserver([&](const std::string& line) { lines.push_back(line); });
        test.Restart();
        KeychainItem found;
        KeychainQuery query;
        query.generic = SecBytesOf("tag");
        const int status = Keychain::Default().QueryOne(query, found);
        Console::SetObserver({});
        auto aside = path;
        aside += CorruptFile::Suffix;
        if (size == CorruptFile::MaxStoreFileBytes) {
            EXPECT_EQ(status, SecStatusSuccess);
            EXPECT_EQ(found.data, SecBytesOf("kept"));
            EXPECT_TRUE(lines.empty()) << testing::PrintToString(lines);
        } else {
            EXPECT_EQ(status, SecStatusItemNotFound);
            EXPECT_TRUE(File::Exists(aside));
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0].rfind("unreadable " + std::string(Keychain::FileName) + " (", 0), 0u)
                << lines[0];
        }
    }
}
