#pragma once

#include <memory>
#include <string>

#include "platform/ui/UIActivityIndicatorView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIView.h"

namespace hr {

// The busy view a screen lays over itself while a request or a page load runs: a black
// spinner in the middle of a clear full-size view that takes every touch, so nothing below
// can be used. Shown once: created, added, hidden (a 0.5 s fade) and removed. Main thread only.
class LoadingOverlay : public platform::UIView {
  public:
    static constexpr const char* ExportedName = "LoadingOverlay";
    static constexpr double FadeSeconds = 0.5;

    LoadingOverlay(platform::CGRect frame, const std::string& text);

    // Exports the class by name (an empty overlay, as the runtime would make it).
    static void Register();

    const std::shared_ptr<platform::UIActivityIndicatorView>& Spinner() const { return spinner_; }
    // Holds the text; it is not in the overlay's hierarchy, so the text never shows.
    const std::shared_ptr<platform::UILabel>& Label() const { return label_; }

    // Fades the overlay out, then takes it from its superview.
    void Hide();

    std::string ExportedClassName() const override { return ExportedName; }
    // "busy" with the text; the spinner is part of that line.
    platform::UIViewDescription Describe() const override;
    std::vector<std::shared_ptr<platform::UIView>> DriverChildren() const override { return {}; }

  private:
    std::shared_ptr<platform::UIActivityIndicatorView> spinner_;
    std::shared_ptr<platform::UILabel> label_;
};

}  // namespace hr
