#pragma once

#include <cstdint>
#include <vector>

#include "access/ViewPattern.h"
#include "attributes/GenTagAttrib.h"
#include "attributes/OrderedGenTagAttrib.h"
#include "attributes/SweepGenTagAttrib.h"

// What the generated and sweep views share: the generated tag and the identifier, both
// changed inside the bracket.
template <class View, class X>
class TQxGenTagViewBase : public TQxView::LeafBase<View, X> {
    using Leaf = TQxView::LeafBase<View, X>;

public:
    using Leaf::Leaf;
    // The pattern's assignment from a pointer, which the leaf level's own assignments hide.
    using TQxView::Base<View, X, TQxView::Ctor::Keeps>::operator=;

    // The all-zero tag for an empty view.
    KRVTQxGenTag GetGenTag() const { return this->IsNULL() ? KRVTQxGenTag() : this->get()->GetGenTag(); }
    bool SetGenTag(const KRVTQxGenTag& tag) {
        return TQxView::Mutate(this->get(), [&](X& a) { a.SetGenTag(tag); });
    }
    // No result: an empty view or a failed bracket changes nothing.
    void SetFeatureIdentifier(const KRVTQxFeatureIdentifier& id) {
        TQxView::Mutate(this->get(), [&](X& a) { a.SetFeatureIdentifier(id); });
    }
};

class KRVTQxGenTagAttrib_xs : public TQxGenTagViewBase<KRVTQxGenTagAttrib_xs, TQxGenTagAttrib> {
public:
    TQX_VIEW_MEMBERS(TQxGenTagViewBase)
    TQX_VIEW_FINDERS(GenTagAttrib, TQxGenTagAttrib)

    static TQxGenTagAttrib* CreateGenTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id,
                                               const KRVTQxGenTag& tag);

    // The view must not be empty.
    TQxGenTagDisambiguationAttrib* FindLeafDisambiguationAttrib() const;
    TQxOrderCountAttrib* FindLeafOrderCountAttrib() const;
    // A further leaf on the viewed tag, whether or not it has one already.
    bool AddDisambiguationAttrib(const std::uint32_t& flags);
    bool AddOrderCountAttrib(const KRVTQxOrderCountData& data);

    void lose();

    static bool GetFlag_GenTagCopyDisabled() { return TQxGenTagSwitches::CopyDisabled(); }
    static void SetFlag_GenTagCopyDisabled(bool on) { TQxGenTagSwitches::SetCopyDisabled(on); }
    static bool GetFlag_GenTagSplitDisabled() { return TQxGenTagSwitches::SplitDisabled(); }
    static void SetFlag_GenTagSplitDisabled(bool on) { TQxGenTagSwitches::SetSplitDisabled(on); }
};

class KRVTQxGenTagDisambiguationAttrib_xs
    : public TQxView::Base<KRVTQxGenTagDisambiguationAttrib_xs, TQxGenTagDisambiguationAttrib, TQxView::Ctor::Keeps> {
public:
    TQX_VIEW_MEMBERS(Base)

    static constexpr std::uint32_t c_forwardUseCoedge = 1;
    static constexpr std::uint32_t c_reverseUseCoedge = 2;

    // The view must not be empty.
    std::uint32_t Flags() const { return get()->GetFlags(); }
    bool IsForwardUseCoedge() const { return (Flags() & c_forwardUseCoedge) != 0; }
    bool IsReverseUseCoedge() const { return (Flags() & c_reverseUseCoedge) != 0; }
    bool SetForwardUseCoedge() { return SetBits(c_forwardUseCoedge); }
    bool SetReverseUseCoedge() { return SetBits(c_reverseUseCoedge); }

private:
    bool SetBits(std::uint32_t bits);
};

class KRVTQxOrderCountAttrib_xs
    : public TQxView::Base<KRVTQxOrderCountAttrib_xs, TQxOrderCountAttrib, TQxView::Ctor::Keeps> {
public:
    TQX_VIEW_MEMBERS(Base)
    // The view must not be empty.
    const KRVTQxOrderCountData& Data() const { return get()->GetOrderCountData(); }
};

// The loft-surface tag; the lofted-flange tag has no view.
class KRVTQxOrderedGenTagAttrib_xs
    : public TQxView::LeafBase<KRVTQxOrderedGenTagAttrib_xs, TQxOrderedGenTagAttrib> {
public:
    TQX_VIEW_MEMBERS(LeafBase)
    using Base::operator=;  // as in TQxGenTagViewBase
    TQX_VIEW_FINDERS(OrderedGenTagAttrib, TQxOrderedGenTagAttrib)

    // Empty for an empty view.
    std::vector<KRVTQxOrderedGenTag> GetOrderedGenTags() const;
    // The view must not be empty.
    bool ContainsMultiTags() const { return get()->GetEntries().size() > 1; }
    // Called directly: the caller's own bracket, if any, holds the change.
    void SetFeatureIdentifier(const KRVTQxFeatureIdentifier& id);
};

class KRVTQxSweepGenTagAttrib_xs : public TQxGenTagViewBase<KRVTQxSweepGenTagAttrib_xs, TQxSweepGenTagAttrib> {
public:
    TQX_VIEW_MEMBERS(TQxGenTagViewBase)
    TQX_VIEW_FINDERS(SweepGenTagAttrib, TQxSweepGenTagAttrib)

    // The view must not be empty.
    const std::uint32_t& GetCoEdgeDirection() const { return get()->fields().m_coedgeDirection; }
    const std::vector<std::uint32_t>& GetExtraProfileNumbers() const { return get()->GetExtraProfileNumbers(); }
    const std::vector<std::uint32_t>& GetExtraPathNumbers() const { return get()->GetExtraPathNumbers(); }
    const std::vector<std::uint32_t>& GetGuideNumbers() const { return get()->GetGuideNumbers(); }
    const KRVTQxEmbeddedName& GetGuideFaceName() const { return get()->GetGuideFaceName(); }

    // Errors are not reported; an empty view changes nothing.
    void AddExtraProfileNumber(const std::uint32_t& n) { Apply(&TQxSweepGenTagAttrib::AddExtraProfileNumber, n); }
    void AddExtraPathNumber(const std::uint32_t& n) { Apply(&TQxSweepGenTagAttrib::AddExtraPathNumber, n); }
    void AddGuideNumber(const std::uint32_t& n) { Apply(&TQxSweepGenTagAttrib::AddGuideNumber, n); }
    void AddGuideFaceName(const KRVTQxEmbeddedName& name) { Apply(&TQxSweepGenTagAttrib::AddGuideFaceName, name); }

private:
    template <class V>
    void Apply(void (TQxSweepGenTagAttrib::*setter)(const V&), const V& value) {
        TQxView::Mutate(get(), [&](TQxSweepGenTagAttrib& a) { (a.*setter)(value); });
    }
};
