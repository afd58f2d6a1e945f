#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "attributes/AttribVisitor.h"
#include "attributes/NameTagType.h"
#include "attributes/TableExit.h"
#include "attributes/TagAttrib.h"
#include "name/MergeSelector.h"
#include "name/QuickLookupIndex.h"

class KRVTQxTagProgenitorData;

// Suspends quick-lookup registration of new name tags while a name is duplicated
// onto no entity. The first holder keeps it; only the holder clears it.
class QuickLookupRegistrationGuard {
public:
    static void Set(const void* token);
    static void Clear(const void* token);
    static bool IsSet();
};

// How CopyNameToEntity chooses the entities that receive a duplicate.
enum class TQxNameCopyVariant {
    eNone,           // nothing is made, with or without a target
    eFaceOnly,       // a face; without a target, a detached copy
    eFaceOnlyAttached, // a face; without a target, nothing
    eSameKind,       // an entity of the owner's kernel type
    eAllButVertex,   // anything but a vertex
    eEdgeOrVertex,
    eEdgeOnly,
    eVertexOnly
};

// "TQx_Brep_Name_tag", level 4: the base of every feature name tag. It adds no data;
// it defines how names enter and leave the application's quick-lookup table, how they
// are selected, compared, digested and duplicated, and how they follow their owner
// through splits, copies, merges, undo and loss.
class TQxNameTagAttrib : public TQxAttribLevel<TQxNameTagAttrib, TQxTagAttrib, 4> {
public:
    static constexpr const char* c_typeName = "TQx_Brep_Name_tag";

    TQxNameTagAttrib() = default;
    // The name-tag level does not register itself; feature name tags do.
    TQxNameTagAttrib(ENTITY* owner, const KRVTQxFeatureIdentifier& id) : TQxAttribLevel(owner, id) {}

    // Module operations. SetFeatureIdentifier is the tag level's: the change door re-keys.
    ATTRIB* CopyNameToEntity(ENTITY* target) override;
    void Accept(KRVTQxAttribVisitor* visitor) override;
    virtual bool CanProduceFaceName() const { return true; }
    virtual std::uint32_t QLTExtraData() const { return 0xFFFFFFFFu; }
    virtual void GetQuickLookupIndex(KRVTQxQuickLookupIndex& key) const;
    // Every key under which the tag stands in the quick-lookup table: its own key, and
    // more for classes with several entries; none with an empty identifier.
    virtual std::vector<KRVTQxQuickLookupIndex> QuickLookupKeys() const;
    virtual std::uint32_t Select(TQxNameTagAttrib* other);
    virtual bool IsEqual(TQxNameTagAttrib* other);
    virtual bool IsEqualUpTo(TQxNameTagAttrib* other, std::uint32_t limit);
    virtual void AppendDigestValues(std::vector<std::uint32_t>& values, std::uint32_t limit);
    virtual ATTRIB* DuplicateOnto(ENTITY* target);
    virtual KRVTQxTagProgenitorData* CreateProgenitorData() const { return nullptr; }
    virtual KRVTQ::ENameTagAttribType type() const { return KRVTQ::eNameTagAttrib; }
    // The strict weak order of the classes kept in ordered sets; false elsewhere.
    virtual bool Less(TQxNameTagAttrib*) { return false; }

    // The names the tag builders use for IsEqual, Less and CreateProgenitorData. Neither
    // comparison changes `other`.
    bool IsSameTag(const TQxNameTagAttrib* other) { return IsEqual(const_cast<TQxNameTagAttrib*>(other)); }
    bool LessThan(const TQxNameTagAttrib* other) { return Less(const_cast<TQxNameTagAttrib*>(other)); }
    KRVTQxTagProgenitorData* NewProgenitorData() const { return CreateProgenitorData(); }

    // Owner events and undo.
    void roll_notify(int type, ENTITY* other) override;
    bool bulletin_no_change_vf(const ENTITY* before) const override;
    void merge_owner(ENTITY* other, bool ownerDeleted) override;
    void copy_owner(ENTITY* copy) override;
    void replace_owner(ENTITY*) override {}

