/*
 * Turns GLib's log and printed text into console lines. RouteToolkitLog installs two callbacks:
 * Write drops what GLib's own writer would drop and puts domain and level in front, while Print
 * adds nothing. Both hand their text to WriteLines, which splits it.
 */
#include "platform/web/ToolkitLog.h"

#include <glib.h>

#include <string>
#include <string_view>

#include "platform/core/Console.h"

namespace platform {

namespace {

// The flags can carry more bits than the level, so single bits are tested, the most severe first.
const char* LevelName(GLogLevelFlags level) {
    if ((level & G_LOG_LEVEL_ERROR) != 0) return "ERROR";
    if ((level & G_LOG_LEVEL_CRITICAL) != 0) return "CRITICAL";
    if ((level & G_LOG_LEVEL_WARNING) != 0) return "WARNING";
    if ((level & G_LOG_LEVEL_MESSAGE) != 0) return "Message";
    if ((level & G_LOG_LEVEL_INFO) != 0) return "INFO";
    return "DEBUG";
}

// One console line for each line of the text that holds more than blanks.
void WriteLines(std::string_view text, const std::string& lead) {
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Without the npos case, end + 1 would wrap to 0 and the loop would not end.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const auto start = line.find_first_not_of(" \t\r");
        if (start == std::string_view::npos) continue;
        Console::WriteLine(lead + std::string(line.substr(start)));
    }
}

GLogWriterOutput Write(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer) {
    std::string domain;
    std::string message;
    for (gsize i = 0; i < count; ++i) {
        const std::string_view key = fields[i].key;
        if (fields[i].value == nullptr) continue;
        const auto* value = static_cast<const char*>(fields[i].value);
        // A negative length marks a null-terminated value; otherwise exactly that many bytes are
        // taken.
        const std::string text = fields[i].length < 0
                                     ? std::string(value)
                                     : std::string(value, static_cast<std::size_t>(fields[i].length));
        if (key == "GLIB_DOMAIN") domain = text;
        if (key == "MESSAGE") message = text;
    }
    // Debug and informational messages stay as quiet as GLib's own writer keeps them.
    if (g_log_writer_default_would_drop(level, domain.empty() ? nullptr : domain.c_str()))
        return G_LOG_WRITER_HANDLED;
    // Domain "Gtk" with the warning "a\n\nb" gives "Gtk-WARNING: a" and "Gtk-WARNING: b".
    WriteLines(message, (domain.empty() ? std::string() : domain + "-") + LevelName(level) + ": ");
    return G_LOG_WRITER_HANDLED;
}

void Print(const gchar* text) {
    if (text != nullptr) WriteLines(text, "");
}

}  // namespace

void RouteToolkitLog() {
    // GLib allows its log writer to be set only once per process; the static initializer makes
    // later calls do nothing, also from other threads.
    static const bool routed = [] {
        g_log_set_writer_func(Write, nullptr, nullptr);
        g_set_printerr_handler(Print);
        // Standard output is the terminal front end's.
        g_set_print_handler(Print);
        return true;
    }();
    (void)routed;
}

}  // namespace platform
