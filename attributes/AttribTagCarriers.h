#pragma once

// The operation-time carriers: small tags on the kernel's ATTRIB_TAG that the progenitor
// builders hang on entities while a kernel operation runs and that the tag builders read
// back afterwards (by identity(4) and their payload fields). None is ever saved.
//
// Every carrier is one payload struct given to TQxAttribTagCarrier; the pattern makes
// its copies carry the whole payload. A payload with SameContent(other) gives its carrier
// IsSameContent.

#include <array>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "attributes/AttribPattern.h"
#include "platform/kernel/Geometry.h"
#include "name/EmbeddedName.h"
#include "name/GenTag.h"
#include "name/OrderCount.h"
#include "name/OrderCountData.h"
#include "name/ProgenitorBend.h"
#include "name/ProgenitorSplit.h"
#include "name/ProgenitorTrim.h"
#include "name/SliceProgenitorId.h"

class TQxNameTagAttrib;

// The owner-kind coding of the carriers: face 1, edge 2, vertex 3, anything else 0.
std::uint32_t TQxCarrierOwnerKind(const ENTITY* owner);

// A carrier's stored form: nothing (carriers are never saved, and a restored one keeps
// its defaults).
template <class Payload>
struct TQxCarrierFields : Payload {
    void save_fields() const {}
    void restore_fields(int /*version*/) {}
};

namespace TQxCarrierDetail {
template <class P, class = void>
struct HasSameContent : std::false_type {};
template <class P>
struct HasSameContent<P, std::void_t<decltype(std::declval<const P&>().SameContent(std::declval<const P&>()))>>
    : std::true_type {};
} // namespace TQxCarrierDetail

template <class Self, class Payload>
class TQxAttribTagCarrier : public TQxAttribLevel<Self, ATTRIB_TAG, 4, TQxCarrierFields<Payload>> {
    using Level = TQxAttribLevel<Self, ATTRIB_TAG, 4, TQxCarrierFields<Payload>>;

public:
    TQxAttribTagCarrier() = default;
    // The kernel tag with the owner as owner and origin, then the payload.
    TQxAttribTagCarrier(ENTITY* owner, const Payload& payload) : TQxAttribTagCarrier(owner, owner, payload) {}
    // The kernel tag with its own origin (null: none).
    TQxAttribTagCarrier(ENTITY* owner, ENTITY* origin, const Payload& payload) : Level(owner, origin, 0) {
        static_cast<Payload&>(this->InitFields()) = payload;
    }

    // Same class at level 4 and equal content by the payload's rule; `other` is not null.
    template <class P = Payload, class = std::enable_if_t<TQxCarrierDetail::HasSameContent<P>::value>>
    bool IsSameContent(ATTRIB_TAG* other) const {
        if (other->identity(4) != Level::s_typeNumber) return false;
        const P& mine = this->fields();
        const P& theirs = static_cast<const Self*>(other)->Level::fields();
        return mine.SameContent(theirs);
    }
};

// ---- payloads, in the builders' constructor order

struct TQxBendCarrierPayload {
    KRVTQxBendProgenitorId m_id;
};
struct TQxContourMatchCarrierPayload {
    std::uint32_t m_number = 0;
    KRVTQxGenTag m_genTag;
    KRVTQxEmbeddedName m_name;
};
struct TQxCornerCarrierPayload {
    ENTITY* m_first = nullptr;
    ENTITY* m_second = nullptr;
};
// The five words mean nothing to the carrier; the sweep builders decide them.
struct TQxEmbeddedGenTagCarrierPayload {
    std::uint32_t m_w1 = 0, m_w2 = 0, m_w3 = 0, m_w4 = 0, m_w5 = 0;
    KRVTQxOrderCountData m_orderCount;
};
struct TQxEmbeddedNameCarrierPayload {
    KRVTQxEmbeddedName m_name;
    std::uint32_t m_ownerKind = 0;
    bool SameContent(const TQxEmbeddedNameCarrierPayload& o) const {
        return m_ownerKind == o.m_ownerKind && m_name == o.m_name;
    }
};
struct TQxEmbeddedOrderedGenTagCarrierPayload {
    KRVTQxOrderedGenTag m_orderedGenTag;
};
struct TQxEmbossCarrierPayload {
    KRVTQxGenTag m_genTag;
    KRVTQxEmbeddedName m_name;
    double m_value = 0.0;
};
struct TQxEntityCopyHolderPayload {
    ENTITY* m_entity = nullptr;
    bool SameContent(const TQxEntityCopyHolderPayload& o) const { return m_entity == o.m_entity; }
};
struct TQxExtBoolCarrierPayload {
    KRVTQxGenTag m_genTag;
    ENTITY* m_first = nullptr;
    ENTITY* m_second = nullptr;
};
struct TQxGenericCarrierPayload {
    bool SameContent(const TQxGenericCarrierPayload&) const { return true; }
};
struct TQxMultiGenTagCarrierPayload {
    std::vector<KRVTQxGenTag> m_genTags;
};
struct TQxSliceCarrierPayload {
    KRVTQxSliceProgenitorId m_id;
    ENTITY* m_first = nullptr;
    ENTITY* m_second = nullptr;
};
struct TQxTaperNameCarrierPayload {
    KRVTQxEmbeddedName m_name;
    KRVTQxEmbeddedName m_secondName;
    ENTITY* m_entity = nullptr;
    bool SameContent(const TQxTaperNameCarrierPayload& o) const {
        return m_name == o.m_name && m_secondName == o.m_secondName && m_entity == o.m_entity;
    }
};

