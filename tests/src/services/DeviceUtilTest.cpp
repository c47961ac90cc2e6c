#include "src/services/DeviceUtil.h"

#include "platform/engine/Application.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/SystemInfo.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kx {
namespace {

using engine::InterfaceAddress;
using engine::InterfaceDetails;

class DeviceUtilTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("kx-device-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        engine::Application::SetPersistentDataPath(dir.string());
    }
    void TearDown() override {
        DeviceUtil::ClearOverrides();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    engine::LogCapture log;
};

TEST_F(DeviceUtilTest, TheAddressesAreThoseOfTheLastInterfaceListed) {
    struct Case {
        const char* name;
        std::vector<InterfaceAddress> addresses;
        std::vector<InterfaceDetails> interfaces;
        const char* ip;
        const char* mac;
    } cases[] = {
        {"no interfaces", {}, {}, "", ""},
        {"loopback, then Wi-Fi",
         {{"lo", "127.0.0.1"}, {"wlan0", "192.0.2.7"}},
         {{"lo", "lo", "Loopback", "000000000000"}, {"wlan0", "brcmfmac", "Wireless80211", "02AABBCCDDEE"}},
         "192.0.2.7",
         "02AABBCCDDEE"},
        {"Wi-Fi, then loopback",
         {{"wlan0", "192.0.2.7"}, {"lo", "127.0.0.1"}},
         {{"wlan0", "brcmfmac", "Wireless80211", "02AABBCCDDEE"}, {"lo", "lo", "Loopback", "000000000000"}},
         "127.0.0.1",
         "000000000000"},
        {"two addresses on one interface",
         {{"eth0", "198.51.100.1"}, {"eth0", "198.51.100.2"}},
         {},
         "198.51.100.2",
         ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DeviceUtil::LastIPv4(c.addresses), c.ip) << c.name;
        EXPECT_EQ(DeviceUtil::LastHardwareAddress(c.interfaces), c.mac) << c.name;
    }
    EXPECT_TRUE(log.Contains("Name = wlan0, Des =brcmfmac, Type = Wireless80211 , Mac地址 = 02AABBCCDDEE"));
}

TEST_F(DeviceUtilTest, OnThisMachineTheFactsComeFromTheSystem) {
    const auto addresses = engine::ReadIPv4Addresses();
    EXPECT_EQ(DeviceUtil::IpAddress(), addresses.empty() ? "" : addresses.back().address);
    ASSERT_FALSE(addresses.empty()) << "every machine has its loopback address";
    const auto interfaces = engine::ReadInterfaceDetails();
    const auto lo =
        std::find_if(interfaces.begin(), interfaces.end(), [](auto& i) { return i.name == "lo"; });
    ASSERT_NE(lo, interfaces.end());
    EXPECT_EQ(lo->typeName, "Loopback");
    EXPECT_EQ(DeviceUtil::MacAddress(), interfaces.back().hardwareAddress);
    EXPECT_EQ(DeviceUtil::DeviceType(), "Android");
    EXPECT_EQ(DeviceUtil::SystemVersion(), engine::SystemInfo::operatingSystem());
}

TEST_F(DeviceUtilTest, TheDefaultRouteNamesTheInterfaceThatReachability) {
    const char* table = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\n"
                        "wlan0\t0002A8C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\n"
                        "rmnet0\t00000000\t0102A8C0\t0002\t0\t0\t0\t00000000\n" // default, but not up
                        "wlan0\t00000000\t0102A8C0\t0003\t0\t0\t0\t00000000\n";
    EXPECT_EQ(engine::DefaultRouteInterfaceIn(table), "wlan0");
    EXPECT_EQ(engine::DefaultRouteInterfaceIn("Iface\tDestination\n"), std::nullopt);
    EXPECT_TRUE(engine::IsMobileDataInterface("rmnet_data0"));
    EXPECT_FALSE(engine::IsMobileDataInterface("wlan0"));
    EXPECT_FALSE(engine::IsWirelessInterface("../../etc"));
}

TEST_F(DeviceUtilTest, DeviceSettingsOverrideEveryFact) {
    DeviceUtil::ApplySettings({{"device.model", "Pixel 7"},
                               {"device.os", "Android OS 14 / API-34"},
                               {"device.language", "ChineseSimplified"},
                               {"device.reachability", "ReachableViaCarrierDataNetwork"},
                               {"device.ipAddress", "10.1.2.3"},
                               {"device.macAddress", "020000000001"},
                               {"other", "ignored"}});
    EXPECT_EQ(DeviceUtil::DeviceModel(), "Pixel 7");
    EXPECT_EQ(DeviceUtil::SystemVersion(), "Android OS 14 / API-34");
    EXPECT_EQ(DeviceUtil::GetSystemLanguage(), "ChineseSimplified");
    EXPECT_TRUE(DeviceUtil::NetAvailable());
    EXPECT_FALSE(DeviceUtil::IsWifi());
    EXPECT_EQ(DeviceUtil::IpAddress(), "10.1.2.3");
    EXPECT_EQ(DeviceUtil::MacAddress(), "020000000001");
    DeviceUtil::ApplySettings({{"device.reachability", "NotReachable"}});
    EXPECT_FALSE(DeviceUtil::NetAvailable());
    DeviceUtil::ApplySettings({{"device.language", "Klingon"}});
    EXPECT_TRUE(log.Contains("device.language: unknown language 'Klingon'"));
    EXPECT_EQ(DeviceUtil::GetSystemLanguage(), "ChineseSimplified");
}

TEST_F(DeviceUtilTest, TheIdentifierIsDerivedNeverTheRawDeviceId) {
    const std::string raw = engine::SystemInfo::deviceUniqueIdentifier();
    const std::string id = DeviceUtil::UUID();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_NE(id, raw);
    EXPECT_EQ(id.find(raw.substr(0, 8)), std::string::npos);
    EXPECT_EQ(DeviceUtil::UUID(), id) << "stable";
    DeviceUtil::ApplySettings({{"device.appId", "com.other.game"}});
    EXPECT_NE(DeviceUtil::UUID(), id) << "another application gets another identifier";
    DeviceUtil::ApplySettings({{"device.uuid", "emulated-phone"}});
    EXPECT_EQ(DeviceUtil::UUID(), "emulated-phone");
}

} // namespace
} // namespace kx
