#pragma once

#include "platform/kelp/GComponent.h"

namespace kx::kelp {

// Value from 0 to max (100 unless the package says otherwise); values are kept as set.
class GProgressBar : public GComponent {
public:
    const char* kindName() const override { return "progress"; }

    double value() const { return m_value; }
    void SetValue(double value) { m_value = value; }
    double max() const { return m_max; }
    void SetMax(double max) { m_max = max; }

private:
    double m_value = 0;
    double m_max = 100;
};

} // namespace kx::kelp
