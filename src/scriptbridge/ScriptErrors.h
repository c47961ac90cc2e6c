#pragma once

#include "src/content/ContentErrors.h"

#include <stdexcept>

// Typed failures of the conversion helpers, next to the content package's ones.
namespace kx {

// A number does not fit the integer type it is converted to.
class OverflowException : public std::overflow_error {
public:
    using std::overflow_error::overflow_error;
};

// A value is not of the type a read asks for (a table expected, something else found).
class InvalidCastException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file that a read asks for is not there: "Could not find file '<path>'.".
class FileNotFoundException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace kx
