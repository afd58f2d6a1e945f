#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/kernel/EntityList.h"

class ATTRIB_TAG;

// The kernel's progenitor records: what an operation reports for one new entity about the
// inputs it came from, handed to the builders as void* by the application's host. A
// reader tests the record's dynamic type before it reads it. Every record is the same
// few things (a 32-bit type code, carriers in fixed places, one list of carriers, a few
// flags or numbers); each class only names its places.
class ProgenitorRecord : public KRV::KRV_heap {
public:
    virtual ~ProgenitorRecord();
    ProgenitorRecord(const ProgenitorRecord&) = delete;
    ProgenitorRecord& operator=(const ProgenitorRecord&) = delete;

    std::int32_t get_type() const { return m_type; }

    // What the operation fills in, by the places each class names.
    struct Places {
        std::int32_t type = 0;
        std::vector<ENTITY*> carriers;
        std::vector<ENTITY*> list;
        std::vector<std::int32_t> numbers;
    };

protected:
    explicit ProgenitorRecord(Places places);

    // Null for a place the record does not fill.
    ENTITY* carrier(int i) const;
    ATTRIB_TAG* tag(int i) const;
    const ENTITY_LIST& list() const { return m_list; }
    void append_list(ENTITY_LIST& out) const { out.add(m_list); }
    std::int32_t number(int i) const;
    // Appends every carrier place the record fills, in place order.
    void append_carriers(ENTITY_LIST& out) const;
    // Writes number i into `out` when the record has it; else leaves `out` as it is.
    void number_into(int i, int& out) const;

private:
    std::int32_t m_type;
    std::vector<ENTITY*> m_carriers;
    ENTITY_LIST m_list;
    std::vector<std::int32_t> m_numbers;
};

// The record's class when `record` (as the host hands it) is one, else null.
template <class T>
T* progenitor_cast(void* record) {
    return dynamic_cast<T*>(static_cast<ProgenitorRecord*>(record));
}

#define KRV_PROGENITOR_RECORD(Class)                          \
    class Class : public ProgenitorRecord {                   \
    public:                                                   \
        explicit Class(Places places) : ProgenitorRecord(std::move(places)) {}

// Carriers: profile, path. List: guide carriers. Numbers: guide order, guide count.
KRV_PROGENITOR_RECORD(SweepProgenitor)
    ATTRIB_TAG* get_profile_progenitor() const { return tag(0); }
    ATTRIB_TAG* get_path_progenitor() const { return tag(1); }
    int get_progenitors_count() const { return list().iteration_count() + (tag(0) ? 1 : 0) + (tag(1) ? 1 : 0); }
    void get_guide_progenitor(ENTITY_LIST& out) const { append_list(out); }
    void get_guide_surf_order_count(int& order, int& count) const { order = number(0); count = number(1); }
};
// Carriers: tool, blank.
KRV_PROGENITOR_RECORD(BoolProgenitor)
    ATTRIB_TAG* get_tool_progenitor() const { return tag(0); }
    ATTRIB_TAG* get_blank_progenitor() const { return tag(1); }
};
// List: the carriers of the sections and guides. Numbers: per carrier, a whole flag and a
// second flag (two numbers each).
KRV_PROGENITOR_RECORD(SkinProgenitor)
    int get_progenitors_count() const { return list().count(); }
    // False outside the list, where nothing is written; inside it, the flags the record
    // has no numbers for keep the caller's values.
    bool get_progenitors_data(int index, ATTRIB_TAG*& carrier, int& whole, int& second) const;
};
// Carriers: the secondary progenitors (any number). List: blend progenitors. Numbers: how many of the list are merged
// progenitors (taken from its end), then how many of those are unmerged cap faces.
KRV_PROGENITOR_RECORD(BlendProgenitor)
    void get_blend_progenitors(ENTITY_LIST& out) const;
    ATTRIB_TAG* get_secondary_progenitor() const { return tag(0); }
    void get_merged_progenitors(ENTITY_LIST& out) const;
    void get_unmerged_capface_progenitors(ENTITY_LIST& out) const;
    // Every secondary carrier (the single form above answers the first).
    void get_secondary_progenitor(ENTITY_LIST& out) const { append_carriers(out); }
};
KRV_PROGENITOR_RECORD(ReblendProgenitor)
};
// Carriers: edge, silhouette face. List: vent carriers. Numbers: reversed flag.
KRV_PROGENITOR_RECORD(TaperProgenitor)
    ATTRIB_TAG* get_edge_progenitor() const { return tag(0); }
    ATTRIB_TAG* get_silface_progenitor() const { return tag(1); }
    void get_vent_progenitors(ENTITY_LIST& out) const { append_list(out); }
    bool is_reversed() const { return number(0) != 0; }
};
// Numbers: reversed flag.
KRV_PROGENITOR_RECORD(TweakProgenitor)
    bool is_reversed() const { return number(0) != 0; }
};
// Carriers: the source carrier.
KRV_PROGENITOR_RECORD(ThickenProgenitor)
    ATTRIB_TAG* get_progenitor() const { return tag(0); }
};
KRV_PROGENITOR_RECORD(MidsurfProgenitor)
    const ENTITY_LIST& get_progenitors() const { return list(); }
};
KRV_PROGENITOR_RECORD(NPatchProgenitor)
    ATTRIB_TAG* get_blank_progenitor() const { return tag(0); }
};
KRV_PROGENITOR_RECORD(AExtendSheetProgenitor)
    const ENTITY_LIST& get_progenitors() const { return list(); }
};
// Numbers: deformed flag, transformed flag.
KRV_PROGENITOR_RECORD(BendProgenitor)
    int is_a_deformed_entity() const { return number(0); }
    int is_a_transformed_entity() const { return number(1); }
};
// Carriers: the base progenitor (an attribute tag of any class).
KRV_PROGENITOR_RECORD(UnfoldProgenitor)
    ATTRIB_TAG* get_base_progenitor() const { return tag(0); }
};
KRV_PROGENITOR_RECORD(GeomReplaceProgenitor)
    const ENTITY_LIST& get_progenitors() const { return list(); }
};
KRV_PROGENITOR_RECORD(ImportProgenitor)
    void get_import_progenitors(ENTITY_LIST& out) const { append_list(out); }
};
// List: blank carrier, tool carrier.
KRV_PROGENITOR_RECORD(SweepIntersectProgenitor)
    void get_progenitors(ENTITY_LIST& out) const { append_list(out); }
};
// Carriers: blank. List: tool carriers.
KRV_PROGENITOR_RECORD(TrimSheetProgenitor)
    ATTRIB_TAG* get_blank_progenitor() const { return tag(0); }
    void get_tool_progenitor(ENTITY_LIST& out) const { append_list(out); }
};
// List: the carriers of the inputs. Numbers: order, count.
KRV_PROGENITOR_RECORD(WeldProgenitor)
    void get_progenitor(ENTITY_LIST& out) const { append_list(out); }
    void get_order_count(std::uint32_t& order, std::uint32_t& count) const {
        order = static_cast<std::uint32_t>(number(0));
        count = static_cast<std::uint32_t>(number(1));
    }
};

#undef KRV_PROGENITOR_RECORD
