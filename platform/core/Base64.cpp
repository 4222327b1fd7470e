/*
 * Turns bytes into base-64 text and back, working in groups of three bytes to four letters, each
 * group gathered in one 24-bit number. Encoding reads letters from the alphabet; decoding uses a
 * table built from that same alphabet at compile time, so the two cannot drift apart. Decoding
 * checks the whole text before it produces a byte, and its second pass relies on what the first
 * one established.
 */
#include "platform/core/Base64.h"

#include <array>

#include "platform/core/Exceptions.h"

namespace platform {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Negative, so that none of these marks can be mistaken for a letter's value, 0 to 63.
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
    // Every group begun takes four letters: 4 bytes give (4 + 2) / 3 * 4 = 8.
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
    // One byte left fills two letters, the low bits of the second being zero: 0x41 gives 16 and
    // 16, so "QQ==".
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
    // Checked in a first pass and decoded in a second, so that nothing but the bytes is held:
    // a picture's text may be tens of megabytes.
    std::size_t significant = 0;
    std::size_t padding = 0;  // '=' since the last letter
    bool paddingInside = false;
    for (char c : text) {
        // Through unsigned char, since a plain char above 127 may be negative and would index
        // before the table.
        const int v = kTable[static_cast<unsigned char>(c)];
        if (v == kSpace) continue;
        if (v == kInvalid) throw FormatException("invalid character in base-64 text");
        ++significant;
        if (v == kPadding) {
            ++padding;
        } else {
            // A letter after '=' proves the padding was not at the end: "QQ=A" is refused for this
            // though its length is right.
            paddingInside = paddingInside || padding > 0;
            padding = 0;
        }
    }
    if (significant % 4 != 0) throw FormatException("base-64 text length is not a multiple of four");
    if (padding > 2) throw FormatException("too much base-64 padding");
    if (paddingInside) throw FormatException("base-64 padding inside the text");

    std::vector<std::uint8_t> out;
    // Cannot go below zero: padding is at most 2 here, and any padding means at least one group of
    // four. "QQ==" gives 3 - 2 = 1.
    out.reserve(significant / 4 * 3 - padding);
    std::uint32_t n = 0;
    std::size_t held = 0;  // letters in n
    std::size_t seen = 0;
    for (char c : text) {
        const int v = kTable[static_cast<unsigned char>(c)];
        if (v == kSpace) continue;
        ++seen;
        n = (n << 6) | (v == kPadding ? 0 : static_cast<std::uint32_t>(v));
        if (++held < 4) continue;
        // Only the last group can be padded; each '=' went into n as zero bits and takes one byte
        // off the output.
        const std::size_t pad = seen == significant ? padding : 0;
        out.push_back(static_cast<std::uint8_t>(n >> 16));
        if (pad < 2) out.push_back(static_cast<std::uint8_t>(n >> 8));
        if (pad < 1) out.push_back(static_cast<std::uint8_t>(n));
        n = 0;
        held = 0;
    }
    return out;
}

}  // namespace platform