// ---- the carriers

class TQxAttribTagBendProgenitor : public TQxAttribTagCarrier<TQxAttribTagBendProgenitor, TQxBendCarrierPayload> {
public:
    static constexpr const char* c_typeName = "TQxAttribTagBendProgenitor";
    TQxAttribTagBendProgenitor() = default;
    TQxAttribTagBendProgenitor(ENTITY* owner, const KRVTQxBendProgenitorId& id) : TQxAttribTagCarrier(owner, {id}) {}
};

class TQxAttribTagContourMatchProgenitor
    : public TQxAttribTagCarrier<TQxAttribTagContourMatchProgenitor, TQxContourMatchCarrierPayload> {
public:
    static constexpr const char* c_typeName = "TQxAttribTagContourMatchProgenitor";
    TQxAttribTagContourMatchProgenitor() = default;
    TQxAttribTagContourMatchProgenitor(ENTITY* owner, std::uint32_t number, const KRVTQxGenTag& tag,
                                       const std::uint32_t& name)
        : TQxAttribTagCarrier(owner, {number, tag, KRVTQxEmbeddedName(name)}) {}
};

class TQxAttribTagCornerProgenitor : public TQxAttribTagCarrier<TQxAttribTagCornerProgenitor, TQxCornerCarrierPayload> {
public:
    static constexpr const char* c_typeName = "TQxAttribTagCornerProgenitor";
    TQxAttribTagCornerProgenitor() = default;
    TQxAttribTagCornerProgenitor(ENTITY* owner, ENTITY* first, ENTITY* second)
        : TQxAttribTagCarrier(owner, {first, second}) {}
};

class TQxAttribTagEmbeddedGenTag
    : public TQxAttribTagCarrier<TQxAttribTagEmbeddedGenTag, TQxEmbeddedGenTagCarrierPayload> {
public:
    static constexpr const char* c_typeName = "TQxAttribTagEmbeddedGenTag";
    TQxAttribTagEmbeddedGenTag() = default;
    TQxAttribTagEmbeddedGenTag(ENTITY* owner, std::uint32_t w1, std::uint32_t w2, std::uint32_t w3, std::uint32_t w4,
                               std::uint32_t w5, const KRVTQxOrderCountData& orderCount)
        : TQxAttribTagCarrier(owner, {w1, w2, w3, w4, w5, orderCount}) {}
};

class TQxAttribTagEmbeddedName : public TQxAttribTagCarrier<TQxAttribTagEmbeddedName, TQxEmbeddedNameCarrierPayload> {
public:
    static constexpr const char* c_typeName = "TQxAttribTagEmbeddedName";
    TQxAttribTagEmbeddedName() = default;
    // The owner kind is worked out once, from the owner.
    TQxAttribTagEmbeddedName(ENTITY* owner, const KRVTQxEmbeddedName& name)
        : TQxAttribTagCarrier(owner, {name, TQxCarrierOwnerKind(owner)}) {}
};

