#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/NSUrlRequest.h"
#include "platform/ui/UIWebViewNavigationType.h"

namespace platform {

class UIWebView;

// A web view's should-start-load decision: handlers combined in the order they were added.
// All of them run; the answer of the last one counts. With none, every request loads.
class UIWebLoaderControl {
  public:
    using Handler =
        std::function<bool(const std::shared_ptr<UIWebView>&, const NSUrlRequest&, UIWebViewNavigationType)>;

    UIWebLoaderControl() = default;
    UIWebLoaderControl(Handler handler) {  // NOLINT: a handler is a decision of its own
        if (handler) handlers_.push_back(std::move(handler));
    }

    static UIWebLoaderControl Combine(const UIWebLoaderControl& first, const UIWebLoaderControl& second) {
        UIWebLoaderControl combined = first;
        combined.handlers_.insert(combined.handlers_.end(), second.handlers_.begin(), second.handlers_.end());
        return combined;
    }

    bool Empty() const { return handlers_.empty(); }
    std::size_t Count() const { return handlers_.size(); }

    bool operator()(const std::shared_ptr<UIWebView>& webView, const NSUrlRequest& request,
                    UIWebViewNavigationType type) const {
        bool answer = true;
        for (const auto& handler : handlers_) answer = handler(webView, request, type);
        return answer;
    }

  private:
    std::vector<Handler> handlers_;
};

}  // namespace platform
