#include "builders/split/TagBldrImportOvrin.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "access/krvtq_NameUtil.h"
#include "attributes/ImportForeignTagAttrib.h"
#include "builders/framework/BuilderLoop.h"
#include "name/ChangePolicy.h"
#include "name/KeyVecPairs.h"
#include "name/ProgenitorImport.h"
#include "name/TagUtil.h"
#include "platform/geometry/PdGePoint3d.h"
#include "platform/kernel/GeometryQueries.h"
#include "platform/kernel/ImportTag.h"
#include "platform/kernel/ProgenitorRecords.h"
#include "platform/kernel/Topology.h"

namespace {

constexpr std::uint64_t c_u32Max = 0xFFFFFFFFu;

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Leading white space, then an optional sign; answers whether it was "-" and moves `at` past.
bool SkipSpaceAndSign(const std::string& s, std::size_t& at) {
    while (at < s.size() && IsSpace(s[at])) ++at;
    if (at < s.size() && (s[at] == '+' || s[at] == '-')) return s[at++] == '-';
    return false;
}

int DigitValue(char c, int base) {
    int d = -1;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    return d < base ? d : -1;
}

// The digits from `at` on, up to the first other character; the value stops growing past
// `limit` (so `over` is set and the value no longer matters).
std::uint64_t ReadDigits(const std::string& s, std::size_t at, int base, std::uint64_t limit, bool& over) {
    std::uint64_t value = 0;
    over = false;
    for (; at < s.size(); ++at) {
        const int d = DigitValue(s[at], base);
        if (d < 0) break;
        if (!over) value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(d);
        over = over || value > limit;
    }
    return value;
}

// An id field as a 32-bit unsigned reader reads it in base 16.
std::uint32_t ReadHexField(const std::string& field) {
    std::size_t at = 0;
    const bool negative = SkipSpaceAndSign(field, at);
    // Past a "0x" without digits after it the value is the "0" before it either way.
    if (at + 1 < field.size() && field[at] == '0' && (field[at + 1] == 'x' || field[at + 1] == 'X')) at += 2;
    bool over = false;
    const std::uint64_t value = ReadDigits(field, at, 16, c_u32Max, over);
    if (over) return 0xFFFFFFFFu;
    const auto word = static_cast<std::uint32_t>(value);
    return negative ? static_cast<std::uint32_t>(0u - word) : word;
}

// An order or count as a 32-bit signed reader reads it in base 10.
std::int32_t ReadDecimal(const std::string& text) {
    std::size_t at = 0;
    const bool negative = SkipSpaceAndSign(text, at);
    constexpr std::uint64_t magnitudeMax = static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()) + 1;
    bool over = false;
    const std::uint64_t value = ReadDigits(text, at, 10, magnitudeMax, over);
    if (negative) {
        if (over || value >= magnitudeMax) return std::numeric_limits<std::int32_t>::min();
        return -static_cast<std::int32_t>(value);
    }
    if (over || value >= magnitudeMax) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value);
}

// The text before the first `stop` of `rest`, which keeps what follows it; false when `rest`
// holds none.
bool TakeUntil(std::string& rest, char stop, std::string& field) {
    const std::size_t at = rest.find(stop);
    if (at == std::string::npos) return false;
    field = rest.substr(0, at);
    rest.erase(0, at + 1);
    return true;
}

// Whether a vertex of the face lies at the point, by the geometry library's point equality.
bool TouchesPoint(FACE* face, const PdGePoint3d& point) {
    std::vector<VERTEX*> vertices;
    TagUtil::get_all_vertices(face, vertices);
    return std::any_of(vertices.begin(), vertices.end(),
                       [&](VERTEX* v) { return TagUtil::get_position(v).isEqualTo(point); });
}

// From the point to the face's surface at the middle of its parameter box; infinite for a
// face whose surface has no bounded box.
double MidDistance(FACE* face, const PdGePoint3d& point) {
    KRV::position mid;
    if (face->geometry() == nullptr || !surface_box_mid_pos(face->geometry()->equation(), mid))
        return std::numeric_limits<double>::infinity();
    return PdGePoint3d(mid.x(), mid.y(), mid.z()).distanceTo(point);
}

