#pragma once

#include <stdexcept>
#include <string>

// Typed failures of the shell. Results and states cross module boundaries; these are thrown only
// where a call itself is invalid (bad argument, wrong state, malformed text, a value that does not
// fit or is of the wrong type, a missing file).
namespace kx {

class ArgumentException : public std::invalid_argument {
public:
    explicit ArgumentException(const std::string& paramName) : std::invalid_argument(paramName) {}
};

class InvalidOperationException : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class NullReferenceException : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class FormatException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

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
