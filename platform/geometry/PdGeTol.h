#pragma once

// Tolerances of the geometry library: two points are equal within equalPoint(), two
// vectors within equalVector().
class PdGeTol {
public:
    PdGeTol() = default;
    PdGeTol(double point, double vector) : m_point(point), m_vector(vector) {}

    double equalPoint() const { return m_point; }
    double equalVector() const { return m_vector; }
    void setEqualPoint(double t) { m_point = t; }
    void setEqualVector(double t) { m_vector = t; }

private:
    double m_point = 1e-10;
    double m_vector = 1e-10;
};

// The library's global settings.
struct PdGeContext {
    // The default tolerance of every comparison that is not given one.
    static PdGeTol gTol;
};
