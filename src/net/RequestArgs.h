#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace kx {

struct RequestTable;

// A script value of a kind the request body cannot carry; the name is the script's type name.
struct UnsupportedValue {
    std::string typeName;
};

// One value of a request argument list, as the scripts handed it over: nil, a script number, an
// integer, text, a table, or something the body cannot carry.
using RequestValue = std::variant<std::monostate, double, int32_t, std::string,
                                  std::shared_ptr<const RequestTable>, UnsupportedValue>;

// A script table: its sequence part (indices 1 up to its length) and every entry with its key in
// text form, in the table's own iteration order.
struct RequestTable {
    std::vector<RequestValue> sequence;
    std::vector<std::pair<std::string, RequestValue>> entries;
};

// Alternating keys and values: element 0 is a key, element 1 its value, and so on.
using RequestArgs = std::vector<RequestValue>;

} // namespace kx
