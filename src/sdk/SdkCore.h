#pragma once
// Calls into the native SDK core "zuzoruda". The library is opened at the first call by its name
// (the platform's file name for it: next to the running program first, then through the normal
// library search path); each entry is looked up by name at its first call and its address kept.
// A missing library or entry fails that call with an InvalidOperationException naming the entry,
// and is looked for again at the next call.
//
//   KX_SDK(CAccountLogin)();
//   std::optional<std::string> name = sdkcore::TakeText(KX_SDK(CAccountGetName)());
#include "platform/sdkcore/zuzoruda.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kx::sdkcore {

// "lib<name>.so" here.
std::string LibraryFileName(std::string_view name);

// Opens this file instead of searching for the library (tests, an application that ships the
// core elsewhere). Takes effect when the library has not been opened yet; empty restores the search.
void SetLibraryPath(std::string path);

// One entry: its name and, once found, its address.
struct EntrySlot {
    const char* name;
    std::atomic<void*> address{nullptr};
};
// The entry's address, looked up when not known yet; throws when it cannot be found.
void* Resolve(EntrySlot& slot);

// Copies a text result of the core and releases it with free; null stays null.
std::optional<std::string> TakeText(char* text);
// A text argument: null for an empty optional.
inline const char* Arg(const std::optional<std::string>& text) {
    return text ? text->c_str() : nullptr;
}

} // namespace kx::sdkcore

// The typed address of a core entry, spelled as the core spells it.
#define KX_SDK(entry)                                                                                       \
    ([]() {                                                                                                 \
        static ::kx::sdkcore::EntrySlot kx_sdk_slot{#entry};                                                \
        void* kx_sdk_address = kx_sdk_slot.address.load(std::memory_order_acquire);                         \
        if (!kx_sdk_address) kx_sdk_address = ::kx::sdkcore::Resolve(kx_sdk_slot);                          \
        return reinterpret_cast<decltype(&::entry)>(kx_sdk_address);                                        \
    }())
