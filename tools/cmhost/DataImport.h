#pragma once

#include "host/DatabaseContent.h"

#include <string>
#include <string_view>
#include <vector>

namespace cmhost::cli {

// What reading a data file gave: its content when `problems` is empty.
struct ImportResult {
    host::DatabaseContent content;
    // Every problem found, each "place: what is wrong", in the order of the file, for example
    // `sales[3].close: not a date: "2024-02-30"`.
    std::vector<std::string> problems;

    bool ok() const { return problems.empty(); }
};

// Reads the JSON data that `cmhost create` imports and checks all of it before anything is
// written: syntax, required fields, field types, ID shape and uniqueness, sales whose contact
// exists, and dates that exist. Fields the format does not know are problems too, so that a
// misspelt field name does not silently lose its value.
class DataImport {
public:
    static ImportResult fromJson(std::string_view text);
};

} // namespace cmhost::cli
