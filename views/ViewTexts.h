#pragma once

// Texts of the shared views.
namespace hr {

// The count badge's picture for ten and more.
inline constexpr const char* CountOverflowImage = "CountMore.png";

}  // namespace hr
