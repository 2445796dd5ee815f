#include "data/AppraisalConversion.h"

namespace data {

// The conversion steps are not part of this build yet: every older database is refused
// before anything in it changes.
bool ConvertAppraisalDatabase(int32_t /*fromVersion*/) {
    return false;
}

} // namespace data
