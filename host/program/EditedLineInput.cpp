#include "host/program/EditedLineInput.h"

#include <poll.h>
#include <readline/history.h>
#include <readline/readline.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace host {

namespace {

EditedLineInput* reading = nullptr;

constexpr char StopByte = 's';
constexpr char AbandonByte = 'a';
constexpr char NoticeByte = 'n';

}  // namespace

EditedLineInput::EditedLineInput(std::string prompt, std::FILE* in, std::FILE* out, std::size_t maxLineBytes)
    : prompt_(std::move(prompt)), in_(in), out_(out), maxLineBytes_(maxLineBytes) {
    // The program hears signals itself (SignalWatch); readline keeps its hands off them.
    rl_catch_signals = 0;
    rl_catch_sigwinch = 0;
    // No file names to complete: Tab types nothing rather than listing the folder.
    rl_bind_key('\t', rl_insert);
    using_history();
}

EditedLineInput::~EditedLineInput() {
    clear_history();
}

void EditedLineInput::LineDone(char* text) {
    if (reading == nullptr) return;
    reading->done_ = true;
    if (text == nullptr) {
        reading->line_.reset();
    } else {
        // Keys that came together may have run past the bound within one read.
        if (std::strlen(text) > reading->maxLineBytes_) reading->tooLong_ = true;
        reading->line_ = text;
        std::free(text);
    }
    // The terminal goes back to how it was while the command runs.
    rl_callback_handler_remove();
}

LineInput::Read EditedLineInput::Next(std::string& line) {
    if (stopped_) return Read::Stopped;
    {
        std::lock_guard lock(noticesMutex_);
        reading_ = true;
    }
    reading = this;
    done_ = false;
    tooLong_ = false;
    line_.reset();
    rl_instream = in_;
    rl_outstream = out_;
    rl_callback_handler_install(prompt_.c_str(), &EditedLineInput::LineDone);
    ShowNotices();
    while (!done_) {
        pollfd waits[2] = {{fileno(in_), POLLIN, 0}, {wake_.ReadEnd(), POLLIN, 0}};
        if (::poll(waits, 2, -1) < 0) continue;  // a signal: the watch tells us what it meant
        if ((waits[1].revents & POLLIN) != 0) {
            for (const char byte : wake_.Drain()) {
                if (byte == AbandonByte) Abandon();
                if (byte == NoticeByte) ShowNotices();
            }
            if (stopped_) {
                rl_callback_handler_remove();
                std::fputs("\n", rl_outstream);
                std::fflush(rl_outstream);
                reading = nullptr;
                EndReading();
                return Read::Stopped;
            }
        }
        if ((waits[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) rl_callback_read_char();
        if (!done_ && rl_end > 0 && static_cast<std::size_t>(rl_end) > maxLineBytes_) {
            rl_delete_text(static_cast<int>(maxLineBytes_), rl_end);
            rl_point = std::min(rl_point, rl_end);
            rl_ding();
            tooLong_ = true;
        }
    }
    reading = nullptr;
    if (!line_) {
        // Ctrl-D on an empty line: the prompt's line ends.
        std::fputs("\n", rl_outstream);
        std::fflush(rl_outstream);
        EndReading();
        return Read::EndOfInput;
    }
    EndReading();
    if (tooLong_) return Read::TooLong;
    line = *line_;
    if (line.find_first_not_of(" \t") != std::string::npos &&
        (history_length == 0 || history_get(history_base + history_length - 1) == nullptr ||
         line != history_get(history_base + history_length - 1)->line))
        add_history(line.c_str());
    return Read::Line;
}

void EditedLineInput::Stop() {
    stopped_ = true;
    wake_.Send(StopByte);
}

void EditedLineInput::AbandonLine() {
    wake_.Send(AbandonByte);
}

bool EditedLineInput::Notice(const std::string& text) {
    {
        std::lock_guard lock(noticesMutex_);
        if (!reading_) return false;
        notices_ += text;
    }
    wake_.Send(NoticeByte);
    return true;
}

void EditedLineInput::Abandon() {
    // As a shell does: ^C where the line stood, a fresh prompt on the next line, the history
    // ready from its newest line again.
    rl_callback_sigcleanup();
    rl_free_line_state();
    tooLong_ = false;
    std::fputs("^C", rl_outstream);
    rl_replace_line("", 1);
    rl_point = rl_end = 0;
    history_set_pos(history_length);
    rl_crlf();
    rl_on_new_line();
    rl_redisplay();
}

void EditedLineInput::ShowNotices() {
    std::string text;
    {
        std::lock_guard lock(noticesMutex_);
        text.swap(notices_);
    }
    if (text.empty()) return;
    // Above the prompt and what is typed after it, which then show again as they were.
    rl_clear_visible_line();
    std::fwrite(text.data(), 1, text.size(), rl_outstream);
    std::fflush(rl_outstream);
    rl_forced_update_display();
}

void EditedLineInput::EndReading() {
    std::string text;
    {
        std::lock_guard lock(noticesMutex_);
        reading_ = false;
        text.swap(notices_);
    }
    std::fwrite(text.data(), 1, text.size(), rl_outstream);
    std::fflush(rl_outstream);
}

}  // namespace host
