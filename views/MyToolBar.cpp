/*
 * Registers the toolbar class by name and replaces its inherited drawing with nothing.
 */
#include "views/MyToolBar.h"

#include <memory>

namespace hr {

void MyToolBar::Register() {
    platform::ClassRegistry::Register(ExportedName, [] { return std::make_shared<MyToolBar>(); });
}

void MyToolBar::Draw(platform::CGRect) {}

}  // namespace hr
