/*
 * Sends four requests to a BackOffice that writes a log file, stops it and checks the text of the
 * log. Each request must take exactly one line, with passwords masked, a long picture cut short
 * and a line break inside a value escaped.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "host/backoffice/BackOffice.h"
#include "tests/host/backoffice/SoapPoster.h"
#include "tests/support/TestEnvironment.h"

namespace {

// A file that cannot be opened gives an empty string, which the test then reports as a wrong line
// count.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(RequestLogTest, LogsEveryRequestWithPasswordsMaskedAndPicturesShortened) {
    testsupport::TempFolder folder;
    host::BackOffice::Options options;
    // Nothing in this test creates the logs folder, so the path also requires the BackOffice to
    // make it.
    options.logFile = folder.Path() / "logs" / "backoffice.log";
    host::BackOffice office(options);
    office.Start();
    backofficetest::SoapPoster poster(office.Port());
    const auto Hr = host::SoapService::HrService;
    const std::string picture(1000, 'Q');

    // The values cover separate log forms: a missing deviceId is written as nil, and the line
    // break in deviceModel would split the entry and raise the count to five if it were logged
    // raw.
    poster.Call(Hr, "Login",
                {{"userName", "sam"},
                 {"password", "secret-pw"},
                 {"deviceId", std::nullopt},
                 {"deviceIdAgain", "d"},
                 {"deviceModel", "two\nlines"},
                 {"systemVersion", "8.1"},
                 {"appVersion", "iOS/1.0"}});
    poster.Call(
        Hr, "ResetPassword",
        {{"deviceId", "d"}, {"deviceIdAgain", "d"}, {"newPassword", "new-secret"}, {"userName", "sam"}});
    poster.Call(Hr, "UploadHeadImage", {{"personId", "P1"}, {"imageData", picture}});
    // A body that is not XML names no operation, yet it still has to leave a line.
    poster.Post(Hr, "not xml", "");
    // Once the server has stopped, no further request can add a line while they are counted.
    office.Stop();

    auto log = ReadAll(options.logFile);
    std::vector<std::string> lines;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 4u) << log;
    EXPECT_EQ(log.find("secret-pw"), std::string::npos);
    EXPECT_EQ(log.find("new-secret"), std::string::npos);
    // The full run of 1000 characters must be absent; a short prefix and the original length stand
    // in for it.
    EXPECT_EQ(log.find(picture), std::string::npos);
    EXPECT_NE(lines[0].find(" HrService Login userName=\"sam\" password=*** deviceId=nil deviceIdAgain=\"d\" "
                            "deviceModel=\"two\\x0alines\""),
              std::string::npos)
        << lines[0];
    EXPECT_NE(lines[1].find("HrService ResetPassword deviceId=\"d\" deviceIdAgain=\"d\" newPassword=*** "
                            "userName=\"sam\""),
              std::string::npos)
        << lines[1];
    EXPECT_NE(lines[2].find("imageData=\"QQQQQQQQQQQQQQQQ...\"(1000 chars)"), std::string::npos) << lines[2];
    EXPECT_NE(lines[3].find("HrService (unreadable)"), std::string::npos) << lines[3];
    EXPECT_EQ(lines[0].substr(0, 2), "20");
}

}  // namespace