// The faces sharing one id get their flags: one face alone at the point keeps 0 and the
// others are numbered after it by ascending distance from the point; when no face or several
// touch it, all of them are, from 0.
void NumberFaces(const std::vector<FACE*>& faces, const PdGePoint3d& point) {
    std::vector<FACE*> atPoint;
    for (FACE* f : faces)
        if (TouchesPoint(f, point)) atPoint.push_back(f);
    std::vector<FACE*> toOrder = faces;
    std::uint32_t first = 0;
    if (atPoint.size() == 1) {
        toOrder.erase(std::find(toOrder.begin(), toOrder.end(), atPoint.front()));
        first = 1;
    }
    std::vector<std::pair<double, FACE*>> byDistance;
    for (FACE* f : toOrder) byDistance.emplace_back(MidDistance(f, point), f);
    std::stable_sort(byDistance.begin(), byDistance.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < byDistance.size(); ++i)
        if (TQxImportOvrinTagAttrib* tag = KRVTQxNameUtil::GetOvrinTag(byDistance[i].second))
            tag->SetFlag(first + static_cast<std::uint32_t>(i));
}

} // namespace

TQxTagBldrImportOvrin::TQxTagBldrImportOvrin(const KRVTQ::KRVHVxTaggingScope& scope)
    : KRVTQxTagBuilder(scope, 0, KRVTQxFeatureIdentifier(), nullptr) {}

bool TQxTagBldrImportOvrin::s_ParseIdString(const char* text, KRVTQxGUID& guid, KRVTQxOrderCountData& sequence) {
    if (text == nullptr) return false;
    std::string rest(text);
    std::string fields[4];
    for (int i = 0; i < 3; ++i)
        if (!TakeUntil(rest, '-', fields[i])) return false;
    const bool blank = TakeUntil(rest, ' ', fields[3]);
    if (!blank) fields[3] = rest;
    std::uint32_t words[4];
    for (int i = 0; i < 4; ++i) words[i] = ReadHexField(fields[i]);
    guid.SetGUID(words);
    if (!blank) return true;
    std::string order;
    if (!TakeUntil(rest, ' ', order)) return false;
    sequence = KRVTQxOrderCountData(ReadDecimal(order), ReadDecimal(rest));
    return true;
}

bool TQxTagBldrImportOvrin::s_OvrinTagExist(ENTITY* face) {
    return face != nullptr && KRVTQxNameUtil::GetOvrinTag(face) != nullptr;
}

void TQxTagBldrImportOvrin::ProcessAnnotatedEntities(const void* context) {
    // The first point of each id (the count takes no part in this order) and the faces of
    // each id (here it does).
    std::map<KRVTQxImportOvrinPrimaryData, PdGePoint3d> points;
    KRVTQxKeyVecPairs<KRVTQxImportOvrinPrimaryData, FACE*> faces;
    const auto isFace = [](ENTITY* e) { return e->identity(1) == FACE_TYPE; };
    TQxForEachAnnotatedEntity(context, eAnnoEntityFace, isFace, [&](ENTITY* entity, const std::vector<void*>& records) {
        auto* face = static_cast<FACE*>(entity);
        TQxForEachRecordOf<ImportProgenitor>(records, [&](ImportProgenitor* record) {
            ENTITY_LIST tags;
            record->get_import_progenitors(tags);
            for (int i = 0; i < tags.count(); ++i) {
                ENTITY* entry = tags[i];
                if (entry == nullptr || entry->identity(4) != IMPORT_ATTRIB_TAG_TYPE) continue;
                const auto* tag = static_cast<const IMPORT_ATTRIB_TAG*>(entry);
                KRVTQxGUID guid(KRVTQxGUID::eCreateNew);
                KRVTQxOrderCountData sequence(0, 0);
                if (!s_ParseIdString(tag->id_text(), guid, sequence)) continue;
                const KRVTQxImportOvrinPrimaryData primary(guid, sequence);
                points.emplace(primary, PdGePoint3d(tag->point().x(), tag->point().y(), tag->point().z()));
                faces.Insert(primary, face);
                TQxNameInPartition(face, [&] {
                    new TQxImportOvrinTagAttrib(face, get_featureIdentifier(), KRVTQxImportOvrinProgenitorId(primary, 0));
                });
            }
        });
    });
    for (const auto& [primary, point] : points) {
        const std::vector<FACE*> sharing = faces.Get(primary);
        if (sharing.size() > 1) NumberFaces(sharing, point);
    }
}

void TQxTagBldrImportOvrin::s_ReplaceUUIDsOnFaceTags(const char* text, BODY* body) {
    if (text == nullptr || body == nullptr) return;
    KRVTQxGUID guid(KRVTQxGUID::eCreateNew);
    KRVTQxOrderCountData sequence(0, 0);
    if (!s_ParseIdString(text, guid, sequence) || guid.IsNull()) return;
    std::vector<FACE*> bodyFaces;
    TagUtil::get_all_faces(body, bodyFaces);
    for (FACE* face : bodyFaces) {
        TQxImportOvrinTagAttrib* tag = KRVTQxNameUtil::GetOvrinTag(face);
        if (tag == nullptr) continue;
        TQxRunChangeIn<TQxOnError::eAnswerFalse>(face, [&] { tag->SetUUID(guid); });
    }
}
