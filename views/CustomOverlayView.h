#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/RunLoop.h"
#include "platform/sensors/BarcodeScanner.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIToolbar.h"
#include "platform/ui/UIView.h"

namespace hr {

// What the scanner shows over its camera picture during one scan: the viewfinder, a scan
// line sweeping down through it every 0.05 s, a hint, shades above and below, and a toolbar
// with the cancel button and, when the camera has a torch, the torch button. One overlay per
// scan; its timer runs only while the overlay is on the scanner's screen (it starts when the
// overlay is put there and stops when it leaves or dies), so no timer outlives its scan, nor
// runs for a scan that never started. Main thread only.
class CustomOverlayView : public platform::UIView {
  public:
    static constexpr double TickSeconds = 0.05;
    static constexpr platform::CGFloat LineTop = 110;
    static constexpr platform::CGFloat LineTravel = 260;
    static constexpr platform::CGFloat ToolbarHeight = 44;

    CustomOverlayView(const std::shared_ptr<platform::BarcodeScanner>& scanner, const std::string& torchTitle,
                      const std::string& cancelTitle);
    ~CustomOverlayView() override;

    static void Register();
    std::string ExportedClassName() const override { return "Zerakmoor_CustomOverlayView"; }

    void OnTimerTick();
    void OnCancelClicked();
    void OnTorchClicked();

    const std::shared_ptr<platform::UIImageView>& ScanLine() const { return scanLine_; }
    const std::shared_ptr<platform::UIToolbar>& Toolbar() const { return toolbar_; }
    const std::shared_ptr<platform::UIView>& TopShade() const { return topShade_; }
    const std::shared_ptr<platform::UIView>& BottomShade() const { return bottomShade_; }
    std::int32_t Step() const { return ticker_->step; }
    bool TimerRunning() const { return timer_ != 0; }

    // Once the scanner has sized the overlay, the shades and the toolbar follow its size.
    void LayoutSubviews() override;
    void DidMoveToSuperview() override;

  private:
    // What the timer moves; the timer holds it weakly, so a dead overlay's timer stops itself.
    struct Ticker {
        std::weak_ptr<platform::UIImageView> line;
        std::int32_t step = 0;
    };

    static void Tick(Ticker& ticker);
    void LayOut(platform::CGFloat width, platform::CGFloat height);
    void StartTimer();
    void StopTimer();

    std::weak_ptr<platform::BarcodeScanner> scanner_;
    std::shared_ptr<platform::UIImageView> scanLine_;
    std::shared_ptr<platform::UIView> topShade_;
    std::shared_ptr<platform::UIView> bottomShade_;
    std::shared_ptr<platform::UILabel> hint_;
    std::shared_ptr<platform::UIToolbar> toolbar_;
    std::shared_ptr<Ticker> ticker_ = std::make_shared<Ticker>();
    platform::RunLoop* loop_ = nullptr;
    platform::RunLoop::TimerId timer_ = 0;
};

}  // namespace hr
