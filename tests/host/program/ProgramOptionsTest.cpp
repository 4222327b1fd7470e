/*
 * Hands argument lists straight to the parser, with no process started, and checks the fields it
 * fills, the network it settles on and the lists it throws on. The lists hold the arguments alone,
 * without the program's name. The tests ask EffectiveNetwork for the network because the answer
 * depends on --demo when --network is absent: Host without the demo, Wifi with it.
 */
#include <gtest/gtest.h>

#include "host/program/ProgramOptions.h"

using host::ArgumentError;
using host::ProgramOptions;
using Network = host::ProgramOptions::Network;

TEST(ProgramOptionsTest, NoArgumentsRunTheClientOnTheHostNetwork) {
    const auto options = ProgramOptions::Parse({});
    EXPECT_FALSE(options.demo);
    EXPECT_FALSE(options.dataFolder);
    EXPECT_FALSE(options.scriptFile);
    EXPECT_EQ(options.EffectiveNetwork(), Network::Host);
}

TEST(ProgramOptionsTest, ReadsEveryOptionInBothSpellings) {
    const auto options = ProgramOptions::Parse(
        {"--demo", "--data", "/tmp/d", "--port=0", "--network", "cellular", "--script=walk.txt", "--fresh"});
    EXPECT_TRUE(options.demo);
    EXPECT_TRUE(options.fresh);
    EXPECT_EQ(options.dataFolder, "/tmp/d");
    EXPECT_EQ(options.demoPort, 0);
    EXPECT_EQ(options.EffectiveNetwork(), Network::Cellular);
    EXPECT_EQ(options.scriptFile, "walk.txt");

    // This needs a list of its own, because --directory together with --demo is refused.
    const auto directory = ProgramOptions::Parse({"--directory=http://10.0.0.5/dir.asmx", "--network=none"});
    EXPECT_EQ(directory.directoryAddress, "http://10.0.0.5/dir.asmx");
    EXPECT_EQ(directory.EffectiveNetwork(), Network::None);
}

TEST(ProgramOptionsTest, TheDemoReportsWifiAndItsFixedPortUnlessTold) {
    const auto options = ProgramOptions::Parse({"--demo"});
    EXPECT_EQ(options.EffectiveNetwork(), Network::Wifi);
    EXPECT_EQ(options.demoPort, ProgramOptions::DefaultDemoPort);
    // An explicit host has to beat the demo's Wifi, so "not given" and "host" must stay distinct
    // after parsing.
    EXPECT_EQ(ProgramOptions::Parse({"--demo", "--network", "host"}).EffectiveNetwork(), Network::Host);
}

TEST(ProgramOptionsTest, HelpWinsOverEverythingElse) {
    // Without --help this list would throw, since --port is refused without --demo.
    EXPECT_TRUE(ProgramOptions::Parse({"--port", "1", "--help"}).help);
    EXPECT_NE(ProgramOptions::HelpText().find("--script FILE"), std::string::npos);
}

TEST(ProgramOptionsTest, RefusesWhatItCannotRunWith) {
    // Each list breaks one rule. For example, --data must not swallow --demo as its value, 70000
    // is past the highest TCP port, 65535, and 12ab begins with a number but does not end as one.
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},
        {"stray"},
        {"--data"},
        {"--data", "--demo"},
        {"--data="},
        {"--demo", "--port", "70000"},
        {"--demo", "--port", "-1"},
        {"--demo", "--port", "12ab"},
        {"--demo", "--port", ""},
        {"--port", "9000"},
        {"--network", "lan"},
        {"--directory", "ftp://example.org/dir"},
        {"--directory", "http://"},
        {"--directory", "example.org"},
        {"--demo", "--directory", "http://127.0.0.1:1/dir"},
        {"--demo=yes"},
        {"--script"},
    };
    for (const auto& args : cases) {
        std::string line;
        for (const auto& arg : args) line += arg + " ";
        EXPECT_THROW(ProgramOptions::Parse(args), ArgumentError) << line;
    }
}
