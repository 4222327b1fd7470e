/*
 * Measures and wraps UTF-8 text by arithmetic on the point size. Text is first decoded into
 * glyphs: the code point decides width and break points, and the original bytes rebuild the lines.
 * LinesOfText does the wrapping; the constrained SizeOfText calls it, drops the lines that do not
 * fit the height and measures the rest, so both agree on where lines break.
 */
#include "platform/ui/UIFont.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// The bytes are a view into the decoded text, so a glyph must not outlive that text.
struct Glyph {
    char32_t code;
    std::string_view bytes;
};

// Decodes UTF-8; a malformed byte stands for itself.
std::vector<Glyph> Decode(std::string_view text) {
    std::vector<Glyph> glyphs;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = lead < 0x80           ? 1
                             : (lead >> 5) == 0x6  ? 2
                             : (lead >> 4) == 0xE  ? 3
                             : (lead >> 3) == 0x1E ? 4
                                                   : 1;
        // A sequence cut off by the end of the text falls back to a single byte, which also keeps
        // the loop below inside the text.
        if (i + length > text.size()) length = 1;
        // The mask strips the length bits from the lead byte: for C3 A9 the lead gives 3, and (3
        // << 6) | 0x29 is 0xE9.
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                length = 1;
                code = lead;
                break;
            }
            code = (code << 6) | (next & 0x3F);
        }
        glyphs.push_back({code, text.substr(i, length)});
        i += length;
    }
    return glyphs;
}

// Covers blocks such as CJK, Hangul syllables, fullwidth forms and emoji. Besides doubling the
// width, a wide character is a word of its own, so LinesOfText may break on either side of it.
bool IsWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1FAFF) || (c >= 0x20000 && c <= 0x3FFFD);
}

bool IsSpace(char32_t c) {
    return c == ' ' || c == '\t';
}

struct Line {
    std::string text;
    CGFloat width = 0;         // with trailing spaces
    CGFloat visibleWidth = 0;  // without them
};

}  // namespace

CGFloat UIFont::WidthOfCharacter(char32_t c) const {
    if (c == '\n' || c == '\r') return 0;
    return IsWide(c) ? size_ : size_ / 2;
}

CGFloat UIFont::WidthOfText(std::string_view text) const {
    CGFloat width = 0;
    for (const auto& glyph : Decode(text)) width += WidthOfCharacter(glyph.code);
    return width;
}

std::vector<std::string> UIFont::LinesOfText(std::string_view text, CGFloat maxWidth) const {
    std::vector<std::string> result;
    if (text.empty()) return result;
    const auto glyphs = Decode(text);
    std::size_t i = 0;
    // The bound is inclusive so that a text ending in a line break gets a last, empty line: "a\n"
    // gives "a" and "".
    while (i <= glyphs.size()) {
        // One paragraph: up to the next line break.
        std::size_t end = i;
        while (end < glyphs.size() && glyphs[end].code != '\n') ++end;
        std::vector<Line> lines(1);
        std::size_t k = i;
        while (k < end) {
            Line* line = &lines.back();
            // Spaces never start a new line; they may run past the limit and are trimmed at the
            // end.
            if (IsSpace(glyphs[k].code)) {
                line->text += glyphs[k].bytes;
                line->width += WidthOfCharacter(glyphs[k].code);
                ++k;
                continue;
            }
            // A word: a run of narrow non-space characters, or one wide character.
            std::size_t wordEnd = k + 1;
            if (!IsWide(glyphs[k].code))
                while (wordEnd < end && !IsSpace(glyphs[wordEnd].code) && !IsWide(glyphs[wordEnd].code))
                    ++wordEnd;
            CGFloat wordWidth = 0;
            for (std::size_t w = k; w < wordEnd; ++w) wordWidth += WidthOfCharacter(glyphs[w].code);
            // Earlier spaces count once a word follows them. At size 10, "ab cd" is 10 + 5 + 10 =
            // 25 wide: it stays whole at a limit of 25 and wraps at 24. Requiring visible width
            // avoids leaving an empty line before a long word.
            if (line->visibleWidth > 0 && line->width + wordWidth > maxWidth) {
                lines.emplace_back();
                line = &lines.back();
            }
            for (std::size_t w = k; w < wordEnd; ++w) {
                const CGFloat advance = WidthOfCharacter(glyphs[w].code);
                // Too long for any line: break between characters, at least one per line.
                if (line->visibleWidth > 0 && line->width + advance > maxWidth) {
                    lines.emplace_back();
                    line = &lines.back();
                }
                line->text += glyphs[w].bytes;
                line->width += advance;
                line->visibleWidth = line->width;
            }
            k = wordEnd;
        }
        for (auto& line : lines) {
            auto last = line.text.find_last_not_of(" \t");
            result.push_back(last == std::string::npos ? std::string() : line.text.substr(0, last + 1));
        }
        if (end >= glyphs.size()) break;
        i = end + 1;
    }
    return result;
}

CGSize UIFont::SizeOfText(std::string_view text, CGSize constrainedTo) const {
    auto lines = LinesOfText(text, constrainedTo.Width);
    // An infinite height skips this, since infinity cannot be converted to an integer. At size 10
    // a line is 12.5 high, so a height of 30 keeps two lines; a negative height keeps none.
    if (std::isfinite(constrainedTo.Height)) {
        const auto fitting =
            static_cast<std::size_t>(std::max(0.0, std::floor(constrainedTo.Height / LineHeight())));
        if (lines.size() > fitting) lines.resize(fitting);
    }
    CGFloat width = 0;
    for (const auto& line : lines) width = std::max(width, WidthOfText(line));
    // A line can still be wider than the limit, for instance when one character alone exceeds it,
    // so the width is capped.
    return {std::min(width, constrainedTo.Width), LineHeight() * static_cast<CGFloat>(lines.size())};
}

}  // namespace platform
