/*
 * Checks how an application bundle is read from disk: version and deployment values, resource
 * paths, localised strings and the property lists beneath them. Most bundle tests write files into
 * a temporary folder through BundleFixture, start an environment over it and query the main
 * bundle, while the language-folder test opens its bundle directly by path. The shared expectation
 * is that missing, malformed or wrongly typed data gives no value or a fallback instead of an
 * error. The property list tests call the parser on text alone and also pin down its nesting
 * limit.
 */
#include <gtest/gtest.h>

#include "platform/core/Environment.h"
#include "platform/core/File.h"
#include "platform/store/Bundle.h"
#include "platform/store/PropertyList.h"
#include "tests/support/TestEnvironment.h"

using platform::Bundle;

namespace {

// An environment over a bundle folder the test fills.
struct BundleFixture {
    // Members are destroyed in reverse order, so the environment goes first, while both folders
    // still exist. The bundle path below also needs root to be constructed before it.
    testsupport::TempFolder data;
    testsupport::TempFolder root;
    // Placed one level below root so that a test can put files beside the bundle, outside it but
    // within the temporary folder.
    std::filesystem::path folder = root.Path() / "bundle";
    std::unique_ptr<platform::Environment> env;

    BundleFixture() { std::filesystem::create_directory(folder); }
    void Write(const std::string& name, std::string_view content) {
        platform::File::WriteAtomic(folder / name, content);
    }
    // An empty argument selects the fixture's own folder. The tests write their files first and
    // call this once per fixture. The returned bundle is used only while the fixture, and with it
    // the environment, is alive.
    Bundle& Start(std::filesystem::path bundleFolder = {}) {
        platform::Environment::Options options;
        options.dataFolder = data.Path();
        options.bundleFolder = bundleFolder.empty() ? folder : bundleFolder;
        options.virtualClock = true;
        // The environment has to exist before MainBundle is asked for, since its options say where
        // the bundle lies.
        env = std::make_unique<platform::Environment>(options);
        return Bundle::MainBundle();
    }
};

}  // namespace

TEST(BundleTest, ShippedBundleHasVersionsAndPushConfiguration) {
    BundleFixture fixture;
    // Runs against the resources that ship with the program, whose folder comes from the build, so
    // editing those files can break this test.
    auto& bundle = fixture.Start(HR_RESOURCES_BUNDLE);
    EXPECT_EQ(bundle.ObjectForInfoDictionaryKey("CFBundleVersion"), "1.0");
    EXPECT_EQ(bundle.ObjectForInfoDictionaryKey("CFBundleShortVersionString"), "1.0");
    const auto push = bundle.PathForResource("PushConfig", "plist");
    // Stops here when the file is missing, because the optional is dereferenced next.
    ASSERT_TRUE(push.has_value());
    const auto config = platform::PropertyList::ReadFile(*push);
    ASSERT_TRUE(config.has_value());
    EXPECT_EQ((*config)["APP_KEY"], "demo-app-key");
    EXPECT_EQ((*config)["CHANNEL"], "demo");
    EXPECT_EQ((*config)["APS_FOR_PRODUCTION"], false);
    // The shipped bundle sets no service namespace, and asking for one is not an error.
    EXPECT_EQ(bundle.DeploymentValue("HrService", "Namespace"), std::nullopt);
}

TEST(BundleTest, InfoDictionaryAndDeploymentValues) {
    BundleFixture fixture;
    fixture.Write("Info.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>CFBundleVersion</key><string>2.10</string>
  <key>Build</key><integer>42</integer>
  <key>Beta</key><true/>
  <key>Icons</key><array><string>a.png</string></array>
</dict></plist>)");
    fixture.Write("Deployment.json", R"({"HrService": {"Namespace": "http://example.invalid/", "Port": 5},
                                       "Directory": "not a table"})");
    auto& bundle = fixture.Start();
    EXPECT_EQ(bundle.BundlePath(), fixture.folder);
    // The version is a text in the list, so its final zero survives; read as a number, 2.10 would
    // become 2.1.
    EXPECT_EQ(bundle.ObjectForInfoDictionaryKey("CFBundleVersion"), "2.10");
    // Single values are given as text whatever their type, so the integer 42 becomes "42" and true
    // becomes "true". An array has no such form and gives nothing.
    EXPECT_EQ(bundle.ObjectForInfoDictionaryKey("Build"), "42");
    EXPECT_EQ(bundle.ObjectForInfoDictionaryKey("Beta"), "true");
    EXPECT_EQ(bundle.ObjectForInfoDictionaryKey("Icons"), std::nullopt);
    EXPECT_EQ(bundle.ObjectForInfoDictionaryKey("Missing"), std::nullopt);
    EXPECT_EQ(bundle.DeploymentValue("HrService", "Namespace"), "http://example.invalid/");
    // Deployment values are stricter than the info dictionary: the number 5 is not converted, and
    // only texts are returned.
    EXPECT_EQ(bundle.DeploymentValue("HrService", "Port"), std::nullopt);
    EXPECT_EQ(bundle.DeploymentValue("HrService", "Missing"), std::nullopt);
    // "Directory" holds a text where a table is expected, so looking inside it gives nothing.
    EXPECT_EQ(bundle.DeploymentValue("Directory", "Address"), std::nullopt);
    EXPECT_EQ(bundle.DeploymentValue("Missing", "Namespace"), std::nullopt);
}

