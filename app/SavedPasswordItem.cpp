/*
 * Reads and writes one keychain item. Both ways find it through ItemQuery, whose generic attribute
 * must equal the one Write puts on a new item.
 */
#include "app/SavedPasswordItem.h"

#include "app/SettingsKeys.h"
#include "platform/store/Keychain.h"

namespace hr {
namespace {

platform::KeychainQuery ItemQuery() {
    platform::KeychainQuery query;
    query.generic = platform::SecBytesOf(SavedPassword);
    return query;
}

}  // namespace

std::string SavedPasswordItem::Read() {
    platform::KeychainItem found;
    // A failed query and an item without data look the same to the caller as no password.
    if (platform::Keychain::Default().QueryOne(ItemQuery(), found) != platform::SecStatusSuccess ||
        !found.data)
        return {};
    return std::string(found.data->begin(), found.data->end());
}

int SavedPasswordItem::Write(const std::string& password) {
    auto& keychain = platform::Keychain::Default();
    platform::KeychainItem changes;
    changes.data = platform::SecBytesOf(password);
    const int status = keychain.Update(ItemQuery(), changes);
    // Only a missing item leads on to Add; success and other errors go straight back.
    if (status != platform::SecStatusItemNotFound) return status;
    platform::KeychainItem item;
    item.generic = platform::SecBytesOf(SavedPassword);
    item.data = changes.data;
    return keychain.Add(item);
}

}  // namespace hr
