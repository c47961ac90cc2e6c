#pragma once
// A page switch of a component: a list of named pages, one selected. Children tied to it by a
// gear show only on their pages.
#include "platform/engine/Signal.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kx::kelp {

class Controller : public std::enable_shared_from_this<Controller> {
public:
    Controller(std::string name, std::vector<std::string> pages, int selected = 0);

    const std::string& name() const { return m_name; }
    int pageCount() const { return static_cast<int>(m_pages.size()); }
    const std::vector<std::string>& pages() const { return m_pages; }
    // Empty for an index that is no page.
    std::string GetPageName(int index) const;

    int selectedIndex() const { return m_selected; }
    int previousIndex() const { return m_previous; }
    // An index that is no page is refused with a warning.
    void SetSelectedIndex(int index);
    std::string selectedPage() const { return GetPageName(m_selected); }
    void SetSelectedPage(std::string_view pageName);

    // Emitted after the selection changed.
    engine::Signal<> onChanged;

    bool isDisposed() const { return m_disposed; }
    void Dispose();

private:
    std::string m_name;
    std::vector<std::string> m_pages;
    int m_selected = 0;
    int m_previous = -1;
    bool m_disposed = false;
};

} // namespace kx::kelp
