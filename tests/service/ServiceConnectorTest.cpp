/*
 * Checks which address a connector's client ends up with: the stored setting, or the built-in
 * default when that is absent or empty. Each test stores an address first and builds a connector
 * afterwards, because the setting is read at that moment and again only on Init(). No server is
 * started; the one call made is meant to fail.
 */
#include <gtest/gtest.h>

#include "platform/soap/CommunicationException.h"
#include "platform/store/UserDefaults.h"
#include "service/ServiceConnector.h"
#include "service/ServiceTexts.h"
#include "service/WireNames.h"
#include "tests/support/Signal.h"
#include "tests/support/TestEnvironment.h"

namespace {

class ServiceConnectorTest : public testing::Test {
  protected:
    void Store(const std::string& address) {
        platform::UserDefaults::StandardUserDefaults().SetString(address, hr::ServiceAddressKey);
    }
    testsupport::TestEnvironment env;
};

TEST_F(ServiceConnectorTest, WithoutAStoredAddressTheDefaultIsUsed) {
    EXPECT_EQ(hr::ServiceConnector().Client()->Endpoint().Uri(),
              hr::WireNames::Current().DefaultServiceAddress());
    // An empty stored address counts the same as none, so the default comes back.
    Store("");
    EXPECT_EQ(hr::ServiceConnector().Client()->Endpoint().Uri(), "http://127.0.0.1:8731/HrService.svc");
}

TEST_F(ServiceConnectorTest, TheStoredAddressIsUsedExactlyAsStored) {
    Store(" http://10.0.0.7/HrService.svc ");
    hr::ServiceConnector connector;
    EXPECT_EQ(connector.Client()->Endpoint().Uri(), " http://10.0.0.7/HrService.svc ");

    // Not a usable address: the client still exists and its calls end with an error.
    testsupport::Signal done;
    // Stays empty if the call raises no CommunicationException, which makes the final comparison
    // fail.
    std::optional<platform::CommunicationErrorKind> kind;
    connector.Client()->GetAppVersionCompleted.Subscribe(
        [&](hr::HrServiceClient&, const hr::GetAppVersionCompletedEventArgs& e) {
            // The failure is not thrown by GetAppVersionAsync(); it surfaces here, when the
            // handler asks for the result.
            try {
                (void)e.Result();
            } catch (const platform::CommunicationException& error) {
                kind = error.Kind();
            }
            done.Notify();
        });
    connector.Client()->GetAppVersionAsync();
    ASSERT_TRUE(done.WaitFor(1));
    EXPECT_EQ(kind, platform::CommunicationErrorKind::InvalidAddress);
}

TEST_F(ServiceConnectorTest, EachConnectorBuildsItsOwnClientAndReadsTheSettingOnce) {
    Store("http://127.0.0.1:1/a");
    hr::ServiceConnector first;
    hr::ServiceConnector second;
    EXPECT_NE(first.Client(), second.Client());
    // Changing the setting leaves the existing client at /a. Init() reads it again, and Client()
    // then returns the client Init() built.
    Store("http://127.0.0.1:1/b");
    EXPECT_EQ(first.Client()->Endpoint().Uri(), "http://127.0.0.1:1/a");
    auto rebuilt = first.Init();
    EXPECT_EQ(rebuilt, first.Client());
    EXPECT_EQ(rebuilt->Endpoint().Uri(), "http://127.0.0.1:1/b");
    EXPECT_EQ(rebuilt->Binding().SendTimeout(), platform::BasicHttpBinding::DefaultSendTimeout);
}

}  // namespace
