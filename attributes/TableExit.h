#pragma once

// Takes an attribute's quick-lookup entries out only once the kernel has recorded its
// loss. lose() arms it around the kernel's lose, and one of the kernel's later steps
// fires it:
// - delist, for a class whose roll of a recorded deletion puts its entries back (name
//   tags, matched marks): it comes after the undo record and the losses of nested
//   attributes, so a kernel call failing before it leaves the table as it was, and one
//   failing after it (unhooking) is rolled back as the deletion, which re-enters;
// - unhook, the last step that can fail, for a class whose entry nothing puts back (the
//   duplicate mark, which the application keys itself).
// Both come before the kernel frees the attribute.
class TQxTableExit {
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
    // True once, in the loss it was armed for (never for a roll's delist).
    bool Fire() {
        const bool armed = m_armed;
        m_armed = false;
        return armed;
    }

private:
    bool m_armed = false;
};
