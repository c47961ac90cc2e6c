#include "src/boot/TestFunc.h"

#include "platform/engine/Time.h"
#include "src/scriptbridge/Util.h"
#include "src/util/text/Text.h"

#include <string>

namespace kx {

float TestFunc::CostTime() {
    return engine::Time::realtimeSinceStartup() - time;
}

void TestFunc::LogCost(std::string_view label) {
    // The scripts' own log (Util.Log) is the script runtime's log.
    Util::Log(std::string(label) + " cost time: " + text::FormatFloat(CostTime()));
}

} // namespace kx
