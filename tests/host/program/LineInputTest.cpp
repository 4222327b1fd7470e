#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>
#include <thread>

#include "host/program/LineInput.h"
#include "host/program/PipeLineInput.h"
#include "tests/support/PeakMemory.h"

using Read = host::LineInput::Read;

namespace {

struct Taken {
    Read read;
    std::string line;
    friend bool operator==(const Taken&, const Taken&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Taken& taken) {
        return out << static_cast<int>(taken.read) << " \"" << taken.line << "\"";
    }
};

// Every line of the input up to its end.
std::vector<Taken> AllLines(host::LineInput& input) {
    std::vector<Taken> lines;
    for (;;) {
        std::string line;
        const auto read = input.Next(line);
        if (read == Read::EndOfInput || read == Read::Stopped) return lines;
        lines.push_back({read, read == Read::Line ? line : ""});
    }
}

// A pipe whose far end the test writes from a thread of its own.
struct Pipe {
    int ends[2] = {-1, -1};
    std::thread writer;
    explicit Pipe(std::function<void(int)> write) {
        if (::pipe(ends) != 0) throw std::runtime_error("no pipe");
        writer = std::thread([this, write = std::move(write)] {
            write(ends[1]);
            ::close(ends[1]);
        });
    }
    ~Pipe() {
        writer.join();
        ::close(ends[0]);
    }
};

void WriteAll(int fd, const std::string& text) {
    for (std::size_t done = 0; done < text.size();) {
        const auto n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

}  // namespace

// A line past the bound is refused whole, wherever it stands; the lines around it are read.
TEST(LineInputTest, ALineLongerThanTheBoundIsRefusedAndTheNextIsRead) {
    const std::string bound(8, 'b');
    const struct {
        std::string text;
        std::vector<Taken> lines;
    } cases[] = {
        {"tap A\n" + bound + "\ntap B\n",
         {{Read::Line, "tap A"}, {Read::Line, bound}, {Read::Line, "tap B"}}},
        {"tap A\n" + bound + "x\ntap B", {{Read::Line, "tap A"}, {Read::TooLong, ""}, {Read::Line, "tap B"}}},
        {bound + bound + bound + "\r\n\n", {{Read::TooLong, ""}, {Read::Line, ""}}},
        {"tap A\n" + bound + bound, {{Read::Line, "tap A"}, {Read::TooLong, ""}}},
        {"\xEF\xBB\xBF"
         "tap\r\ntap B\r\n",
         {{Read::Line, "tap"}, {Read::Line, "tap B"}}},
        {"\xEF\xBB\xBF" + bound + "\n", {{Read::TooLong, ""}}},
    };
    for (const auto& [text, lines] : cases) {
        std::istringstream stream(text);
        host::StreamLineInput fromStream(stream, bound.size());
        EXPECT_EQ(AllLines(fromStream), lines) << text;
        Pipe pipe([&text](int fd) {
            // A byte at a time, so that a line comes in many reads.
            for (const char byte : text) WriteAll(fd, std::string(1, byte));
        });
        host::PipeLineInput fromPipe(pipe.ends[0], false, bound.size());
        EXPECT_EQ(AllLines(fromPipe), lines) << text;
    }
}

// A stream without line breaks costs no more than the bound: a line of 64 MB is refused
// after the first megabyte, and its rest is dropped as it comes.
TEST(LineInputTest, ALineWithoutEndTakesNoMoreThanTheBound) {
    constexpr std::size_t Size = 64 << 20;
    Pipe pipe([](int fd) {
        const std::string block(1 << 20, 'x');
        for (std::size_t written = 0; written < Size; written += block.size()) WriteAll(fd, block);
        WriteAll(fd, "\ntap A\n");
    });
    host::PipeLineInput input(pipe.ends[0]);
    const double cost = testsupport::HeapByteCost();
    testsupport::PeakMemory memory;
    EXPECT_EQ(AllLines(input), (std::vector<Taken>{{Read::TooLong, ""}, {Read::Line, "tap A"}}));
    EXPECT_LT(memory.GrowthBytes(), cost * 8 * host::LineInput::MaxLineBytes);
}

// A device that never ends nor waits (/dev/zero) is refused at its first line, and Stop ends
// the reading of what follows.
TEST(LineInputTest, AnEndlessStreamIsRefusedAndStopEndsItsReading) {
    const int fd = ::open("/dev/zero", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    host::PipeLineInput input(fd, true);
    std::string line;
    EXPECT_EQ(input.Next(line), Read::TooLong);
    std::thread stopper([&] { input.Stop(); });
    EXPECT_EQ(input.Next(line), Read::Stopped);
    stopper.join();
}
