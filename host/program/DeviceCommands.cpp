/*
 * Carries out the two commands that act on the device's sensors: locate sets or clears the fix of
 * the position source, scan shows a file to the frame source. Both take the words with the command
 * at index 0, so their arguments start at 1. Unusable input ends in a CommandError.
 */
#include "host/program/DeviceCommands.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "host/program/Command.h"
#include "platform/core/Environment.h"
#include "platform/core/TerminalText.h"
#include "platform/sensors/FrameSource.h"
#include "platform/sensors/PositionSource.h"

namespace host {

namespace {

// The whole text must be a number: 12abc stops early and is refused, as is an empty text.
// from_chars also reads inf and nan, hence the finite test.
std::optional<double> DecimalNumber(const std::string& text) {
    double value = 0;
    const auto* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || at != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

// The limit itself is allowed: a latitude of 90 passes, 90.5 does not.
double Degrees(const std::string& text, double limit, const char* what) {
    const auto value = DecimalNumber(text);
    if (!value || std::fabs(*value) > limit)
        throw CommandError(std::string(what) + " must be a number of degrees from -" +
                           std::to_string(int(limit)) + " to " + std::to_string(int(limit)) + ": " +
                           platform::QuotedText(text));
    return *value;
}

void Locate(platform::Environment& environment, const std::vector<std::string>& words) {
    auto& source = environment.Service<platform::PositionSource>();
    // Unlike the command word, off must be typed in lower case; OFF falls through to the usage
    // error.
    if (words.size() == 2 && words[1] == "off") return source.ClearFix();
    if (words.size() != 3 && words.size() != 4)
        throw CommandError("usage: locate LAT LON [ACCURACY] | locate off");
    // Every value is checked before SetFix, so a refused line leaves the former fix in place.
    const double latitude = Degrees(words[1], 90, "the latitude");
    const double longitude = Degrees(words[2], 180, "the longitude");
    double accuracy = 5;
    if (words.size() == 4) {
        const auto value = DecimalNumber(words[3]);
        if (!value || *value <= 0)
            throw CommandError("the accuracy must be a positive number of metres: " +
                               platform::QuotedText(words[3]));
        accuracy = *value;
    }
    source.SetFix(latitude, longitude, accuracy);
}

void Scan(platform::Environment& environment, const std::vector<std::string>& words) {
    if (words.size() != 2) throw CommandError("usage: scan FILE");
    auto& camera = environment.Service<platform::FrameSource>();
    if (!camera.CameraOn()) throw CommandError("the camera is off: open the scanner first");
    try {
        camera.ShowFile(words[1]);
    } catch (const std::runtime_error& error) {
        throw CommandError(error.what());
    }
}

}  // namespace

// The kind decides, not the first word. Anything but Locate runs Scan, so callers must pass only
// these two kinds.
void DeviceCommands::Perform(platform::Environment& environment, Command::Kind kind,
                             const std::vector<std::string>& words) {
    // The command word as typed, in any letter case.
    if (kind == Command::Kind::Locate) return Locate(environment, words);
    Scan(environment, words);
}

}  // namespace host