TEST(BundleTest, UnreadableOrMissingFilesGiveNoValues) {
    // A key without a value in an unclosed list, text that is not XML, and an empty file. The
    // fixture lives inside the loop, so each case gets fresh folders and its environment ends
    // before the next one starts.
    for (const char* info : {"<plist><dict><key>CFBundleVersion</key></dict>", "not xml", ""}) {
        BundleFixture fixture;
        fixture.Write("Info.plist", info);
        fixture.Write("Deployment.json", "{\"HrService\": ");
        auto& bundle = fixture.Start();
        EXPECT_EQ(bundle.ObjectForInfoDictionaryKey("CFBundleVersion"), std::nullopt) << info;
        EXPECT_EQ(bundle.DeploymentValue("HrService", "Namespace"), std::nullopt);
    }
    // Here neither file exists, which must look the same to callers as files that cannot be read.
    BundleFixture empty;
    auto& bundle = empty.Start();
    EXPECT_EQ(bundle.ObjectForInfoDictionaryKey("CFBundleVersion"), std::nullopt);
    EXPECT_EQ(bundle.DeploymentValue("HrService", "Namespace"), std::nullopt);
}

TEST(BundleTest, PathForResourceStaysInsideTheBundle) {
    BundleFixture fixture;
    fixture.Write("logo.png", "png");
    fixture.Write("README", "text");
    // This file really exists beside the bundle, so a lookup that followed ".." would find it and
    // the refusals below would fail.
    platform::File::WriteAtomic(fixture.root.Path() / "secret.txt", std::string_view("outside"));
    std::filesystem::create_directory(fixture.folder / "en.lproj");
    platform::File::WriteAtomic(fixture.folder / "en.lproj" / "x.strings",
                                std::string_view("inside a folder"));
    auto& bundle = fixture.Start();
    EXPECT_EQ(bundle.PathForResource("logo", "png"), fixture.folder / "logo.png");
    // With an empty type no dot is added: the name looked up is "README", not "README.".
    EXPECT_EQ(bundle.PathForResource("README", ""), fixture.folder / "README");
    // A folder directly inside the bundle counts as a resource too.
    EXPECT_EQ(bundle.PathForResource("en", "lproj"), fixture.folder / "en.lproj");
    // The first two are simply absent. The rest are not plain names of an entry in the bundle,
    // even where the target exists: "en.lproj/x" with "strings" is a real file inside it, yet is
    // refused for its separator. The type is checked as well: "x" with "/../../secret.txt" joins
    // to "x./../../secret.txt", which leads up to root.
    const std::pair<const char*, const char*> refused[] = {
        {"logo", "jpg"},
        {"missing", "png"},
        {"../secret", "txt"},
        {"..", ""},
        {".", ""},
        {"", "png"},
        {"en.lproj/x", "strings"},
        {"x", "/../../secret.txt"},
        {"secret", "./../txt"},
        {"/etc/passwd", ""},
    };
    for (const auto& [name, type] : refused)
        EXPECT_EQ(bundle.PathForResource(name, type), std::nullopt) << name << "." << type;
}

