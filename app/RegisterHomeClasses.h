#pragma once

namespace hr {

// Exports the home tabs and the home screen, with its interface file, to the platform
// runtime. Safe to call more than once.
void RegisterHomeClasses();

}  // namespace hr
