#pragma once

// The conditions the client writes for numbered transactions, read as the
// server's query language reads them and tested against a record:
//
//     [where] <test> { and|or <test> }, brackets group
//     <test> := <field> =|<>|<|>|<=|>= <'text'|number>
//             | <field> like '<pattern with % and _>' [escape '<c>']
//             | <field> between 'a' and 'b'
//             | <field> is [not] null
//             | <field> in (n, ...)
//     <field> := name | table.name | year(<field>)
//
// Text compares without letter case, numbers as numbers; a field the record
// lacks, an empty one or "0000-00-00" is null. "and" binds before "or".

#include "demofixture.h"

#include <optional>

// Whether the record meets the condition; nullopt when the text is no such
// condition. An empty text is met by every record.
std::optional<bool> conditionHolds(const QString &condition, const Record &record);
