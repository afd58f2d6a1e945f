#pragma once

// The shape the face-modification names share: what a duplicate and an undo record see of
// their payload, and the stored forms of their names and counted lists.

#include <cstdint>
#include <initializer_list>
#include <type_traits>
#include <utility>
#include <vector>

#include "attributes/NameTagAttrib.h"
#include "name/EmbeddedName.h"
#include "name/NameStreams.h"

namespace TQxFaceModDetail {
template <class F, class = void>
struct HasSame : std::false_type {};
template <class F>
struct HasSame<F, std::void_t<decltype(std::declval<const F&>().Same(std::declval<const F&>()))>> : std::true_type {};
template <class F, class = void>
struct HasAfterDuplicate : std::false_type {};
template <class F>
struct HasAfterDuplicate<F, std::void_t<decltype(std::declval<F&>().AfterDuplicate())>> : std::true_type {};
} // namespace TQxFaceModDetail

// A feature name tag whose fields may give, besides what TQxFeatureNameTag reads:
//   void AfterDuplicate()                     what a duplicate changes in its own payload
//   bool Same(const Fields& other) const      exact equality, where == overlooks something
template <class Self, KRVTQ::ENameTagAttribType Kind, TQxNameCopyVariant Copy, class Fields>
class TQxFaceModNameTag : public TQxFeatureNameTag<Self, Kind, Copy, Fields> {
    using Base = TQxFeatureNameTag<Self, Kind, Copy, Fields>;
    using FieldsLevel = TQxAttribLevel<Self, TQxNameTagAttrib, 5, Fields>;

public:
    using Base::Base;

    ATTRIB* DuplicateOnto(ENTITY* target) override {
        ATTRIB* copy = Base::DuplicateOnto(target);
        if constexpr (TQxFaceModDetail::HasAfterDuplicate<Fields>::value)
            if (copy != nullptr) static_cast<Self*>(copy)->InitFields().AfterDuplicate();
        return copy;
    }

    // The kernel drops a change record whose two states it finds alike. A change that the
    // name's equality overlooks (a repeated name, a tolerance, an edge version) must still
    // be undone, so the payload must also be exactly the same.
    bool bulletin_no_change_vf(const ENTITY* before) const override {
        if (!TQxNameTagAttrib::bulletin_no_change_vf(before)) return false;
        const Fields& was = static_cast<const Self*>(before)->FieldsLevel::fields();
        if constexpr (TQxFaceModDetail::HasSame<Fields>::value)
            return this->fields().Same(was);
        else
            return this->fields() == was;
    }
};

// Names of records from attribute-format version 18 on are one integer; older records hold
// the legacy name record. Layouts that never held legacy records read at this version.
constexpr int c_tqxNameIsOneInteger = 18;
inline constexpr auto& TQxReadName = read_embedded_name_of_version;

// A counted list of items of at least one value each (name/NameStreams.h).
template <class ReadOne>
void TQxReadCounted(ReadOne&& readOne) {
    read_counted_list(1, readOne);
}

template <class Names>
void TQxWriteNames(const Names& names) {
    write_embedded_names(names);
}
inline void TQxReadNames(KRVTQxEmbeddedNameVec& names, int version) { read_embedded_names_of_version(names, version); }
template <class Set>
void TQxReadNameSet(Set& names) {
    read_embedded_name_set(names);
}
// One word at a time (a list insert into a short vector draws a false overflow warning).
inline void TQxAppendWords(std::vector<std::uint32_t>& words, std::initializer_list<std::uint32_t> more) {
    for (std::uint32_t w : more) words.push_back(w);
}
template <class Names>
void TQxAppendNameWords(const Names& names, std::vector<std::uint32_t>& words) {
    for (const KRVTQxEmbeddedName& n : names) words.push_back(n.NameCookie());
}

// The payload of the tags that hold one embedded name: the datum, and (unless the class
// leaves it out) the digest word. Record is the progenitor-data class it makes.
template <std::uint32_t Code, class Record, bool Digested = true>
struct TQxOneNameFields {
    KRVTQxEmbeddedName m_name;
    static constexpr std::uint32_t c_digestCode = Code;
    void save_fields() const { write_embedded_name(m_name); }
    void restore_fields(int version) { TQxReadName(m_name, version); }
    bool operator==(const TQxOneNameFields& o) const { return m_name == o.m_name; }
    void AppendDigestWords(std::vector<std::uint32_t>& words) const {
        if (Digested) words.push_back(m_name.NameCookie());
    }
    std::uint32_t QLTExtraData() const { return m_name.NameCookie(); }
    KRVTQxTagProgenitorData* MakeProgenitorData(const KRVTQxFeatureIdentifier& id) const { return new Record(id, m_name); }
};

// The payload of the tags that hold nothing but their identifier.
template <std::uint32_t Code, class Record>
struct TQxIdOnlyFields {
    static constexpr std::uint32_t c_digestCode = Code;
    static constexpr TQxNestedNameRule c_nestedNames = TQxNestedNameRule::eNoEqualUpTo;
    static constexpr bool c_digestNestedNames = false;
    void save_fields() const {}
    void restore_fields(int) {}
    bool operator==(const TQxIdOnlyFields&) const { return true; }
    KRVTQxTagProgenitorData* MakeProgenitorData(const KRVTQxFeatureIdentifier& id) const {
        if constexpr (std::is_void_v<Record>)
            return nullptr;
        else
            return new Record(id);
    }
};

// A face tag that holds only its identifier: equality and digest leave nested names out.
template <class Self, KRVTQ::ENameTagAttribType Kind, std::uint32_t Code, class Record>
class TQxIdOnlyFaceTag
    : public TQxFaceModNameTag<Self, Kind, TQxNameCopyVariant::eFaceOnly, TQxIdOnlyFields<Code, Record>> {
    using Base = TQxFaceModNameTag<Self, Kind, TQxNameCopyVariant::eFaceOnly, TQxIdOnlyFields<Code, Record>>;

public:
    TQxIdOnlyFaceTag() = default;
    TQxIdOnlyFaceTag(ENTITY* owner, const KRVTQxFeatureIdentifier& id) : Base(owner, id) { this->RegisterNewName(); }

protected:
    // For a class with table rules of its own: it registers at the end of its own
    // constructor, when its override of StandsInTable answers.
    struct RegisterLater {};
    TQxIdOnlyFaceTag(ENTITY* owner, const KRVTQxFeatureIdentifier& id, RegisterLater) : Base(owner, id) {}
};
