/*
 * Implements the static helpers that the battle code and its scripts share. Most are stateless:
 * they convert a path, measure a distance, copy or hash files, or adjust one scene object, and the
 * scene helpers ignore a null transform. State is kept in the change threshold, in the stopwatch
 * start that TimerStart and TimerEnd both write, and in the single touch wait handed out by
 * TarnBattleConst. File helpers differ in how they fail: some log and carry on, others throw.
 */
#include "src/battle/UtilityHelper.h"

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Exceptions.h"
#include "src/util/text/Text.h"

#include <fmt/format.h>
#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace kx::battle {

namespace fs = std::filesystem;

namespace {

constexpr std::array<const char*, 6> kFormats = {
    "<color=#000000>{0}</color>", "<color=#FF0000>{0}</color>", "<color=#00FF00>{0}</color>",
    "<color=#0000FF>{0}</color>", "<color=#FFFF00>{0}</color>", "<color=#FF00FF>{0}</color>",
};

// Takes its argument by value because it rewrites backslashes before searching, so both separators
// work: "a\b/c.txt" gives "c.txt". A path without a separator comes back whole.
std::string NameAfterSlash(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The clock value is scaled by 1e7 to get ticks of 100 ns and rounded to the nearest tick.
int64_t NowTicks() {
    return static_cast<int64_t>(std::llround(engine::Engine::Instance().clock().Now() * 1e7));
}

} // namespace

// Returns a format string with a {0} slot, not a colour code. Values outside 1 to 5 fall back to
// the first entry, which keeps the array index in range for numbers cast from scripts.
std::string UtilityHelper::GetColor(LogColor color) {
    const int i = static_cast<int>(color);
    return kFormats[static_cast<std::size_t>(i >= 1 && i <= 5 ? i : 0)];
}

void UtilityHelper::Log(std::string_view msg, LogColor color) {
    // BLACK is logged as plain text without a colour tag.
    if (color == LogColor::BLACK) {
        engine::Debug::Log(msg);
        return;
    }
    // The format is chosen at run time, hence fmt::runtime. The message goes in as an argument, so
    // braces inside it are printed literally.
    engine::Debug::Log(fmt::format(fmt::runtime(GetColor(color)), msg));
}

void UtilityHelper::LogError(std::string_view msg) {
    engine::Debug::LogError(msg);
}

void UtilityHelper::LogWarning(std::string_view msg) {
    engine::Debug::LogWarning(msg);
}

std::string UtilityHelper::ConvertToObsPath(const std::string& path) {
    // rfind with position 0 tests for a prefix, so "Assets/" further along the path does not
    // count. The 7 below is the length of that prefix: "Assets/a/b.png" becomes the data path
    // followed by "/a/b.png".
    if (path.rfind("Assets/", 0) != 0) return path;
    return engine::Application::dataPath() + "/" + path.substr(7);
}

// Reverses ConvertToObsPath for paths under the data path; a path that does not contain it comes
// back unchanged.
std::string UtilityHelper::ConverToRelativePath(const std::string& path) {
    std::string out = path;
    out = text::ReplaceAll(out, engine::Application::dataPath() + "/", "Assets/");
    return out;
}

float UtilityHelper::CalcDistanceInXYAxis(float x1, float y1, float x2, float y2) {
    return std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2));
}

// Ignores z: (0, 0, 0) and (3, 4, 9) are 5 apart.
float UtilityHelper::CalcDistanceInXYAxis(engine::Vector3 p1, engine::Vector3 p2) {
    return CalcDistanceInXYAxis(p1.x, p1.y, p2.x, p2.y);
}

// Each axis is compared on its own and must exceed the threshold. At the default 0.03, a move of
// 0.02 on all three axes counts as unchanged.
bool UtilityHelper::CheckVector3Changed(engine::Vector3 first, engine::Vector3 second) {
    return std::fabs(first.x - second.x) > changedThreshold ||
           std::fabs(first.y - second.y) > changedThreshold ||
           std::fabs(first.z - second.z) > changedThreshold;
}

std::string UtilityHelper::GetPersistentDataPath() {
    return engine::Application::persistentDataPath();
}

std::string UtilityHelper::AssetPath() {
    return engine::Application::streamingAssetsPath();
}