class TQxAttribTagEmbeddedOrderedGenTag
    : public TQxAttribTagCarrier<TQxAttribTagEmbeddedOrderedGenTag, TQxEmbeddedOrderedGenTagCarrierPayload> {
public:
    static constexpr const char* c_typeName = "TQxAttribTagEmbeddedOrderedGenTag";
    TQxAttribTagEmbeddedOrderedGenTag() = default;
    TQxAttribTagEmbeddedOrderedGenTag(ENTITY* owner, const KRVTQxOrderedGenTag& tag) : TQxAttribTagCarrier(owner, {tag}) {}
};

class TQxAttribTagEmbossProgenitor : public TQxAttribTagCarrier<TQxAttribTagEmbossProgenitor, TQxEmbossCarrierPayload> {
public:
    static constexpr const char* c_typeName = "TQxAttribTagEmbossProgenitor";
    TQxAttribTagEmbossProgenitor() = default;
    TQxAttribTagEmbossProgenitor(ENTITY* owner, const KRVTQxGenTag& tag, const std::uint32_t& name, double value)
        : TQxAttribTagCarrier(owner, {tag, KRVTQxEmbeddedName(name), value}) {}
};

// The library never fills its entity: it arises only through restore or copy.
class TQxAttribTagEntityCopyHolder
    : public TQxAttribTagCarrier<TQxAttribTagEntityCopyHolder, TQxEntityCopyHolderPayload> {
public:
    static constexpr const char* c_typeName = "TQxAttribTagEntityCopyHolder";
    TQxAttribTagEntityCopyHolder() = default;
};

class TQxAttribTagExtBoolProgenitor
    : public TQxAttribTagCarrier<TQxAttribTagExtBoolProgenitor, TQxExtBoolCarrierPayload> {
public:
    static constexpr const char* c_typeName = "TQxAttribTagExtBoolProgenitor";
    TQxAttribTagExtBoolProgenitor() = default;
    TQxAttribTagExtBoolProgenitor(ENTITY* owner, const KRVTQxGenTag& tag, ENTITY* first, ENTITY* second)
        : TQxAttribTagCarrier(owner, {tag, first, second}) {}
};

class TQxAttribTagGeneric : public TQxAttribTagCarrier<TQxAttribTagGeneric, TQxGenericCarrierPayload> {
public:
    static constexpr const char* c_typeName = "TQxAttribTagGeneric";
    TQxAttribTagGeneric() = default;
    explicit TQxAttribTagGeneric(ENTITY* owner) : TQxAttribTagCarrier(owner, {}) {}
};

class TQxAttribTagMultiGenTag : public TQxAttribTagCarrier<TQxAttribTagMultiGenTag, TQxMultiGenTagCarrierPayload> {
public:
    static constexpr const char* c_typeName = "TQxAttribTagMultiGenTag";
    TQxAttribTagMultiGenTag() = default;
    TQxAttribTagMultiGenTag(ENTITY* owner, const std::vector<KRVTQxGenTag>& tags) : TQxAttribTagCarrier(owner, {tags}) {}
};

class TQxAttribTagSliceProgenitor : public TQxAttribTagCarrier<TQxAttribTagSliceProgenitor, TQxSliceCarrierPayload> {
public:
    static constexpr const char* c_typeName = "TQxAttribTagSliceProgenitor";
    TQxAttribTagSliceProgenitor() = default;
    TQxAttribTagSliceProgenitor(ENTITY* owner, const KRVTQxSliceProgenitorId& id, ENTITY* first, ENTITY* second)
        : TQxAttribTagCarrier(owner, {id, first, second}) {}
};

// ---- carriers that hold a share of the tool's geometry

// The geometry a carrier holds a share of: a tool's curve and surface (either may be
// null); the taper-name carrier's entity when it is geometry (a face's surface).
template <class Payload>
std::array<KRV::use_counted_entity*, 2> TQxSharedGeometry(const Payload& p) {
    return {p.m_curve, p.m_surface};
}
inline std::array<KRV::use_counted_entity*, 2> TQxSharedGeometry(const TQxTaperNameCarrierPayload& p) {
    return {dynamic_cast<KRV::use_counted_entity*>(p.m_entity), nullptr};
}

