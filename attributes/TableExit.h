#pragma once

// Takes an attribute's quick-lookup entries out only once the kernel has recorded its
// loss. lose() arms it around the kernel's lose; the kernel's delist, which comes after
// the undo record and the losses of nested attributes and before the attribute is
// unhooked (and perhaps freed), fires it. A kernel call that fails before then leaves the
// table as it was, which is what the failed bracket's roll-back expects; one that fails
// after it is rolled back as the deletion it was recorded as, whose roll puts the
// entries back.
class TQxTableExitOnDelist {
public:
    template <class KernelLose>
    void Lose(bool leaves, KernelLose&& kernelLose) {
        m_armed = leaves;
        try {
            kernelLose();
        } catch (...) {
            m_armed = false;
            throw;
        }
    }
    // True once, for the delist of an armed loss (never for a roll's delist).
    bool Fire() {
        const bool armed = m_armed;
        m_armed = false;
        return armed;
    }

private:
    bool m_armed = false;
};
