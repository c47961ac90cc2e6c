#pragma once
// A placeholder shape; scene objects are shown in it through a GoWrapper.
#include "platform/kelp/GObject.h"
#include "platform/kelp/GoWrapper.h"

namespace kx::kelp {

class GGraph : public GObject {
public:
    const char* kindName() const override { return "graph"; }

    const std::shared_ptr<GoWrapper>& nativeObject() const { return m_native; }
    // Hosts the wrapper; an earlier, different wrapper is disposed.
    void SetNativeObject(const std::shared_ptr<GoWrapper>& wrapper);

    // Disposes the hosted wrapper too.
    void Dispose() override;

private:
    std::shared_ptr<GoWrapper> m_native;
};

} // namespace kx::kelp
