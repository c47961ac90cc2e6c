/*
 * Keeps the selected page index valid and tells listeners when it changes. Selecting by name looks
 * up the index and goes through SetSelectedIndex.
 */
#include "platform/kelp/Controller.h"

#include "platform/kelp/Log.h"

namespace kx::kelp {

Controller::Controller(std::string name, std::vector<std::string> pages, int selected)
    : m_name(std::move(name)), m_pages(std::move(pages)) {
    // An index outside the pages leaves the default 0, even when there are no pages.
    if (selected >= 0 && selected < pageCount()) m_selected = selected;
}

std::string Controller::GetPageName(int index) const {
    return index >= 0 && index < pageCount() ? m_pages[index] : std::string();
}

void Controller::SetSelectedIndex(int index) {
    if (m_disposed) return;
    if (index < 0 || index >= pageCount()) {
        LogWarning("Controller '" + m_name + "' has no page " + std::to_string(index));
        return;
    }
    if (index == m_selected) return;
    // Both indices are set before the emit, so handlers going from page 0 to 2 read 0 and 2.
    m_previous = m_selected;
    m_selected = index;
    RunGuarded("controller change handler", [&] { onChanged.Emit(); });
}

void Controller::SetSelectedPage(std::string_view pageName) {
    for (int i = 0; i < pageCount(); ++i)
        if (m_pages[i] == pageName) return SetSelectedIndex(i);
    LogWarning("Controller '" + m_name + "' has no page '" + std::string(pageName) + "'");
}

void Controller::Dispose() {
    m_disposed = true;
    onChanged.Clear();
}

} // namespace kx::kelp
