#pragma once

#include <stdexcept>
#include <string>

// Typed failures of the content package. Results and states cross module boundaries; these are
// thrown only where a call itself is invalid (bad argument, wrong state, malformed file).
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

} // namespace kx
