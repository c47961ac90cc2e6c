/*
 * Checks how a jar URL is taken apart and how it leads to data inside a package. The first test
 * works on strings alone. The second reads single entries from a small zip, and the third opens
 * whole bundles that are themselves entries of a package. The last two build their packages in a
 * temporary directory, and the third also points the application's cache path there for its
 * duration.
 */
#include "ContentTestSupport.h"

#include "platform/engine/Application.h"
#include "platform/engine/content/BundleContents.h"
#include "platform/engine/content/BundleWriter.h"
#include "platform/engine/content/JarUrl.h"
#include "platform/engine/content/ZipWriter.h"

namespace kx::engine::test {
namespace {

// Recognising a jar URL and splitting it are checked separately, since a URL can have the right
// prefix and still be refused.
TEST(JarUrlTest, SplitsIntoPackageAndEntry) {
    struct Case {
        const char* url;
        bool jar;
        const char* package; // nullptr: refused
        const char* entry;
    };
    // The split falls at the first "!/". In "/a!b.apk!/x!/y" the first exclamation mark is
    // followed by 'b', so it belongs to the package name, and the later "!/" stays in the entry.
    // The prefix matches in any case, and an empty entry is accepted.
    const Case cases[] = {
        {"jar:file:///data/app/game.apk!/assets/ui.bundle", true, "/data/app/game.apk", "assets/ui.bundle"},
        {"JAR:FILE:///a.apk!/x", true, "/a.apk", "x"},
        {"jar:file:///a.apk!/", true, "/a.apk", ""},
        {"jar:file:///a!b.apk!/x!/y", true, "/a!b.apk", "x!/y"},
        {"jar:file:///a.apk", true, nullptr, nullptr},
        {"file:///a.apk!/x", false, nullptr, nullptr},
        {"jar:file:/", false, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(IsJarUrl(c.url), c.jar);
        std::string error;
        auto jar = SplitJarUrl(c.url, &error);
        ASSERT_EQ(jar.has_value(), c.package != nullptr);
        if (jar) {
            EXPECT_EQ(jar->package, c.package);
            EXPECT_EQ(jar->entry, c.entry);
        } else {
            // The refused rows share one message that repeats the URL whole, whether the prefix or
            // the separator was missing.
            EXPECT_EQ(error, std::string("Malformed jar URL ") + c.url + " (no \"!/\")");
        }
    }
}

TEST(JarUrlTest, ReadsAnEntryOrSaysWhyNot) {
    TempDir dir;
    ZipWriter zip;
    zip.Add("assets/a.txt", "in the package");
    std::string error;
    ASSERT_TRUE(zip.Write(dir / "app.apk", error)) << error;
    const std::string package = (dir / "app.apk").string();

    // The error argument may be left out.
    EXPECT_EQ(ReadJarEntry("jar:file://" + package + "!/assets/a.txt"), "in the package");
    EXPECT_FALSE(ReadJarEntry("jar:file://" + package + "!/assets/b.txt", &error));
    // The message gives the package as a plain path, not as the URL that was asked for.
    EXPECT_EQ(error, package + " has no entry assets/b.txt");
    // The entry part here is "../a.txt"; a path that climbs out must not be looked up.
    EXPECT_FALSE(ReadJarEntry("jar:file://" + package + "!/../a.txt", &error));
    EXPECT_FALSE(ReadJarEntry("jar:file://" + (dir / "none.apk").string() + "!/a.txt", &error));
    // The string was used by the calls above, but those named app.apk, so this text can only come
    // from the last call.
    EXPECT_NE(error.find("none.apk"), std::string::npos) << error;
}

TEST(JarUrlTest, BundlesInsideThePackageOpenSmallOrLargeAndLeaveNoCopy) {
    TempDir dir;
    // Letters that hardly compress, so the large bundle stays large inside the package.
    std::string noise(6 << 20, 'a');
    // The product for seed 7 already exceeds 32 bits and wraps, which is well defined for unsigned
    // values.
    uint32_t seed = 7;
    for (char& c : noise)
        c = static_cast<char>('a' + ((seed = seed * 1103515245u + 12345u) >> 16) % 26);
    std::string error;
    ZipWriter package;
    // Each bundle is written to disk first and its bytes are then added to the package as one
    // entry, giving a zip inside a zip.
    for (const auto& [name, text] : {std::pair<std::string, std::string>{"small", "tiny"}, {"large", noise}}) {
        BundleWriter bundle(name + ".bundle");
        bundle.Add("Assets/Data/" + name + ".txt", text);
        ASSERT_TRUE(bundle.Write(dir / (name + ".bundle"), error)) << error;
        package.Add("assets/" + name + ".bundle", ReadFile(dir / (name + ".bundle")));
    }
    ASSERT_TRUE(package.Write(dir / "app.apk", error)) << error;
    // Set before the first Open, so that any copy made for reading lands where the end of the test
    // looks.
    Application::SetTemporaryCachePath((dir / "cache").string());
    for (const char* name : {"small", "large"}) {
        SCOPED_TRACE(name);
        const std::string url = "jar:file://" + (dir / "app.apk").string() + "!/assets/" + name + ".bundle";
        auto contents = BundleContents::Open(url, error);
        ASSERT_TRUE(contents) << error;
        // The contents go by the URL they were opened with, even if the bytes were read from
        // elsewhere.
        EXPECT_EQ(contents->path(), url);
        auto text = contents->zip().Read("Assets/Data/" + std::string(name) + ".txt", &error);
        ASSERT_TRUE(text) << error;
        // The conversion to std::string makes this compare text; two C strings would compare as
        // pointers.
        EXPECT_EQ(*text, name == std::string("small") ? "tiny" : noise);
    }
    std::error_code ec;
    // Each contents object went out of scope at the end of its pass, so no copy may remain. The
    // folder may also never have been made.
    EXPECT_TRUE(!std::filesystem::exists(dir / "cache" / "PackagedBundles") ||
                std::filesystem::is_empty(dir / "cache" / "PackagedBundles", ec));
    // The path is static and would otherwise still point into this test's directory.
    Application::SetTemporaryCachePath("");
}

} // namespace
} // namespace kx::engine::test