// A carrier that is one of the owners of its tool curve and surface (either may be null)
// while it belongs to the model: from construction or a model copy to lose, released by
// a roll that takes it out and taken again by one that brings it back. Undo snapshots
// (make_copy) hold the pointers without a share. Taking and releasing are idempotent, so
// a share is never counted twice (a copy onto itself, a roll after the kernel's own
// exchange of the geometry's owners).
template <class Self, class Payload>
class TQxToolGeometryCarrier : public TQxAttribTagCarrier<Self, Payload> {
    using Carrier = TQxAttribTagCarrier<Self, Payload>;

public:
    TQxToolGeometryCarrier() = default;
    TQxToolGeometryCarrier(ENTITY* owner, const Payload& payload) : Carrier(owner, payload) { TakeShares(); }

    ENTITY* copy_data(ENTITY_LIST& list, pointer_map* pm = nullptr, unsigned flags = 0,
                      SCAN_TYPE reason = SCAN_COPY) const override {
        auto* copy = static_cast<Self*>(Carrier::copy_data(list, pm, flags, reason));
        copy->TakeShares();
        return copy;
    }
    void copy_pointers_under_this(ENTITY_LIST& list, pointer_map* pm = nullptr, unsigned flags = 0,
                                  SCAN_TYPE reason = SCAN_COPY) override {
        Carrier::copy_pointers_under_this(list, pm, flags, reason);
        TakeShares();
    }
    void roll_notify(int type, ENTITY* other) override {
        Carrier::roll_notify(type, other);
        if (type == 3) TakeShares();
        if (type == 1) ReleaseShares(false);
    }
    void lose() override {
        ReleaseShares(true);
        Carrier::lose();
    }
    // The kernel's copy for an operation is a carrier of its own: it takes its shares.
    ATTRIB_TAG* copy() const override {
        auto* c = static_cast<Self*>(Carrier::copy());
        c->TakeShares();
        return c;
    }

private:
    static void Take(KRV::use_counted_entity* geometry, ENTITY* owner) {
        if (geometry != nullptr && !geometry->owners().contains(owner)) geometry->add_owner(owner, true);
    }
    static void Release(KRV::use_counted_entity* geometry, ENTITY* owner, bool loseIfUnused) {
        if (geometry != nullptr && geometry->owners().contains(owner)) geometry->remove_owner(owner, true, loseIfUnused);
    }
    std::array<KRV::use_counted_entity*, 2> Shared() const {
        return TQxSharedGeometry(static_cast<const Payload&>(this->fields()));
    }
    void TakeShares() {
        for (KRV::use_counted_entity* g : Shared()) Take(g, this);
    }
    void ReleaseShares(bool loseIfUnused) {
        for (KRV::use_counted_entity* g : Shared()) Release(g, this, loseIfUnused);
    }
};

struct TQxSplitCarrierPayload {
    KRVTQxSplitProgenitorId m_id;
    CURVE* m_curve = nullptr;
    SURFACE* m_surface = nullptr;
    bool m_flag = false;
};
struct TQxTrimCarrierPayload {
    KRVTQxTrimProgenitorId m_id;
    CURVE* m_curve = nullptr;
    SURFACE* m_surface = nullptr;
    bool m_flag = false;
    // +1 or -1 (all bits set) for a face, 0 otherwise.
    std::uint32_t m_orientation = 0;
};

class TQxAttribTagSplitProgenitor : public TQxToolGeometryCarrier<TQxAttribTagSplitProgenitor, TQxSplitCarrierPayload> {
public:
    static constexpr const char* c_typeName = "TQxAttribTagSplitProgenitor";
    TQxAttribTagSplitProgenitor() = default;
    TQxAttribTagSplitProgenitor(ENTITY* owner, const KRVTQxSplitProgenitorId& id, CURVE* curve, SURFACE* surface, bool flag)
        : TQxToolGeometryCarrier(owner, {id, curve, surface, flag}) {}
};

class TQxAttribTagTrimProgenitor : public TQxToolGeometryCarrier<TQxAttribTagTrimProgenitor, TQxTrimCarrierPayload> {
public:
    static constexpr const char* c_typeName = "TQxAttribTagTrimProgenitor";
    TQxAttribTagTrimProgenitor() = default;
    TQxAttribTagTrimProgenitor(ENTITY* owner, const KRVTQxTrimProgenitorId& id, CURVE* curve, SURFACE* surface,
                               bool flag, std::uint32_t orientation)
        : TQxToolGeometryCarrier(owner, {id, curve, surface, flag, orientation}) {}

