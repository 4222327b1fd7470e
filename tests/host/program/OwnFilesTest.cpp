#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "app/SharedTexts.h"
#include "host/backoffice/RequestLog.h"
#include "host/program/DemoOffice.h"
#include "host/program/FolderLock.h"
#include "host/program/InstallationFolder.h"
#include "platform/core/Console.h"
#include "platform/core/Environment.h"
#include "platform/core/OwnFolder.h"
#include "platform/store/Keychain.h"
#include "platform/store/UserDefaults.h"
#include "tests/host/program/ProgramRun.h"
#include "tests/support/TestEnvironment.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// What is outside the data folder: a file and a folder with a file, each holding "keep".
std::set<std::string> Outside(const fs::path& folder) {
    std::set<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        found.insert(fs::relative(entry.path(), folder).string() + "=" +
                     (fs::is_regular_file(entry.path()) ? Read(entry.path()) : std::string("folder")));
    return found;
}

const std::vector<std::uint8_t> Png = {0x89, 'P', 'N', 'G'};

// Every file and folder the client writes, truncates, renames or deletes in its data folder,
// with what the client does there.
struct OwnEntry {
    const char* name;  // below the data folder
    bool folder;       // a folder of the client's (else a file)
    std::function<void(const fs::path& data)> use;
    bool setAside;  // a link there is set aside with a console line (else replaced by the write)
};

platform::Environment::Options Options(const fs::path& data) {
    return {data, testsupport::TestEnvironment::BundleFolder(), true};
}

const OwnEntry OwnEntries[] = {
    {"hrclient.lock", false, [](const fs::path& data) { host::FolderLock lock(data); }, true},
    {"backoffice.log", false,
     [](const fs::path& data) {
         host::RequestLog log(data / "backoffice.log");
         log.Write(host::SoapRequest{});
     },
     true},
    {"backoffice-state.json", false,
     [](const fs::path& data) {
         host::DemoOffice office(
             0, data / "backoffice.log", data / "backoffice-state.json",
             std::chrono::year_month_day{std::chrono::year(2026), std::chrono::January, std::chrono::day(1)});
     },
     true},
    {platform::UserDefaults::FileName, false,
     [](const fs::path& data) {
         platform::Environment environment(Options(data));
         auto& defaults = platform::UserDefaults::StandardUserDefaults();
         defaults.SetString("v", "k");
         defaults.Synchronize();
     },
     true},
    {platform::Keychain::FileName, false,
     [](const fs::path& data) {
         platform::Environment environment(Options(data));
         platform::KeychainItem item;
         item.account = "a";
         platform::Keychain::Default().Add(item);
     },
     true},
    // The profile photo and the pictures kept: written through the documents folder.
    {"Documents", true,
     [](const fs::path& data) {
         platform::Environment environment(Options(data));
         environment.Documents().WriteAtomic("P1.png", Png);
     },
     true},
    {"Documents/PictureCache", true,
     [](const fs::path& data) {
         platform::Environment environment(Options(data));
         environment.Documents(hr::CacheFolder).WriteAtomic("17.png", Png);
     },
     true},
    {"Documents/P1.png", false,
     [](const fs::path& data) {
         platform::Environment environment(Options(data));
         environment.Documents().WriteAtomic("P1.png", Png);
     },
     false},
    {"Documents/PictureCache/17.png", false,
     [](const fs::path& data) {
         platform::Environment environment(Options(data));
         environment.Documents(hr::CacheFolder).WriteAtomic("17.png", Png);
     },
     false},
    // Starting afresh: a link goes, never what it names.
    {"Documents", true, [](const fs::path& data) { host::InstallationFolder::Clear(data); }, false},
    {platform::Keychain::FileName, false, [](const fs::path& data) { host::InstallationFolder::Clear(data); },
     false},
};

}  // namespace

