#pragma once
// The start-up windows on a fresh engine and UI toolkit, with the demo game's own UI packages
// and a tip table the test writes.
#include "tests/src/ui/UiTestSupport.h"

#include <string>

namespace kx::test {

class StartUpTest : public UiTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The demo's packages "健康游戏公告" and "游戏更新" with their data file.
    void AddDemoPackages();
    // A tip table file of that text, loaded into TipCenter.
    void AddTips(const std::string& json);
    // The tips the window tests read: tips, sure, retry, error_title, update_title, doing_update.
    void AddStandardTips();

    // The text of the widget at a UI path ("更新提示界面/Txt_Tip"); "<missing>" when absent.
    static std::string TextAt(const std::string& path);
    static bool Showing(const std::string& windowName);

private:
    int m_tipFiles = 0;
};

} // namespace kx::test
