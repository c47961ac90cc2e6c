#pragma once

#include "platform/engine/FrameTask.h"
#include "src/content/Multicast.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kx {

enum class OperationStatus : int32_t { Idle = 0, Processing = 1, Success = 2, Failed = 3 };

const char* ToString(OperationStatus status);

// What the operation pass reads of every operation in every frame: the class pointer and the status,
// first in the object and within 16 bytes, so that stepping an operation touches a single cache line.
struct OperationHead : engine::Waitable {
    OperationStatus status = OperationStatus::Idle;
};

// One asynchronous unit of content work, advanced by the operation pass. Create it with
// std::make_shared: `Start` puts the shared pointer on `Processing`.
class Operation : public OperationHead, public std::enable_shared_from_this<Operation> {
public:
    using Ptr = std::shared_ptr<Operation>;

    static inline std::vector<Ptr> Processing;
    // Run after each full operation pass; the asynchronous instantiation requests go here.
    static inline std::function<void()> AfterUpdateOperations;

    float progress = 0;
    Multicast<Operation&> completed;
    std::string error;

    ~Operation() override;

    // The value a waiting frame task receives: always null.
    std::nullptr_t Current() const { return nullptr; }
    bool KeepWaiting() override { return !isDone(); }

    virtual void Update() {}
    virtual void Start();
    static void Process(const Ptr& operation);

    void Finish(std::string_view errorCode = {});
    void Cancel();
    void Complete();
    bool isDone() const { return status == OperationStatus::Success || status == OperationStatus::Failed; }

    static void UpdateOperations();
};

} // namespace kx
