#pragma once

#include <string>

#include "platform/ui/UIViewController.h"

namespace host {

// What a screen needs before `open` may show it now, said in place of opening it; empty when
// nothing. The screens of the signed-in user's records have nothing to show before sign-in
// (their pages ask with no user) and no way back from where they would stand.
std::string ScreenNeeds(const platform::UIViewController& screen);

}  // namespace host
