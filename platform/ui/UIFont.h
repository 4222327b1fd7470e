#pragma once

#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/CGGeometry.h"

namespace platform {

// A font with fixed, predictable metrics so that layouts can be checked exactly:
// a line is 1.25 x the point size high; a character is half the point size wide,
// an East Asian wide character the full point size.
class UIFont {
  public:
    static constexpr CGFloat Unlimited = std::numeric_limits<CGFloat>::infinity();

    static UIFont SystemFontOfSize(CGFloat size) { return UIFont(SystemFontName, size); }
    static UIFont BoldSystemFontOfSize(CGFloat size) { return UIFont(BoldSystemFontName, size); }
    static UIFont FromName(std::string name, CGFloat size) { return UIFont(std::move(name), size); }

    static constexpr const char* SystemFontName = ".SystemFont";
    static constexpr const char* BoldSystemFontName = ".SystemFont-Bold";

    const std::string& Name() const { return name_; }
    CGFloat PointSize() const { return size_; }
    CGFloat LineHeight() const { return size_ * 1.25; }
    // Distance between the baselines of two lines.
    CGFloat Leading() const { return LineHeight(); }
    CGFloat Ascender() const { return size_; }
    CGFloat Descender() const { return -size_ * 0.25; }
    UIFont WithSize(CGFloat size) const { return UIFont(name_, size); }

    CGFloat WidthOfCharacter(char32_t c) const;
    // One line, no wrapping; line breaks count as nothing.
    CGFloat WidthOfText(std::string_view text) const;
    // Lines broken at line breaks only.
    CGSize SizeOfText(std::string_view text) const { return SizeOfText(text, {Unlimited, Unlimited}); }
    // Word-wrapped to the width (a word wider than it is broken between characters); only
    // whole lines that fit the height count. An empty text has size zero.
    CGSize SizeOfText(std::string_view text, CGSize constrainedTo) const;
    // The lines the text wraps to within a width.
    std::vector<std::string> LinesOfText(std::string_view text, CGFloat width) const;

    bool operator==(const UIFont&) const = default;

  private:
    UIFont(std::string name, CGFloat size) : name_(std::move(name)), size_(size) {}

    std::string name_;
    CGFloat size_;
};

}  // namespace platform
