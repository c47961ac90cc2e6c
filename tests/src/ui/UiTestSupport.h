#pragma once
// Shared pieces of the UI tests: a fresh engine and content system on a manual clock with the
// asset handles plugged in, the UI toolkit installed, and built-in content made of real bundles.
#include "platform/engine/LogCapture.h"
#include "tests/src/content/support/ContentTestEnv.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace kx::test {

// A PNG of a w x h image in one colour.
std::string MakePng(int width, int height, unsigned char red = 200);

// A UI package description ("kx.kelp/1") whose images (8 x 8 each, side by side) are on the atlas
// "<publishName>_atlas0.png".
std::string KelpPackageJson(const std::string& publishName, const std::string& id, const std::string& name,
                            const std::vector<std::string>& imageNames = {});

class UiTest : public ::testing::Test {
protected:
    using Files = std::vector<std::pair<std::string, std::string>>; // asset path -> bytes

    void SetUp() override;
    void TearDown() override;

    // Writes a bundle of the files into the built-in content and registers it in a manifest of
    // its own.
    void AddBundle(const std::string& bundleName, const Files& files);
    // A package of the data file: its description (and an atlas when it has images) in a bundle.
    void AddKelpPackage(const std::string& publishName, const std::string& id, const std::string& name,
                        const std::vector<std::string>& imageNames = {});

    void Frame(double ms = 16) { env.Tick(ms); }
    // Frames of `ms` until `seconds` of clock time have passed.
    void Frames(double seconds, double ms = 100);

    ContentTestEnv env;
    engine::LogCapture log;

private:
    int m_manifests = 0;
};

} // namespace kx::test
