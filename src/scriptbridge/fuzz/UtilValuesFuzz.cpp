// The loose value conversions scripts and configs call with any text: Int, Long, Float, Uid,
// md5 and JSON texts read as numbers or flags.
#include "src/scriptbridge/Util.h"

#include <rapidjson/document.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using kx::Util;
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto guarded = [](auto convert) {
        try {
            convert();
        } catch (const std::exception&) {
            // Refusing a text that holds no such number is the conversion's answer.
        }
    };
    guarded([&] { (void)Util::Int(text); });
    guarded([&] { (void)Util::Long(text); });
    guarded([&] { (void)Util::Float(text); });
    guarded([&] { (void)Util::Uid(text); });
    // A JSON text member read as a number or flag, as GetJsonValue reads a config.
    rapidjson::Document doc(rapidjson::kObjectType);
    doc.AddMember("v", rapidjson::Value(text.data(), static_cast<rapidjson::SizeType>(text.size()), doc.GetAllocator()),
                  doc.GetAllocator());
    guarded([&] { (void)Util::GetJsonValue<bool>(doc, "v"); });
    guarded([&] { (void)Util::GetJsonValue<int32_t>(doc, "v"); });
    guarded([&] { (void)Util::GetJsonValue<int64_t>(doc, "v"); });
    guarded([&] { (void)Util::GetJsonValue<float>(doc, "v"); });
    if (Util::md5(text).size() != 32) std::abort();
    return 0;
}
