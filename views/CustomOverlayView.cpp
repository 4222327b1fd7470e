/*
 * Builds the scan overlay's views in code and sweeps the scan line from a repeating main-loop
 * timer. The constructor creates the subviews and remembers the loop; entering a superview starts
 * the timer and leaving it stops the timer. Ticks work on the shared Ticker state instead of the
 * overlay, and the buttons reach the scanner through a weak pointer, so neither the timer nor the
 * buttons keep their target alive.
 */
#include "views/CustomOverlayView.h"

#include <chrono>

#include "platform/core/Environment.h"
#include "platform/core/NSObject.h"
#include "platform/sensors/AVCaptureDevice.h"
#include "platform/ui/UIImage.h"
#include "views/ViewTexts.h"

namespace hr {

using namespace platform;

CustomOverlayView::CustomOverlayView(const std::shared_ptr<BarcodeScanner>& scanner,
                                     const std::string& torchTitle, const std::string& cancelTitle)
    : scanner_(scanner) {
    SetOpaque(false);
    SetBackgroundColor(UIColor::Clear());

    auto viewfinder = std::make_shared<UIImageView>(UIImage::FromFile(ScanFrameImage));
    viewfinder->SetFrame({20, 100, 280, 280});
    AddSubview(viewfinder);
    scanLine_ = std::make_shared<UIImageView>(UIImage::FromFile(ScanLineImage));
    scanLine_->SetFrame({50, LineTop, 220, 2});
    AddSubview(scanLine_);
    // The ticker holds the line weakly, so a tick without a line still counts but moves nothing.
    ticker_->line = scanLine_;

    loop_ = &Environment::Current().MainLoop();

    const CGFloat width = Frame().Width(), height = Frame().Height();
    topShade_ = std::make_shared<UIView>();
    topShade_->SetBackgroundColor(UIColor::Black());
    topShade_->SetAlpha(0.6);
    topShade_->SetAutoresizingMask(UIViewAutoresizing::FlexibleWidth |
                                   UIViewAutoresizing::FlexibleBottomMargin);
    bottomShade_ = std::make_shared<UIView>();
    bottomShade_->SetBackgroundColor(UIColor::Black());
    bottomShade_->SetAlpha(0.6);
    bottomShade_->SetAutoresizingMask(UIViewAutoresizing::FlexibleWidth |
                                      UIViewAutoresizing::FlexibleTopMargin);

    hint_ = std::make_shared<UILabel>(CGRect(20, 400, 280, 40));
    hint_->SetText(ScanHintText);
    hint_->SetTextAlignment(UITextAlignment::Center);
    hint_->SetTextColor(UIColor::Black());
    hint_->SizeToFit();
    hint_->SetFrame({20, 400, hint_->Frame().Width(), hint_->Frame().Height()});

    AddSubview(topShade_);
    AddSubview(bottomShade_);
    AddSubview(hint_);

    toolbar_ = std::make_shared<UIToolbar>();
    std::weak_ptr<BarcodeScanner> weakScanner = scanner_;
    std::vector<std::shared_ptr<UIBarButtonItem>> items;
    items.push_back(std::make_shared<UIBarButtonItem>(cancelTitle, UIBarButtonItemStyle::Done,
                                                      [weakScanner](const std::shared_ptr<UIBarButtonItem>&) {
                                                          if (auto s = weakScanner.lock()) s->Cancel();
                                                      }));
    auto camera = AVCaptureDevice::DefaultDeviceWithMediaType(AVMediaType::Video);
    if (camera && camera->IsTorchAvailable()) {
        items.push_back(std::make_shared<UIBarButtonItem>(UIBarButtonSystemItem::FlexibleSpace));
        items.push_back(std::make_shared<UIBarButtonItem>(
            torchTitle, UIBarButtonItemStyle::Done, [weakScanner](const std::shared_ptr<UIBarButtonItem>&) {
                if (auto s = weakScanner.lock()) s->Torch(!s->IsTorchOn());
            }));
    }
    toolbar_->SetItems(std::move(items));
    toolbar_->SetTintColor(UIColor::Black());
    toolbar_->SetAutoresizingMask(UIViewAutoresizing::FlexibleWidth | UIViewAutoresizing::FlexibleTopMargin);
    // LayOut dereferences both shades and the toolbar, so it can run only once all three exist.
    LayOut(width, height);
    AddSubview(toolbar_);
}

CustomOverlayView::~CustomOverlayView() {
    // loop_ is a raw pointer and may outlive its loop, so it is used only while it is still the
    // current environment's main loop.
    if (timer_ != 0 && Environment::HasCurrent() && &Environment::Current().MainLoop() == loop_)
        loop_->CancelTimer(timer_);
}

void CustomOverlayView::Register() {
    // An instance made by name has no scanner, so taps on its buttons do nothing.
    ClassRegistry::Register("Zerakmoor_CustomOverlayView",
                            [] { return std::make_shared<CustomOverlayView>(nullptr, "", ""); });
}

void CustomOverlayView::LayOut(CGFloat width, CGFloat height) {
    // The shades take 30% each of the area above the toolbar and leave the middle 40% clear. At
    // height 480 the area is 436: top shade 0 to 130.8, bottom shade 305.2 to 436, toolbar 436 to
    // 480.
    const CGFloat area = height - ToolbarHeight;
    topShade_->SetFrame({0, 0, width, 0.3 * area});
    bottomShade_->SetFrame({0, 0.7 * area, width, 0.3 * area});
    toolbar_->SetFrame({0, area, width, ToolbarHeight});
}

void CustomOverlayView::LayoutSubviews() {
    UIView::LayoutSubviews();
    // At a height of 44 or less the area would be zero or negative, so the earlier frames stay.
    if (Frame().Height() > ToolbarHeight) LayOut(Frame().Width(), Frame().Height());
}

// The line sweeps only while the overlay is on the camera screen: an overlay whose scan never
// started, or has ended, holds no timer.
void CustomOverlayView::DidMoveToSuperview() {
    if (Superview()) {
        StartTimer();
    } else {
        StopTimer();
    }
}

void CustomOverlayView::StartTimer() {
    // Moving straight from one superview to another keeps the running timer and adds no second
    // one.
    if (timer_ != 0) return;
    std::weak_ptr<Ticker> ticker = ticker_;
    auto* loop = loop_;
    // The callback needs its own id to cancel itself, but AddTimer returns that id only after
    // taking the lambda; this shared cell carries it and must be filled before the first tick.
    auto id = std::make_shared<RunLoop::TimerId>(0);
    timer_ = loop_->AddTimer(std::chrono::duration_cast<Duration>(std::chrono::duration<double>(TickSeconds)),
                             true, [ticker, loop, id] {
                                 if (auto state = ticker.lock()) return Tick(*state);
                                 loop->CancelTimer(*id);
                             });
    *id = timer_;
}

void CustomOverlayView::StopTimer() {
    if (timer_ != 0 && loop_ != nullptr) loop_->CancelTimer(timer_);
    // Zero means no timer. The ticker keeps its step, so a restart resumes the sweep where it
    // stopped.
    timer_ = 0;
}

void CustomOverlayView::Tick(Ticker& ticker) {
    ticker.step += 1;
    if (auto line = ticker.line.lock()) line->SetFrame({50, LineTop + 2 * ticker.step, 220, 2});
    // Step 130 puts the line at 110 + 260 = 370, and the reset makes the next tick start again at
    // 112; at 0.05 s a tick, one sweep takes 6.5 s. The equality test needs an even LineTravel, or
    // the step would never reset.
    if (2 * ticker.step == LineTravel) ticker.step = 0;
}

void CustomOverlayView::OnTimerTick() {
    Tick(*ticker_);
}

void CustomOverlayView::OnCancelClicked() {
    if (auto scanner = scanner_.lock()) scanner->Cancel();
}

void CustomOverlayView::OnTorchClicked() {
    if (auto scanner = scanner_.lock()) scanner->Torch(!scanner->IsTorchOn());
}

}  // namespace hr