// Copies a folder tree by recursion, files of a level first and its subfolders after. Existing
// files at the destination are overwritten, and files found just there are not removed. A file
// that fails to copy is logged and the rest still go ahead.
void UtilityHelper::CopyFolder(const std::string& from, const std::string& to) {
    std::error_code ec;
    if (!fs::exists(from, ec)) {
        engine::Debug::LogError("拷贝文件失败：文件不存在(" + from + ")");
        return;
    }
    fs::create_directories(to, ec);
    // The listing is completed before copying starts, so the directory iterator is no longer open
    // during the copies and the recursion. Entries that are neither folders nor regular files are
    // left out.
    std::vector<fs::path> files, dirs;
    for (const auto& entry : fs::directory_iterator(from, ec)) {
        if (entry.is_directory(ec))
            dirs.push_back(entry.path());
        else if (entry.is_regular_file(ec))
            files.push_back(entry.path());
    }
    for (const auto& file : files) {
        const std::string name = NameAfterSlash(file.string());
        fs::copy_file(file, fs::path(to + "/" + name), fs::copy_options::overwrite_existing, ec);
        if (ec) engine::Debug::LogError("拷贝文件失败：" + file.string() + " " + ec.message());
    }
    for (const auto& dir : dirs)
        CopyFolder(dir.string(), to + "/" + NameAfterSlash(dir.string()));
}

// Searches for '/' alone, and a path without one is logged as an error and gives an empty name.
// Convert backslashes before calling.
std::string UtilityHelper::GetFileName(const std::string& path, bool hideBack) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) {
        engine::Debug::LogError("获取文件名称失败");
        return "";
    }
    std::string name = path.substr(slash + 1);
    if (hideBack) {
        // Cuts at the first dot, not the last: "fx/hit.prefab.meta" gives "hit".
        const auto dot = name.find('.');
        if (dot != std::string::npos) return name.substr(0, dot);
    }
    return name;
}

std::string UtilityHelper::RemoveSuffix(const std::string& path) {
    const auto dot = path.rfind('.');
    // A path without a dot throws instead of coming back unchanged, so callers must know that a
    // suffix is present.
    if (dot == std::string::npos) throw ArgumentException("RemoveSuffix: the path has no suffix: " + path);
    return path.substr(0, dot);
}

std::string UtilityHelper::RemoveNameClone(std::string oldName) {
    oldName = text::ReplaceAll(oldName, TarnBattleConst::Other_Clone_prefix, "");
    return oldName;
}

void UtilityHelper::TimerStart() {
    timerStart = NowTicks();
}

// Returns whole milliseconds since the last TimerStart or TimerEnd; the integer division drops the
// fraction, so 25000 ticks give 2. The start moves to now, so repeated calls time successive laps.
float UtilityHelper::TimerEnd() {
    const int64_t now = NowTicks();
    const float ms = static_cast<float>((now - timerStart) / 10000);
    timerStart = now;
    return ms;
}

// Hashes the file in blocks of 64 KiB, so memory use does not grow with file size. The outer catch
// rewraps each failure, including those thrown in this body, as one exception type carrying the
// cause.
std::string UtilityHelper::CalcMD5(const std::string& path) {
    try {
        std::ifstream in(path, std::ios::binary);
        if (!in) throw FileNotFoundException("Could not find file '" + path + "'");
        // The deleter frees the context on the throwing paths too.
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
        if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1)
            throw InvalidOperationException("MD5 is not available");
        std::array<char, 64 * 1024> buffer{};
        while (in) {
            // The last read usually falls short and sets the fail state, yet gcount still tells
            // how many bytes arrived. A file of 100000 bytes is hashed as 65536 and then 34464.
            in.read(buffer.data(), buffer.size());
            if (in.gcount() > 0)
                EVP_DigestUpdate(ctx.get(), buffer.data(), static_cast<std::size_t>(in.gcount()));
        }
        // Reaching the end of the file also stops the loop; bad() singles out a real read error,
        // so a partial hash is not returned.
        if (in.bad()) throw InvalidOperationException("read error: " + path);
        std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
        unsigned int size = 0;
        EVP_DigestFinal_ex(ctx.get(), digest.data(), &size);
        std::string hex;
        for (unsigned int i = 0; i < size; ++i)
            hex += fmt::format("{:02x}", digest[i]);
        return hex;
    } catch (const std::exception& e) {
        throw InvalidOperationException(std::string("GetMD5HashFromFile() fail,error:") + e.what());
    }
}

// The error_code overload is used so that any failure surfaces as FileNotFoundException instead of
// the library's own exception.
int64_t UtilityHelper::GetFileSize(const std::string& filePath) {
    std::error_code ec;
    const auto size = fs::file_size(filePath, ec);
    if (ec) throw FileNotFoundException("Could not find file '" + filePath + "'");
    return static_cast<int64_t>(size);
}

void UtilityHelper::CleanName(engine::Transform* transform) {
    if (!transform) return;
    transform->gameObject()->SetName(RemoveNameClone(transform->gameObject()->name()));
}

// Resets position and scale but leaves the rotation alone.
void UtilityHelper::Normalize(engine::Transform* transform) {
    if (!transform) return;
    transform->SetLocalPosition(engine::Vector3::zero());
    transform->SetLocalScale(engine::Vector3::one());
}

