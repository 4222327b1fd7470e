/*
 * Tests file access against a real temporary folder, which each test creates for itself. Most
 * cases turn on WriteAtomic: the target must hold either the old or the new content in full, with
 * the requested mode, and no temporary file may remain beside it, which a folder listing confirms.
 * The rest cover listing, deleting, creating folders and the limits on whole-file reads. Failures
 * are expected as std::system_error.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/core/File.h"
#include "tests/support/TestEnvironment.h"

namespace fs = std::filesystem;

namespace {

// Returns bare file names, so expectations need not know the temporary folder's path. The order of
// a directory iterator is unspecified, which does not matter to callers that expect a single
// entry.
std::vector<fs::path> Entries(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) found.push_back(entry.path().filename());
    return found;
}

}  // namespace

TEST(FileTest, WriteReplacesContentAndLeavesNoTemporary) {
    testsupport::TempFolder folder;
    const auto path = folder.Path() / "settings.json";
    platform::File::WriteAtomic(path, std::string_view("first, longer content"));
    // The second text is shorter than the first, so writing over the old file without cutting it
    // would leave a tail of the longer text.
    platform::File::WriteAtomic(path, std::string_view("second"));
    EXPECT_EQ(platform::File::ReadAll(path), "second");
    EXPECT_EQ(Entries(folder.Path()), std::vector<fs::path>{"settings.json"});

    // Zero bytes at the start and the end show that the content is not treated as a NUL-terminated
    // string.
    const std::vector<std::uint8_t> bytes{0, 1, 0xFF, 0};
    platform::File::WriteAtomic(path, bytes);
    EXPECT_EQ(platform::File::ReadAllBytes(path), bytes);
    // Writing nothing is a valid write and leaves an empty file, not the previous content.
    platform::File::WriteAtomic(path, std::string_view());
    EXPECT_EQ(platform::File::ReadAll(path), "");
}

TEST(FileTest, ModeIsExactEvenOverAWiderFile) {
    testsupport::TempFolder folder;
    const auto path = folder.Path() / "keychain.json";
    platform::File::WriteAtomic(path, std::string_view("open"));
    // The old file is opened to everyone first, so a replacement that inherited its mode would be
    // noticed.
    fs::permissions(path, fs::perms::all);
    platform::File::WriteAtomic(path, std::string_view("secret"),
                                fs::perms::owner_read | fs::perms::owner_write);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mask drops the file type bits and keeps the permissions with setuid, setgid and sticky,
    // so an extra bit among them fails the test too.
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_EQ(platform::File::ReadAll(path), "secret");
}

TEST(FileTest, FailuresThrowAndKeepTheOldContent) {
    testsupport::TempFolder folder;
    EXPECT_THROW(platform::File::ReadAll(folder.Path() / "missing"), std::system_error);
    EXPECT_THROW(platform::File::WriteAtomic(folder.Path() / "no-folder" / "file", std::string_view("x")),
                 std::system_error);
    // The target is a folder: rename fails, the temporary is removed.
    fs::create_directory(folder.Path() / "target");
    // A file inside the target folder shows whether the failed write emptied or replaced that
    // folder.
    fs::path inside = folder.Path() / "target" / "keep";
    platform::File::WriteAtomic(inside, std::string_view("kept"));
    EXPECT_THROW(platform::File::WriteAtomic(folder.Path() / "target", std::string_view("x")),
                 std::system_error);
    EXPECT_EQ(Entries(folder.Path()), std::vector<fs::path>{"target"});
    EXPECT_EQ(platform::File::ReadAll(inside), "kept");
}

TEST(FileTest, ConcurrentWritersAndReadersNeverSeeAPartialFile) {
    testsupport::TempFolder folder;
    const auto path = folder.Path() / "shared";
    // The two contents differ in both letter and length, so a cut or mixed file equals neither of
    // them.
    const std::string a(100000, 'a');
    const std::string b(50000, 'b');
    // The file must exist before the reader starts, since reading a missing file throws, and an
    // exception leaving a thread ends the process.
    platform::File::WriteAtomic(path, a);
    std::atomic<bool> stop{false};
    std::vector<std::thread> writers;
    for (const std::string* content : {&a, &b}) {
        // The loop variable is captured by value because it changes and ends while the thread
        // still runs; what is captured by reference outlives the joins below.
        writers.emplace_back([&, content] {
            for (int i = 0; i < 30; ++i) platform::File::WriteAtomic(path, *content);
        });
    }
    std::thread reader([&] {
        while (!stop) {
            const auto seen = platform::File::ReadAll(path);
            EXPECT_TRUE(seen == a || seen == b) << seen.size();
        }
    });
    for (auto& w : writers) w.join();
    // Set only after the writers have been joined, so the reader keeps reading for as long as they
    // write.
    stop = true;
    reader.join();
    EXPECT_EQ(Entries(folder.Path()), std::vector<fs::path>{"shared"});
}

TEST(FileTest, ExistsListsAndDeletes) {
    testsupport::TempFolder folder;
    const auto file = folder.Path() / "a.png";
    platform::File::WriteAtomic(file, std::string_view("x"));
    fs::create_directory(folder.Path() / "sub");
    EXPECT_TRUE(platform::File::Exists(file));
    EXPECT_FALSE(platform::File::Exists(folder.Path() / "missing"));
    EXPECT_TRUE(platform::File::IsFolder(folder.Path() / "sub"));
    EXPECT_FALSE(platform::File::IsFolder(file));
    auto entries = platform::File::ListFolder(folder.Path());
    // Sorting makes the comparison independent of the order in which the folder is listed.
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<fs::path>{file, folder.Path() / "sub"}));

    platform::File::Delete(file);
    EXPECT_FALSE(platform::File::Exists(file));
    // Deleting a missing file is an error, not a silent success, and a folder is refused even when
    // it is empty.
    EXPECT_THROW(platform::File::Delete(file), std::system_error);
    EXPECT_THROW(platform::File::Delete(folder.Path() / "sub"), std::system_error);
    EXPECT_TRUE(platform::File::IsFolder(folder.Path() / "sub"));

    platform::File::CreateFolders(folder.Path() / "sub" / "x" / "y");
    platform::File::CreateFolders(folder.Path() / "sub" / "x");  // already there
    EXPECT_TRUE(platform::File::IsFolder(folder.Path() / "sub" / "x" / "y"));
    platform::File::WriteAtomic(folder.Path() / "f", std::string_view("x"));
    // Here "f" is a regular file, so no folder can be created beneath it.
    EXPECT_THROW(platform::File::CreateFolders(folder.Path() / "f" / "g"), std::system_error);
}

// A whole-file read takes a regular file of at most its bound, and refuses anything else at
// once: a pipe would hold it until a writer came, a device would never end.
TEST(FileTest, AWholeReadTakesOnlyARegularFileWithinItsBound) {
    testsupport::TempFolder folder;
    const auto pipe = folder.Path() / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const auto zero = folder.Path() / "zero";
    // The device is reached through a symbolic link, as creating a device node would need
    // privileges.
    std::filesystem::create_symlink("/dev/zero", zero);
    const auto file = folder.Path() / "file";
    platform::File::WriteAtomic(file, std::string_view("0123456789"));
    for (const auto& refused : {pipe, zero, folder.Path()})
        EXPECT_THROW(platform::File::ReadAll(refused, 100), std::system_error) << refused;
    // The bound is inclusive: ten bytes are refused at 9 and read at 10.
    EXPECT_THROW(platform::File::ReadAll(file, 9), std::system_error);
    EXPECT_EQ(platform::File::ReadAll(file, 10), "0123456789");
    // A file that reports no size (the kernel's) reads within the bound all the same.
    EXPECT_FALSE(platform::File::ReadAll("/proc/self/status", 1 << 20).empty());
    // The reported size is zero here, so the bound can only be enforced on the bytes actually
    // read.
    EXPECT_THROW(platform::File::ReadAll("/proc/self/status", 8), std::system_error);
}