    // Deletes a held copy that has no owner and no history: the kernel record that
    // points at it forgets it first.
    static void DeleteDetachedCopy(TQxNameTagAttrib* copy);

    // The name tags nested directly on this one, in chain order.
    std::vector<TQxNameTagAttrib*> NestedNames() const;

    // Whether the kernel records the entity in a history stream.
    static bool HasHistory(const ENTITY* entity);

    // The one rule by which a name tag stands in the quick-lookup table, which every
    // registration and removal (new name, fix, lose, roll, change door) tests: attached,
    // recorded in a history, not an undo backup. A class with other table rules answers
    // its own, and all of those steps follow it.
    virtual bool StandsInTable() const;

    void delist() override;

protected:
    // Enters the table under every key, as a new name tag does, unless registration is
    // suspended or this is an undo backup.
    void RegisterNewName();

    // Every field change of a name tag: its keys before, the undo record, the change, then
    // (unless registration is suspended) the entries of the keys that changed move.
    void ApplyFieldChange(TQxFieldChange apply) override;

    // The table calls for a list of keys: the tag's current own key through the tag form of
    // the service, every other key through the key form.
    void EnterTable(const std::vector<KRVTQxQuickLookupIndex>& keys);
    void LeaveTable(const std::vector<KRVTQxQuickLookupIndex>& keys);
    void TableCalls(const std::vector<KRVTQxQuickLookupIndex>& keys, bool enter);
    // Leaves the keys of `from` that `to` lacks and enters those of `to` that `from` lacks.
    void MoveTableEntries(const std::vector<KRVTQxQuickLookupIndex>& from, const std::vector<KRVTQxQuickLookupIndex>& to);

    // CopyNameToEntity by one of the variants.
    ATTRIB* CopyNameByVariant(ENTITY* target, TQxNameCopyVariant variant);

    // This level's part of DuplicateOnto: duplicates the nested names onto `copy` and
    // returns it (null when `copy` is not a name tag).
    ATTRIB* DuplicateNestedOnto(ATTRIB* copy);

    // The digest of this level: the class code, the identifier's values, then the
    // payload words of the class, then the nested names below the limit.
    void AppendDigest(std::vector<std::uint32_t>& values, std::uint32_t classCode,
                      const std::vector<std::uint32_t>& payload, std::uint32_t limit);

    // Nested-name equality that every IsEqual ends with (limit 0: all nested names).
    bool NestedNamesEqual(TQxNameTagAttrib* other, std::uint32_t limit);

    // The shared events of feature name tags.
    void LoseFeatureName();
    void FixFeatureName(const ENTITY_ARRAY& array, SCAN_TYPE reason);
    void DuplicateOntoNewPiece(ENTITY* piece);

private:
    TQxTableExit m_tableExit;
};

// Switches nested-name comparison from identity to deep comparison. The scope's end
// clears the switch whatever it was before, so the end of an inner scope ends deep
// comparison for the outer one too (callers rely on that shape).
class TQxNameTagAttribSetDeepCompare {
public:
    TQxNameTagAttribSetDeepCompare() { SetDeepCompare(true); }
    ~TQxNameTagAttribSetDeepCompare() { SetDeepCompare(false); }
    TQxNameTagAttribSetDeepCompare(const TQxNameTagAttribSetDeepCompare&) = delete;
    TQxNameTagAttribSetDeepCompare& operator=(const TQxNameTagAttribSetDeepCompare&) = delete;
    static bool GetDeepCompare();
    static void SetDeepCompare(bool on);
};

