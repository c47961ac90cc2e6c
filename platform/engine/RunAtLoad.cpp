#include "platform/engine/RunAtLoad.h"

#include "platform/engine/RunLogged.h"

#include <vector>

namespace kx::engine {

namespace {
struct Registered {
    std::vector<std::function<void()>> functions;
    std::size_t ran = 0; // functions[0, ran) have run
};

Registered& TheList() {
    static Registered* list = new Registered();
    return *list;
}
} // namespace

bool RunAtLoad::Register(std::function<void()> fn) {
    TheList().functions.push_back(std::move(fn));
    return true;
}

void RunAtLoad::RunAll() {
    Registered& list = TheList();
    while (list.ran < list.functions.size()) {
        auto fn = list.functions[list.ran++];
        RunLogged(fn);
    }
}

void RunAtLoad::ResetForTests() {
    TheList().ran = 0;
}

} // namespace kx::engine
