/*
 * Holds the one shared content backend, built as EngineIO on first access.
 */
#include "src/content/ContentIO.h"

#include "src/content/EngineIO.h"

namespace kx {

ContentBundle::~ContentBundle() = default;
ContentRequest::~ContentRequest() = default;
ContentIO::~ContentIO() = default;

namespace {

std::shared_ptr<ContentIO>& Installed() {
    static std::shared_ptr<ContentIO> io = std::make_shared<EngineIO>();
    return io;
}

} // namespace

ContentIO& ContentIO::Current() {
    return *Installed();
}

// The argument must not be null, since Current dereferences it unchecked. References obtained
// earlier may dangle once the old backend is released.
void ContentIO::Install(std::shared_ptr<ContentIO> io) {
    Installed() = std::move(io);
}

} // namespace kx
