/*
 * Tests calling methods and creating objects by name, each looked up among names registered
 * beforehand.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/core/NSObject.h"

TEST(NSObjectTest, PerformsExportedSelectorsAndRefusesOthers) {
    auto object = std::make_shared<platform::NSObject>();
    std::string seen;
    object->ExportSelector("aliasCallBack:tags:alias:", [&](const platform::NSObject::SelectorArgs& args) {
        // The cast needs the exact stored type, which is why the caller passes std::string objects
        // and not literals.
        seen = std::any_cast<std::string>(args.at(2));
    });
    EXPECT_TRUE(object->RespondsToSelector("aliasCallBack:tags:alias:"));
    object->PerformSelector("aliasCallBack:tags:alias:", {0, std::string(), std::string("abc")});
    EXPECT_EQ(seen, "abc");
    EXPECT_THROW(object->PerformSelector("missing:"), std::invalid_argument);
}

TEST(NSObjectTest, CreatesExportedClassesByName) {
    platform::ClassRegistry::Register("TestExported", [] { return std::make_shared<platform::NSObject>(); });
    EXPECT_NE(platform::ClassRegistry::Create("TestExported"), nullptr);
    // An unknown class yields null, whereas an unknown selector throws.
    EXPECT_EQ(platform::ClassRegistry::Create("NotExported"), nullptr);
}
