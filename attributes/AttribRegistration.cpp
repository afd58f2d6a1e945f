#include "attributes/AttribRegistration.h"

#include <cstring>
#include <vector>

#include "attributes/AttribClasses.h"
#include "attributes/AttribTypeTable.h"

void TQxRegisterAttributeTypes() {
    // Each type goes into its parent's subclass table, found by the parent's type name;
    // the tables are list heads that start null, so the order of parents and children
    // does not matter, and within a parent the table's order is kept.
    struct Parent {
        const char* typeName;
        restore_def** table;
    };
    std::vector<Parent> parents{{"ATTRIB", &ATTRIB_subclasses}, {"ATTRIB_TAG", &ATTRIB_TAG_subclasses}};
    TQxForEachBuiltType([&parents](auto type, const TQxAttribTypeRow& row) {
        parents.push_back({row.typeName, &decltype(type)::type::s_subclasses});
    });
    TQxForEachBuiltType([&parents](auto type, const TQxAttribTypeRow& row) {
        for (const Parent& p : parents)
            if (std::strcmp(p.typeName, row.parent) == 0) {
                decltype(type)::type::register_type(*p.table);
                return;
            }
    });
}
