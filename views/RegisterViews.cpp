#include "views/RegisterViews.h"

#include "views/LoadingOverlay.h"

namespace hr {

void RegisterViews() {
    LoadingOverlay::Register();
}

}  // namespace hr
