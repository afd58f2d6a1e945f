/*
 * Stores and compares the naming data of entities made by thicken, mid-surface and shell
 * operations. Thicken and mid-surface share one template, which packs the modifiers and the entity
 * kind into a flag word; the shell has its own fields. The restores follow the stream's version
 * and leave or derive what older streams lack. Equality allows a small difference in offsets and
 * thicknesses.
 */
#include "attributes/ThickenTagAttrib.h"

#include <algorithm>
#include <cmath>

#include "name/TagUtil.h"

namespace {

using Bits = TQxOffsetProgenitorData;

// An unknown kind sets no bit at all; KindOf later reads such a word as a face.
std::uint32_t KindBit(std::uint32_t entityKind) {
    switch (entityKind) {
    case 0: return Bits::c_face;
    case 1: return Bits::c_edge;
    case 2: return Bits::c_vertex;
    default: return 0;
    }
}

// The entity kind a flag word names, as a duplicate's constructor is given it.
std::uint32_t KindOf(std::uint32_t flags) {
    // The first bit found wins, face before edge before vertex, if a word carries more than one.
    if ((flags & Bits::c_face) != 0) return 0;
    if ((flags & Bits::c_edge) != 0) return 1;
    if ((flags & Bits::c_vertex) != 0) return 2;
    return 0;
}

bool Within(double a, double b, double tolerance) { return std::fabs(a - b) <= tolerance; }

} // namespace

template <std::uint32_t Code, class Record>
std::uint32_t TQxOffsetTagFields<Code, Record>::Flags(bool isOffset, bool localOperation, std::uint32_t entityKind,
                                                      bool vertexGeneratedFace) {
    return (isOffset ? Bits::c_offset : 0u) | (localOperation ? Bits::c_localOperation : 0u) | KindBit(entityKind) |
           (vertexGeneratedFace ? Bits::c_vertexGeneratedFace : 0u);
}

template <std::uint32_t Code, class Record>
void TQxOffsetTagFields<Code, Record>::save_fields() const {
    write_embedded_name(m_name);
    TQxWriteNames(m_names);
    write_real(m_offset);
    write_int(static_cast<int>(m_flags));
    write_int(m_rimFaceBreakUp.Order());
    write_int(m_rimFaceBreakUp.Count());
}

template <std::uint32_t Code, class Record>
void TQxOffsetTagFields<Code, Record>::restore_fields(int version) {
    TQxReadName(m_name, version);
    // The progenitor names came with version 9, as legacy records until 18.
    if (version >= 9) TQxReadNames(m_names, version);
    m_offset = read_real();
    m_flags = static_cast<std::uint32_t>(read_int());
    if (version >= 15) {
        const int order = read_int();
        // The order already sits in a local, so the single read left in this call is certain to be
        // the count, as saved.
        m_rimFaceBreakUp = KRVTQxOrderCountData(order, read_int());
    }
}

template <std::uint32_t Code, class Record>
bool TQxOffsetTagFields<Code, Record>::Matches(const TQxOffsetTagFields& o) const {
    if (!(m_name == o.m_name) || m_flags != o.m_flags || !Within(m_offset, o.m_offset, 5e-14)) return false;
    if (m_names.size() != o.m_names.size()) return false;
    // List order is ignored, and one direction is not enough: {A, A} passes against {A, B}, but
    // the reverse fails on B. That is why operator== asks both sides.
    return std::all_of(m_names.begin(), m_names.end(), [&o](const KRVTQxEmbeddedName& n) {
        return std::find(o.m_names.begin(), o.m_names.end(), n) != o.m_names.end();
    });
}

template <std::uint32_t Code, class Record>
void TQxOffsetTagFields<Code, Record>::AfterDuplicate() {
    // A word holding only the offset bit comes out with the offset and face bits. Any bit that
    // Flags does not build is dropped.
    m_flags = Flags((m_flags & Bits::c_offset) != 0, (m_flags & Bits::c_localOperation) != 0, KindOf(m_flags),
                    (m_flags & Bits::c_vertexGeneratedFace) != 0);
}

// The template's larger members are defined in this source file, so each pair of code and record
// needs its instantiation here, or its users will not link.
template struct TQxOffsetTagFields<38, KRVTQxThickenProgenitorData>;
template struct TQxOffsetTagFields<46, KRVTQxMidSurfaceProgenitorData>;

void TQxShellTagFields::save_fields() const {
    write_embedded_name(m_faceName);
    write_real(m_thickness);
    write_int(m_localOperation ? 1 : 0);
    write_int(static_cast<int>(m_flags));
}

void TQxShellTagFields::restore_fields(int version) {
    TQxReadName(m_faceName, version);
    m_thickness = version >= 1 ? read_real() : 0.0;
    // The version test comes first and short-circuits, so no integer is consumed from a stream
    // that never held one.
    m_localOperation = version >= 2 && read_int() != 0;
    if (version >= 3) {
        m_flags = static_cast<std::uint32_t>(read_int());
        return;
    }
    // Older shells were all unique faces; a thickness at most the tolerance is the default one.
    m_flags = KRVTQxShellProgenitorData::c_uniqueShellFace;
    // A version 0 stream has no thickness; the 0.0 put in its place also earns the default bit.
    if (Within(m_thickness, 0.0, TagUtil::GetMatchingEqualityTolerance()))
        m_flags |= KRVTQxShellProgenitorData::c_defaultThickness;
}

bool TQxShellTagFields::operator==(const TQxShellTagFields& o) const {
    // Equality within a tolerance does not chain: with tolerance t, 0 equals t and t equals 2t,
    // yet 0 and 2t differ.
    return m_faceName == o.m_faceName && m_flags == o.m_flags && m_localOperation == o.m_localOperation &&
           Within(m_thickness, o.m_thickness, TagUtil::GetMatchingEqualityTolerance());
}

TQxShellTagAttrib::TQxShellTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id, const KRVTQxEmbeddedName& faceName,
                                     std::uint32_t flags, double thickness, bool localOperation)
    : TQxFaceModNameTag(owner, id) {
    auto& f = InitFields();
    f.m_faceName = faceName;
    f.m_flags = flags;
    f.m_thickness = thickness;
    f.m_localOperation = localOperation;
    // The face name must be stored before this call, as its cookie is the datum of the lookup key.
    RegisterNewName();
}
