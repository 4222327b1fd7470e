#pragma once

#include <memory>
#include <string>

#include "tests/app/WebScreenTest.h"
#include "web/ZerakUIViewController.h"

namespace hostiletest {

// Attacks through a form screen: a page under the web base address is opened as the form
// screens open theirs.
class FormPageTest : public apptest::WebScreenTest {
  protected:
    std::shared_ptr<hr::ZerakUIViewController> OpenForm(const std::string& path) {
        auto form = std::make_shared<hr::ZerakUIViewController>();
        form->PagePath = path;
        form->PageTitle = "Leave";
        return Push(form);
    }
};

}  // namespace hostiletest
