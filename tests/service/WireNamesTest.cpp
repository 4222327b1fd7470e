/*
 * Checks the table of names and addresses used on the wire: the built-in values, their replacement
 * from a Deployment.json in the bundle folder, and an address set by the program. Tests of the
 * deployment file start a platform environment around it and then read WireNames::Current(). The
 * built-in test constructs a WireNames directly and needs no environment.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/Console.h"
#include "platform/core/Environment.h"
#include "service/HrServiceClient.h"
#include "service/RecordReader.h"
#include "service/WireNames.h"
#include "tests/support/TestEnvironment.h"

namespace {

// A platform whose bundle holds the given deployment file.
class DeployedEnvironment {
  public:
    // The file has to be complete before the environment starts. The unnamed ofstream is destroyed
    // at the end of its statement, which flushes and closes it in time.
    explicit DeployedEnvironment(const std::string& deployment) {
        std::ofstream(bundle_.Path() / "Deployment.json") << deployment;
        platform::Environment::Options options;
        options.dataFolder = data_.Path();
        options.bundleFolder = bundle_.Path();
        options.virtualClock = true;
        env_ = std::make_unique<platform::Environment>(options);
    }

  private:
    testsupport::TempFolder data_;
    testsupport::TempFolder bundle_;
    // Declared last so that it is destroyed first, while the two folders it was given still exist.
    std::unique_ptr<platform::Environment> env_;
};

TEST(WireNamesTest, BuiltInTables) {
    hr::WireNames names;
    const auto& ops = names.HrServiceContract()->Operations();
    // An ASSERT, because the indexes below would run past the end of a shorter list.
    ASSERT_EQ(ops.size(), 12u);
    std::vector<std::string> order;
    for (const auto& op : ops) order.push_back(op.Name);
    // The order matters as well as the names, since operations are picked by position: 1 is Login,
    // 6 is Operation7, 9 is UploadPicture.
    EXPECT_EQ(order,
              (std::vector<std::string>{"GetAppVersion", "Login", "ApplyDeviceBinding", "CanResetPassword",
                                        "ResetPassword", "GetShiftSchedule", "Operation7", "SubmitPunch",
                                        "GetPicture", "UploadPicture", "UploadHeadImage", "GetHeadImage"}));
    EXPECT_EQ(names.HrServiceContract()->Namespace(), "http://tempuri.org/");
    EXPECT_EQ(ops[1].Action, "http://tempuri.org/IHrService/Login");
    EXPECT_EQ(ops[1].ResponseElement, "LoginResponse");
    EXPECT_EQ(ops[1].ResultElement, "LoginResult");
    EXPECT_EQ(ops[6].ResultKind, platform::SoapResultKind::None);
    EXPECT_EQ(ops[2].ResultKind, platform::SoapResultKind::Boolean);
    EXPECT_EQ(ops[9].ParameterNames, (std::vector<std::string>{"userKey", "attachmentName", "pictureId",
                                                               "fileName", "pictureData"}));

    const auto& directory = names.DirectoryContract()->Operations();
    EXPECT_EQ(directory[2].Name, "GetServiceInfo");
    // Directory actions join the namespace and the operation name directly, whereas the HR
    // service's have "IHrService/" in between.
    EXPECT_EQ(directory[2].Action, "http://tempuri.org/GetServiceInfo");
    EXPECT_EQ(directory[2].ParameterNames, (std::vector<std::string>{"serviceCode", "requestTag"}));
    EXPECT_EQ(names.DirectoryRequestTag(), "IOS");
    EXPECT_EQ(names.DefaultServiceAddress(), "http://127.0.0.1:8731/HrService.svc");
    EXPECT_EQ(names.DirectoryServiceAddress(), "http://127.0.0.1:8731/Directory.asmx");
    EXPECT_EQ(names.DeviceBindingStatus(), "UNBOUND");
    EXPECT_EQ(names.BindingInputMode(), "1");
    EXPECT_EQ(names.PunchSuccessReply(), "SUCCESS");
    EXPECT_EQ(names.ForceUpdateValue(), "1");
    EXPECT_EQ(names.VersionPrefix(), "iOS/");
    EXPECT_EQ(names.Member("UserRecord", "Success"), "Success");
}

TEST(WireNamesTest, TheDeploymentFileOverridesEachValue) {
    // Mixes values that others are derived from (Login.Name, ActionPrefix) with values given whole
    // (GetPicture.Action), and leaves some out to show that they keep their built-in text.
    DeployedEnvironment env(R"({
        "HrService": {"Namespace": "urn:acme:hr", "ActionPrefix": "urn:acme:hr/Svc/",
                      "ServiceAddress": "http://10.1.1.1/hr", "Login.Name": "SignIn",
                      "Login.Parameters": "u, p, d1, d2, m, s, v", "GetPicture.Action": "urn:pic",
                      "GetPicture.Result": "Picture"},
        "Directory": {"ServiceAddress": "http://10.1.1.1/dir", "RequestTag": "IPH"},
        "Records": {"UserRecord.Success": "ok", "UserRecord.UserKey": "key"},
        "ServerCodes": {"DeviceBindingStatus": "BIND", "VersionPrefix": "ios-"}})");
    auto& names = hr::WireNames::Current();
    // Renaming an operation does not move it: SignIn is still at index 1.
    const auto& login = names.HrServiceContract()->Operations()[1];
    EXPECT_EQ(names.HrServiceContract()->Namespace(), "urn:acme:hr");
    EXPECT_EQ(login.Name, "SignIn");
    // Derived as ActionPrefix "urn:acme:hr/Svc/" plus the new name "SignIn"; the response element
    // follows the new name too.
    EXPECT_EQ(login.Action, "urn:acme:hr/Svc/SignIn");
    EXPECT_EQ(login.ResponseElement, "SignInResponse");
    EXPECT_EQ(login.ParameterNames[0], "u");
    // The list is written with a blank after each comma, so "v" rather than " v" shows that the
    // names are trimmed.
    EXPECT_EQ(login.ParameterNames[6], "v");
    const auto& picture = names.HrServiceContract()->Operations()[8];
    // An action given outright is taken as it stands, without the prefix.
    EXPECT_EQ(picture.Action, "urn:pic");
    EXPECT_EQ(picture.ResultElement, "Picture");
    EXPECT_EQ(names.DefaultServiceAddress(), "http://10.1.1.1/hr");
    EXPECT_EQ(names.DirectoryServiceAddress(), "http://10.1.1.1/dir");
    EXPECT_EQ(names.DirectoryRequestTag(), "IPH");
    EXPECT_EQ(names.DeviceBindingStatus(), "BIND");
    // BindingInputMode is not in the file, so the built-in "1" remains.
    EXPECT_EQ(names.BindingInputMode(), "1");
    EXPECT_EQ(names.VersionPrefix(), "ios-");

    // The file names the member "ok" and the record has "OK", so member names match regardless of
    // case. Once UserKey is mapped to "key", a member with the old name is no longer read.
    auto user = hr::RecordReader::ReadUserRecord(R"({"OK": true, "key": "K", "UserKey": "ignored"})");
    EXPECT_TRUE(user.Success);
    EXPECT_EQ(user.UserKey, "K");
    EXPECT_EQ(std::make_shared<hr::HrServiceClient>()->Endpoint().Uri(), "http://10.1.1.1/hr");
}

TEST(WireNamesTest, AParameterListOfTheWrongLengthKeepsTheBuiltInNames) {
    std::vector<std::string> lines;
    // Installed before the environment starts so that a message written while the names load is
    // caught. It refers to a local vector and is therefore removed before the assertions, where a
    // failed ASSERT would leave the test early.
    platform::Console::SetObserver([&](const std::string& line) { lines.push_back(line); });
    DeployedEnvironment env(R"({"HrService": {"Login.Parameters": "u,p"}})");
    const auto& login = hr::WireNames::Current().HrServiceContract()->Operations()[1];
    platform::Console::SetObserver(nullptr);
    // Two names for seven parameters: the whole list is dropped, instead of replacing just the
    // first two.
    EXPECT_EQ(login.ParameterNames.size(), 7u);
    EXPECT_EQ(login.ParameterNames[0], "userName");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Login.Parameters"), std::string::npos);
}

TEST(WireNamesTest, TheProgramCanPointTheDirectoryElsewhere) {
    testsupport::TestEnvironment env;
    hr::WireNames::Current().SetDirectoryServiceAddress("http://127.0.0.1:9999/Directory.asmx");
    EXPECT_EQ(hr::WireNames::Current().DirectoryServiceAddress(), "http://127.0.0.1:9999/Directory.asmx");
    // The address set by the program lasts only as long as the environment; a restart brings back
    // the built-in one.
    env.Restart();
    EXPECT_EQ(hr::WireNames::Current().DirectoryServiceAddress(), "http://127.0.0.1:8731/Directory.asmx");
}

}  // namespace
