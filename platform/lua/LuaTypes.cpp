#include "platform/lua/LuaTypes.h"

#include <algorithm>

namespace kx::lua {

namespace detail {

void WriteClassName(std::string& out, const ClassInfo& cls, const std::type_info& type) {
    out += cls.name == type.name() ? "any" : cls.name;
}

void WriteSuffixed(std::string& out, TypeWriter inner, const char* suffix) {
    std::string text = TypeText(inner);
    const bool single = std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '.' || c == '[' || c == ']';
    });
    if (single)
        out += text;
    else
        out += "(" + text + ")";
    out += suffix;
}

} // namespace detail

std::string TypeText(TypeWriter type) {
    std::string text;
    if (type)
        type(text);
    else
        text = "any";
    return text;
}

std::string ParamsText(const OverloadTypes& form) {
    if (form.variadic) return "...: any";
    std::string text;
    for (int i = 0; i < form.paramCount; ++i) {
        if (i > 0) text += ", ";
        text += "p" + std::to_string(i + 1) + (form.params[i].optional ? "?: " : ": ") +
                TypeText(form.params[i].type);
    }
    return text;
}

std::string ResultsText(const OverloadTypes& form) {
    if (form.variadic) return "any";
    std::string text;
    for (int i = 0; i < form.resultCount; ++i) {
        if (i > 0) text += ", ";
        text += TypeText(form.results[i]);
    }
    return text;
}

std::string FunText(const OverloadTypes& form, const std::string& self) {
    std::string params = ParamsText(form);
    if (!self.empty()) params = "self: " + self + (params.empty() ? "" : ", " + params);
    const std::string results = ResultsText(form);
    return "fun(" + params + ")" + (results.empty() ? "" : ": " + results);
}

} // namespace kx::lua
