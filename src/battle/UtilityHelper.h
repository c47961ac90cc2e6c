#pragma once
// Static helpers of the battle code: coloured logging, path conversions, distances, a
// stopwatch on the engine clock, file helpers and small scene-object helpers. Main thread only.
#include "platform/engine/FrameTask.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Random.h"
#include "platform/engine/RectTransform.h"
#include "src/battle/BattleConst.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kx::battle {

class UtilityHelper {
public:
    static inline float changedThreshold = 0.03f;
    static inline int64_t timerStart = 0; // ticks of 100 ns on the engine clock

    static std::string GetColor(LogColor color);
    static void Log(std::string_view msg, LogColor color = LogColor::BLACK);
    static void LogError(std::string_view msg);
    static void LogWarning(std::string_view msg);

    static std::string ConvertToObsPath(const std::string& path);
    static std::string ConverToRelativePath(const std::string& path);

    static float CalcDistanceInXYAxis(float x1, float y1, float x2, float y2);
    static float CalcDistanceInXYAxis(engine::Vector3 p1, engine::Vector3 p2);
    static bool CheckVector3Changed(engine::Vector3 first, engine::Vector3 second);

    static std::string GetPersistentDataPath();
    static std::string AssetPath();

    static void CopyFolder(const std::string& from, const std::string& to);
    static std::string GetFileName(const std::string& path, bool hideBack);
    static std::string RemoveSuffix(const std::string& path);
    static std::string RemoveNameClone(std::string oldName);

    static void TimerStart();
    static float TimerEnd();

    // 32 lower-case hexadecimal digits; any failure raises InvalidOperationException with
    // "GetMD5HashFromFile() fail,error:" + the cause.
    static std::string CalcMD5(const std::string& path);
    static int64_t GetFileSize(const std::string& filePath);

    static void CleanName(engine::Transform* transform);
    static void Normalize(engine::Transform* transform);
    static void Normalize(engine::RectTransform* rectTransform);
    static std::string RequestorSTR(const engine::Object* obj);
    static void ResetPivot(engine::RectTransform* rectTransform, engine::Vector2 relativePosition,
                           float thresholdX, float thresholdY);
    static void SetUnused(engine::Transform* transform, bool active, const std::string& originName);
    static void ShiftOut(engine::Transform* transform);
    static void SetAllLayer(engine::Transform* trans, int newLayer);

    template <class T> static void Shuffle(std::vector<T>& list) {
        std::vector<T> rest = std::move(list);
        list.clear();
        while (!rest.empty()) {
            const int i = engine::Random::Range(0, static_cast<int>(rest.size()));
            list.push_back(std::move(rest[static_cast<std::size_t>(i)]));
            rest.erase(rest.begin() + i);
        }
    }

    // Stores value into field; false when nothing changes (both null or the same object).
    template <class T> static bool SetClass(engine::Ref<T>& field, T* value) {
        T* current = field.Get();
        if (!current && !value) return false;
        if (current && value && current->GetInstanceID() == value->GetInstanceID()) return false;
        field = value;
        return true;
    }
};

// A frame-task wait that lasts until the screen is touched: it ends at the first check after a
// touch that came after the wait began (Input::InjectTouch).
class WaitForTouchScreen : public engine::Waitable {
public:
    bool KeepWaiting() override;

private:
    bool m_armed = false;
    uint64_t m_seen = 0;
};

} // namespace kx::battle
