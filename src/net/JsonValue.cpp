#include "src/net/JsonValue.h"

#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace kx {

namespace {

// A parsed document and everything it needs in one allocation: the pool's first chunk is inline,
// so a small reply costs one block (freed by whichever thread drops the last reference), and a
// larger one grows in chunks sized by its text instead of a fixed 64 KB.
struct ParsedDocument {
    static constexpr size_t kInlineBytes = 768;

    explicit ParsedDocument(size_t chunkBytes)
        : pool(inlineChunk, sizeof inlineChunk, chunkBytes, &base), doc(&pool, kParseStackBytes, &base) {}
    ParsedDocument(const ParsedDocument&) = delete;
    ParsedDocument& operator=(const ParsedDocument&) = delete;

    static constexpr size_t kParseStackBytes = 1024;
    static constexpr size_t kMaxChunkBytes = 64 * 1024;

    rapidjson::CrtAllocator base;
    alignas(std::max_align_t) char inlineChunk[kInlineBytes];
    rapidjson::MemoryPoolAllocator<> pool;
    rapidjson::Document doc;
};

} // namespace

JsonPtr ParseJson(std::string_view text, std::string* error) {
    const size_t chunkBytes = std::clamp<size_t>(text.size() * 2, 4096, ParsedDocument::kMaxChunkBytes);
    auto parsed = std::make_shared<ParsedDocument>(chunkBytes);
    rapidjson::Document& doc = parsed->doc;
    // Iterative: nesting depth from the network cannot exhaust the stack. Bounded by the length,
    // never by a terminator: validation looks past a truncated UTF-8 sequence.
    constexpr unsigned flags = rapidjson::kParseValidateEncodingFlag | rapidjson::kParseIterativeFlag;
    doc.Parse<flags>(text.data(), text.size());
    if (doc.HasParseError()) {
        if (error) {
            *error = std::string(rapidjson::GetParseError_En(doc.GetParseError())) + " (offset " +
                     std::to_string(doc.GetErrorOffset()) + ")";
        }
        return nullptr;
    }
    const rapidjson::Value* root = &doc;
    return JsonPtr(std::move(parsed), root);
}

bool NestsDeeperThan(const rapidjson::Value& value, int levels) {
    if (!value.IsArray() && !value.IsObject()) return false;
    if (levels <= 0) return true;
    if (value.IsArray()) {
        for (const auto& element : value.GetArray())
            if (NestsDeeperThan(element, levels - 1)) return true;
        return false;
    }
    for (const auto& member : value.GetObject())
        if (NestsDeeperThan(member.value, levels - 1)) return true;
    return false;
}

JsonPtr MakeEmptyJsonObject() {
    auto doc = std::make_shared<rapidjson::Document>();
    doc->SetObject();
    return doc;
}

namespace {

using TextWriter = rapidjson::Writer<rapidjson::StringBuffer>;

// Writes a scalar, or opens an object or array and returns true (its members follow).
bool WriteOrOpen(TextWriter& writer, const rapidjson::Value& value) {
    switch (value.GetType()) {
    case rapidjson::kNullType:
        writer.Null();
        return false;
    case rapidjson::kFalseType:
        writer.Bool(false);
        return false;
    case rapidjson::kTrueType:
        writer.Bool(true);
        return false;
    case rapidjson::kStringType:
        writer.String(value.GetString(), value.GetStringLength());
        return false;
    case rapidjson::kNumberType:
        if (value.IsInt())
            writer.Int(value.GetInt());
        else if (value.IsUint())
            writer.Uint(value.GetUint());
        else if (value.IsInt64())
            writer.Int64(value.GetInt64());
        else if (value.IsUint64())
            writer.Uint64(value.GetUint64());
        else
            writer.Double(value.GetDouble());
        return false;
    case rapidjson::kObjectType:
        writer.StartObject();
        return true;
    case rapidjson::kArrayType:
        writer.StartArray();
        return true;
    }
    return false;
}

} // namespace

std::string JsonToText(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    TextWriter writer(buffer);
    // An explicit stack instead of Accept's recursion: a value nested as deep as its text allows
    // (the iterative parse takes any depth) cannot exhaust the thread's stack here either.
    struct Open {
        const rapidjson::Value* value;
        rapidjson::SizeType next;
    };
    std::vector<Open> open;
    if (WriteOrOpen(writer, value)) open.push_back({&value, 0});
    while (!open.empty()) {
        Open& top = open.back();
        const rapidjson::Value* child = nullptr;
        if (top.value->IsObject()) {
            if (top.next < top.value->MemberCount()) {
                const auto& member = *(top.value->MemberBegin() + top.next++);
                writer.Key(member.name.GetString(), member.name.GetStringLength());
                child = &member.value;
            } else {
                writer.EndObject(top.value->MemberCount());
            }
        } else if (top.next < top.value->Size()) {
            child = &(*top.value)[top.next++];
        } else {
            writer.EndArray(top.value->Size());
        }
        if (!child)
            open.pop_back();
        else if (WriteOrOpen(writer, *child))
            open.push_back({child, 0});
    }
    return std::string(buffer.GetString(), buffer.GetSize());
}

} // namespace kx
