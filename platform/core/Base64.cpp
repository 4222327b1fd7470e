#include "platform/core/Base64.h"

#include <array>

#include "platform/core/Exceptions.h"

namespace platform {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr int kInvalid = -1;
constexpr int kPadding = -2;
constexpr int kSpace = -3;

constexpr std::array<int, 256> MakeTable() {
    std::array<int, 256> table{};
    for (auto& entry : table) entry = kInvalid;
    for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = i;
    table['='] = kPadding;
    for (unsigned char c : {' ', '\t', '\r', '\n'}) table[c] = kSpace;
    return table;
}

constexpr std::array<int, 256> kTable = MakeTable();

}  // namespace

std::string Base64::Encode(std::span<const std::uint8_t> bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t n = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += kAlphabet[n & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest == 1) {
        const std::uint32_t n = bytes[i] << 16;
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        const std::uint32_t n = (bytes[i] << 16) | (bytes[i + 1] << 8);
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += '=';
    }
    return out;
}

std::string Base64::Encode(std::string_view bytes) {
    return Encode(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::vector<std::uint8_t> Base64::Decode(std::string_view text) {
    std::vector<int> values;  // 0..63 or kPadding
    values.reserve(text.size());
    for (char c : text) {
        const int v = kTable[static_cast<unsigned char>(c)];
        if (v == kSpace) continue;
        if (v == kInvalid) throw FormatException("invalid character in base-64 text");
        values.push_back(v);
    }
    if (values.size() % 4 != 0) throw FormatException("base-64 text length is not a multiple of four");

    std::size_t padding = 0;
    while (padding < values.size() && values[values.size() - 1 - padding] == kPadding) ++padding;
    if (padding > 2) throw FormatException("too much base-64 padding");
    for (std::size_t i = 0; i + padding < values.size(); ++i) {
        if (values[i] == kPadding) throw FormatException("base-64 padding inside the text");
    }

    std::vector<std::uint8_t> out;
    out.reserve(values.size() / 4 * 3);
    for (std::size_t i = 0; i < values.size(); i += 4) {
        const bool last = i + 4 == values.size();
        const std::size_t pad = last ? padding : 0;
        std::uint32_t n = 0;
        for (std::size_t k = 0; k < 4; ++k)
            n = (n << 6) | (k < 4 - pad ? static_cast<std::uint32_t>(values[i + k]) : 0);
        out.push_back(static_cast<std::uint8_t>(n >> 16));
        if (pad < 2) out.push_back(static_cast<std::uint8_t>(n >> 8));
        if (pad < 1) out.push_back(static_cast<std::uint8_t>(n));
    }
    return out;
}

}  // namespace platform
