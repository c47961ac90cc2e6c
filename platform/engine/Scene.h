#pragma once
// A handle to a loaded (or once loaded) scene. Cheap to copy; reads as invalid once unloaded.
#include <string>
#include <vector>

namespace kx::engine {

class GameObject;

class Scene {
public:
    Scene() = default;
    explicit Scene(int handle) : m_handle(handle) {}

    int handle() const { return m_handle; }
    bool IsValid() const;
    bool isLoaded() const;
    // Empty texts and build index -1 for an invalid scene.
    const std::string& name() const;
    const std::string& path() const;
    int buildIndex() const;
    int rootCount() const;
    std::vector<GameObject*> GetRootGameObjects() const;

    friend bool operator==(Scene a, Scene b) { return a.m_handle == b.m_handle; }

private:
    int m_handle = 0;
};

} // namespace kx::engine
