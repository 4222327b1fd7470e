#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Environment;

// Result codes of keychain calls, as the phone's security framework gives them.
constexpr int SecStatusSuccess = 0;
constexpr int SecStatusIO = -36;
constexpr int SecStatusDuplicateItem = -25299;
constexpr int SecStatusItemNotFound = -25300;

enum class SecClass { GenericPassword };

using SecBytes = std::vector<std::uint8_t>;

// The bytes of a text, as an item's generic attribute or data holds them.
inline SecBytes SecBytesOf(std::string_view text) {
    return SecBytes(text.begin(), text.end());
}

// A keychain item: the attributes that are set, and its secret data.
struct KeychainItem {
    SecClass itemClass = SecClass::GenericPassword;
    std::optional<SecBytes> generic;
    std::optional<std::string> label;
    std::optional<std::string> description;
    std::optional<std::string> account;
    std::optional<std::string> service;
    std::optional<std::string> comment;
    std::optional<SecBytes> data;

    friend bool operator==(const KeychainItem&, const KeychainItem&) = default;
};

// Items of the class whose attributes equal every attribute set here.
struct KeychainQuery {
    SecClass itemClass = SecClass::GenericPassword;
    std::optional<SecBytes> generic;
    std::optional<std::string> label;
    std::optional<std::string> description;
    std::optional<std::string> account;
    std::optional<std::string> service;
    std::optional<std::string> comment;
    bool returnAttributes = true;
    bool returnData = true;
};

// The keychain stand-in: items in one JSON file in the data folder, readable by its owner
// only (the protection is the file's mode, not encryption), replaced atomically on every
// change. Two items are the same item (a duplicate) when they share the class and the
// generic attribute, or the account and service when both items set those; items with
// neither generic attribute compare by account and service as set. Safe from any thread.
class Keychain {
  public:
    static constexpr const char* FileName = "Keychain.json";

    static Keychain& Default();
    explicit Keychain(Environment& environment);

    // The first matching item, with its attributes and/or data as asked.
    int QueryOne(const KeychainQuery& query, KeychainItem& out);
    int Add(const KeychainItem& item);
    // Sets the attributes and data that changes sets on every matching item.
    int Update(const KeychainQuery& query, const KeychainItem& changes);
    int Delete(const KeychainQuery& query);

    // While set, QueryOne / Add answer this status and change nothing. A query status may be
    // limited to the next `times` queries (a passing failure); by default it stays.
    void SetForcedQueryStatus(std::optional<int> status, int times = -1);
    void SetForcedAddStatus(std::optional<int> status);

  private:
    void Load();
    bool Save(const std::vector<KeychainItem>& items);

    std::filesystem::path path_;
    std::mutex mutex_;
    std::vector<KeychainItem> items_;
    std::optional<int> forcedQueryStatus_;
    int forcedQueryTimes_ = -1;
    std::optional<int> forcedAddStatus_;
};

}  // namespace platform
