#pragma once

#include <memory>
#include <mutex>

#include "platform/soap/CookieContainer.h"

namespace platform {

// What a channel offers when its binding allows cookies: the container its requests use.
class HttpCookieContainerManager {
  public:
    HttpCookieContainerManager() : container_(std::make_shared<platform::CookieContainer>()) {}

    std::shared_ptr<platform::CookieContainer> CookieContainer() const {
        std::lock_guard lock(mutex_);
        return container_;
    }
    void SetCookieContainer(std::shared_ptr<platform::CookieContainer> container) {
        std::lock_guard lock(mutex_);
        container_ = std::move(container);
    }

  private:
    mutable std::mutex mutex_;
    std::shared_ptr<platform::CookieContainer> container_;
};

}  // namespace platform
