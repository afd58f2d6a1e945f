#pragma once

// The thread on a threaded face: its description, how to draw it, the feature that made
// it, where the tapped hole sits, and a data version the application sets. Saved;
// follows its face through splits, merges, copies and transforms.

#include <cstdint>
#include <utility>

#include "attributes/MasterVornAttrib.h"
#include "attributes/ThreadDisplayInfo.h"
#include "attributes/ThreadInfo.h"
#include "name/FeatureId.h"

class KRVTQxAttribVisitor;

// Sole owner of a thread value; a copy of the holder holds a copy of the value (null for
// null), so that every state of the attribute (undo's too) owns its own.
template <class T>
class TQxOwnedThreadValue {
public:
    TQxOwnedThreadValue() = default;
    explicit TQxOwnedThreadValue(T* value) : m_value(value) {}
    TQxOwnedThreadValue(const TQxOwnedThreadValue& other) : m_value(Clone(other.m_value)) {}
    TQxOwnedThreadValue& operator=(const TQxOwnedThreadValue& other) {
        if (this != &other) reset(Clone(other.m_value));
        return *this;
    }
    ~TQxOwnedThreadValue() { delete m_value; }

    T* get() const { return m_value; }
    T* operator->() const { return m_value; }
    T& operator*() const { return *m_value; }
    explicit operator bool() const { return m_value != nullptr; }
    void reset(T* value = nullptr) {
        T* old = std::exchange(m_value, value);
        delete old;
    }
    void swap(TQxOwnedThreadValue& other) { std::swap(m_value, other.m_value); }

private:
    static T* Clone(const T* value);
    T* m_value = nullptr;
};

struct TQxThreadFields {
    TQxOwnedThreadValue<KRVTQxThreadDisplayInfo> m_display;
    // An ANSI or NPT thread; null only after default construction.
    TQxOwnedThreadValue<KRVTQxThreadInfo> m_thread;
    KRVTQxFeatureIdentifier m_featureId;
    KRVTQxTappedHoleInfo m_tappedHole;
    std::uint8_t m_dataVersion = 0;

    void save_fields() const;
    // A record of an unknown thread kind fails the restore (the kernel's stream error).
    void restore_fields(int version);
};

class TQxThreadAttrib : public TQxAttribLevel<TQxThreadAttrib, ATTRIB_TQx, 3, TQxThreadFields> {
public:
    static constexpr const char* c_typeName = "TQx_Thread_Entity";

    TQxThreadAttrib() = default;
    // Takes ownership of both objects (standard heap).
    TQxThreadAttrib(ENTITY* owner, KRVTQxThreadDisplayInfo* display, KRVTQxThreadInfo* thread,
                    const KRVTQxFeatureIdentifier& id);

    KRVTQxThreadDisplayInfo* GetThreadDisplayInfo() const { return fields().m_display.get(); }
    KRVTQxThreadInfo* GetThreadInfo() const { return fields().m_thread.get(); }
    const KRVTQxFeatureIdentifier& GetFeatureIdentifier() const { return fields().m_featureId; }
    const KRVTQxTappedHoleInfo& GetTappedHoleInfo() const { return fields().m_tappedHole; }
    std::uint8_t GetAttributeVersionNumber() const { return fields().m_dataVersion; }

    // Both record the attribute for undo.
    void SetTappedHoleInfo(const KRVTQxTappedHoleInfo& info);
    void SetAttributeVersionNumber(std::uint8_t version);

    // The entity's thread attributes, each once, in chain order (the list is cleared first).
    static void GetThreadAttribs(ENTITY* entity, ENTITY_LIST& list);

    // Only for data version 2 or more; below it nothing changes (and Un answers false).
    void PrependFeatureTag(const KRVTQxFeatureTag& tag);
    bool UnPrependFeatureTag(const KRVTQxFeatureTag& tag);

    // Same identifier, data version, thread (by the other's isEqualTo) and tapped hole;
    // the display is not compared. Two attributes without a thread compare by the rest.
    bool IsEqualThread(const TQxThreadAttrib& other) const;

    // Without thread information there is nothing a restore could read back.
    bool savable() const override { return GetThreadInfo() != nullptr; }

    void roll_exchange_external_data(ENTITY* other) override;
    void split_owner(ENTITY* piece) override;
    void merge_owner(ENTITY* other, bool ownerDeleted) override;
    void trans_owner(const KRV::transf& t) override;
    void replace_owner_geometry(ENTITY* geometry) override;
    void replace_owner(ENTITY*) override {}
    void copy_owner(ENTITY* copy) override;

    virtual void SetFeatureIdentifier(const KRVTQxFeatureIdentifier& id);
    virtual void Accept(KRVTQxAttribVisitor* visitor);

private:
    // A new attribute on `owner` with duplicates of this one's thread values (by their
    // make factories) and its identifier, tapped hole and data version.
    void DuplicateOnto(ENTITY* owner) const;
    // Whether the entity already carries this attribute or one equal to it.
    bool AlreadyOn(ENTITY* entity) const;
};

bool is_TQxThreadAttrib(const ENTITY* entity);

// The derivations for records older than attribute-format version 14, shared with tests.
namespace TQxThreadDerivation {
// The application's custom designation of the standard designation (also through the
// tab's family name); empty when it is the standard designation itself.
std::wstring RawCustomDesignation(const std::wstring& tabName, const std::wstring& standardDesignation);
// Splits an ANSI designation: threads per inch for an inch thread, the pitch for a
// metric one; the other is empty.
void SplitAnsiDesignation(const std::wstring& designation, bool metric, std::wstring& tpi, std::wstring& pitch);
} // namespace TQxThreadDerivation
