/*
 * Looks the handle up in the World on every query, so a Scene holds no pointer to scene data and
 * reads as invalid once the World no longer finds its handle.
 */
#include "platform/engine/Scene.h"

#include "platform/engine/detail/World.h"

namespace kx::engine {

namespace {
const detail::SceneData* Data(int handle) {
    // 0 is the handle of a default-constructed Scene.
    if (handle == 0) return nullptr;
    return detail::World::Get().FindScene(handle);
}
// A static string, because name() and path() return references.
const std::string& Empty() {
    static const std::string empty;
    return empty;
}
} // namespace

bool Scene::IsValid() const {
    return Data(m_handle) != nullptr;
}
bool Scene::isLoaded() const {
    return IsValid();
}
const std::string& Scene::name() const {
    return IsValid() ? Data(m_handle)->name : Empty();
}
const std::string& Scene::path() const {
    return IsValid() ? Data(m_handle)->path : Empty();
}
int Scene::buildIndex() const {
    return IsValid() ? Data(m_handle)->buildIndex : -1;
}
int Scene::rootCount() const {
    return IsValid() ? static_cast<int>(Data(m_handle)->roots.size()) : 0;
}
std::vector<GameObject*> Scene::GetRootGameObjects() const {
    return IsValid() ? Data(m_handle)->roots : std::vector<GameObject*>{};
}

} // namespace kx::engine
