/*
 * Checks that picture requests share one image picker, created on the first request and reused
 * with a new source and callback. The fixture shows an empty screen in a window, since the picker
 * is presented from it, and Recorder notes which callback ran. The single test is one sequence:
 * each step builds on the picker and callback left by the step before.
 */
#include <gtest/gtest.h>

#include "device/Camera.h"
#include "platform/ui/UIDriver.h"
#include "platform/ui/UIWindow.h"
#include "tests/support/TestEnvironment.h"

namespace {

using platform::UIImagePickerControllerSourceType;

struct CameraTest : testing::Test {
    // Declared first so that it exists before the driver that takes its environment, and is
    // destroyed after the other members.
    testsupport::TestEnvironment test;
    platform::UIDriver driver{test.Env()};
    std::shared_ptr<platform::UIViewController> screen = std::make_shared<platform::UIViewController>();
    std::shared_ptr<platform::UIWindow> window = std::make_shared<platform::UIWindow>();
    std::filesystem::path picture = testsupport::TestEnvironment::BundleFolder() / "Images/TabHome.png";
    std::vector<std::string> calls;

    CameraTest() {
        window->SetRootViewController(screen);
        window->MakeKeyAndVisible();
        driver.Settle();
    }
    // Notes the request's name and adds " edited" when the result carries an edited image, so one
    // string shows both which callback ran and what it received.
    hr::Camera::Callback Recorder(const std::string& name) {
        return [this, name](const platform::NSDictionary& info) {
            calls.push_back(name +
                            (info.count(platform::UIImagePickerControllerEditedImage) ? " edited" : ""));
        };
    }
};

TEST_F(CameraTest, OnePickerServesEveryRequestAndTheLatestSourceWins) {
    EXPECT_EQ(hr::Camera::Picker(), nullptr);
    hr::Camera::TakePicture(screen, Recorder("first"));
    driver.Settle();
    const auto picker = hr::Camera::Picker();
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->AllowsEditing());
    EXPECT_EQ(picker->SourceType(), UIImagePickerControllerSourceType::Camera);
    EXPECT_EQ(driver.ImagePicker(), picker);

    // Cancelling closes the picker and calls nothing; the next request replaces the callback.
    driver.CancelImagePicker();
    EXPECT_EQ(driver.ImagePicker(), nullptr);
    hr::Camera::SelectPicture(screen, Recorder("second"));
    driver.Settle();
    EXPECT_EQ(hr::Camera::Picker(), picker);
    EXPECT_EQ(picker->SourceType(), UIImagePickerControllerSourceType::PhotoLibrary);

    driver.PickPicture(picture);
    // The cancelled "first" never appears: its callback was replaced, not queued.
    EXPECT_EQ(calls, std::vector<std::string>{"second edited"});
    EXPECT_EQ(driver.ImagePicker(), nullptr);  // closed before the callback ran

    // A pick without a waiting request only closes the picker.
    screen->PresentViewController(picker, false);
    driver.Settle();
    // The callback was used up by the earlier pick, so the count stays at one.
    driver.PickPicture(picture);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(driver.ImagePicker(), nullptr);
}

}  // namespace
