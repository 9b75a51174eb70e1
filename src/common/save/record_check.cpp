/*
 * Counts and logs each field replacement, whichever check found it.
 */
#include "common/save/record_check.h"

void RecordCheck::Replaced(std::string_view field, std::string_view problem) {
    ++_replaced;
    engine::Log::Warning("\"{}\": {}: {}", _record, field, problem);
}