// Each value type must keep its kind: -7 stays an integer, 0.5 a real, and an empty string element
// becomes "" rather than a missing entry. Comparing with parsed JSON checks the whole tree at
// once.
TEST(PropertyListTest, ValuesAndMalformedLists) {
    const auto parsed = platform::PropertyList::Parse(R"(<plist><dict>
        <key>s</key><string>a &amp; b</string><key>n</key><integer>-7</integer><key>r</key><real>0.5</real>
        <key>t</key><true/><key>f</key><false/><key>e</key><string/>
        <key>d</key><dict><key>inner</key><array><integer>1</integer><string>x</string></array></dict>
    </dict></plist>)");
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(
        *parsed,
        platform::Dictionary::parse(
            R"({"s": "a & b", "n": -7, "r": 0.5, "t": true, "f": false, "e": "", "d": {"inner": [1, "x"]}})"));
    // One broken rule per case, in order: a value without a key, a key without a value, an
    // unsupported type, trailing characters in a number, an empty number, a bare text as root, two
    // roots, no plist element, and a list cut short. Any of them rejects the whole list; no
    // partial result is returned.
    for (const char* bad : {
             "<plist><dict><string>no key</string></dict></plist>",
             "<plist><dict><key>a</key><key>b</key><string/></dict></plist>",
             "<plist><dict><key>a</key><date>2026</date></dict></plist>",
             "<plist><dict><key>a</key><integer>1x</integer></dict></plist>",
             "<plist><dict><key>a</key><integer></integer></dict></plist>",
             "<plist><string>root</string></plist>",
             "<plist><dict/><dict/></plist>",
             "<dict><key>a</key><string/></dict>",
             "<plist><dict><key>a</key>",
         }) {
        EXPECT_EQ(platform::PropertyList::Parse(bad), std::nullopt) << bad;
    }
}

TEST(BundleTest, LanguageFolderBundleLooksUpLocalisedStrings) {
    testsupport::TempFolder root;
    const auto folder = root.Path() / "fr.lproj";
    std::filesystem::create_directory(folder);
    platform::File::WriteAtomic(folder / "Localizable.json",
                                std::string_view(R"({"Save": "Enregistrer", "n": 1})"));
    // A missing folder gives a null pointer, so callers must test the result before using it.
    EXPECT_EQ(Bundle::BundleWithPath(root.Path() / "missing.lproj"), nullptr);
    auto bundle = Bundle::BundleWithPath(folder);
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(bundle->LocalizedString("Save", "", ""), "Enregistrer");
    EXPECT_EQ(bundle->LocalizedString("Cancel", "", ""), "Cancel");          // no text: the key
    EXPECT_EQ(bundle->LocalizedString("Cancel", "Annuler", ""), "Annuler");  // or the value given
    EXPECT_EQ(bundle->LocalizedString("n", "", ""), "n");                    // not a text
    EXPECT_EQ(bundle->LocalizedString("Save", "", "Other"), "Save");         // no such table
    // The same bundle object gave "Enregistrer" a moment ago. Falling back to the key now shows
    // that the changed file is read again, and that a broken table acts like a missing one.
    platform::File::WriteAtomic(folder / "Localizable.json", std::string_view("{broken"));
    EXPECT_EQ(bundle->LocalizedString("Save", "", ""), "Save");
}

TEST(PropertyListTest, NestingIsLimited) {
    // Two levels of "<array>" with an empty leaf give
    // "<plist><array><array></array></array></plist>".
    const auto nested = [](int levels, const std::string& open, const std::string& leaf,
                           const std::string& close) {
        std::string xml = "<plist>";
        for (int i = 0; i < levels; ++i) xml += open;
        xml += leaf;
        for (int i = 0; i < levels; ++i) xml += close;
        return xml + "</plist>";
    };
    const int limit = platform::PropertyList::MaxDepth;
    EXPECT_TRUE(platform::PropertyList::Parse(nested(limit, "<array>", "", "</array>")).has_value());
    // The limit is inclusive: exactly that many arrays are accepted and one more is refused.
    EXPECT_EQ(platform::PropertyList::Parse(nested(limit + 1, "<array>", "", "</array>")), std::nullopt);
    const std::string dict = "<dict><key>k</key>";
    // The leaf counts as a level of its own. With dictionaries around a true value, limit - 1 of
    // them plus the leaf just fit, while limit of them put the leaf one level too deep.
    EXPECT_TRUE(platform::PropertyList::Parse(nested(limit - 1, dict, "<true/>", "</dict>")).has_value());
    EXPECT_EQ(platform::PropertyList::Parse(nested(limit, dict, "<true/>", "</dict>")), std::nullopt);
    // Deep enough to overflow the stack of a reader that recursed without a limit.
    EXPECT_EQ(platform::PropertyList::Parse(nested(200'000, "<array>", "", "</array>")), std::nullopt);
}
