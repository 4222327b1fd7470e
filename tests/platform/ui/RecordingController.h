/*
 * Supplies a test screen that appends an entry to a shared log when it loads, appears, disappears
 * or gets a memory warning. The overrides call the base class first and then one private
 * formatter, so an entry comes after anything the base call logs itself.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/UIViewController.h"

namespace uitest {

// A screen that writes its life cycle into a shared log: "A load", "A will appear" ...
// An animated step is marked with "*".
class RecordingController : public platform::UIViewController {
  public:
    // The log is shared, so entries of several screens interleave in call order. It must not be
    // null, because Write() dereferences it.
    RecordingController(std::string name, std::shared_ptr<std::vector<std::string>> log)
        : name_(std::move(name)), log_(std::move(log)) {}

    void ViewDidLoad() override {
        UIViewController::ViewDidLoad();
        Write("load", false);
    }
    void ViewWillAppear(bool animated) override {
        UIViewController::ViewWillAppear(animated);
        Write("will appear", animated);
    }
    void ViewDidAppear(bool animated) override {
        UIViewController::ViewDidAppear(animated);
        Write("did appear", animated);
    }
    void ViewWillDisappear(bool animated) override {
        UIViewController::ViewWillDisappear(animated);
        Write("will disappear", animated);
    }
    void ViewDidDisappear(bool animated) override {
        UIViewController::ViewDidDisappear(animated);
        Write("did disappear", animated);
    }
    void DidReceiveMemoryWarning() override {
        UIViewController::DidReceiveMemoryWarning();
        Write("memory warning", false);
    }

  private:
    void Write(const std::string& what, bool animated) {
        // For example, name "B" with "will appear" and animated true gives "B will appear*".
        log_->push_back(name_ + " " + what + (animated ? "*" : ""));
    }

    std::string name_;
    std::shared_ptr<std::vector<std::string>> log_;
};

}  // namespace uitest
