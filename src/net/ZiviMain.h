#pragma once

#include "src/net/Event.h"

#include "platform/engine/Behaviour.h"

namespace kx {

// Drains the in- and out-queues every frame and owns the packet client's lifetime.
class ZiviMain : public engine::Behaviour, public EventReceiver {
public:
    // Creates the packet client (a second one is refused with its error).
    virtual void initZiviClient();
    void Update() override;

    const EventMethodTable& GetEventMethods() const override;
    std::string ToString() const override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

} // namespace kx