    // `kind` in the owner-kind coding (face 1, edge 2, vertex 3) against the id's entity
    // type (vertex 1, edge 2, face 3); any other kind is false.
    bool IsEntityType(std::uint32_t kind) const;
};

// ---- the name-tag copy holder

// Owns a detached copy of a name tag (null only after default construction, or when the
// tag it was given cannot be copied detached). A held tag recorded in a history when the
// holder took it is the kernel's to free (the holder loses it with itself); any other is
// the holder's to delete. Deciding once means the holder never reads a tag the kernel
// may already have freed.
struct TQxCopyHolderFields {
    TQxNameTagAttrib* m_held = nullptr;
    bool m_heldInHistory = false;
    void save_fields() const {}
    void restore_fields(int /*version*/) {}
};

class TQxAttribTag_NameTagAttribCopyHolder
    : public TQxAttribLevel<TQxAttribTag_NameTagAttribCopyHolder, TQxAttribTagEmbeddedName, 5, TQxCopyHolderFields> {
public:
    static constexpr const char* c_typeName = "TQxAttribTag_NameTagAttribCopyHolder";

    TQxAttribTag_NameTagAttribCopyHolder() = default;
    // Takes ownership of `copy` (a detached name tag).
    TQxAttribTag_NameTagAttribCopyHolder(ENTITY* owner, const KRVTQxEmbeddedName& name, TQxNameTagAttrib* copy)
        : TQxAttribLevel(owner, name) {
        Hold(copy);
    }
    ~TQxAttribTag_NameTagAttribCopyHolder() override;

    TQxNameTagAttrib* GetHeldNameTag() const { return fields().m_held; }

    // Each copy holds a fresh detached copy of its own.
    ENTITY* make_copy() const override;
    ENTITY* copy_data(ENTITY_LIST& list, pointer_map* pm = nullptr, unsigned flags = 0,
                      SCAN_TYPE reason = SCAN_COPY) const override;
    void copy_pointers_under_this(ENTITY_LIST& list, pointer_map* pm = nullptr, unsigned flags = 0,
                                  SCAN_TYPE reason = SCAN_COPY) override;
    // The held tag is never changed after construction, and every state owns its own:
    // a roll leaves it where it is.
    void roll_assign(const ENTITY& from) override { TQxAttribTagEmbeddedName::roll_assign(from); }
    void lose() override;

    // Another holder whose held tag is equal (both null counts as equal), then the same
    // embedded name and owner kind.
    bool IsSameContent(ATTRIB_TAG* other) const;

private:
    // Takes `tag`; the tag held before is released unless it is `keep` (a fresh copy still
    // carries its source's pointer).
    void Hold(TQxNameTagAttrib* tag, const TQxNameTagAttrib* keep = nullptr);
};

// On a face it holds the face's surface, and a share of it while it belongs to the model,
// so the surface outlives a taper that gives the face another one.
class TQxAttribTagTaperName : public TQxToolGeometryCarrier<TQxAttribTagTaperName, TQxTaperNameCarrierPayload> {
public:
    static constexpr const char* c_typeName = "TQxAttribTagForTaperName";
    TQxAttribTagTaperName() = default;
    TQxAttribTagTaperName(ENTITY* owner, const KRVTQxEmbeddedName& name, const std::uint32_t& secondName, ENTITY* entity)
        : TQxToolGeometryCarrier(owner, {name, KRVTQxEmbeddedName(secondName), entity}) {}
};

// The kernel's logging off for the guard's life, so that a copy made meanwhile joins no
// history; back on afterwards (also on a throw) only when it was on.
class TQxLoggingOffScope {
public:
    TQxLoggingOffScope();
    ~TQxLoggingOffScope();
    TQxLoggingOffScope(const TQxLoggingOffScope&) = delete;
    TQxLoggingOffScope& operator=(const TQxLoggingOffScope&) = delete;

private:
    bool m_wasOn;
};

// The duplicate as a name tag; a duplicate that is no name tag is freed (null).
TQxNameTagAttrib* TQxNameCopyOrFree(ATTRIB* duplicate);
// A detached duplicate of the tag made with logging off: null for null and for a
// duplicate that is no name tag.
TQxNameTagAttrib* TQxDetachedNameCopy(const TQxNameTagAttrib* tag);
