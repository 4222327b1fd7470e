/*
 * Names the ways text can be aligned in labels, fields and text views.
 */
#pragma once

namespace platform {

enum class UITextAlignment { Left = 0, Center = 1, Right = 2, Justified = 3, Natural = 4 };

}  // namespace platform
