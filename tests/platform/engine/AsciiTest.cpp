/*
 * Checks ASCII-only case folding, comparison and trimming, with bytes above 0x7F as the cases that
 * must stay untouched.
 */
#include "platform/engine/Ascii.h"

#include <gtest/gtest.h>

namespace kx::engine {
namespace {

TEST(Ascii, CaseFoldsOnlyAsciiLetters) {
    EXPECT_EQ(ToLowerAscii("HTTP://Ex-AMPLE_\xC3\x89"), "http://ex-ample_\xC3\x89");
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    };
    // The last pair is a capital and a small accented e in UTF-8. Their second bytes differ, 89
    // and A9, and must not be folded together.
    for (auto c : {Case{"OSXEditor", "osxeditor", true}, Case{"abc", "abd", false}, Case{"abc", "ab", false},
                   Case{"", "", true}, Case{"\xC3\x89", "\xC3\xA9", false}})
        EXPECT_EQ(EqualsIgnoreCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
}

TEST(Ascii, PrefixesAndSuffixesIgnoreCase) {
    EXPECT_TRUE(StartsWithIgnoreCase("HTTPS://x", "https://"));
    EXPECT_TRUE(StartsWithIgnoreCase("jar:file://a", "JAR:FILE://"));
    EXPECT_FALSE(StartsWithIgnoreCase("http:/", "http://"));
    EXPECT_FALSE(StartsWithIgnoreCase("xhttp://", "http://"));
    EXPECT_TRUE(EndsWithIgnoreCase("Ui/Main.PNG", ".png"));
    // The text is shorter than the suffix, so the length has to be checked before comparing from
    // the end.
    EXPECT_FALSE(EndsWithIgnoreCase("png", ".png"));
    EXPECT_FALSE(EndsWithIgnoreCase("a.png.txt", ".png"));
}

TEST(Ascii, TrimRemovesAsciiWhiteSpaceAround) {
    EXPECT_EQ(TrimAscii(" \t\r\n\v\fVirtual Box \n"), "Virtual Box");
    EXPECT_EQ(TrimAscii(" \n "), "");
    EXPECT_EQ(TrimAscii("\xC2\xA0x\xC2\xA0"), "\xC2\xA0x\xC2\xA0"); // a UTF-8 no-break space is not ASCII
}

} // namespace
} // namespace kx::engine