namespace TQxFieldsDetail {
template <class F, class = void>
struct HasDatum : std::false_type {};
template <class F>
struct HasDatum<F, std::void_t<decltype(std::declval<const F&>().QLTExtraData())>> : std::true_type {};
template <class F, class = void>
struct HasSelect : std::false_type {};
template <class F>
struct HasSelect<F, std::void_t<decltype(std::declval<const F&>().Select(std::declval<const F&>()))>>
    : std::true_type {};
template <class F, class = void>
struct HasRecord : std::false_type {};
template <class F>
struct HasRecord<F, std::void_t<decltype(std::declval<const F&>().MakeProgenitorData(
                        std::declval<const KRVTQxFeatureIdentifier&>()))>> : std::true_type {};
template <class F, class = void>
struct HasDigestWords : std::false_type {};
template <class F>
struct HasDigestWords<F, std::void_t<decltype(std::declval<const F&>().AppendDigestWords(
                             std::declval<std::vector<std::uint32_t>&>()))>> : std::true_type {};
template <class F, class = void>
struct HasMatches : std::false_type {};
template <class F>
struct HasMatches<F, std::void_t<decltype(std::declval<const F&>().Matches(std::declval<const F&>()))>>
    : std::true_type {};
template <class F, class = void>
struct HasNestedRule : std::false_type {};
template <class F>
struct HasNestedRule<F, std::void_t<decltype(F::c_nestedNames)>> : std::true_type {};
template <class F, class = void>
struct HasNestedDigest : std::false_type {};
template <class F>
struct HasNestedDigest<F, std::void_t<decltype(F::c_digestNestedNames)>> : std::true_type {};
} // namespace TQxFieldsDetail

// How a feature name tag's equality and digest treat the names nested on it.
enum class TQxNestedNameRule {
    eCompared,       // IsEqual compares all of them, IsEqualUpTo those below the limit
    eComparedNoUpTo, // IsEqual compares all of them; IsEqualUpTo answers false
    eIgnored,        // neither looks at them, IsEqualUpTo is IsEqual; the digest leaves them out
    eNoEqualUpTo     // IsEqual leaves them out; IsEqualUpTo answers false
};

// The rule of a fields struct: its `c_nestedNames` (else eCompared), unless a family names
// one for all its classes; the digest takes the nested names below the limit unless the
// rule is eIgnored or the fields set `c_digestNestedNames = false`.
template <class Fields>
constexpr TQxNestedNameRule TQxNestedNameRuleOf() {
    if constexpr (TQxFieldsDetail::HasNestedRule<Fields>::value)
        return Fields::c_nestedNames;
    else
        return TQxNestedNameRule::eCompared;
}
template <class Fields, TQxNestedNameRule Rule = TQxNestedNameRuleOf<Fields>()>
struct TQxNestedNamesOf {
    static constexpr TQxNestedNameRule c_rule = Rule;
    static constexpr bool c_digest = [] {
        if constexpr (TQxFieldsDetail::HasNestedDigest<Fields>::value)
            return Fields::c_digestNestedNames;
        else
            return Rule != TQxNestedNameRule::eIgnored;
    }();
};

// The level-5 shape of every feature name tag: its kind code, how it copies onto other
// entities, the shared lose, fix, split and copy events, and the module operations that
// follow from its fields. The fields struct gives, besides its stored layout:
//   bool operator==(const Fields&) const            equality of the payload
//   static constexpr std::uint32_t c_digestCode      the class code that starts its digest
// and, where the class has them:
//   void AppendDigestWords(std::vector<std::uint32_t>&) const   the payload's digest words
//   std::uint32_t QLTExtraData() const               the quick-lookup datum (else 0xFFFFFFFF)
//   std::uint32_t Select(const Fields& other) const  the merge choice against a tag of the class
//   KRVTQxTagProgenitorData* MakeProgenitorData(const KRVTQxFeatureIdentifier&) const
//   bool Matches(const Fields& other) const          a one-sided payload comparison (else ==)
//   static constexpr TQxNestedNameRule c_nestedNames, static constexpr bool c_digestNestedNames
//                                                    how equality and digest take nested names
// A simple tag is then its fields, their layout and its constructor (which ends with
// RegisterNewName()); a class overrides an operation only where it departs.
template <class Self, KRVTQ::ENameTagAttribType Kind, TQxNameCopyVariant Copy, class Fields = TQxNoFields<Self>,
          class Nested = TQxNestedNamesOf<Fields>>
class TQxFeatureNameTag : public TQxAttribLevel<Self, TQxNameTagAttrib, 5, Fields> {
    using Level = TQxAttribLevel<Self, TQxNameTagAttrib, 5, Fields>;
    static constexpr TQxNestedNameRule c_rule = Nested::c_rule;

public:
    using Level::Level;
    static constexpr KRVTQ::ENameTagAttribType c_kind = Kind;

