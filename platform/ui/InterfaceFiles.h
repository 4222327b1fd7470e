#pragma once

#include <functional>
#include <string>

#include "platform/ui/InterfaceFile.h"

namespace platform {

class UIViewController;

// The interface files of the application: builders registered by name (once per process,
// like the classes of the binary) that create a controller's views and bind its outlets and
// actions by name. A controller made with an interface-file name loads it on first access
// to its view.
class InterfaceFiles {
  public:
    using Builder = std::function<void(InterfaceFile&)>;

    static void Register(const std::string& name, Builder builder);
    static bool IsRegistered(const std::string& name);
    // Builds the views of the owner and gives it the root view. Throws std::runtime_error
    // when no interface file has the name.
    static void Load(const std::string& name, UIViewController& owner);
};

}  // namespace platform
