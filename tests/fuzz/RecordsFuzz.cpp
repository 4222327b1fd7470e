// The JSON replies of both services, read as every record kind.
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <string>

#include "service/RecordReader.h"

namespace {

template <typename Read>
void Try(Read read) {
    try {
        read();
    } catch (const hr::ReplyFormatError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A refused reply says why on the console: not once per input here.
    static const bool quiet = [] {
        std::cerr.rdbuf(nullptr);
        return true;
    }();
    (void)quiet;
    const std::string json(reinterpret_cast<const char*>(data), size);
    Try([&] { hr::RecordReader::ReadServiceInfoList(json); });
    Try([&] { hr::RecordReader::ReadUserRecord(json); });
    Try([&] { hr::RecordReader::ReadShiftList(json); });
    Try([&] { hr::RecordReader::ReadAppVersion(json); });
    Try([&] { hr::RecordReader::ReadString(json); });
    return 0;
}
