#pragma once
// Simulated input for headless runs and tests. A path names widgets from the root by name,
// separated by '/': the first part is a top-level widget (a window by its name), the next ones
// children; a window's content pane is passed through ("更新提示界面/Btn_Sure").
#include "platform/kelp/GObject.h"

#include <string_view>

namespace kx::kelp {

class UIInput {
public:
    // The widget at `path`, or null.
    static Ref<GObject> Find(std::string_view path);
    // Clicks the button at `path` when a player could: it exists, is a button and is visible on
    // the stage. Otherwise nothing happens, a warning says why, and the result is false.
    static bool Click(std::string_view path);
};

} // namespace kx::kelp
