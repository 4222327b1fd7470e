/*
 * Passes pictures to the one running capture. Start installs a consumer and returns its id, Show
 * posts each frame to the main loop for that consumer, and Stop with the same id removes it. The
 * mutex guards only the registration and is not held while a consumer runs, so a consumer may call
 * Stop from inside a frame, as the scanner does.
 */
#include "platform/sensors/FrameSource.h"

#include <stdexcept>

#include "platform/core/Environment.h"
#include "platform/core/File.h"
#include "platform/graphics/ImageDecoder.h"
#include "platform/graphics/PictureLimits.h"

namespace platform {

FrameSource& FrameSource::Current() {
    return Environment::Current().Service<FrameSource>();
}

std::shared_ptr<const CGImage> FrameSource::LoadFrameFile(const std::filesystem::path& path) {
    return ImageDecoder::DecodeFile(path);
}

bool FrameSource::Show(CameraFrame frame) {
    std::shared_ptr<Consumer> consumer;
    {
        std::lock_guard lock(mutex_);
        consumer = consumer_;
    }
    // A frame without an image also gives false, so consumers can rely on Image being set.
    if (!consumer || !frame.Image) return false;
    // The consumer runs later on the main loop; a capture stopped by then drops the frame.
    std::weak_ptr<Consumer> weak = consumer;
    env_.MainLoop().Post([weak, frame = std::move(frame)] {
        // The locked pointer keeps the function alive during the call even if it stops its own
        // capture.
        if (auto running = weak.lock()) (*running)(frame);
    });
    return true;
}

bool FrameSource::ShowFile(const std::filesystem::path& path) {
    if (!File::Exists(path))
        throw std::runtime_error("cannot read the image " + path.string() + ": " + File::NotThere(path));
    auto picture = ImageDecoder::DecodePictureFile(path);
    // Checked before the missing bitmap, so that a refusal for size gets its own message.
    if (picture.TooLarge)
        throw std::runtime_error("cannot read the image " + path.string() + ": it is too large a picture (" +
                                 PictureLimits::Text() + ")");
    if (!picture.Bitmap) throw std::runtime_error("cannot read the image " + path.string());
    return Show({std::move(picture.Bitmap), path.filename().string()});
}

std::uint64_t FrameSource::Start(Consumer consumer) {
    std::lock_guard lock(mutex_);
    // Ids count from 1, leaving 0 for no capture. A new start replaces the running consumer: after
    // starts 1 and 2, Stop(1) changes nothing and capture 2 goes on.
    running_ = ++nextId_;
    consumer_ = std::make_shared<Consumer>(std::move(consumer));
    return running_;
}

void FrameSource::Stop(std::uint64_t id) {
    std::lock_guard lock(mutex_);
    if (id != running_) return;
    running_ = 0;
    consumer_.reset();
}

bool FrameSource::CameraOn() const {
    std::lock_guard lock(mutex_);
    return consumer_ != nullptr;
}

}  // namespace platform
