#pragma once

#include "src/net/HttpErrors.h"

#include <memory>
#include <string>

namespace kx {

// An error reported to the scripts: SDK errors carry the domain ErrorDomain::SDK.
class Error {
public:
    Error() = default;
    Error(int domain, int code, int nativeCode, std::string description)
        : m_domain(domain), m_code(code), m_nativeCode(nativeCode), m_description(std::move(description)) {}

    // The error of a native SDK callback: code and native code both the native code.
    static std::shared_ptr<Error> FromNative(int nativeCode, std::string description) {
        return std::make_shared<Error>(ErrorDomain::SDK, nativeCode, nativeCode, std::move(description));
    }

    int Domain() const { return m_domain; }
    void SetDomain(int value) { m_domain = value; }
    int Code() const { return m_code; }
    void SetCode(int value) { m_code = value; }
    int NativeCode() const { return m_nativeCode; }
    void SetNativeCode(int value) { m_nativeCode = value; }
    const std::string& Description() const { return m_description; }
    void SetDescription(std::string value) { m_description = std::move(value); }

private:
    int m_domain = 0;
    int m_code = 0;
    int m_nativeCode = 0;
    std::string m_description;
};

} // namespace kx
