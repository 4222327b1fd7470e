#include <gtest/gtest.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <thread>

#include "host/program/EditedLineInput.h"

using Read = host::LineInput::Read;

namespace {

// A terminal of the test's own: the input reads its far end, the test types at the near one.
class Terminal {
  public:
    Terminal() {
        if (openpty(&near_, &far_, nullptr, nullptr, nullptr) != 0) throw std::runtime_error("no pty");
        in_ = fdopen(dup(far_), "r");
        out_ = fdopen(dup(far_), "w");
    }
    ~Terminal() {
        std::fclose(in_);
        std::fclose(out_);
        ::close(far_);
        ::close(near_);
    }
    std::FILE* In() const { return in_; }
    std::FILE* Out() const { return out_; }
    // Types once the input has taken the terminal for its line editing (no longer in line
    // mode), so that the keys reach it as keys.
    void Type(const std::string& keys) {
        termios mode{};
        do {
            std::this_thread::yield();
            tcgetattr(far_, &mode);
        } while ((mode.c_lflag & ICANON) != 0);
        [[maybe_unused]] const auto n = ::write(near_, keys.data(), keys.size());
    }

    // Waits until the terminal shows the text: the input has taken the keys and redrawn its line.
    void WaitShown(const std::string& text) {
        while (shown_.find(text) == std::string::npos) {
            char buffer[256];
            const auto n = ::read(near_, buffer, sizeof buffer);
            if (n > 0) shown_.append(buffer, static_cast<std::size_t>(n));
        }
    }

  private:
    int near_ = -1, far_ = -1;
    std::FILE* in_ = nullptr;
    std::FILE* out_ = nullptr;
    std::string shown_;
};

struct Reader {
    explicit Reader(host::EditedLineInput& in) : input(in) {}
    host::EditedLineInput& input;
    std::string line;
    Read Next() { return input.Next(line); }
};

}  // namespace

TEST(EditedLineInputTest, TheUpArrowRecallsTheLinesTypedBefore) {
    Terminal terminal;
    host::EditedLineInput input("> ", terminal.In(), terminal.Out());
    Reader reader(input);
    std::thread typist([&] {
        terminal.Type("tap Leave\r");
        terminal.Type("tap Back\r");
        terminal.Type("\x1b[A\x1b[A\r");  // Up twice: the line before the last
    });
    EXPECT_EQ(reader.Next(), Read::Line);
    EXPECT_EQ(reader.line, "tap Leave");
    EXPECT_EQ(reader.Next(), Read::Line);
    EXPECT_EQ(reader.line, "tap Back");
    EXPECT_EQ(reader.Next(), Read::Line);
    EXPECT_EQ(reader.line, "tap Leave");
    typist.join();
}

TEST(EditedLineInputTest, AnAbandonedLineIsDroppedAndCtrlDEndsTheInput) {
    Terminal terminal;
    host::EditedLineInput input("> ", terminal.In(), terminal.Out());
    Reader reader(input);
    std::atomic<bool> lineTaken{false};
    std::thread typist([&] {
        terminal.Type("tap Nowh");
        terminal.WaitShown("tap Nowh");
        input.AbandonLine();  // Ctrl-C
        terminal.Type("tap Back\r");
        // Between two lines the terminal is in line mode, where Ctrl-D is no key but the end
        // of the terminal's input: it is typed once the next line is read.
        while (!lineTaken) std::this_thread::yield();
        terminal.Type("\x04");  // Ctrl-D on an empty line
    });
    EXPECT_EQ(reader.Next(), Read::Line);
    EXPECT_EQ(reader.line, "tap Back");
    lineTaken = true;
    EXPECT_EQ(reader.Next(), Read::EndOfInput);
    typist.join();
}

// A line typed past the bound keeps no more than the bound and is refused when it ends; the
// next line is read as usual.
TEST(EditedLineInputTest, ALineLongerThanTheBoundIsRefused) {
    Terminal terminal;
    host::EditedLineInput input("> ", terminal.In(), terminal.Out(), 8);
    Reader reader(input);
    std::thread typist([&] {
        terminal.Type("tap 0123456789\r");
        terminal.Type("tap Back\r");
    });
    EXPECT_EQ(reader.Next(), Read::TooLong);
    EXPECT_EQ(reader.Next(), Read::Line);
    EXPECT_EQ(reader.line, "tap Back");
    typist.join();
}

TEST(EditedLineInputTest, StopEndsAWaitingRead) {
    Terminal terminal;
    host::EditedLineInput input("> ", terminal.In(), terminal.Out());
    Reader reader(input);
    std::thread stopper([&] {
        terminal.Type("");  // once it waits for keys
        input.Stop();
    });
    EXPECT_EQ(reader.Next(), Read::Stopped);
    EXPECT_EQ(reader.Next(), Read::Stopped);
    stopper.join();
}

// A notice shows above the line being typed; while no line is read (a command runs), the input
// has nowhere to show it and says so, and the caller prints it in order with its own output.
TEST(EditedLineInputTest, ANoticeShowsAboveTheLineBeingTypedAndIsTheCallersOtherwise) {
    Terminal terminal;
    host::EditedLineInput input("> ", terminal.In(), terminal.Out());
    Reader reader(input);
    EXPECT_FALSE(input.Notice("finished: tap Submit\n"));
    std::thread typist([&] {
        terminal.Type("tap Se");
        terminal.WaitShown("tap Se");
        EXPECT_TRUE(input.Notice("notification \"Your shift starts soon.\"\n"));
        terminal.WaitShown("Your shift starts soon.");
        terminal.Type("nd\r");
    });
    EXPECT_EQ(reader.Next(), Read::Line);
    EXPECT_EQ(reader.line, "tap Send");
    typist.join();
    EXPECT_FALSE(input.Notice("finished: tap Send\n"));
}
