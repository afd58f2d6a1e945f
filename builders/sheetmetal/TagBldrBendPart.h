#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "builders/framework/TagBuilder.h"
#include "platform/geometry/PdGePoint3d.h"

class BODY;
class FACE;
class TQxBendPartTagAttrib;
class TQxNameTagAttrib;

// The bend-part builders: a part bent along a line keeps every face's name, and each
// named face gets a bend-part name saying in which zone it lies (1 bent, 0 or 2 moved or
// untouched, by the application's side flag) plus a feature tag on the changed faces.
// Bent faces whose old names are deeply equal are told apart by an (order, count) pair,
// ordered by their distance from the application's first point.
class TQxTagBldrBendPart : public KRVTQxTagBuilder {
public:
    // Faces of one group (ascending group number, then in the order they came) and the
    // name that represents each group.
    using FaceGroups = std::multimap<int, FACE*>;
    using GroupNames = std::map<int, TQxNameTagAttrib*>;

    // `movedSideFlag` is the application's and read at each use (null reads as false).
    TQxTagBldrBendPart(const KRVTQ::KRVHVxTaggingScope& scope, const KRVTQxFeatureIdentifier& feature, bool flag,
                       bool* movedSideFlag, const std::vector<PdGePoint3d>& points);
    ~TQxTagBldrBendPart() override;

    // Every annotated face with a bent or moved record, then the untouched faces of the
    // bodies met, then the ordering of equal bent names. No scope is tested.
    void ProcessAnnotatedEntities(const void* context) override;
    // The bend-part name of `feature` nested under `name`: this version looks at the
    // first nested one only.
    virtual TQxBendPartTagAttrib* GetBendAttribWithSameFeatId(TQxNameTagAttrib* name,
                                                              const KRVTQxFeatureIdentifier& feature);

    // Every named face of the bodies, except those `handled` by the main pass, that has no
    // bend-part name of this feature yet gets the untouched code; then the groups are ordered.
    void PostProcessBendPartFaces(const std::vector<BODY*>& bodies, const std::set<FACE*>& handled,
                                  FaceGroups& groups, GroupNames& names);

    bool BentFaceHasThreadAttrib() const { return m_bentFaceHasThread; }
    // A face whose first name nests a bend-part name with face type 1.
    static bool IsBendPartMiddleFace(FACE* face);

private:
    void FindDuplicateTags(FACE* face, TQxNameTagAttrib* old, FaceGroups& groups, GroupNames& names);
    void FixDuplicateTags(FaceGroups& groups, GroupNames& names);
    std::uint32_t SideCode(bool moved) const;

    [[maybe_unused]] bool m_flag; // the application's, kept as given
    bool* m_movedSideFlag;
    std::vector<PdGePoint3d> m_points;
    bool m_bentFaceHasThread = false;
};

// As the root, but a name may nest bend-part names of several features: the first of
// `feature` among all of them is found.
class TQxTagBldrBendPart_01 : public TQxTagBldrBendPart {
public:
    using TQxTagBldrBendPart::TQxTagBldrBendPart;
    TQxBendPartTagAttrib* GetBendAttribWithSameFeatId(TQxNameTagAttrib* name,
                                                      const KRVTQxFeatureIdentifier& feature) override;
};
