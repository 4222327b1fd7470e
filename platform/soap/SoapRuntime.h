#pragma once

#include <memory>

#include "platform/soap/SoapEngine.h"

namespace platform {

class Environment;

// The SOAP facility of one running platform. When the environment ends, outstanding calls
// end as aborted and their completions run on the workers; the main loop has stopped by
// then, so a handler's hop to it returns at once instead of waiting.
class SoapRuntime {
  public:
    explicit SoapRuntime(Environment& environment);
    ~SoapRuntime();
    SoapRuntime(const SoapRuntime&) = delete;
    SoapRuntime& operator=(const SoapRuntime&) = delete;

    const std::shared_ptr<SoapEngine>& Engine() const { return engine_; }

    // The engine of the running environment; none when no environment runs.
    static std::shared_ptr<SoapEngine> CurrentEngine();

  private:
    std::shared_ptr<SoapEngine> engine_;
};

}  // namespace platform
