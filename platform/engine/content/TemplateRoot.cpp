/*
 * Creates the templates' parent on first use and keeps it in a static Ref, which reads null once
 * the object is destroyed.
 */
#include "platform/engine/content/TemplateRoot.h"

#include "platform/engine/GameObject.h"

namespace kx::engine {

Transform& TemplateRoot() {
    static Ref<GameObject> root;
    if (!root) {
        GameObject* holder = GameObject::Create("[Templates]");
        holder->SetActive(false);
        DontDestroyOnLoad(holder);
        root = holder;
    }
    return root->transform();
}

} // namespace kx::engine
