/*
 * Ties one SoapEngine to the life of an environment's runtime: created with it, shut down by its
 * destructor, reachable through the current environment.
 */
#include "platform/soap/SoapRuntime.h"

#include "platform/core/Environment.h"

namespace platform {

SoapRuntime::SoapRuntime(Environment&) : engine_(std::make_shared<SoapEngine>()) {}

SoapRuntime::~SoapRuntime() {
    engine_->Shutdown();
}

std::shared_ptr<SoapEngine> SoapRuntime::CurrentEngine() {
    if (!Environment::HasCurrent()) return nullptr;
    return Environment::Current().Service<SoapRuntime>().Engine();
}

}  // namespace platform
