#pragma once

#include "platform/engine/FrameTask.h"
#include "src/content/Updater.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kx {

enum class LoadableStatus : int32_t {
    Wait = 0,
    Loading = 1,
    DependentLoading = 2,
    SuccessToLoad = 3,
    FailedToLoad = 4,
    Unloaded = 5,
    CheckVersion = 6,
    Downloading = 7,
};

const char* ToString(LoadableStatus status);

class Reference {
public:
    int32_t count = 0;
    void Retain() { ++count; }
    void Release() { --count; }
    bool unused() const { return count < 1; }
};

// One pass over a list of shared items from the front, taking some of them off in place: the items
// kept move down over the slots of those taken off, so a pass is linear however many it takes off.
// Until the walk ends (or stops early) the slots between the kept and the unvisited items are null.
// Items appended meanwhile are visited by the same walk. A walk of the same list that begins during
// this one (from a callback) first closes that gap; this walk then resumes at the position where its
// gap began, just as if every item taken off had been erased on the spot.
template <class T> class CompactingWalk {
public:
    using List = std::vector<std::shared_ptr<T>>;

    explicit CompactingWalk(List& list) : m_list(list), m_outer(s_innermost) {
        for (CompactingWalk* walk = m_outer; walk; walk = walk->m_outer)
            if (&walk->m_list == &list) walk->CloseGap();
        s_innermost = this;
    }
    ~CompactingWalk() {
        CloseGap();
        s_innermost = m_outer;
    }
    CompactingWalk(const CompactingWalk&) = delete;
    CompactingWalk& operator=(const CompactingWalk&) = delete;

    // The next unvisited item; null at the end of the list. Anything that appends to the list
    // invalidates the pointer.
    const std::shared_ptr<T>* Current() const { return m_read < m_list.size() ? &m_list[m_read] : nullptr; }
    void Keep() {
        if (m_write != m_read) m_list[m_write] = std::move(m_list[m_read]);
        ++m_write;
        ++m_read;
    }
    std::shared_ptr<T> Take() { return std::move(m_list[m_read++]); }
    // Puts the item taken last back behind the kept ones. When a nested walk has closed the gap
    // meanwhile, the item is inserted there instead.
    void Restore(std::shared_ptr<T> item) {
        if (m_write < m_read && m_read <= m_list.size()) {
            m_list[m_write] = std::move(item);
        } else {
            m_write = std::min(m_write, m_list.size());
            m_list.insert(m_list.begin() + static_cast<std::ptrdiff_t>(m_write), std::move(item));
            m_read = m_write + 1;
        }
        ++m_write;
    }

private:
    void CloseGap() {
        size_t end = m_list.size();
        size_t from = std::min(m_write, end);
        m_list.erase(m_list.begin() + static_cast<std::ptrdiff_t>(from),
                     m_list.begin() + static_cast<std::ptrdiff_t>(std::min(m_read, end)));
        m_read = m_write = from;
    }

    List& m_list;
    CompactingWalk* m_outer;
    size_t m_read = 0;
    size_t m_write = 0;
    // Walks nest only through callbacks, so the open ones form a stack.
    static inline CompactingWalk* s_innermost = nullptr;
};

// A reference-counted content item: loaded, completed by the loadable pass, released and finally
// unloaded by its type's unused pass. Create it with std::make_shared.
class Loadable : public engine::Waitable, public std::enable_shared_from_this<Loadable> {
public:
    using Ptr = std::shared_ptr<Loadable>;

    // Unused passes of the types defined outside this package, run in this order after the loading
    // walk and before those of bundles, raw files and manifest files.
    enum class UnusedPass { Assets, Scenes, SceneObjects, Count };

    // While the loadable pass runs, the slots of the items it has taken off so far are null (see
    // CompactingWalk).
    static inline std::vector<Ptr> Loading;

    Reference reference;
    LoadableStatus status = LoadableStatus::Wait;
    std::string pathOrURL;
    bool mustCompleteOnNextFrame = false;
    std::string error;
    bool keepAliveOnLoad = false;
    float progress = 0;

    ~Loadable() override;

    bool KeepWaiting() override { return !isDone(); }

    void Load();
    void Finish(std::string_view errorCode = {});
    void Update() { OnUpdate(); }
    void Complete();
    void Release();
    void Unload();
    bool isDone() const {
        return status == LoadableStatus::SuccessToLoad || status == LoadableStatus::FailedToLoad ||
               status == LoadableStatus::Unloaded;
    }

    // Only types that can load synchronously override it; the base throws InvalidOperationException.
    virtual void LoadImmediate();

    static void UpdateLoadables();
    static void SetUnusedPass(UnusedPass pass, std::function<void()> run);

    // Walks an unused list from the start, stopping at the time slice; every done item is taken off
    // the list and handed to `unload`.
    template <class T, class F> static void DrainUnused(std::vector<std::shared_ptr<T>>& unused, F&& unload) {
        CompactingWalk walk(unused);
        while (auto* slot = walk.Current()) {
            if (Updater::busy()) return;
            if (!(*slot)->isDone()) {
                walk.Keep();
                continue;
            }
            auto item = walk.Take();
            unload(item);
        }
    }

protected:
    virtual void OnUpdate() {}
    virtual void OnLoad() {}
    virtual void OnUnload() {}
    virtual void OnComplete() {}
    virtual void OnUnused() {}

private:
    // False when the slice ran out before the end of the list.
    static bool StepLoading();

    static inline std::array<std::function<void()>, static_cast<size_t>(UnusedPass::Count)> s_unusedPasses;
};

} // namespace kx
