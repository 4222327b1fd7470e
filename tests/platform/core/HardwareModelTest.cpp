/*
 * Tests a query modelled on sysctlbyname, normally called twice: first with a null buffer to learn
 * the length, then with a buffer of that length. The answer comes from the environment's
 * HardwareModel service, which the tests can set to another machine name or make fail. Errors show
 * as a nonzero result with errno set.
 */
#include <gtest/gtest.h>
#include <sys/utsname.h>

#include <cerrno>
#include <cstring>

#include "platform/core/Environment.h"
#include "platform/core/HardwareModel.h"
#include "tests/support/TestEnvironment.h"

using platform::HardwareModel;
using platform::SysctlByName;

TEST(HardwareModelTest, TwoStepQueryReturnsTheMachine) {
    testsupport::TestEnvironment test;
    utsname system{};
    ASSERT_EQ(::uname(&system), 0);
    std::size_t length = 0;
    ASSERT_EQ(SysctlByName("hw.machine", nullptr, &length), 0);
    EXPECT_EQ(length, std::strlen(system.machine) + 1);
    // The filler shows that the call writes the terminating NUL itself; otherwise an 'x' would
    // trail the name.
    std::string buffer(length, 'x');
    ASSERT_EQ(SysctlByName("hw.machine", buffer.data(), &length), 0);
    EXPECT_STREQ(buffer.c_str(), system.machine);

    test.Env().Service<HardwareModel>().SetMachine("iPhone7,2");
    length = 0;
    ASSERT_EQ(SysctlByName("hw.machine", nullptr, &length), 0);
    // Nine characters of "iPhone7,2" and the NUL.
    EXPECT_EQ(length, 10u);
}

TEST(HardwareModelTest, SmallBufferFailsWithoutWritingAndExactBufferFits) {
    testsupport::TestEnvironment test;
    test.Env().Service<HardwareModel>().SetMachine("iPad4,1");
    char buffer[16];
    std::memset(buffer, '#', sizeof buffer);
    std::size_t length = 7;  // one short: the NUL does not fit
    // Cleared so that the ENOMEM below can only come from this call.
    errno = 0;
    EXPECT_NE(SysctlByName("hw.machine", buffer, &length), 0);
    EXPECT_EQ(errno, ENOMEM);
    EXPECT_EQ(length, 7u);
    EXPECT_EQ(buffer[0], '#');
    length = 8;
    ASSERT_EQ(SysctlByName("hw.machine", buffer, &length), 0);
    EXPECT_EQ(length, 8u);
    // The explicit length keeps the NUL in the comparison; without it the string would end after
    // seven characters.
    EXPECT_EQ(std::string(buffer, 8), std::string("iPad4,1\0", 8));
    // The byte after the reported length must still hold the filler.
    EXPECT_EQ(buffer[8], '#');
}

TEST(HardwareModelTest, FailuresAreReported) {
    testsupport::TestEnvironment test;
    std::size_t length = 0;
    EXPECT_NE(SysctlByName("hw.model", nullptr, &length), 0);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_NE(SysctlByName("hw.machine", nullptr, nullptr), 0);
    EXPECT_EQ(errno, EINVAL);
    test.Env().Service<HardwareModel>().SetFails(true);
    EXPECT_NE(SysctlByName("hw.machine", nullptr, &length), 0);
    EXPECT_EQ(length, 0u) << "a failed query leaves the length alone";
    test.Env().Service<HardwareModel>().SetFails(false);
    EXPECT_EQ(SysctlByName("hw.machine", nullptr, &length), 0);
    EXPECT_GT(length, 1u);
}
