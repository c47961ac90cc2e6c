#pragma once
// The typed failures every layer throws. Results and states cross module boundaries; these are
// thrown only where a call itself is invalid (bad argument, wrong state, malformed text, a value
// that does not fit or is of the wrong type, a missing or unreadable file, a destroyed object).
// Each derives from the std:: exception of the same kind, so `catch (const std::exception&)`
// walls keep catching them; the engine log names them by their own type.
#include <stdexcept>
#include <string>

namespace kx {

// An argument is missing or unusable; the text names the parameter or says what is wrong.
class ArgumentException : public std::invalid_argument {
public:
    explicit ArgumentException(const std::string& paramNameOrMessage)
        : std::invalid_argument(paramNameOrMessage) {}
};

// The object is not in a state where the call is allowed.
class InvalidOperationException : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Something the call needs was never set.
class NullReferenceException : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// A text or document is not in the expected format (including one nested too deeply to read).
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

// A file could not be opened, read or written.
class IOException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file that a read asks for is not there: "Could not find file '<path>'.".
class FileNotFoundException : public IOException {
public:
    using IOException::IOException;
};

// A destroyed engine object is used through a weak handle.
class MissingReferenceException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace kx
