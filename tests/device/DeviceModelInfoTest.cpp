/*
 * Checks how a hardware identifier is read and turned into a model name. Names come from exact
 * matches; an unknown identifier is returned unchanged, while an empty one or a failed read ends
 * in the fallback text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/DeviceModelInfo.h"
#include "platform/core/Console.h"
#include "platform/core/HardwareModel.h"
#include "tests/support/TestEnvironment.h"

using hr::DeviceModelInfo;

TEST(DeviceModelInfoTest, NamesModelsAndPassesUnknownIdentifiersThrough) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"iPhone1,1", "iPhone"},    // first of a family: the prefix itself
        {"iPhone3,1", "iPhone 4"},  // two identifiers, one name
        {"iPhone3,3", "iPhone 4"},
        {"iPhone8,1", "iPhone 6s"},
        {"iPod5,1", "iPod Touch 5G"},
        {"iPad1,1", "iPad"},
        {"iPad4,1", "iPad Air"},
        {"iPad4,2", "iPad Air"},
        {"iPad5,4", "iPad Air 2 (Cellular)"},
        {"i386", "Simulator"},
        {"x86_64", "Simulator"},
        {"", DeviceModelInfo::FallbackModelText},
        {"iPhone99,9", "iPhone99,9"},  // a newer model goes to the back office raw
        {"iPhone", "iPhone"},          // a bare prefix is not in any list
        {"iphone1,1", "iphone1,1"},    // case-sensitive
        {"Unknown", "Unknown"},
    };
    DeviceModelInfo info;
    // One object serves all lookups, so no result may depend on an earlier one.
    for (const auto& [id, name] : cases) EXPECT_EQ(info.GetModelName(id), name) << id;
}

TEST(DeviceModelInfoTest, ReadsTheHardwareIdentifierOrFallsBackWithAConsoleLine) {
    testsupport::TestEnvironment test;
    auto& model = test.Env().Service<platform::HardwareModel>();
    model.SetMachine("iPhone7,2");
    EXPECT_EQ(DeviceModelInfo::GetHardwareId(), "iPhone7,2");
    // An empty identifier is no read error; the two calls together must still give the fallback
    // text.
    model.SetMachine("");
    EXPECT_EQ(DeviceModelInfo().GetModelName(DeviceModelInfo::GetHardwareId()),
              DeviceModelInfo::FallbackModelText);

    std::vector<std::string> lines;
    // The observer refers to the local list, so it is removed again right after the one call it
    // watches.
    platform::Console::SetObserver([&](const std::string& line) { lines.push_back(line); });
    model.SetFails(true);
    EXPECT_EQ(DeviceModelInfo::GetHardwareId(), DeviceModelInfo::FallbackModelText);
    platform::Console::SetObserver({});
    ASSERT_EQ(lines.size(), 1u);
    // Tests for a prefix only: position 0 means the line starts with the error text, whatever
    // detail follows.
    EXPECT_EQ(lines[0].rfind(DeviceModelInfo::HardwareIdErrorText, 0), 0u);
}
