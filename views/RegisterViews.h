#pragma once

namespace hr {

// Exports the shared views to the platform runtime by their class names. The app calls it
// once at start-up; calling it again changes nothing.
void RegisterViews();

}  // namespace hr