// After the plain reset, the anchors span the parent from corner to corner and zero offsets make
// the rectangle fill it exactly.
void UtilityHelper::Normalize(engine::RectTransform* rectTransform) {
    if (!rectTransform) return;
    Normalize(&rectTransform->transform());
    rectTransform->anchorMin = {0, 0};
    rectTransform->anchorMax = {1, 1};
    rectTransform->offsetMin = {0, 0};
    rectTransform->offsetMax = {0, 0};
}

std::string UtilityHelper::RequestorSTR(const engine::Object* obj) {
    if (!obj) return "_0";
    return fmt::format("{0}_{1}", obj->name(), obj->GetInstanceID());
}

// Snaps the pivot to a corner, each axis on its own. With both thresholds 0.5, the position (0.3,
// 0.8) gives the pivot (0, 1); a value equal to its threshold goes to 0.
void UtilityHelper::ResetPivot(engine::RectTransform* rectTransform, engine::Vector2 relativePosition,
                               float thresholdX, float thresholdY) {
    if (!rectTransform) return;
    rectTransform->pivot = {relativePosition.x <= thresholdX ? 0.0f : 1.0f,
                            relativePosition.y <= thresholdY ? 0.0f : 1.0f};
}

void UtilityHelper::SetUnused(engine::Transform* transform, bool active, const std::string& originName) {
    if (!transform) return;
    Normalize(transform);
    transform->gameObject()->SetActive(active);
    transform->gameObject()->SetName(originName);
}

// Replaces the whole local position, so x and z are zeroed as well.
void UtilityHelper::ShiftOut(engine::Transform* transform) {
    if (transform) transform->SetLocalPosition({0, 102.4f, 0});
}

// Goes through the entire subtree, setting the parent before its children.
void UtilityHelper::SetAllLayer(engine::Transform* trans, int newLayer) {
    if (!trans) return;
    trans->gameObject()->SetLayer(newLayer);
    for (int i = 0; i < trans->childCount(); ++i)
        SetAllLayer(trans->GetChild(i), newLayer);
}

// The first check just records the current touch serial and keeps waiting, so touches made before
// it do not end the wait. Suppose it records 7: later checks wait while the serial is 7 and finish
// once it differs.
bool WaitForTouchScreen::KeepWaiting() {
    const uint64_t serial = engine::Input::touchSerial();
    if (!m_armed) {
        m_armed = true;
        m_seen = serial;
        return true;
    }
    if (serial != m_seen) {
        // Disarmed on completion so that the same object can serve the next wait, which matters
        // because TarnBattleConst hands out one shared instance.
        m_armed = false;
        return false;
    }
    return true;
}

const std::shared_ptr<WaitForTouchScreen>& TarnBattleConst::WaitForTouchScreen() {
    // Created on the first call and shared by all later ones.
    static const auto wait = std::make_shared<battle::WaitForTouchScreen>();
    return wait;
}

} // namespace kx::battle

#include "platform/engine/content/Renderers.h"

namespace kx::battle {

// This and the next three functions hash their key on each call; the text must match the
// animator's name exactly.
int TarnBattleConst::HashACKey_NormalDamage() {
    return engine::AnimatorStringToHash("NormalDamage");
}
int TarnBattleConst::HashACKey_NormalMagicDamage() {
    return engine::AnimatorStringToHash("NormalMagicDamage");
}
int TarnBattleConst::HashACKey_CritDamage() {
    return engine::AnimatorStringToHash("CritDamage");
}
int TarnBattleConst::HashACKey_NormalHeal() {
    return engine::AnimatorStringToHash("NormalHeal");
}
// The sorting layer functions look up the id by name on each call instead of storing a number, so
// the names here must match the defined layers.
int TarnBattleConst::SortingLayer_Battle_Map() {
    return engine::SortingLayerNameToID("Battle_Map");
}
int TarnBattleConst::SortingLayer_Battle_Bar() {
    return engine::SortingLayerNameToID("Battle_Bar");
}
int TarnBattleConst::SortingLayer_Battle_Effect() {
    return engine::SortingLayerNameToID("Battle_Effect");
}
int TarnBattleConst::SortingLayer_UI_Background() {
    return engine::SortingLayerNameToID("UI_Background");
}
int TarnBattleConst::SortingLayer_UI_Base() {
    return engine::SortingLayerNameToID("UI_Base");
}
int TarnBattleConst::SortingLayer_UI_Popup() {
    return engine::SortingLayerNameToID("UI_Popup");
}
int TarnBattleConst::SortingLayer_UI_Top() {
    return engine::SortingLayerNameToID("UI_Top");
}
int TarnBattleConst::SortingLayer_UI_Debug() {
    return engine::SortingLayerNameToID("UI_Debug");
}

} // namespace kx::battle
