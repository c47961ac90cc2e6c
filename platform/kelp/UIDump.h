#pragma once
// What is on screen, for headless runs and tests: the visible top-level widgets in drawing order
// and everything under them. A window lists its content pane's
// controllers and children directly, the way paths name them ("更新提示界面/Btn_Sure"). Hidden
// children are listed as hidden, without their content.
#include <string>

namespace kx::kelp {

class UIDump {
public:
    // One line per widget, two spaces of indent per level:
    //   window 更新提示界面 1080x1920
    //     controller Ctrl_ExistError = 1 (err)
    //     text Txt_Tip "..."
    //     button Btn_Sure "重试"
    //     progress pb 50/100
    //     loader Image_Bg "LocalRes/Loading.png" 1080x1920 | failed | empty
    static std::string Text();
    // {"width":..,"height":..,"objects":[{"kind","name","visible",...,"children":[..]}]}
    static std::string Json();
};

} // namespace kx::kelp
