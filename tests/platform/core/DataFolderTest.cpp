/*
 * Checks how the data folder is chosen from a command line option and environment variables, and
 * how that option is read from the arguments. The variables come through a lookup function, so the
 * real environment plays no part.
 */
#include <gtest/gtest.h>

#include <map>

#include "platform/core/DataFolder.h"

using platform::DataFolder;

namespace {

DataFolder::VariableLookup Variables(std::map<std::string, std::string> values) {
    // The closure owns the map, so a returned pointer lasts only as long as the function object
    // that gave it; an absent name gives null, as getenv does.
    return [values = std::move(values)](const char* name) -> const char* {
        auto it = values.find(name);
        return it == values.end() ? nullptr : it->second.c_str();
    };
}

}  // namespace

TEST(DataFolderTest, ResolutionOrder) {
    const std::map<std::string, std::string> all{
        {"HRCLIENT_DATA", "/srv/hr"}, {"XDG_DATA_HOME", "/home/u/data"}, {"HOME", "/home/u"}};
    struct Case {
        std::optional<std::string> option;
        std::map<std::string, std::string> variables;
        const char* expected;
    } cases[] = {
        {"/opt/data", all, "/opt/data"},
        {std::nullopt, all, "/srv/hr"},
        {"", all, "/srv/hr"},
        {std::nullopt,
         {{"HRCLIENT_DATA", ""}, {"XDG_DATA_HOME", "/home/u/data"}, {"HOME", "/home/u"}},
         "/home/u/data/hrclient"},
        {std::nullopt,
         {{"XDG_DATA_HOME", "relative/data"}, {"HOME", "/home/u"}},
         "/home/u/.local/share/hrclient"},
        {std::nullopt, {{"XDG_DATA_HOME", ""}, {"HOME", "/home/u"}}, "/home/u/.local/share/hrclient"},
    };
    // Empty values count as unset, and a relative XDG_DATA_HOME is passed over for HOME.
    for (const auto& c : cases) EXPECT_EQ(DataFolder::Resolve(c.option, Variables(c.variables)), c.expected);
}

TEST(DataFolderTest, OptionFromArguments) {
    const char* spaced[] = {"hrclient", "--demo", "--data", "/tmp/a"};
    EXPECT_EQ(DataFolder::OptionFromArguments(4, spaced), "/tmp/a");
    // Both spellings are accepted and the last one wins.
    const char* joined[] = {"hrclient", "--data=/tmp/b", "--data", "/tmp/c"};
    EXPECT_EQ(DataFolder::OptionFromArguments(4, joined), "/tmp/c");
    const char* missing[] = {"hrclient", "--data"};
    EXPECT_EQ(DataFolder::OptionFromArguments(2, missing), std::nullopt);
    // Sharing the first letters of --data is not enough to match.
    const char* other[] = {"hrclient", "--database=x"};
    EXPECT_EQ(DataFolder::OptionFromArguments(2, other), std::nullopt);
}
