#pragma once

namespace hr {

// Exports the home tabs, the home screen (with its interface file) and the settings tab's
// screens to the platform runtime. Safe to call more than once.
void RegisterHomeClasses();

}  // namespace hr
