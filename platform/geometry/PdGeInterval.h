#pragma once

// A real interval with a tolerance. Made from a tolerance alone it is unbounded; its
// bounds are then meaningless and its length is infinite.
class PdGeInterval {
public:
    explicit PdGeInterval(double tol = 1e-12) : m_tol(tol) {}
    PdGeInterval(double lower, double upper, double tol = 1e-12);

    bool isBounded() const { return m_boundedBelow && m_boundedAbove; }
    bool isBoundedBelow() const { return m_boundedBelow; }
    bool isBoundedAbove() const { return m_boundedAbove; }
    double lowerBound() const { return m_lower; }
    double upperBound() const { return m_upper; }
    double length() const;
    double tolerance() const { return m_tol; }
    // Within the bounds, widened by the tolerance.
    bool contains(double value) const;

    void set(double lower, double upper);

    // Equal boundedness and bounds within the tolerance.
    bool operator==(const PdGeInterval& other) const;
    bool operator!=(const PdGeInterval& other) const { return !(*this == other); }

private:
    double m_lower = 0.0, m_upper = 0.0;
    double m_tol;
    bool m_boundedBelow = false, m_boundedAbove = false;
};
