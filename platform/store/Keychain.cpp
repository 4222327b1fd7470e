/*
 * Keeps keychain items in memory and mirrors them to a JSON file in the data folder. The
 * constructor loads the file once; afterwards queries read items_ alone. Add, Update and Delete
 * work on a copy of the list, save that copy and make it current only when saving succeeded, so
 * memory and file change together. The public operations share one mutex, held during the save as
 * well. Forced statuses let a caller make queries or additions return a chosen result.
 */
#include "platform/store/Keychain.h"

#include <nlohmann/json.hpp>
#include <set>
#include <system_error>
#include <tuple>
#include <utility>

#include "platform/core/Base64.h"
#include "platform/core/Console.h"
#include "platform/core/Environment.h"
#include "platform/core/File.h"
#include "platform/store/CorruptFile.h"

namespace platform {
namespace {

using nlohmann::json;

constexpr const char* kGenericPasswordClass = "genp";

// An attribute missing from the query places no condition; one that is present also fails against
// an item that lacks it.
template <typename T>
bool Matches(const std::optional<T>& wanted, const std::optional<T>& actual) {
    return !wanted || wanted == actual;
}

// A query with nothing but its class set matches all items of that class.
bool Matches(const KeychainQuery& query, const KeychainItem& item) {
    return query.itemClass == item.itemClass && Matches(query.generic, item.generic) &&
           Matches(query.label, item.label) && Matches(query.description, item.description) &&
           Matches(query.account, item.account) && Matches(query.service, item.service) &&
           Matches(query.comment, item.comment);
}

// Decides identity for Add. Either an equal generic or an equal account and service pair is
// enough, so two items with different generics still collide when both hold account "a" and
// service "s".
bool SameItem(const KeychainItem& a, const KeychainItem& b) {
    if (a.itemClass != b.itemClass) return false;
    if (a.generic && b.generic && *a.generic == *b.generic) return true;
    if (a.account && a.service && b.account && b.service && *a.account == *b.account &&
        *a.service == *b.service)
        return true;
    // With no generic on either side, absent attributes compare as equal: two items with account
    // "a" and no service are the same item. If just one has a generic, they are not.
    if (!a.generic && !b.generic) return a.account == b.account && a.service == b.service;
    return false;
}

// Whether any two of the items are the same item (SameItem), in one pass: each way two items
// can be the same has its key, and two items are the same exactly when they share a key.
bool HasDuplicates(const std::vector<KeychainItem>& items) {
    // The emplace calls below report false when the key is already in the set, which is how a
    // repeat shows. The optionals in the third set let absent equal absent, as SameItem does.
    std::set<std::pair<SecClass, SecBytes>> generics;
    std::set<std::tuple<SecClass, std::string, std::string>> accountsAndServices;
    std::set<std::tuple<SecClass, std::optional<std::string>, std::optional<std::string>>> withoutGeneric;
    for (const auto& item : items) {
        if (item.generic && !generics.emplace(item.itemClass, *item.generic).second) return true;
        if (item.account && item.service &&
            !accountsAndServices.emplace(item.itemClass, *item.account, *item.service).second)
            return true;
        if (!item.generic && !withoutGeneric.emplace(item.itemClass, item.account, item.service).second)
            return true;
    }
    return false;
}

// An absent change leaves the attribute as it is, so Update can replace an attribute but cannot
// remove one.
template <typename T>
void Apply(const std::optional<T>& change, std::optional<T>& target) {
    if (change) target = change;
}

// Absent attributes get no key at all, and the getters below leave the member absent when the key
// is missing; an empty text therefore survives a save and load as empty.
void PutText(json& object, const char* name, const std::optional<std::string>& value) {
    if (value) object[name] = *value;
}

// JSON strings must be UTF-8, which arbitrary bytes need not be, hence base 64.
void PutBytes(json& object, const char* name, const std::optional<SecBytes>& value) {
    if (value) object[name] = Base64::Encode(*value);
}

void GetText(const json& object, const char* name, std::optional<std::string>& value) {
    if (object.contains(name)) value = object.at(name).get<std::string>();
}

void GetBytes(const json& object, const char* name, std::optional<SecBytes>& value) {
    if (object.contains(name)) value = Base64::Decode(object.at(name).get<std::string>());
}

json ToJson(const KeychainItem& item) {
    json object = json::object();
    object["class"] = kGenericPasswordClass;
    PutBytes(object, "generic", item.generic);
    PutText(object, "label", item.label);
    PutText(object, "description", item.description);
    PutText(object, "account", item.account);
    PutText(object, "service", item.service);
    PutText(object, "comment", item.comment);
    PutBytes(object, "data", item.data);
    return object;
}

KeychainItem FromJson(const json& object) {
    // A missing class reads as "" and is refused as well. Load catches the exception and rejects
    // the whole file, not just this item.
    if (!object.is_object() || object.value("class", "") != kGenericPasswordClass)
        throw std::runtime_error("unknown item class");
    KeychainItem item;
    GetBytes(object, "generic", item.generic);
    GetText(object, "label", item.label);
    GetText(object, "description", item.description);
    GetText(object, "account", item.account);
    GetText(object, "service", item.service);
    GetText(object, "comment", item.comment);
    GetBytes(object, "data", item.data);
    return item;
}

}  // namespace

Keychain& Keychain::Default() {
    return Environment::Current().Service<Keychain>();
}

Keychain::Keychain(Environment& environment) {
    // Without a data folder path_ stays empty, which turns Load into a no-op and makes Save
    // succeed without writing.
    if (!environment.DataFolder().empty()) path_ = environment.DataFolder() / FileName;
    Load();
}

void Keychain::Load() {
    if (path_.empty() || !File::Exists(path_)) return;
    std::string text;
    try {
        // A link, a pipe, a device or a file too large for a keychain is set aside unread.
        text = File::ReadOwn(path_, CorruptFile::MaxStoreFileBytes);
    } catch (const std::system_error& error) {
        CorruptFile::KeepAside(path_, error.what());
        return;
    }
    try {
        const auto document = json::parse(text);
        // Filled separately from items_, so a bad entry halfway through the file leaves the
        // keychain empty rather than partly loaded.
        std::vector<KeychainItem> items;
        for (const auto& object : document.at("items")) items.push_back(FromJson(object));
        // Add and Update keep the items distinct, so a file with duplicates is treated as damaged.
        if (HasDuplicates(items)) throw std::runtime_error("duplicate items");
        items_ = std::move(items);
    } catch (const std::exception&) {
        // The parser's message may quote the file, and the file holds secrets.
        CorruptFile::KeepAside(path_, "not a keychain file");
    }
}

bool Keychain::Save(const std::vector<KeychainItem>& items) {
    if (path_.empty()) return true;  // an environment without a data folder keeps items in memory
    try {
        json list = json::array();
        for (const auto& item : items) list.push_back(ToJson(item));
        json document = json::object();
        document["items"] = std::move(list);
        // dump throws on text that is not UTF-8, before WriteAtomic is called, so the existing
        // file is untouched in that case.
        File::WriteAtomic(path_, document.dump(2),
                          std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        return true;
    } catch (const std::system_error& error) {
        Console::WriteLine(std::string("keychain not saved: ") + error.what());
        return false;
    } catch (const std::exception&) {
        Console::WriteLine("keychain not saved: an attribute is not UTF-8 text");
        return false;
    }
}

int Keychain::QueryOne(const KeychainQuery& query, KeychainItem& out) {
    std::lock_guard lock(mutex_);
    if (forcedQueryStatus_) {
        const int status = *forcedQueryStatus_;
        // With times 2, two queries return the status and the second one clears it. A negative
        // count is never decremented, so the status stays until it is set again.
        if (forcedQueryTimes_ > 0 && --forcedQueryTimes_ == 0) forcedQueryStatus_.reset();
        return status;
    }
    for (const auto& item : items_) {
        if (!Matches(query, item)) continue;
        // Built separately so that out is written only on success. The first match in insertion
        // order wins, even if others match.
        KeychainItem found;
        found.itemClass = item.itemClass;
        if (query.returnAttributes) {
            found = item;
            // The secret is handed out only when returnData asks for it; asking for attributes
            // alone leaves it absent.
            found.data.reset();
        }
        if (query.returnData) found.data = item.data;
        out = std::move(found);
        return SecStatusSuccess;
    }
    return SecStatusItemNotFound;
}

int Keychain::Add(const KeychainItem& item) {
    std::lock_guard lock(mutex_);
    if (forcedAddStatus_) return *forcedAddStatus_;
    for (const auto& existing : items_) {
        if (SameItem(existing, item)) return SecStatusDuplicateItem;
    }
    // The copy keeps items_ unchanged if the save fails.
    auto next = items_;
    next.push_back(item);
    if (!Save(next)) return SecStatusIO;
    items_ = std::move(next);
    return SecStatusSuccess;
}

int Keychain::Update(const KeychainQuery& query, const KeychainItem& changes) {
    std::lock_guard lock(mutex_);
    auto next = items_;
    bool matched = false;
    // Changes go to all matching items, not just the first.
    for (auto& item : next) {
        if (!Matches(query, item)) continue;
        matched = true;
        Apply(changes.generic, item.generic);
        Apply(changes.label, item.label);
        Apply(changes.description, item.description);
        Apply(changes.account, item.account);
        Apply(changes.service, item.service);
        Apply(changes.comment, item.comment);
        Apply(changes.data, item.data);
    }
    if (!matched) return SecStatusItemNotFound;
    // Giving two matched items the same generic, for example, makes them duplicates. The check
    // follows the loop because only the final state counts; on failure none of the changes are
    // kept.
    if (HasDuplicates(next)) return SecStatusDuplicateItem;
    if (!Save(next)) return SecStatusIO;
    items_ = std::move(next);
    return SecStatusSuccess;
}

int Keychain::Delete(const KeychainQuery& query) {
    std::lock_guard lock(mutex_);
    auto next = items_;
    std::erase_if(next, [&](const KeychainItem& item) { return Matches(query, item); });
    // An unchanged size means nothing matched, so the file is not rewritten.
    if (next.size() == items_.size()) return SecStatusItemNotFound;
    if (!Save(next)) return SecStatusIO;
    items_ = std::move(next);
    return SecStatusSuccess;
}

void Keychain::SetForcedQueryStatus(std::optional<int> status, int times) {
    std::lock_guard lock(mutex_);
    // Zero times clears the forced status, whatever status was passed.
    forcedQueryStatus_ = times == 0 ? std::nullopt : status;
    forcedQueryTimes_ = times;
}

void Keychain::SetForcedAddStatus(std::optional<int> status) {
    std::lock_guard lock(mutex_);
    // Unlike the query status this has no count: it applies to each Add until it is replaced or
    // cleared with an empty optional.
    forcedAddStatus_ = status;
}

}  // namespace platform
