#pragma once

#include <cstdint>
#include <vector>

#include "platform/kernel/KernelError.h"
#include "platform/kernel/KernelHeap.h"

class ENTITY;

// The annotation-data interface: while an operation runs, the application's creator
// builds an information record for each input entity the operation records; the kernel
// keeps it in a progenitor_data and hands the data back with the operation's annotation
// data afterwards.
namespace ZOV_ANNO {

// The library's record. The kernel owns it once it is set on a progenitor_data and
// frees it through delete_self.
class anno_info_base : public KRV::KRV_heap {
public:
    virtual ~anno_info_base();
    virtual void delete_self() = 0;
    virtual bool is_equal(const anno_info_base* other) const = 0;

protected:
    anno_info_base() = default;
};

// One input entity's data: a type code and the record the creator built (owned).
class progenitor_data : public KRV::KRV_heap {
public:
    explicit progenitor_data(std::int32_t type = 0) : m_type(type) {}
    ~progenitor_data();
    progenitor_data(const progenitor_data&) = delete;
    progenitor_data& operator=(const progenitor_data&) = delete;

    std::int32_t get_progenitor_type() const { return m_type; }
    // Takes ownership; a record held before is freed.
    void set_anno_info_base(anno_info_base* record);
    anno_info_base* get_anno_info_base() const { return m_record; }

private:
    std::int32_t m_type;
    anno_info_base* m_record = nullptr;
};

class progenitor_data_creator : public KRV::KRV_heap {
public:
    virtual ~progenitor_data_creator();
    virtual bool create_progenitor_data(ENTITY* entity, progenitor_data* data) = 0;
    virtual anno_info_base* build_anno_info_data(ENTITY* entity) = 0;

protected:
    progenitor_data_creator() = default;
};

// What a sweep reports for one new entity: a type code, the profile's and the path's
// data and any extra (guide) data, and the guide surface's order and count. It owns
// every progenitor_data it holds.
class sweep_annotation_data : public KRV::KRV_heap {
public:
    sweep_annotation_data(std::int32_t type, progenitor_data* profile, progenitor_data* path,
                          std::vector<progenitor_data*> extra = {}, int guideOrder = 0, int guideCount = 0);
    ~sweep_annotation_data();
    sweep_annotation_data(const sweep_annotation_data&) = delete;
    sweep_annotation_data& operator=(const sweep_annotation_data&) = delete;

    std::int32_t get_type() const { return m_type; }
    // Each answers whether it found data; `out` is null when not.
    bool get_profile_progenitor(progenitor_data*& out) const;
    bool get_path_progenitor(progenitor_data*& out) const;
    int num_extra_progenitors() const { return static_cast<int>(m_extra.size()); }
    bool get_nth_extra_progenitors(int index, progenitor_data*& out) const;
    void get_guide_surf_order_count(int& order, int& count) const;

private:
    std::int32_t m_type;
    progenitor_data* m_profile;
    progenitor_data* m_path;
    std::vector<progenitor_data*> m_extra;
    int m_guideOrder;
    int m_guideCount;
};

// What an unfold or refold reports for one new entity: a type code (0 to 3 bends with a
// radius, 4 and 5 zero-radius bends) and the data of every input it came from. It owns
// every progenitor_data it holds.
class unfold_annotation_data : public KRV::KRV_heap {
public:
    unfold_annotation_data(std::int32_t type, std::vector<progenitor_data*> progenitors);
    ~unfold_annotation_data();
    unfold_annotation_data(const unfold_annotation_data&) = delete;
    unfold_annotation_data& operator=(const unfold_annotation_data&) = delete;

    std::int32_t get_type() const { return m_type; }
    int num_progenitors() const { return static_cast<int>(m_progenitors.size()); }
    // Null, with a bad-argument outcome, outside the list; a null element answers null
    // with a good outcome.
    progenitor_data* get_nth_progenitor(int index, outcome& result) const;

private:
    std::int32_t m_type;
    std::vector<progenitor_data*> m_progenitors;
};

} // namespace ZOV_ANNO

// The kernel's unfold operation as the creator sees it: whether this unfold handles
// zero-radius bends (a test sets it).
class ZOV_UNFOLD : public KRV::KRV_heap {
public:
    bool process_zero_radius_bend() const { return m_zeroRadius; }
    void set_process_zero_radius_bend(bool on) { m_zeroRadius = on; }

private:
    bool m_zeroRadius = false;
};
