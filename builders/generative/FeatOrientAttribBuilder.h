#pragma once

#include <cstdint>
#include <vector>

#include "name/GenTag.h"
#include "platform/geometry/PdGePoint3d.h"
#include "platform/geometry/PdGeVector3d.h"
#include "platform/kernel/Vectors.h"

class BODY;
class COEDGE;
class CURVE;
class EDGE;
class ENTITY;
class FACE;

// Whether the two points are within `tol` of each other: each coordinate first, then the
// distance.
bool IsSamePosition(const KRV::position& a, const KRV::position& b, double tol);

// Gives the faces of a swept or lofted body their feature-orientation curves and stores
// the profile-position curves between the body and its profile. Not a tag builder: the
// application makes one, calls one static entry point and destroys it.
//
// Every static entry point answers false for a null builder; otherwise it runs the work
// inside the body's partition and one kernel bracket and answers false when the bracket
// caught a kernel error (interruptions and the base module's message 33 are raised again)
// or when the work itself answers false.
class TQxFeatOrientAttribBuilder {
public:
    TQxFeatOrientAttribBuilder(BODY* body, BODY* profileBody);
    TQxFeatOrientAttribBuilder(const TQxFeatOrientAttribBuilder&) = default;
    TQxFeatOrientAttribBuilder& operator=(const TQxFeatOrientAttribBuilder&) = default;
    virtual ~TQxFeatOrientAttribBuilder();

    BODY* GetBody() const { return m_body; }
    BODY* GetProfileBody() const { return m_profileBody; }

protected:
    template <class Builder, class Work>
    static bool Run(Builder* builder, Work&& work);

private:
    BODY* m_body;
    BODY* m_profileBody;
};

class TQxFeatOrientAttribBldrSweep : public TQxFeatOrientAttribBuilder {
public:
    TQxFeatOrientAttribBldrSweep(BODY* body, BODY* profileBody, bool profilePositionSwitch);

    // The generated tag the builder reads from a face or edge: true with the tag, false
    // with the all-zero tag.
    virtual bool GetGenTagFromAttrib(ENTITY* entity, KRVTQxGenTag& tag);

    static bool s_SetFeatureOrientationCurve(TQxFeatOrientAttribBldrSweep* builder, const PdGePoint3d& centre,
                                             const PdGeVector3d& normal, const PdGeVector3d& majorAxis);
    static bool s_SetFeatureOrientationCurve(TQxFeatOrientAttribBldrSweep* builder, const PdGePoint3d& point,
                                             const PdGeVector3d& direction);
    static bool s_SetFeatureOrientationCurve(TQxFeatOrientAttribBldrSweep* builder, BODY* pathWire);
    static bool s_SetFeatureOrientationCurve(TQxFeatOrientAttribBldrSweep* builder, EDGE* pathEdge);
    static bool s_SetFeatureOrientationCurve(TQxFeatOrientAttribBldrSweep* builder, FACE* face,
                                             const PdGeVector3d& direction);

    // One curve for the lateral, side, loft-tagged and untagged faces (caps and profile
    // faces keep none), then the profile-position curves. The circle and the line are
    // the host's; the path edge's curve and the line from the face's first vertex are the
    // builder's. False only when the face or the path edge lacks the topology or geometry
    // the curve is made from.
    bool SetFeatureOrientationCurve(const PdGePoint3d& centre, const PdGeVector3d& normal,
                                    const PdGeVector3d& majorAxis);
    bool SetFeatureOrientationCurve(const PdGePoint3d& point, const PdGeVector3d& direction);
    bool SetFeatureOrientationCurve(EDGE* pathEdge);
    bool SetFeatureOrientationCurve(FACE* face, const PdGeVector3d& direction);
    // One curve per numbered path edge, for the lateral and side faces of that path
    // number; then the profile-position curves once.
    bool SetFeatureOrientationCurve(BODY* pathWire);

private:
    // The path number the edge's leaf generated tag gives; 0 for none.
    static std::uint32_t GetPathEntityNumber(EDGE* edge);
    // The faces that keep no curve: tagged faces without the lateral and side bits and,
    // for a path number, the faces of other path numbers and the planar faces between two.
    std::vector<FACE*> ExcludedFaces(const std::uint32_t* pathNumber);
    bool ShowsTwoPathNumbers(FACE* face);
    // The curve (when there is one) on the faces not excluded, then the profile positions.
    bool OrientAndPosition(CURVE* curve);

    bool m_profilePositionSwitch;
};

// Reads the sweep generated tag before the plain one.
class TQxFeatOrientAttribBldrSweep_01 : public TQxFeatOrientAttribBldrSweep {
public:
    using TQxFeatOrientAttribBldrSweep::TQxFeatOrientAttribBldrSweep;
    bool GetGenTagFromAttrib(ENTITY* entity, KRVTQxGenTag& tag) override;
};

// Walks a lofted body from the start section to the end section, face by face, giving
// each span's faces the curve across it; at the end section it stores the profile-position
// curves. The walk ends quietly (answering true) where it cannot go on, and answers false
// when it meets a face a second time, as it would forever on a closed loft whose end
// section no edge carries.
class TQxFeatOrientAttribBldrLoft : public TQxFeatOrientAttribBuilder {
public:
    TQxFeatOrientAttribBldrLoft(BODY* body, BODY* profileBody, std::uint32_t startSection, std::uint32_t endSection,
                                bool profilePositionSwitch);

    static bool s_SetFeatureOrientationCurve(TQxFeatOrientAttribBldrLoft* builder);

    virtual bool SetFeatureOrientationCurve();
    // The face's first coedge (loop order) whose start vertex lies on an edge curve of the
    // profile body; null when none does.
    virtual COEDGE* GetFirstProfileCoedge(FACE* face);

    std::uint32_t GetStartSection() const { return m_startSection; }
    // As the start search may have set it.
    std::uint32_t GetEndSection() const { return m_endSection; }

protected:
    // The two walks differ in the tags they read and in how they cross a curved face.
    enum class EWalk { e00, e01 };
    bool Walk(EWalk walk);
    COEDGE* FirstProfileCoedge(FACE* face, EWalk walk);

private:
    COEDGE* FindStart(EWalk walk, const std::vector<FACE*>& faces);
    COEDGE* ChosenSpanStart(const std::vector<FACE*>& faces);
    std::uint32_t SectionAcross(EWalk walk, EDGE* edge, std::uint32_t current) const;
    std::vector<FACE*> ExcludedFaces(const std::vector<FACE*>& faces, std::uint32_t from, std::uint32_t to) const;

    std::uint32_t m_startSection;
    std::uint32_t m_endSection;
    bool m_profilePositionSwitch;
};

// Reads single loft tags (ordered generated tags) in place of generated tags, and crosses
// a curved face with two loops straight to the other loop.
class TQxFeatOrientAttribBldrLoft_01 : public TQxFeatOrientAttribBldrLoft {
public:
    using TQxFeatOrientAttribBldrLoft::TQxFeatOrientAttribBldrLoft;
    bool SetFeatureOrientationCurve() override;
    // A profile edge without a curve (a point section) ends the search with that profile
    // coedge itself.
    COEDGE* GetFirstProfileCoedge(FACE* face) override;
};
