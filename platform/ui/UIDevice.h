#pragma once

#include <memory>
#include <string>

#include "platform/core/NSObject.h"

namespace platform {

// The device the client runs on. The system version is a setting of the stand-in, so tests
// can run the client as an older system.
class UIDevice : public NSObject {
  public:
    static constexpr const char* DefaultSystemVersion = "8.4";

    // The device of the running platform (Environment::Current()).
    static std::shared_ptr<UIDevice> CurrentDevice();

    const std::string& SystemVersion() const { return systemVersion_; }
    void SetSystemVersion(std::string version) { systemVersion_ = std::move(version); }
    const std::string& SystemName() const { return systemName_; }
    const std::string& Model() const { return model_; }
    void SetModel(std::string model) { model_ = std::move(model); }
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // True when the system version is at least major.minor (components compare as numbers).
    bool CheckSystemVersion(int major, int minor) const;

  private:
    std::string systemVersion_ = DefaultSystemVersion;
    std::string systemName_ = "iPhone OS";
    std::string model_ = "iPhone";
    std::string name_ = "iPhone";
};

}  // namespace platform
