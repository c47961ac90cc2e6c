/*
 * Runs asynchronous operations from a shared Processing list. Start puts an operation on the list,
 * each pass calls Update on the listed ones until the time slice is used up, and Finish or Cancel
 * merely records the outcome. The pass that finds an operation done takes it off the list and
 * calls its subscribers.
 */
#include "src/content/Operation.h"

#include "src/content/CompactingWalk.h"
#include "src/content/Logger.h"
#include "src/content/TypeName.h"
#include "src/content/Updater.h"

namespace kx {

const char* ToString(OperationStatus status) {
    switch (status) {
    case OperationStatus::Idle:
        return "Idle";
    case OperationStatus::Processing:
        return "Processing";
    case OperationStatus::Success:
        return "Success";
    case OperationStatus::Failed:
        return "Failed";
    }
    return "Unknown";
}

Operation::~Operation() = default;

void Operation::Start() {
    Process(shared_from_this());
}

void Operation::Process(const Ptr& operation) {
    operation->status = OperationStatus::Processing;
    // The list holds a shared pointer, so a started operation stays alive even when its creator
    // lets go of it.
    Processing.push_back(operation);
}

void Operation::Finish(std::string_view errorCode) {
    error = errorCode;
    // An empty error code means success. Subscribers are not called here but by the pass, through
    // Complete.
    status = errorCode.empty() ? OperationStatus::Success : OperationStatus::Failed;
    progress = 1;
}

void Operation::Cancel() {
    Finish("User Cancel.");
}

void Operation::Complete() {
    completed.InvokeOnce(*this);
}

void Operation::UpdateOperations() {
    {
        Updater::SlicedLoop sliced;
        CompactingWalk walk(Processing);
        while (walk.Current()) {
            if (Updater::busy()) return;
            // Held outside the list while it steps, so the pass costs no reference counting per item.
            Ptr operation = walk.Take();
            try {
                operation->Update();
            } catch (...) {
                // Put back before rethrowing, so an exception does not lose the operation from the
                // list.
                walk.Restore(std::move(operation));
                throw;
            }
            if (!operation->isDone()) {
                walk.Restore(std::move(operation));
                continue;
            }
            const Operation& done = *operation;
            if (done.status == OperationStatus::Failed)
                Logger::W("Unable to complete {0} with error: {1}", ClassName(typeid(done)),
                          operation->error);
            // Not restored to the walk, so it leaves the list; the local pointer keeps it alive
            // while subscribers run.
            operation->Complete();
        }
    }
    // The walk and the slice are destroyed by now. A pass cut short by busy() returns earlier and
    // skips this hook.
    if (AfterUpdateOperations) AfterUpdateOperations();
}

} // namespace kx
