/*
 * Keeps the registered functions in one list with a mark of how many have run, so a later RunAll
 * starts only the newer ones.
 */
#include "platform/engine/RunAtLoad.h"

#include "platform/engine/RunLogged.h"

#include <algorithm>
#include <vector>

namespace kx::engine {

namespace {
struct Registered {
    std::vector<RunAtLoad::Function> functions;
    std::size_t ran = 0; // functions[0, ran) have run
};

Registered& TheList() {
    static Registered* list = new Registered();
    return *list;
}
} // namespace

bool RunAtLoad::Register(Function fn) {
    auto& functions = TheList().functions;
    if (!fn || std::find(functions.begin(), functions.end(), fn) != functions.end()) return false;
    functions.push_back(fn);
    return true;
}

void RunAtLoad::RunAll() {
    Registered& list = TheList();
    while (list.ran < list.functions.size()) {
        // The mark moves before the call, so a function that calls RunAll itself is not started
        // again.
        Function fn = list.functions[list.ran++];
        RunLogged(fn);
    }
}

void RunAtLoad::ResetForTests() {
    TheList().ran = 0;
}

} // namespace kx::engine
