// A tour of the library's main path, printed step by step.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>
#include <functional>
#include <string>

#include <vector>

#include "access/AttribViews.h"
#include "access/GenTagViews.h"
#include "access/krvtq_NameUtil.h"
#include "builders/generative/TagBldrSweep.h"
#include "name/EmbeddedName.h"
#include "name/FeatureId.h"
#include "name/ForeignTag.h"
#include "name/GUID.h"
#include "name/GenTag.h"
#include "name/NameStreams.h"
#include "name/OrderCount.h"
#include "name/QuickLookupIndex.h"
#include "name/Scopes.h"
#include "name/TagUtil.h"
#include "platform/kernel/ApiBracket.h"
#include "platform/kernel/Builders.h"
#include "platform/kernel/EntityList.h"
#include "platform/kernel/Extrusion.h"
#include "platform/kernel/History.h"
#include "platform/kernel/Operations.h"
#include "platform/kernel/Queries.h"
#include "platform/kernel/Restore.h"
#include "platform/kernel/SaveStream.h"
#include "testkit/ModelNames.h"
#include "testkit/RecordingHost.h"
#include "attributes/AttribRegistration.h"

namespace {

void PrintTag(const char* role, const KRVTQxGenTag& tag) {
    std::printf("  %-28s profile %-4u path %-4u flags 0x%08x\n", role, tag.GetProfileNumber(), tag.GetPathNumber(),
                tag.GetFlags());
}

// Each call starts from a default tag, so the printed flags come from the setters in that one call
// and from nothing set earlier.
KRVTQxGenTag Made(const std::function<void(KRVTQxGenTag&)>& set) {
    KRVTQxGenTag tag;
    set(tag);
    return tag;
}

void PrintGuid(const char* what, const KRVTQxGUID& guid) {
    std::uint32_t w[4];
    // GetName is passed no separate size, so the buffer has to hold the whole text form and its
    // terminator.
    wchar_t text[28];
    guid.GetGUID(w);
    guid.GetName(text);
    std::printf("  %-28s %08x %08x %08x %08x  text %ls\n", what, w[0], w[1], w[2], w[3], text);
}

// An identifier with the entries (42, no array element) and (7, 2) comes out as [(42, -), (7, 2)],
// an empty one as [].
std::string Show(const KRVTQxFeatureIdentifier& id) {
    std::string s;
    for (const KRVTQxFeatureId& e : id) {
        s += (s.empty() ? "(" : ", (") + std::to_string(e.NodeId()) + ", " +
             (e.ArrayElemId() == KRVTQxFeatureId::c_noArrayElem ? std::string("-") : std::to_string(e.ArrayElemId())) +
             ")";
    }
    return "[" + s + "]";
}

void HostServices(const KRVTQxFeatureIdentifier& feature) {
    std::printf("\n== Host services through the recording host ==\n");
    // The raw pointer is kept to set up the host and to read back what it recorded; nothing here
    // uses it after delete_tag_callbacks at the end.
    auto* host = new TQxRecordingHost;
    TagUtil::set_tag_callbacks(host);

    KRVTQxNamingVersionSingleton& versions = KRVTQxNamingVersionSingleton::GetInstance();
    std::printf("  naming version on an empty stack: %u\n", versions.GetNamingVersion());
    versions.Push(150);
    versions.Push(120);
    std::printf("  after pushing 150 and 120: %u\n", versions.GetNamingVersion());
    versions.Pop();
    std::printf("  after one pop: %u\n", versions.GetNamingVersion());
    // Evens out the two pushes. The stack belongs to a singleton that NameTheExtrusion reads
    // later, so a version left here would reach the sweep builder.
    versions.Pop();

    BODY* block = KRV::make_block(KRV::position(0, 0, 0), KRV::position(10, 20, 30));
    // Just the address of this local is handed over as the token, so it must stay alive while the
    // host is in use; the host's callbacks go before the function returns.
    int partition = 0;
    host->SetPartitionToken(&partition);
    {
        // The braces end the scope object's life before the next count is printed, so the two
        // prints show the state with the scope alive and after its destructor ran.
        KRVTQxSetActivePartition scope(block);
        std::printf("  inside the partition scope: %d partition open\n", host->OpenPartitions());
    }
    std::printf("  after it: %d open; the host was called for:", host->OpenPartitions());
    for (const TQxCallRecorder::Call& call : host->Calls()) {
        std::printf(" %s", call.operation.c_str());
    }
    std::printf("\n");
    std::vector<FACE*> faces;
    TagUtil::get_all_faces(block, faces);
    std::printf("  the host lists %zu faces of a block\n", faces.size());
    block->lose();

    std::printf("\n== Save stream: a foreign tag and a feature identifier ==\n");
    const char key[] = "imported face 0017";
    // The key is 18 bytes long: sizeof counts 19 with the terminating null, which is not part of
    // the key.
    const KRVTQxForeignTag tag(sizeof key - 1, reinterpret_cast<const unsigned char*>(key));
    char text[KRVTQxForeignTag::c_textBufferSize];
    std::uint32_t count = 0;
    KRVTQxForeignTag::encode(tag.GetBytePtr(), tag.GetKeyLength(), text, sizeof text, count);
    // The length comes from `count`, so printing does not depend on a terminator in the buffer.
    std::printf("  key \"%s\" in text form: %.*s", key, static_cast<int>(count), text);
    std::uint32_t w[4];
    tag.GetDigest().GetGUID(w);
    std::printf("  digest %08x %08x %08x %08x, hash %d\n", w[0], w[1], w[2], w[3], tag.GetHash());

    ENTITY_LIST none;
    // The stream is made over an empty entity list, as just a tag and an identifier go into it.
    KRV::save_stream out(&none);
    {
        // The write functions below take no stream argument; the scope makes `out` the one they
        // write to. It closes before the bytes are read and before the scope for `in` opens.
        KRV::stream_scope scope(out);
        KRVTQxForeignTag::WriteForeignTag(tag);
        write_feature_identifier(feature);
    }
    std::printf("  written: %zu bytes\n", out.bytes().size());
    KRV::restore_stream in(out.bytes().data(), out.bytes().size());
    KRV::stream_scope scope(in);
    KRVTQxForeignTag tagBack;
    // Reading follows the order of writing, foreign tag first and identifier second; swapped, each
    // would read the other's bytes.
    KRVTQxForeignTag::ReadForeignTag(tagBack);
    KRVTQxFeatureIdentifier featureBack;
    read_feature_identifier(featureBack, KRVTQxAttribVersionController().GetVersion());
    std::printf("  read back: foreign tag %s, feature identifier %s %s\n", tagBack == tag ? "equal" : "DIFFERENT",
                Show(featureBack).c_str(), featureBack == feature ? "(equal)" : "(DIFFERENT)");

    TagUtil::delete_tag_callbacks();
}

// Names go on and come back through the views; every change runs in the kernel's bracket.
void NamesThroughViews(const KRVTQxFeatureIdentifier& feature) {
    std::printf("\n== Names on the faces of a block, through the views ==\n");
    // Extrusion makes, saves and restores attributes without a registration of its own; main runs
    // it after this function.
    TQxRegisterAttributeTypes();
    TagUtil::set_tag_callbacks(new TQxRecordingHost);
    BODY* block = KRV::make_block(KRV::position(0, 0, 0), KRV::position(10, 20, 30));
    std::vector<FACE*> faces;
    KRVTQxNameUtil::get_body_faces(block, faces);
    for (std::size_t i = 0; i < faces.size(); ++i) {
        // A fresh copy for each face, extended by its position, makes the names distinct: with the
        // feature [(42, -)] the second face gets [(42, -), (2, -)].
        KRVTQxFeatureIdentifier id = feature;
        id.push_back(KRVTQxFeatureId(static_cast<std::uint32_t>(i + 1), KRVTQxFeatureId::c_noArrayElem));
        KRVTQxNameTagAttrib_xs view;
        view.MakeNameTagAttrib(faces[i], id);
        // Index 0 is printed as face 1, so faces 1, 3 and 5 of the block get a feature tag and the
        // other three show the read-back without one.
        if (i % 2 == 0) KRVTQxFeatureTagAttrib_xs::CreateFeatureTagAttrib(faces[i], feature);
    }
    std::printf("  %llu faces\n", static_cast<unsigned long long>(KRVTQxNameUtil::get_num_of_faces(block)));
    for (std::size_t i = 0; i < faces.size(); ++i) {
        const KRVTQxNameTagAttrib_xs name = KRVTQxNameTagAttrib_xs::FindNameTagAttribOnFace(faces[i]);
        // The view may be empty, and the lines below go through its pointer, so an unnamed face
        // has to leave the loop here.
        if (name.IsNULL()) {
            std::printf("  face %zu: unnamed\n", i + 1);
            continue;
        }
        std::vector<std::uint32_t> words;
        // The view gives out a const pointer while the digest function wants a mutable one, hence
        // the cast. `words` is new for each face, so the words of one face do not run into the
        // next.
        KRVTQxNameTagAttrib_xs::AppendFeatureToDigestValues(const_cast<TQxNameTagAttrib*>(name.ptr()), words);
        std::printf("  face %zu: %s %s, digest words", i + 1, name.ptr()->type_name(),
                    Show(name.GetFeatureIdentifier()).c_str());
        for (std::uint32_t w : words) std::printf(" %u", w);
        std::printf("%s\n", KRVTQxFeatureTagAttrib_xs::FindFeatureTagAttrib(faces[i]) != nullptr
                                  ? ", with a feature tag"
                                  : "");
    }
    block->lose();
    TagUtil::delete_tag_callbacks();
}


// ---- An extrusion named by the sweep builder: a unit square in z = 0, pushed along a
// path to z = 1.

// The role a generated tag gives its entity, read from its flag word.
std::string RoleOf(const KRVTQxGenTag& tag) {
    // Built once, on the first call. The numbers given to the setters are zero because the
    // comparison below looks at the flag word and ignores profile and path.
    static const std::pair<const char*, KRVTQxGenTag> roles[] = {
        {"start cap", Made([](KRVTQxGenTag& t) { t.SetProfileFaceTag(0); })},
        {"end cap", Made([](KRVTQxGenTag& t) { t.SetBackFaceTag(0); })},
        {"lateral face", Made([](KRVTQxGenTag& t) { t.SetLateralFaceTag(0, 0); })},
        {"lateral edge", Made([](KRVTQxGenTag& t) { t.SetLateralEdgeTag(0, 0); })},
        {"top edge", Made([](KRVTQxGenTag& t) { t.SetBackEdgeTag(0, 0); })},
        {"back vertex", Made([](KRVTQxGenTag& t) { t.SetBackVertexTag(0, 0); })},
    };
    // The first entry with the same flags wins, so the order of the table would matter if two
    // roles shared a flag word.
    for (const auto& [role, known] : roles)
        if (known.GetFlags() == tag.GetFlags()) return role;
    return "?";
}

// One line per entity of the kind: its generated name, or none.
void PrintNames(const char* kind, BODY* body, outcome (*get)(ENTITY*, ENTITY_LIST&)) {
    // Advanced for unnamed entities too, so the number printed is the position in the kernel's
    // list and not a count of names.
    int i = 0;
    ENTITY_LIST list;
    get(body, list);
    // Sets the list's cursor to the start; next() then moves it on and gives null after the last
    // entity, which ends the loop.
    list.init();
    while (ENTITY* e = list.next()) {
        const KRVTQxGenTagAttrib_xs name(KRVTQxGenTagAttrib_xs::FindGenTagAttrib(e));
        if (name.IsNULL()) {
            std::printf("  %-6s %-3d (no name)\n", kind, ++i);
            continue;
        }
        const KRVTQxGenTag tag = name.GetGenTag();
        std::printf("  %-6s %-3d %-13s %-8u %-5u 0x%08x %s\n", kind, ++i, RoleOf(tag).c_str(), tag.GetProfileNumber(),
                    tag.GetPathNumber(), tag.GetFlags(), Show(name.GetFeatureIdentifier()).c_str());
    }
}

// The column widths have to agree with the format in PrintNames: the 10 of "entity" covers its
// kind (6), a space and the number (3), and the 10 of "flags" covers 0x and eight hex digits.
void PrintNameTable(const char* title, BODY* body, bool facesOnly) {
    std::printf("  %s\n  %-10s %-13s %-8s %-5s %-10s %s\n", title, "entity", "role", "profile", "path", "flags",
                "feature");
    PrintNames("face", body, api_get_faces);
    if (facesOnly) return;
    PrintNames("edge", body, api_get_edges);
    PrintNames("vertex", body, api_get_vertices);
}

// The comparison in the loop is added as 0 or 1, so `n` grows just for entities with a generated
// tag.
int CountNamed(BODY* block, outcome (*get)(ENTITY*, ENTITY_LIST&)) {
    int n = 0;
    ENTITY_LIST list;
    get(block, list);
    list.init();
    while (ENTITY* e = list.next()) n += KRVTQxGenTagAttrib_xs::FindGenTagAttrib(e) != nullptr;
    return n;
}

// Saves the block to a file in a fresh temporary folder and reads it back; the folder
// goes again whatever happens.
std::vector<unsigned char> ThroughAFile(BODY* block) {
    namespace fs = std::filesystem;
    // Passing an error code picks the filesystem overloads that report an error through it and do
    // not throw it.
    std::error_code ignored;
    // mkdtemp makes the folder itself, under a name no one else holds.
    std::string pattern = (fs::temp_directory_path(ignored) / "name_tour_XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so `pattern` must be writable and holds the
    // real folder name afterwards. Without a folder the result is empty, which Extrusion treats as
    // a failed restore.
    if (mkdtemp(pattern.data()) == nullptr) return {};
    const fs::path dir = pattern;
    // `back` stays empty when the save fails, so the caller needs one test for all failures in
    // here.
    std::vector<unsigned char> bytes, back;
    ENTITY_LIST list;
    list.add(block);
    if (api_save_entity_list(list, bytes).ok()) {
        const fs::path file = dir / "block.sav";
        // The output stream is a temporary that ends with this statement, which flushes and closes
        // the file before it is opened for reading. A named stream would need an explicit close
        // here, or the read could miss buffered bytes.
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        std::ifstream in(file, std::ios::binary);
        back.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        std::printf("  saved %zu bytes to %s\n", bytes.size(), file.filename().string().c_str());
    }
    fs::remove_all(dir, ignored);
    return back;
}

// A sketch: a unit square in z = 0 and a path edge from the origin to (0, 0, 1), each in a
// wire of its own; the sketch names the square's edges 101 to 104, its vertices 201 to 204
// and the path 301.
struct Sketch {
    // The struct does not release anything: Extrusion loses both bodies at its end. `pathEdge`
    // points into `path` and must not be used after that.
    BODY* profile = nullptr;
    BODY* path = nullptr;
    EDGE* pathEdge = nullptr;
};

Sketch DrawSketch(const KRVTQxFeatureIdentifier& id) {
    Sketch sketch;
    KRV::api_bracket([&] {
        // The last argument closes the wire: four points give the square its four edges, while the
        // open path below has two points and a single edge.
        sketch.profile = KRV::make_wire({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, true);
        sketch.path = KRV::make_wire({{0, 0, 0}, {0, 0, 1}}, false);
    });
    // Taking the setter as a member pointer lets edges and vertices share one routine; each call
    // fills a tag of its own, so no flags carry over from the entity before.
    auto name = [&](ENTITY* e, void (KRVTQxGenTag::*set)(std::uint32_t), std::uint32_t n) {
        KRVTQxGenTag tag;
        (tag.*set)(n);
        KRVTQxGenTagAttrib_xs::CreateGenTagAttrib(e, id, tag);
    };
    std::uint32_t n = 101;
    // The numbers follow the order in which the kernel lists the edges, 101 for the first and 104
    // for the fourth.
    for (EDGE* e : TQxListed<EDGE>(sketch.profile, api_get_edges)) name(e, &KRVTQxGenTag::SetProfileEdgeTag, n++);
    n = 201;
    for (VERTEX* v : TQxListed<VERTEX>(sketch.profile, api_get_vertices))
        name(v, &KRVTQxGenTag::SetProfileVertexTag, n++);
    // The path has one edge, so the front of the list is all of it.
    sketch.pathEdge = TQxListed<EDGE>(sketch.path, api_get_edges).front();
    name(sketch.pathEdge, &KRVTQxGenTag::SetProfileEdgeTag, 301);
    return sketch;
}

// The feature's naming, as the application runs it around the kernel's extrusion: the
// builder and its progenitor builder before the operation, the naming pass after it.
bool NameTheExtrusion(const Sketch& sketch, KRV::extrusion& extrusion, const KRVTQxFeatureIdentifier& feature) {
    constexpr std::uint32_t capNumber = 1;
    TQxTagBldrSweep builder(1, feature, capNumber, false, 0, nullptr);
    // The stack is empty again by now when main runs the tour in its order, so this is the version
    // the singleton gives without a push.
    builder.SetNamingVersion(KRVTQxNamingVersionSingleton::GetInstance().GetNamingVersion());
    // Carries each input's generated tag through the operation, onto what it makes.
    TQxProgenitorBldrSweep* carriers = TQxTagBldrSweep::CreateProgenitorBldr(nullptr, false);
    TQxTagBldrSweep::SetAttribTagCallbacks(carriers);
    const outcome extruded = KRV::api_extrude(sketch.profile, sketch.pathEdge, extrusion);
    // The naming pass runs just when the extrusion succeeded. There is no early return on failure,
    // so the carriers installed above are removed and finish() is called either way.
    const bool named = extruded.ok() && KRVTQxTagBuilder::s_ProcessAnnotations(&builder, extrusion.annotations());
    TQxTagBldrSweep::ClearAndDeleteAttribTagCallbacks(carriers);
    std::printf("  the extrusion left %zu annotations; the sweep builder's pass over them %s\n",
                extrusion.annotations().size(), named ? "succeeded" : "FAILED");
    // Comes after the last use of the annotations, which the naming pass and the print above both
    // read.
    extrusion.finish();
    return named;
}

void Extrusion(const KRVTQxFeatureIdentifier& feature) {
    std::printf("\n== An extrusion named by the sweep builder: split, undo, save and restore ==\n");
    auto* host = new TQxRecordingHost;
    TagUtil::set_tag_callbacks(host);
    HISTORY_STREAM* history = nullptr;
    api_create_history(history);
    // Set before anything is modelled, so that the changes below are recorded in this history and
    // the split can be undone.
    api_set_default_history(history);

    KRVTQxFeatureIdentifier sketchId;
    sketchId.push_back(KRVTQxFeatureId(41, KRVTQxFeatureId::c_noArrayElem));
    const Sketch sketch = DrawSketch(sketchId);
    std::printf("  the sketch %s named the profile's edges 101 to 104, its vertices 201 to 204, the path 301\n",
                Show(sketchId).c_str());
    KRV::extrusion extrusion;
    // When naming fails, the split, the save and the restore are skipped and control goes straight
    // to the clean-up at the end.
    if (NameTheExtrusion(sketch, extrusion, feature)) {
        const KRV::prism& made = extrusion.made();
        BODY* block = made.body;
        // Closes the state that holds the finished block with its names. The split then falls into
        // a state of its own, and undoing one state cannot take the block with it.
        api_note_state(history);
        std::printf("  named %d faces, %d edges, %d vertices; the host's quick-lookup table holds %zu names\n",
                    CountNamed(block, api_get_faces), CountNamed(block, api_get_edges),
                    CountNamed(block, api_get_vertices), host->Table().size());
        PrintNameTable("the name table:", block, false);
        std::printf("  the start cap's edges and vertices are copies of the profile's: the sweep gives them no name\n");

        // Along the diagonal from the first lateral edge's foot to the second back vertex.
        FACE* lateral = made.sides[0];
        // Both are filled by the split: `piece` with the face it adds, `cut` with the edge between
        // the two parts.
        FACE* piece = nullptr;
        EDGE* cut = nullptr;
        // The line climbs from z = 0 to z = 1 across the square side. The block has four sides and
        // two caps, so a successful split takes it from 6 faces to 7.
        if (api_split_face(lateral, made.rails[0]->start(), made.end_vertices[1], piece, cut).ok()) {
            api_note_state(history);
            std::printf("  split a lateral face along its diagonal: %zu faces\n",
                        TQxListed<FACE>(block, api_get_faces).size());
            // Both parts are read while the split still stands, to show which generated tag each
            // of them carries.
            for (FACE* f : {lateral, piece}) {
                const KRVTQxGenTag tag = KRVTQxGenTagAttrib_xs(KRVTQxGenTagAttrib_xs::FindGenTagAttrib(f)).GetGenTag();
                std::printf("    %-9s %s %u %u\n", f == lateral ? "original" : "new piece", RoleOf(tag).c_str(),
                            tag.GetProfileNumber(), tag.GetPathNumber());
            }
            std::printf("    the cut edge is %s\n", KRVTQxGenTagAttrib_xs::FindGenTagAttrib(cut) ? "named" : "unnamed");
            // Takes back the one state noted after the split: the count returns to 6 faces, and
            // `piece` and `cut` are not to be used from here on.
            api_undo(1, history);
            std::printf("  undone: %zu faces, %zu names in the table\n", TQxListed<FACE>(block, api_get_faces).size(),
                        host->Table().size());
        }

        // Saved after the undo, so the file holds the unsplit block.
        const std::vector<unsigned char> bytes = ThroughAFile(block);
        HISTORY_STREAM* restoredHistory = nullptr;
        // The restored copy gets a history of its own, which can be deleted at the end of this
        // block without touching the one the original was built in.
        api_create_history(restoredHistory);
        ENTITY_LIST restored;
        // Empty bytes mean that the folder, the save or the read gave nothing; the test comes
        // first, so the kernel is not asked to restore them and the same failure line is printed.
        if (!bytes.empty() && api_restore_entity_list(bytes.data(), bytes.size(), restored, restoredHistory).ok()) {
            restored.init();
            // ThroughAFile saved a list with the block as its one entry, so the first entity
            // restored is taken as the body; the cast does not check it.
            auto* copy = static_cast<BODY*>(restored.next());
            std::printf("  restored into a new history: the table now holds %zu names (both blocks)\n",
                        host->Table().size());
            PrintNameTable("after:", copy, true);
            // The copy goes before its history, which is deleted below whether or not the restore
            // worked.
            api_del_entity(copy);
        } else {
            std::printf("  the restore failed\n");
        }
        api_delete_history(restoredHistory);
    }
    // The bodies go here, before the histories and the host.
    KRV::api_bracket([&] {
        // Reached after a failed extrusion as well, so a body may be missing; the null test below
        // covers that.
        for (BODY* b : {extrusion.body(), sketch.profile, sketch.path})
            if (b != nullptr) b->lose();
    });
    api_delete_history(history);
    TagUtil::delete_tag_callbacks();
}

} // namespace

int main() {
    std::printf("== Embedded names ==\n");
    const KRVTQxEmbeddedName a(3), b(7);
    // Select answers with a side and not with a name, so the result has to be turned back into `a`
    // or `b` here.
    std::printf("  select(%u, %u) keeps %u\n", a.NameCookie(), b.NameCookie(),
                a.Select(b) == KRVTQxMergeSelector::eSelectThis ? a.NameCookie() : b.NameCookie());

    std::printf("\n== Generated tags: extrusion of profile edge 12 along path 3 ==\n");
    PrintTag("profile vertex", Made([](KRVTQxGenTag& t) { t.SetProfileVertexTag(12); }));
    PrintTag("profile edge", Made([](KRVTQxGenTag& t) { t.SetProfileEdgeTag(12); }));
    PrintTag("profile face", Made([](KRVTQxGenTag& t) { t.SetProfileFaceTag(12); }));
    PrintTag("back face", Made([](KRVTQxGenTag& t) { t.SetBackFaceTag(12); }));
    // The lateral setters take the path number first and the profile number second, while PrintTag
    // shows the profile first: 12, then 3.
    PrintTag("lateral edge (path, prof.)", Made([](KRVTQxGenTag& t) { t.SetLateralEdgeTag(3, 12); }));
    PrintTag("lateral face (path, prof.)", Made([](KRVTQxGenTag& t) { t.SetLateralFaceTag(3, 12); }));
    PrintTag("start cap", Made([](KRVTQxGenTag& t) { t.SetStartPlaneFaceTag(); }));
    PrintTag("end cap", Made([](KRVTQxGenTag& t) { t.SetTermPlaneFaceTag(); }));
    std::printf("  loft, primitive and sheet metal:\n");
    PrintTag("loft profile", Made([](KRVTQxGenTag& t) { t.SetLoftProfileTag(2); }));
    PrintTag("primitive face", Made([](KRVTQxGenTag& t) { t.SetPrimitiveFaceTag(5); }));
    PrintTag("sheet-metal front edge", Made([](KRVTQxGenTag& t) { t.SetSMFFrontEdge(12, 3); }));
    PrintTag("sheet-metal bend face", Made([](KRVTQxGenTag& t) {
                 t.SetSMFBend();
                 t.SetSMFFaceTag(12, 3);
             }));
    // Kept in variables because they are used again: both in the merge below, and the lateral tag
    // also for the datum of the quick-lookup key.
    const KRVTQxGenTag lateral = Made([](KRVTQxGenTag& t) { t.SetLateralFaceTag(3, 12); });
    const KRVTQxGenTag back = Made([](KRVTQxGenTag& t) { t.SetBackFaceTag(12); });
    std::printf("  merge of lateral face and back face keeps the %s face (lateral over back)\n",
                lateral.Select(back, KRVTQxMergeSelector::eSchemeLateralOverBack) == KRVTQxMergeSelector::eSelectThis
                    ? "lateral"
                    : "back");
    // PrintTag prints in decimal: the low 16 bits of 0x12345 are 0x2345, or 9029, and those of
    // 0x10012 are 0x0012, or 18.
    KRVTQxGenTag16Control::GenTag16();
    std::printf("  in 16-bit mode the numbers 0x12345 and 0x10012 are cut:\n");
    PrintTag("lateral face, 16-bit", Made([](KRVTQxGenTag& t) { t.SetLateralFaceTag(0x12345, 0x10012); }));
    // The mode is set through static calls and outlives this section; left at 16 bits it would
    // also apply to the tags made later, in the table of roles and in the sketch.
    KRVTQxGenTag16Control::GenTag32();

    std::printf("\n== Feature identifier ==\n");
    KRVTQxFeatureIdentifier feature;
    feature.push_back(KRVTQxFeatureId(42, KRVTQxFeatureId::c_noArrayElem));
    KRVTQxFeatureIdentifier pattern;
    pattern.push_back(KRVTQxFeatureId(7, 2));
    const KRVTQxFeatureIdentifier inPattern(feature, pattern);
    std::printf("  feature %s inside pattern occurrence %s: %s (within a pattern: %s)\n", Show(feature).c_str(),
                Show(pattern).c_str(), Show(inPattern).c_str(), inPattern.IsWithinPatternOccurrence() ? "yes" : "no");
    // Uses the composed identifier, so the key belongs to the feature within this pattern
    // occurrence and not to the feature alone.
    const KRVTQxQuickLookupIndex key(inPattern, lateral.GetAdditionalDataForQuickLookupIndex());
    std::printf("  quick-lookup key: identifier %s, datum %d, nil GUID\n", Show(key.FeatureIdentifier()).c_str(),
                key.AdditionalData());

    std::printf("\n== GUIDs ==\n");
    PrintGuid("random", KRVTQxGUID());
    std::uint32_t seed = 0;
    KRVTQxGUID::CreateSeed(seed, 5);
    KRVTQxGUID::IncrementSeed(seed);
    // The flag is shared by the whole program, so its value is noted here and put back after the
    // two seeded GUIDs.
    const bool wasAlgorithmic = KRVTQxGUID::GetAlgorithmic();
    KRVTQxGUID::SetAlgorithmic(false);
    PrintGuid("seeded, flag off (random)", KRVTQxGUID(seed));
    KRVTQxGUID::SetAlgorithmic(true);
    // Made from the same seed value as the one before, so the flag is the one thing changed
    // between the two lines.
    PrintGuid("seeded, flag on (prefix 5)", KRVTQxGUID(seed));
    KRVTQxGUID::SetAlgorithmic(wasAlgorithmic);
    PrintGuid("name-based, L\"Extrude1\"", KRVTQxGUID(std::wstring(L"Extrude1")));
    PrintGuid("nil", KRVTQxGUID::c_nil);

    std::printf("\n== Order counts: 2nd of 3 edges against a later computation with 6 ==\n");
    const KRVTQxOrderCountData before(2, 3);
    // Orders count from 1, hence the inclusive end: the loop tries (1, 6) up to (6, 6) against the
    // same earlier pair.
    for (std::int32_t order = 1; order <= 6; ++order) {
        const KRVTQxOrderCountData after(order, 6);
        std::printf("  (2, 3) matches (%d, 6): %s\n", order,
                    KRVTQxOrderCountData::Match(before, after, 180) ? "yes" : "no");
    }

    // Gets the composed identifier, so the trip through the stream covers an entry without an
    // array element, (42, -), as well as one with it, (7, 2).
    HostServices(inPattern);
    NamesThroughViews(feature);
    Extrusion(feature);
    // The tour reports by printing: a line with FAILED or DIFFERENT does not change the exit code,
    // so a script has to read the output.
    return 0;
}