// A link planted where the client's own file or folder belongs never leads a write, a
// truncation or a delete out of the data folder: it is set aside with a console line, or
// replaced by the client's own file.
TEST(OwnFilesTest, ALinkWhereAFileOfTheClientsBelongsLeadsNothingOutOfTheDataFolder) {
    for (const auto& own : OwnEntries) {
        SCOPED_TRACE(own.name);
        testsupport::TempFolder folder;
        const auto data = folder.Path() / "data";
        const auto outside = folder.Path() / "outside";
        fs::create_directories(outside / "folder");
        // Valid for what the client would read there, so that only the link itself can tell.
        std::ofstream(outside / "file") << "{}";
        std::ofstream(outside / "folder" / "17.png") << "keep";
        std::ofstream(outside / "folder" / "P1.png") << "keep";
        const auto planted = data / own.name;
        fs::create_directories(planted.parent_path());
        if (own.folder)
            fs::create_directory_symlink(outside / "folder", planted);
        else
            fs::create_symlink(outside / "file", planted);
        const auto before = Outside(outside);

        std::vector<std::string> lines;
        platform::Console::SetObserver([&](const std::string& line) { lines.push_back(line); });
        own.use(data);
        platform::Console::SetObserver({});

        EXPECT_EQ(Outside(outside), before);
        const auto name = planted.filename().string();
        auto aside = planted;
        aside += platform::OwnFolder::AsideSuffix;
        if (own.setAside) {
            EXPECT_TRUE(fs::is_symlink(aside));
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0].rfind("unreadable " + name + " (", 0), 0u) << lines[0];
            EXPECT_TRUE(lines[0].ends_with(") kept as " + aside.filename().string())) << lines[0];
        } else {
            EXPECT_FALSE(fs::exists(fs::symlink_status(aside)));
        }
        EXPECT_FALSE(fs::is_symlink(planted));
    }
}

// Starting afresh removes only what the client made: a data folder that holds anything else
// (a document of the person's, or the person's home itself) is refused whole, and nothing goes.
TEST(OwnFilesTest, StartingAfreshRefusesAFolderThatHoldsWhatTheClientDidNotMake) {
    const struct {
        const char* foreign;  // below the data folder; null: only the client's own files
    } cases[] = {{"Documents/thesis.txt"},
                 {"notes.txt"},
                 {"Documents/PictureCache/old"},
                 {"Documents/Letters"},
                 {nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.foreign ? c.foreign : "only the client's own");
        testsupport::TempFolder folder;
        const auto data = folder.Path() / "data";
        fs::create_directories(data / "Documents" / "PictureCache");
        for (const char* own : {"Preferences.json", "Keychain.json.corrupt", "Documents/P1.png",
                                "Documents/P1.png.tmp-9f", "Documents/PictureCache/17.png"})
            std::ofstream(data / own) << "x";
        if (c.foreign) {
            fs::create_directories((data / c.foreign).parent_path());
            if (fs::path(c.foreign).extension().empty())  // a folder
                fs::create_directories(data / c.foreign);
            else
                std::ofstream(data / c.foreign) << "mine";
        }
        std::ofstream(folder.Path() / "empty.txt") << "";
        const auto run =
            programtest::ProgramRun::Start({"--demo", "--port", "0", "--fresh", "--data", data.string(),
                                            "--script", (folder.Path() / "empty.txt").string()});
        if (c.foreign) {
            EXPECT_EQ(run.exitCode, 1) << run.err;
            EXPECT_EQ(run.err, "hrclient: --fresh refused: the data folder " + data.string() + " holds " +
                                   c.foreign + ", which hrclient did not make; nothing was removed\n");
            EXPECT_TRUE(fs::exists(data / c.foreign));
            EXPECT_TRUE(fs::exists(data / "Documents" / "P1.png"));
            EXPECT_TRUE(fs::exists(data / "Preferences.json"));
            EXPECT_FALSE(fs::exists(data / host::FolderLock::FileName));  // not even the lock is left
        } else {
            EXPECT_EQ(run.exitCode, 0) << run.err;
            for (const char* gone : {"Keychain.json.corrupt", "Documents/P1.png", "Documents/P1.png.tmp-9f",
                                     "Documents/PictureCache/17.png"})
                EXPECT_FALSE(fs::exists(data / gone)) << gone;
        }
    }
}

// A line break in the data folder's path stays in its line: only the program's own breaks
// start a line.
TEST(OwnFilesTest, ALineBreakInTheDataFoldersPathForgesNoLine) {
    testsupport::TempFolder folder;
    const auto data = folder.Path() / "odd\nFORGED";
    std::ofstream(folder.Path() / "empty.txt") << "";
    const auto run = programtest::ProgramRun::Start({"--demo", "--port", "0", "--data", data.string(),
                                                     "--script", (folder.Path() / "empty.txt").string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::istringstream lines(run.err);
    for (std::string line; std::getline(lines, line);) EXPECT_EQ(line.rfind("hrclient: ", 0), 0u) << line;
    EXPECT_NE(
        run.err.find("requests logged to " + (folder.Path() / "odd\\nFORGED").string() + "/backoffice.log\n"),
        std::string::npos)
        << run.err;
}
