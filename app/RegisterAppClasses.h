#pragma once

namespace hr {

// Exports the client's classes and registers its interface files with the platform runtime
// (the shared views' included). Call once at start-up; later calls do nothing.
void RegisterAppClasses();

}  // namespace hr
