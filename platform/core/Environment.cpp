/*
 * Sets up and tears down one platform instance: picks the clock, builds the run loop on it,
 * prepares the data folder, then becomes the current environment. Each environment remembers the
 * one it displaced and puts it back at destruction, so nested ones should end in reverse order of
 * creation.
 */
#include "platform/core/Environment.h"

#include <atomic>
#include <stdexcept>

namespace platform {
namespace {
std::atomic<Environment*> current{nullptr};
}

Environment::Environment(Options options) : options_(std::move(options)) {
    if (options_.virtualClock) {
        clock_ = std::make_unique<VirtualClock>(options_.virtualStart);
    } else {
        clock_ = std::make_unique<RealClock>();
    }
    loop_ = std::make_unique<RunLoop>(*clock_);
    if (!options_.dataFolder.empty()) {
        std::filesystem::create_directories(options_.dataFolder);
        Documents();
    }
    // Done last, so a constructor that throws earlier leaves the previous environment current.
    previous_ = current.exchange(this);
}

Environment::~Environment() {
    loop_->Stop();
    // Services go in reverse order of creation: later ones may use earlier ones.
    std::unique_lock lock(servicesMutex_);
    while (!order_.empty()) {
        auto key = order_.back();
        order_.pop_back();
        auto holder = std::move(services_[key]);
        services_.erase(key);
        // The service is destroyed without the lock held, and order_ is read again afterwards, so
        // one created meanwhile is also destroyed.
        lock.unlock();
        holder.object.reset();
        lock.lock();
    }
    lock.unlock();
    Environment* self = this;
    // Does nothing when a newer environment is current.
    current.compare_exchange_strong(self, previous_);
}

Environment& Environment::Current() {
    Environment* env = current.load();
    if (env == nullptr) throw std::logic_error("no platform environment is running");
    return *env;
}

bool Environment::HasCurrent() {
    return current.load() != nullptr;
}

std::filesystem::path Environment::DocumentsFolder() const {
    return options_.dataFolder / DocumentsName;
}

OwnFolder Environment::Documents(const std::filesystem::path& sub) const {
    return OwnFolder(options_.dataFolder, std::filesystem::path(DocumentsName) / sub);
}

VirtualClock* Environment::GetVirtualClock() {
    return dynamic_cast<VirtualClock*>(clock_.get());
}

}  // namespace platform
