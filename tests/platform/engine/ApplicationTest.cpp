/*
 * Checks the application, device and screen values that the engine reports, partly against fixed
 * tables and partly against the machine that runs the tests. Pure functions such as
 * ClassifyReachability get tables of inputs, while values set on Application are read back through
 * its getters. The tests share the EngineTest fixture, so an Engine::Reset comes before and after
 * each one. Two tests also reset in the middle to see what outlives it: the device id does, a quit
 * request does not.
 */
#include "EngineTestSupport.h"

#include "platform/engine/Application.h"
#include "platform/engine/NetworkInterfaces.h"
#include "platform/engine/Screen.h"
#include "platform/engine/SystemInfo.h"
#include "tests/support/Files.h"

#include <filesystem>
#include <unistd.h>

namespace kx::engine::test {
namespace {

namespace fs = std::filesystem;
using ApplicationFacts = EngineTest;

TEST_F(ApplicationFacts, ReachabilityComesFromTheUpInterfacesWithAddresses) {
    struct Case {
        std::vector<NetworkInterface> interfaces;
        NetworkReachability expected;
    };
    // The three flags are up, loopback and has an address. lo, wifiDown and bare each fail a
    // different condition, so even a list of all three is NotReachable. In the last case wifi wins
    // although mobile comes first, so list order must not decide.
    const NetworkInterface lo{"lo", true, true, true}, wifi{"wlan0", true, false, true},
        wifiDown{"wlan0", false, false, true}, bare{"eth0", true, false, false},
        mobile{"rmnet0", true, false, true};
    const Case cases[] = {
        {{}, NetworkReachability::NotReachable},
        {{lo}, NetworkReachability::NotReachable},
        {{lo, wifiDown, bare}, NetworkReachability::NotReachable},
        {{lo, mobile}, NetworkReachability::ReachableViaCarrierDataNetwork},
        {{mobile, wifi}, NetworkReachability::ReachableViaLocalAreaNetwork},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClassifyReachability(c.interfaces), c.expected);

    Application::OverrideInternetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
    // nullopt removes the override and the getter goes back to the live interfaces. The expected
    // value is read from the same host, so the check holds with or without a network.
    Application::OverrideInternetReachability(std::nullopt);
    EXPECT_EQ(Application::internetReachability(), ClassifyReachability(ReadNetworkInterfaces()));
}

TEST_F(ApplicationFacts, PlatformIsAndroidByDefaultAndNamesRoundTrip) {
    EXPECT_EQ(Application::platform(), RuntimePlatform::Android);
    EXPECT_TRUE(Application::isMobilePlatform());
    EXPECT_FALSE(Application::isEditor());
    for (auto p : {RuntimePlatform::Android, RuntimePlatform::IPhonePlayer, RuntimePlatform::WindowsEditor,
                   RuntimePlatform::OSXEditor, RuntimePlatform::WebGLPlayer, RuntimePlatform::LinuxPlayer})
        EXPECT_EQ(ParseRuntimePlatform(ToString(p)), p);
    EXPECT_EQ(ParseRuntimePlatform("osxeditor"), RuntimePlatform::OSXEditor);
    EXPECT_EQ(ParseRuntimePlatform("Amiga"), std::nullopt);
    Application::SetPlatform(RuntimePlatform::WindowsEditor);
    EXPECT_TRUE(Application::isEditor());
}

TEST_F(ApplicationFacts, LanguageFollowsTheLocale) {
    // For Chinese the region picks the script, CN simplified and TW traditional. A codeset suffix
    // such as .UTF-8 must not disturb the match.
    const std::pair<const char*, SystemLanguage> cases[] = {
        {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
        {"zh_TW", SystemLanguage::ChineseTraditional},
        {"en_US.UTF-8", SystemLanguage::English},
        {"ja_JP", SystemLanguage::Japanese},
        {"nb_NO", SystemLanguage::Norwegian},
        {"C", SystemLanguage::Unknown},
    };
    for (auto [locale, language] : cases)
        EXPECT_EQ(LanguageFromLocale(locale), language) << locale;
    EXPECT_STREQ(ToString(SystemLanguage::ChineseSimplified), "ChineseSimplified");
    Application::SetSystemLanguage(SystemLanguage::Korean);
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::Korean);
}

TEST_F(ApplicationFacts, TheDeviceIdIsStablePerDataDirectory) {
    fs::path base = kx::test::MakeTempDir("kx_device");
    // Neither folder may exist yet, so that an id left by an earlier run cannot be picked up.
    fs::remove_all(base);
    Application::SetPersistentDataPath((base / "one").string());
    const std::string first = SystemInfo::deviceUniqueIdentifier();
    EXPECT_EQ(first.size(), 32u);
    Engine::Reset();
    Application::SetPersistentDataPath((base / "one").string());
    EXPECT_EQ(SystemInfo::deviceUniqueIdentifier(), first);
    // The path changes here without a reset, so an id remembered for the first folder must not be
    // returned for the second.
    Application::SetPersistentDataPath((base / "two").string());
    EXPECT_NE(SystemInfo::deviceUniqueIdentifier(), first);
    fs::remove_all(base);
}

TEST_F(ApplicationFacts, QuitIsARequestAndResetClearsIt) {
    EXPECT_FALSE(Application::quitRequested());
    Application::Quit(3);
    EXPECT_TRUE(Application::quitRequested());
    EXPECT_EQ(Application::exitCode(), 3);
    Engine::Reset();
    EXPECT_FALSE(Application::quitRequested());
}

TEST_F(ApplicationFacts, DeviceAndScreenFactsHaveSensibleValues) {
    EXPECT_GT(SystemInfo::systemMemorySize(), 0);
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(SystemInfo::operatingSystem().rfind("Linux ", 0), 0u);
    EXPECT_FALSE(SystemInfo::deviceModel().empty());
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::sleepTimeout(), SleepTimeout::SystemSetting);
}

} // namespace
} // namespace kx::engine::test