    KRVTQ::ENameTagAttribType type() const override { return Kind; }
    ATTRIB* CopyNameToEntity(ENTITY* target) override { return this->CopyNameByVariant(target, Copy); }

    // The tag level's Accept, then the visitor's Visit for the class where the visitor has
    // one, and otherwise for name tags a second time.
    void Accept(KRVTQxAttribVisitor* visitor) override {
        TQxNameTagAttrib::Accept(visitor);
        visitor->Visit(static_cast<Self*>(this));
    }

    std::uint32_t QLTExtraData() const override {
        if constexpr (TQxFieldsDetail::HasDatum<Fields>::value)
            return this->fields().QLTExtraData();
        else
            return TQxNameTagAttrib::QLTExtraData();
    }
    std::uint32_t Select(TQxNameTagAttrib* other) override {
        if constexpr (TQxFieldsDetail::HasSelect<Fields>::value) {
            if (!Self::is_this(other)) return KRVTQxMergeSelector::eUndecided;
            return this->fields().Select(Level::FieldsOf(*static_cast<Self*>(other)));
        } else {
            return TQxNameTagAttrib::Select(other);
        }
    }
    // Same class, equal identifiers, matching fields, and the nested names the rule takes.
    bool IsEqual(TQxNameTagAttrib* other) override {
        if constexpr (c_rule == TQxNestedNameRule::eCompared)
            return this->IsEqualUpTo(other, 0);
        else if constexpr (c_rule == TQxNestedNameRule::eComparedNoUpTo)
            return SameIdAndFields(other) && this->NestedNamesEqual(other, 0);
        else
            return SameIdAndFields(other);
    }
    bool IsEqualUpTo(TQxNameTagAttrib* other, std::uint32_t limit) override {
        if constexpr (c_rule == TQxNestedNameRule::eCompared)
            return SameIdAndFields(other) && this->NestedNamesEqual(other, limit);
        else if constexpr (c_rule == TQxNestedNameRule::eIgnored)
            return SameIdAndFields(other);
        else
            return false;
    }
    void AppendDigestValues(std::vector<std::uint32_t>& values, std::uint32_t limit) override {
        std::vector<std::uint32_t> words;
        // Room first: appending to an empty vector trips a false overflow warning of the compiler.
        words.reserve(8);
        if constexpr (TQxFieldsDetail::HasDigestWords<Fields>::value) this->fields().AppendDigestWords(words);
        // No nested name's first node id is below 0.
        this->AppendDigest(values, Fields::c_digestCode, words, Nested::c_digest ? limit : 0);
    }
    // Same class, equal identifiers, and this side's payload comparison; nested names aside.
    bool SameIdAndFields(TQxNameTagAttrib* other) const {
        if (!Self::is_this(other)) return false;
        const auto* o = static_cast<const Self*>(other);
        if (!(o->GetFeatureIdentifier() == this->GetFeatureIdentifier())) return false;
        if constexpr (TQxFieldsDetail::HasMatches<Fields>::value)
            return this->fields().Matches(Level::FieldsOf(*o));
        else
            return Level::FieldsOf(*o) == this->fields();
    }
    KRVTQxTagProgenitorData* CreateProgenitorData() const override {
        if constexpr (TQxFieldsDetail::HasRecord<Fields>::value)
            return this->fields().MakeProgenitorData(this->GetFeatureIdentifier());
        else
            return nullptr;
    }

    // A new attribute of the class with the same identifier and payload on the target
    // (none: detached), registered as any new name, with the nested names.
    ATTRIB* DuplicateOnto(ENTITY* target) override {
        Self* copy = new Self();
        copy->assign_levels(static_cast<const Self&>(*this));
        if (target != nullptr) copy->move(target);
        copy->RegisterNewName();
        return this->DuplicateNestedOnto(copy);
    }

    void lose() override { this->LoseFeatureName(); }
    void fix_common(const ENTITY_ARRAY& array, SCAN_TYPE reason) override { this->FixFeatureName(array, reason); }
    void split_owner(ENTITY* piece) override { this->DuplicateOntoNewPiece(piece); }
    void copy_owner(ENTITY* copy) override { this->DuplicateOntoNewPiece(copy); }
};
