/*
 * Fetches the contract's wire description from the current wire-name tables on each call.
 */
#include "service/IHrService.h"

#include "service/WireNames.h"

namespace hr {

std::shared_ptr<const platform::ContractDescription> IHrService::Contract() {
    return WireNames::Current().HrServiceContract();
}

}  // namespace hr
