/*
 * Picks, for the platform it runs on, the writable data folder and the paths or URLs of packaged
 * assets, and checks that an editor project has its generated files. The results are strings
 * ending in a slash, so callers can append a file name directly. GetRelativePath builds on
 * DataPath on mobile, so both then name the same folder.
 */
#include "src/scriptbridge/Util.h"

#include "platform/engine/Application.h"

#include <filesystem>

namespace kx {

namespace fs = std::filesystem;
using engine::Application;
using engine::RuntimePlatform;

namespace {

// "Code/Quillwork" in lower case.
const std::string kDataDirectoryName = text::ToLowerInvariant("Code/Quillwork");
// Where the development project keeps the generated script bindings, under the data path.
constexpr const char* kGeneratedBindings = "/Code/Quillwork/ToLua/Source/Generate/";

bool IsEmptyDirectory(const fs::path& dir) {
    std::error_code ec;
    // An unreadable or missing folder sets the error code and counts as empty.
    return fs::is_empty(dir, ec) || ec;
}

} // namespace

std::string Util::DataPath() {
    const RuntimePlatform platform = Application::platform();
    if (Application::isMobilePlatform())
        return Application::persistentDataPath() + "/" + kDataDirectoryName + "/";

    std::string path;
    if (platform == RuntimePlatform::OSXEditor) {
        const std::string& data = Application::dataPath();
        // Replaces the last segment of the data path: "/work/Game/Assets" gives "/work/Game/" plus
        // the data directory. With no slash, npos + 1 wraps to 0 and the path becomes relative.
        path = data.substr(0, data.rfind('/') + 1) + kDataDirectoryName + "/";
    } else if (platform == RuntimePlatform::WindowsPlayer) {
        path = Application::dataPath() + "/" + kDataDirectoryName + "/";
    } else {
        path = "c:/" + kDataDirectoryName + "/";
    }
    std::error_code ec;
    // A failed creation is ignored and the path is returned anyway; the mobile branch returns
    // earlier and creates nothing.
    fs::create_directories(path, ec);
    return path;
}

std::string Util::GetRelativePath() {
    if (Application::isEditor()) {
        std::error_code ec;
        return "file://" + text::ForwardSlashes(fs::current_path(ec).string()) + "/Assets/StreamingAssets/";
    }
    if (Application::isMobilePlatform()) return "file:///" + DataPath();
    return "file://" + Application::streamingAssetsPath() + "/";
}

std::string Util::AppContentPath() {
    const std::string& data = Application::dataPath();
    switch (Application::platform()) {
    case RuntimePlatform::WindowsEditor:
        return data + "/../../AssetBundle/Full/";
    case RuntimePlatform::IPhonePlayer:
        return data + "/Raw/";
    case RuntimePlatform::Android:
        return "jar:file://" + data + "!/assets/";
    default:
        return data + "/StreamingAssets/";
    }
}

int Util::CheckRuntimeFile() {
    // Outside the editor the answer is 0 without looking at the disk.
    if (!Application::isEditor()) return 0;
    const fs::path streaming = Application::dataPath() + "/StreamingAssets/";
    std::error_code ec;
    if (!fs::is_directory(streaming, ec) || IsEmptyDirectory(streaming) ||
        !fs::exists(streaming / "files.txt", ec))
        return -1;
    const fs::path generated = Application::dataPath() + kGeneratedBindings;
    if (!fs::is_directory(generated, ec) || IsEmptyDirectory(generated)) return -2;
    return 0;
}

} // namespace kx
