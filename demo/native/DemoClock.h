#pragma once
// The first demo's only component: logs a tick each interval of real time and quits the
// application once quitAfter seconds have passed.
#include "platform/engine/Behaviour.h"

namespace kx::demo {

class DemoClock : public engine::Behaviour {
public:
    float interval = 1;
    float quitAfter = 3;

    void VisitFields(engine::FieldVisitor& v) override;

protected:
    void Start() override;

private:
    engine::FrameTask Run();
};

} // namespace kx::demo
